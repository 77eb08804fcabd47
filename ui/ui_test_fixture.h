// For tests of the window framework: a fresh 80 x 25 screen, a keyboard fed
// from key scripts, a virtual clock, and an application with the
// console's status-line keys and a small menu.  The key CTRL-PRTSC in a
// script takes a snapshot of the screen as it is at that moment.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/program.h"

namespace torvel::testing {

inline constexpr uint16_t kSnapshotKey = 0x7200;  // Ctrl-PrtSc

inline std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += piece;
  return out;
}

// A desktop row of the background pattern, as DumpScreenText shows it.
inline std::string DesktopRow(int columns = 80) {
  return Repeat("░", columns);
}

class TestApp : public TApplication {
 public:
  void InitStatusLine() override {
    TRect r = GetExtent();
    r.A.Y = r.B.Y - 1;
    StatusLine = Insert(std::make_unique<TStatusLine>(
        r, std::vector<TStatusDef>{TStatusDef{
               0,
               0xFFFF,
               {TStatusItem{"", kbAltX, cmQuit},
                TStatusItem{"~F1~ Hilfe", kbF1, cmHelp},
                TStatusItem{"", kbF5, 233}, TStatusItem{"", kbF8, 108},
                TStatusItem{"", kbCtrlF5, cmZoom},
                TStatusItem{"~F10~ Menü"_cp, kbF10, cmMenu},
                TStatusItem{"", kbEsc, cmClose}}}}));
  }

  void InitMenuBar() override {
    TRect r = GetExtent();
    r.B.Y = r.A.Y + 1;
    MenuBar = Insert(std::make_unique<TMenuBar>(
        r,
        std::vector<TMenuItem>{
            NewSubMenu(
                "~D~atei", 0,
                {NewItem("~L~isten", "F2", kbF2, 111, 56),
                 NewSubMenu("~W~eitere", 0,
                            {NewItem("~E~rste", "", kbNoKey, 120, 36),
                             NewItem("~Z~weite", "", kbNoKey, 121, 36)}),
                 NewLine(), NewItem("~B~eenden", "ALT-X", kbAltX, cmQuit, 34)}),
            NewSubMenu("~F~enster", 0,
                       {NewItem("~B~ewegen", "", kbNoKey, cmResize, 25),
                        NewItem("~N~ächstes"_cp, "F6", kbF6, cmNext, 25),
                        NewItem("~A~lle Fenster", "", kbNoKey, cmTile, 25)})}));
  }

  // Commands that reached the application's own handling.
  void HandleEvent(TEvent& event) override {
    TApplication::HandleEvent(event);
    if (event.What == evCommand) {
      Commands.push_back(event.Command);
      ClearEvent(event);
    }
  }

  void GetEvent(TEvent& event) override {
    TApplication::GetEvent(event);
    if (event.What == evKeyDown && event.KeyCode == kSnapshotKey) {
      Snapshots.push_back(DumpScreenText(GetScreen()));
      Attributes.push_back(DumpScreenAttributes(GetScreen()));
      Images.push_back(GetScreen().CaptureImage());
      event.What = evNothing;
    }
    if (event.What == evCommand)
      Seen.push_back(event.Command);
  }

  std::vector<uint16_t> Commands;  // handled by the application itself
  std::vector<uint16_t> Seen;      // every command GetEvent gave out
  std::vector<std::string> Snapshots;
  std::vector<std::string> Attributes;
  std::vector<ScreenImage> Images;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<TestApp>();
    app_->Init();
  }
  void TearDown() override { app_.reset(); }

  void Keys(std::string_view script) {
    auto keys = ParseKeyScript(script);
    ASSERT_TRUE(keys.has_value()) << script;
    keyboard_.PushKeys(*keys);
  }

  // Runs the application until its keys are used up.
  void RunUntilKeysEnd() {
    try {
      app_->Run();
    } catch (const KeyInputEnded&) {
    }
  }

  // Row y (0-based) as the glyphs shown, trailing blanks cut.
  std::string Row(int y) const { return RowOf(DumpScreenText(screen_), y); }

  static std::string RowOf(const std::string& dump, int y) {
    std::size_t start = 0;
    for (int i = 0; i < y; ++i) {
      start = dump.find('\n', start);
      if (start == std::string::npos)
        return {};
      ++start;
    }
    const std::size_t end = dump.find('\n', start);
    return dump.substr(
        start, end == std::string::npos ? std::string::npos : end - start);
  }

  // The character and attribute of a cell (0-based).
  Cell At(int x, int y) const { return screen_.CellAt(x + 1, y + 1); }

  // CP437 text of row y from column x on, `n` cells.
  std::string Text(int x, int y, int n) const {
    return TextOf(screen_, x, y, n);
  }

  // The same of snapshot `shot`.
  Cell ShotCell(std::size_t shot, int x, int y) const {
    return ShotScreen(shot).CellAt(x + 1, y + 1);
  }
  std::string ShotText(std::size_t shot, int x, int y, int n) const {
    return TextOf(ShotScreen(shot), x, y, n);
  }
  Screen ShotScreen(std::size_t shot) const {
    Screen screen;
    screen.RestoreImage(app_->Images.at(shot));
    return screen;
  }

  static std::string TextOf(const Screen& screen, int x, int y, int n) {
    return RowText(screen, y + 1)
        .substr(static_cast<std::size_t>(x), static_cast<std::size_t>(n));
  }

  Screen screen_;
  ScopedScreen screenScope_{screen_};
  Keyboard keyboard_;
  ScopedKeyboard keyboardScope_{keyboard_};
  VirtualClock clock_{DateTime{2024, 3, 15, 10, 0, 0, 0, 5}};
  ScopedClock clockScope_{clock_};
  std::unique_ptr<TestApp> app_;
};

}  // namespace torvel::testing
