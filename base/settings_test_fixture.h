// For tests of the settings, user and board units: an installation tree, a
// node on drive C:, and the local screen with a memory of what it showed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/port_settings.h"
#include "base/screen_test_fixture.h"
#include "base/text_routines.h"
#include "platform/screen/screen.h"
#include "tests/support/temp_tree.h"

namespace torvel::testing {

// Every text that stood on a row of the screen at some moment.
class ShownTexts : public ScreenObserver {
 public:
  explicit ShownTexts(Screen& screen) : screen_(screen) {}
  void ScreenChanged() override {
    for (int y = 1; y <= screen_.Rows(); ++y) {
      std::string text = Trim(RowText(screen_, y));
      if (!text.empty() &&
          std::find(Texts.begin(), Texts.end(), text) == Texts.end())
        Texts.push_back(text);
    }
  }
  void BellRung() override {}
  // Some row held `text` (a box's line holds its frame around it).
  bool Saw(std::string_view text) const {
    return std::any_of(Texts.begin(), Texts.end(), [&](const std::string& t) {
      return t.find(text) != std::string::npos;
    });
  }
  std::vector<std::string> Texts;

 private:
  Screen& screen_;
};

class SettingsTest : public LocalScreenTest {
 protected:
  explicit SettingsTest(TempTreeOptions options = {}) : tree_(options) {
    screen_.SetObserver(&shown_);
    node_.Port = "001";
    node_.NodeDrive = "C";
  }
  ~SettingsTest() override { screen_.SetObserver(nullptr); }

  // Row y as it stands now, trailing blanks cut.
  std::string Row(int y) const { return TrimRight(RowText(screen_, y)); }
  bool Saw(std::string_view text) const { return shown_.Saw(text); }

  TempTree tree_;
  ShownTexts shown_{screen_};
  NodeSettings node_;
};

}  // namespace torvel::testing
