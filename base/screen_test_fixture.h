// For tests of the local screen routines: a fresh screen, keyboard, unit
// state and a virtual clock, so the fixed waits of the boxes take no time.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/local_screen.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"

namespace torvel::testing {

class LocalScreenTest : public ::testing::Test {
 protected:
  // The screen as it was when the bell rang (a box rings it when it is
  // drawn, before it waits for its key).
  class BellSnapshot : public ScreenObserver {
   public:
    explicit BellSnapshot(Screen& screen) : screen_(screen) {}
    void ScreenChanged() override {}
    void BellRung() override {
      if (!Taken)
        Taken = screen_.CaptureImage();
    }
    std::optional<ScreenImage> Taken;

   private:
    Screen& screen_;
  };

  void PushKeys(std::string_view script) {
    auto keys = ParseKeyScript(script);
    ASSERT_TRUE(keys.has_value()) << script;
    keyboard_.PushKeys(*keys);
  }

  static Screen ScreenOf(const ScreenImage& image) {
    Screen screen;
    screen.RestoreImage(image);
    return screen;
  }

  // The text of row y of an image (or of the screen), columns x1..x2.
  static std::string TextOf(const Screen& screen, int y, int x1 = 1,
                            int x2 = kScreenColumns) {
    return RowText(screen, y).substr(static_cast<std::size_t>(x1 - 1),
                                     static_cast<std::size_t>(x2 - x1 + 1));
  }

  Screen screen_;
  ScopedScreen screenScope_{screen_};
  Keyboard keyboard_;
  ScopedKeyboard keyboardScope_{keyboard_};
  ScopedLocalScreenState stateScope_;
  VirtualClock clock_{DateTime{2024, 3, 15, 10, 0, 0, 0, 5}};
  ScopedClock clockScope_{clock_};
};

}  // namespace torvel::testing
