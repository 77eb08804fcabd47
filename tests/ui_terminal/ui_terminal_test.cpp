// The framework's demo application in a tmux pane: the menu bar, the
// status line, windows and a dialog as the sysop sees and works them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

bool LooksLikeTime(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':')
    return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (!std::isdigit(static_cast<unsigned char>(text[i])))
      return false;
  return true;
}

class DemoInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available())
      GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(tmux_.Start(80, 25, {UI_DEMO, dir_.Path().string()}));
    ASSERT_TRUE(tmux_.WaitForScreen("F10 Menü")) << tmux_.Capture();
  }

  // Sends a key and waits until the screen shows `expected`.
  void Press(const std::string& key, const std::string& expected) {
    ASSERT_TRUE(tmux_.SendKey(key)) << key;
    ASSERT_TRUE(tmux_.WaitForScreen(expected))
        << key << " -> " << expected << "\n"
        << tmux_.Capture();
  }

  // Sends a key and waits until the screen no longer shows `gone`.
  void PressUntilGone(const std::string& key, const std::string& gone) {
    ASSERT_TRUE(tmux_.SendKey(key)) << key;
    ASSERT_TRUE(WaitUntil([&] {
      return tmux_.Capture().find(gone) == std::string::npos;
    })) << key
        << " should remove " << gone << "\n"
        << tmux_.Capture();
  }

  // Alt-X ends the program with exit code 0.
  void Quit() {
    ASSERT_TRUE(tmux_.SendKey("M-x"));
    EXPECT_TRUE(WaitUntil([&] { return tmux_.ExitStatus() == 0; }))
        << "exit status " << tmux_.ExitStatus() << "\n"
        << tmux_.Capture();
  }

  std::string Result() { return ReadHostFile(dir_.Path() / "result"); }

  TempDirectory dir_;
  TmuxSession tmux_;
};

TEST_F(DemoInTmux, ShowsMenuBarDesktopStatusLineAndClock) {
  const std::vector<std::string> rows = ScreenRows(tmux_.Capture());
  ASSERT_EQ(rows.size(), 25u);
  // The clock in the last columns of the menu row: hh:mm:ss.
  ASSERT_EQ(rows[0].size(), 80u) << rows[0];
  EXPECT_EQ(rows[0].substr(0, 72), "  Datei  Fenster" + std::string(56, ' '));
  EXPECT_TRUE(LooksLikeTime(rows[0].substr(72))) << rows[0];
  for (int y = 1; y < 24; ++y)
    EXPECT_EQ(rows[static_cast<std::size_t>(y)], Repeat("░", 80)) << y;
  EXPECT_EQ(rows[24], " F1 Hilfe  F10 Menü");
  // The colours: black on gray for the bar, its hot keys red.
  const std::string coloured = tmux_.Capture(true);
  EXPECT_NE(coloured.find("\x1b[30m\x1b[47m  \x1b[31mD\x1b[30matei"),
            std::string::npos)
      << coloured;
  Quit();
}

TEST_F(DemoInTmux, MenuOpensTheDialogWhoseDataIsSaved) {
  Press("M-d", "Einstellungen...");
  std::vector<std::string> rows = ScreenRows(tmux_.Capture());
  EXPECT_EQ(rows[1], "░┌─────────────────────────┐" + Repeat("░", 52));
  EXPECT_EQ(rows[2], "░│ Liste anzeigen       F3 │" + Repeat("░", 52));
  EXPECT_EQ(rows[5], "░│ Beenden           ALT-X │" + Repeat("░", 52));
  Press("Down", "Einstellungen");
  Press("Enter", "═ Einstellungen ═");
  ASSERT_TRUE(tmux_.SendText("Grüße"));
  Press("Tab", "Grüße");
  Press("Space", "[X] Laut");
  Press("Tab", "[X] Laut");
  Press("Down", "(•) BIN");
  PressUntilGone("Enter", "Einstellungen");
  ASSERT_TRUE(WaitUntil([&] { return !Result().empty(); }));
  EXPECT_EQ(Result(), "Name=Grüße\nOptions=1\nKind=1\n");

  // Opened again, the dialog shows the saved data; F1 inside it shows the
  // dialog's help context over it, and Esc leaves it without saving.
  Press("F4", "═ Einstellungen ═");
  EXPECT_NE(tmux_.Capture().find("Grüße"), std::string::npos);
  Press("F1", "Hilfe zu Kontext 54");
  PressUntilGone("Enter", "Hilfe zu Kontext");
  EXPECT_NE(tmux_.Capture().find("═ Einstellungen ═"), std::string::npos);
  ASSERT_TRUE(tmux_.SendText("X"));
  PressUntilGone("Escape", "Einstellungen");
  EXPECT_EQ(Result(), "Name=Grüße\nOptions=1\nKind=1\n");
  Quit();
}

TEST_F(DemoInTmux, WindowsOpenZoomTileAndClose) {
  Press("F3", "Liste 1");
  Press("F3", "Liste 2");
  std::vector<std::string> rows = ScreenRows(tmux_.Capture());
  // Window 2 on top, from screen row 3: double frame with its icons and
  // number; window 1 behind it with a single frame.
  EXPECT_EQ(rows[2],
            "░░┌─────────── Liste 1 ────────────1─┐" + Repeat("░", 42));
  EXPECT_EQ(rows[3],
            "░░│E╔═[■]═══════ Liste 2 ════════2═[↑]═╗" + Repeat("░", 40));
  EXPECT_TRUE(rows[4].starts_with("░░│E║Eintrag 0")) << rows[4];
  Press("C-F5", "[↕]");
  rows = ScreenRows(tmux_.Capture());
  EXPECT_TRUE(rows[1].starts_with("╔═[■]")) << rows[1];
  EXPECT_TRUE(rows[23].starts_with("╚")) << rows[23];
  Press("Down", "Eintrag 20");  // the scroll bar takes the cursor keys
  Press("M-f", "Alle Fenster betrachten");
  Press("a", "Liste 1");
  rows = ScreenRows(tmux_.Capture());
  // Side by side: window 2 on the left half, window 1 on the right.
  EXPECT_TRUE(rows[1].starts_with("╔═[■]")) << rows[1];
  EXPECT_NE(rows[1].find("Liste 2"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find("┌"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find("Liste 1"), std::string::npos) << rows[1];
  // Alt-1 brings window 1 up; Esc closes it, then the other one.
  Press("M-1", "═ Liste 1 ═");
  PressUntilGone("Escape", "Liste 1");
  PressUntilGone("Escape", "Liste 2");
  rows = ScreenRows(tmux_.Capture());
  EXPECT_EQ(rows[10], Repeat("░", 80));
  Quit();
}

}  // namespace
}  // namespace torvel::testing
