// For tests of the console's dialogs: the framework's test application on
// a fresh installation tree (node 001 on drive C:, the current directory
// C:\TORVEL\PROGRAMM), with helpers to find windows and texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/port_settings.h"
#include "platform/text/cp437.h"
#include "tests/support/temp_tree.h"
#include "ui/program.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {

// The lines of a text written with CR LF, each line ended.
inline std::vector<std::string> TextLinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t end; (end = text.find("\r\n")) != std::string_view::npos;
       text.remove_prefix(end + 2))
    lines.emplace_back(text.substr(0, end));
  if (!text.empty())
    lines.emplace_back(text);
  return lines;
}

class DialogTest : public UiTest {
 protected:
  DialogTest() {
    node_.Port = "001";
    node_.NodeDrive = "C";
  }

  // Some snapshot showed `text` (UTF-8, as DumpScreenText gives it).
  bool ShotShows(std::string_view text) const {
    return std::any_of(app_->Snapshots.begin(), app_->Snapshots.end(),
                       [&](const std::string& shot) {
                         return shot.find(text) != std::string::npos;
                       });
  }
  bool Shot(std::size_t i, std::string_view text) const {
    return i < app_->Snapshots.size() &&
           app_->Snapshots[i].find(text) != std::string::npos;
  }

  template <typename W>
  std::vector<W*> WindowsOf() const {
    std::vector<W*> out;
    for (TView* view : DeskTop->Subviews())
      if (auto* w = dynamic_cast<W*>(view))
        out.push_back(w);
    return out;
  }

  std::string Program(std::string_view name) const {
    return tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\" + std::string(name));
  }
  void WriteProgram(std::string_view name, std::string_view bytes) const {
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\" + std::string(name), bytes);
  }
  bool ProgramExists(std::string_view name) const {
    return tree_.Exists("C:\\TORVEL\\PROGRAMM\\" + std::string(name));
  }

  TempTree tree_;
  NodeSettings node_;
};

}  // namespace torvel::testing
