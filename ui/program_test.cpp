// The application's event loop with the status line, the menus, windows on
// the desktop and the redraw after full-screen work, driven by key scripts
// and read from the 80 x 25 screen.
#include "ui/program.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/cp_literal.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

bool Contains(const std::vector<uint16_t>& commands, uint16_t command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// A dialog with an input line and the buttons OK (default) and Cancel.
std::unique_ptr<TDialog> SmallDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(20, 5, 60, 13), "Probe");
  dialog->Insert(std::make_unique<TInputLine>(TRect(3, 2, 20, 3), 10));
  dialog->Insert(
      std::make_unique<TButton>(TRect(3, 5, 13, 7), "O~K~", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(15, 5, 25, 7), "Cancel",
                                           cmCancel, bfNormal));
  dialog->SelectNext(false);
  return dialog;
}

TEST_F(UiTest, StatusLineKeysBecomeCommandsInsideAModalDialog) {
  auto dialog = SmallDialog();
  // F5 and F8 arrive at the dialog as the commands 233 and 108 and change
  // nothing; F2 is a menu key and does not act while the dialog runs; Esc
  // is the close command, which a modal dialog takes as cancel.
  Keys("F5 F8 F2 CTRL-PRTSC ESC");
  EXPECT_EQ(app_->ExecView(*dialog), cmCancel);
  EXPECT_TRUE(Contains(app_->Seen, 233));
  EXPECT_TRUE(Contains(app_->Seen, 108));
  EXPECT_TRUE(Contains(app_->Seen, cmClose));
  EXPECT_FALSE(Contains(app_->Seen, 111));
  EXPECT_TRUE(app_->Commands.empty());
  ASSERT_EQ(app_->Snapshots.size(), 1u);
  EXPECT_NE(RowOf(app_->Snapshots[0], 6).find("Probe"), std::string::npos);

  // Back in the application's own loop the menu key acts.
  app_->Seen.clear();
  Keys("F2");
  RunUntilKeysEnd();
  EXPECT_TRUE(Contains(app_->Commands, 111));
}

TEST_F(UiTest, EnterPressesTheDefaultButtonAndTheFocusedOneTakesOver) {
  {
    auto dialog = SmallDialog();
    Keys("ENTER");
    EXPECT_EQ(app_->ExecView(*dialog), cmOK);
  }
  {
    auto dialog = SmallDialog();
    Keys("TAB TAB ENTER");  // the focus on Cancel: Enter presses it
    EXPECT_EQ(app_->ExecView(*dialog), cmCancel);
  }
}

struct EndCase {
  const char* Name;
  bool EndsOnAnyButton;
  const char* Keys;
  uint16_t Expected;
};

class DialogEnding : public UiTest,
                     public ::testing::WithParamInterface<EndCase> {};

TEST_P(DialogEnding, ByItsButtonCommands) {
  const EndCase& c = GetParam();
  auto dialog = std::make_unique<TDialog>(TRect(0, 2, 80, 22), "Editor");
  dialog->EndsOnAnyButton = c.EndsOnAnyButton;
  dialog->Insert(std::make_unique<TButton>(TRect(1, 17, 16, 19), "~S~peichern",
                                           cmOK, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(17, 17, 34, 19),
                                           "Text ~e~inladen", 15, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(35, 17, 55, 19),
                                           "~H~ilfe (F1)", cmHelp, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(64, 17, 79, 19), "~A~bbrechen",
                                           cmCancel, bfNormal));
  dialog->SelectNext(false);
  Keys(c.Keys);
  EXPECT_EQ(app_->ExecView(*dialog), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogEnding,
    ::testing::Values(
        // Help shows its topic and leaves the dialog open; 15 ends it.
        EndCase{"HelpThenLoad", true, "ALT-H ALT-E", 15},
        EndCase{"HelpThenSave", true, "ALT-H ALT-S", cmOK},
        // Without the option only OK, Cancel, Yes and No end a dialog.
        EndCase{"LoadIgnoredWithoutOption", false, "ALT-E ALT-H ALT-A",
                cmCancel},
        // A status-line command is no button of the dialog.
        EndCase{"StatusCommandDoesNotEnd", true, "F5 F8 ALT-E", 15},
        // Plain hot letters press buttons when the focus is on a button.
        EndCase{"PlainLetter", true, "\"e\"", 15}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UiTest, HelpButtonCommandReachesTheApplicationsGetEvent) {
  auto dialog = std::make_unique<TDialog>(TRect(10, 5, 50, 12), "Hilfe");
  dialog->EndsOnAnyButton = true;
  dialog->Insert(std::make_unique<TButton>(TRect(2, 3, 14, 5), "~F1~ Hilfe",
                                           cmHelp, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(16, 3, 28, 5), "~W~eiter",
                                           cmCancel, bfNormal));
  dialog->HelpCtx = 54;
  dialog->SelectNext(false);
  Keys("SPACE F1 ALT-W");
  EXPECT_EQ(app_->ExecView(*dialog), cmCancel);
  EXPECT_EQ(std::count(app_->Seen.begin(), app_->Seen.end(), cmHelp), 2);
}

struct MenuCase {
  const char* Name;
  const char* Keys;
  uint16_t Command;  // 0: none reaches the application
};

class MenuChoice : public UiTest,
                   public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuChoice, GivesTheItemsCommand) {
  const MenuCase& c = GetParam();
  Keys(c.Keys);
  RunUntilKeysEnd();
  if (c.Command == 0) {
    EXPECT_TRUE(app_->Commands.empty());
  } else {
    EXPECT_EQ(app_->Commands, std::vector<uint16_t>{c.Command});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuChoice,
    ::testing::Values(
        MenuCase{"AltLetterAndEnter", "ALT-D ENTER", 111},
        MenuCase{"HotLetterInBox", "ALT-D \"l\"", 111},
        MenuCase{"CascadingSubmenu", "ALT-D \"wz\"", 121},
        MenuCase{"ArrowsIntoSubmenu", "F10 ENTER DOWN RIGHT ENTER", 120},
        MenuCase{"ItemKeyCode", "F2", 111},
        MenuCase{"EscClosesLevelByLevel", "ALT-D \"w\" ESC ESC ESC", 0},
        MenuCase{"DisabledItemIsNotChosen", "ALT-F \"n\"", 0},
        MenuCase{"ArrowsAcrossTheBar", "ALT-F LEFT ENTER", 111}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UiTest, OpenMenusOnTheScreen) {
  Keys("ALT-D \"w\" CTRL-PRTSC ESC ESC ESC CTRL-PRTSC");
  RunUntilKeysEnd();
  ASSERT_EQ(app_->Snapshots.size(), 2u);
  const std::string& open = app_->Snapshots[0];
  EXPECT_EQ(RowOf(open, 0), "  Datei  Fenster");
  EXPECT_EQ(RowOf(open, 1), "░┌────────────────┐" + DesktopRow(61));
  EXPECT_EQ(RowOf(open, 2), "░│ Listen      F2 │" + DesktopRow(61));
  EXPECT_EQ(RowOf(open, 3), "░│ Weitere      ┌────────┐" + DesktopRow(54));
  EXPECT_EQ(RowOf(open, 4), "░├──────────────│ Erste  │" + DesktopRow(54));
  EXPECT_EQ(RowOf(open, 5), "░│ Beenden  ALT-│ Zweite │" + DesktopRow(54));
  EXPECT_EQ(RowOf(open, 6), "░└──────────────└────────┘" + DesktopRow(54));
  // The highlighted items in green: the top menu (its hot key red on
  // green), "Weitere" in the first box, "Erste" in the second.
  EXPECT_EQ(ShotCell(0, 1, 0).Attribute, 0x20);
  EXPECT_EQ(ShotCell(0, 2, 0).Attribute, 0x24);
  EXPECT_EQ(ShotCell(0, 8, 0).Attribute, 0x70);
  EXPECT_EQ(ShotCell(0, 3, 3).Attribute, 0x24);
  EXPECT_EQ(ShotCell(0, 4, 3).Attribute, 0x20);
  EXPECT_EQ(ShotCell(0, 4, 2).Attribute, 0x70);
  EXPECT_EQ(ShotCell(0, 19, 4).Attribute, 0x20);
  EXPECT_EQ(ShotCell(0, 19, 5).Attribute, 0x70);
  // Each box casts a shadow on what lies under it.
  EXPECT_EQ(ShotCell(0, 26, 4).Attribute, kShadowAttribute);
  EXPECT_EQ(ShotCell(0, 19, 2).Attribute, kShadowAttribute);
  // After Esc the boxes are gone and the desktop is whole again.
  const std::string& closed = app_->Snapshots[1];
  for (int y = 1; y < 24; ++y)
    EXPECT_EQ(RowOf(closed, y), DesktopRow()) << y;
}

TEST_F(UiTest, StatusLineShowsTextsAndANoticeUntilItIsDrawnAgain) {
  EXPECT_EQ(Row(24), " F1 Hilfe  F10 Menü");
  StatusLine->ShowNotice("Sperrzeit wurde gespeichert..."_cp);
  EXPECT_EQ(Row(24), " F1 Hilfe  F10 Menü │ Sperrzeit wurde gespeichert...");
  StatusLine->DrawView();
  EXPECT_EQ(Row(24), " F1 Hilfe  F10 Menü");
}

// Three numbered, tileable windows on the desktop.
class Windows : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    for (int n = 1; n <= 3; ++n) {
      auto window =
          std::make_unique<TWindow>(TRect(5 * n, 2 * n, 5 * n + 30, 2 * n + 8),
                                    "Fenster" + std::to_string(n), n);
      window->Options |= ofTileable;
      windows_.push_back(app_->InsertWindow(std::move(window)));
    }
  }
  std::vector<TWindow*> windows_;
};

TEST_F(Windows, AltNumberSelectsAWindowAndTheFrameShowsIt) {
  EXPECT_EQ(DeskTop->Current, windows_[2]);
  Keys("ALT-1 CTRL-PRTSC");
  RunUntilKeysEnd();
  EXPECT_EQ(DeskTop->Current, windows_[0]);
  EXPECT_EQ(DeskTop->Subviews().back(), windows_[0]);
  // Window 1 on desktop rows 2..9 (screen rows 3..10), active: double
  // frame with the close and zoom icons and its number.
  const std::string& shot = app_->Snapshots[0];
  EXPECT_EQ(RowOf(shot, 3).substr(0, 5 * 3), "░░░░░");
  EXPECT_NE(RowOf(shot, 3).find("╔═[■]════ Fenster1 ════1═[↑]═╗"),
            std::string::npos)
      << RowOf(shot, 3);
  // Window 3 is passive now: single lines, no icons; window 1 covers the
  // left part of its top row.
  EXPECT_NE(RowOf(shot, 7).find("║───────3─┐"), std::string::npos)
      << RowOf(shot, 7);
}

TEST_F(Windows, TileAndCascadeArrangeTheTileableWindows) {
  Keys("ALT-F \"a\"");  // the menu's tile item
  RunUntilKeysEnd();
  // Three windows: two columns, the second with two rows; the current
  // window (3) comes first.
  EXPECT_EQ(windows_[2]->GetBounds(), TRect(0, 0, 40, 23));
  EXPECT_EQ(windows_[1]->GetBounds(), TRect(40, 0, 80, 11));
  EXPECT_EQ(windows_[0]->GetBounds(), TRect(40, 11, 80, 23));
  TEvent cascade = CommandEvent(cmCascade);
  app_->HandleEvent(cascade);
  EXPECT_EQ(windows_[0]->GetBounds(), TRect(0, 0, 80, 23));
  EXPECT_EQ(windows_[1]->GetBounds(), TRect(1, 1, 80, 23));
  EXPECT_EQ(windows_[2]->GetBounds(), TRect(2, 2, 80, 23));
  // A window that is not tileable keeps its place.
  auto fixed = std::make_unique<TWindow>(TRect(1, 1, 20, 8), "fest", 4);
  TWindow* kept = app_->InsertWindow(std::move(fixed));
  app_->HandleEvent(cascade);
  EXPECT_EQ(kept->GetBounds(), TRect(1, 1, 20, 8));
}

TEST_F(Windows, ZoomMoveAndResizeWithTheKeyboard) {
  TWindow* w = windows_[2];
  Keys("CTRL-F5");  // zoom through the status line
  RunUntilKeysEnd();
  EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23));
  EXPECT_NE(Row(1).find("[↕]"), std::string::npos);
  Keys("CTRL-F5");
  RunUntilKeysEnd();
  EXPECT_EQ(w->GetBounds(), TRect(15, 6, 45, 14));

  Keys("ALT-F \"b\" RIGHT RIGHT DOWN ENTER");
  RunUntilKeysEnd();
  EXPECT_EQ(w->GetBounds(), TRect(17, 7, 47, 15));
  Keys("ALT-F \"b\" SHIFT-RIGHT SHIFT-DOWN ENTER");
  RunUntilKeysEnd();
  EXPECT_EQ(w->GetBounds(), TRect(17, 7, 48, 16));
  // Esc puts it back where the move started; moves stop at the desktop's
  // edge.
  Keys("ALT-F \"b\" LEFT LEFT ESC");
  RunUntilKeysEnd();
  EXPECT_EQ(w->GetBounds(), TRect(17, 7, 48, 16));
  Keys("ALT-F \"b\" " + Repeat("UP ", 30) + "ENTER");
  RunUntilKeysEnd();
  EXPECT_EQ(w->GetBounds(), TRect(17, 0, 48, 9));
}

TEST_F(Windows, EscClosesTheCurrentWindowAndTheNextOneBecomesActive) {
  Keys("ESC");
  RunUntilKeysEnd();
  ASSERT_EQ(DeskTop->Subviews().size(), 3u);  // background and two windows
  EXPECT_EQ(DeskTop->Current, windows_[1]);
  EXPECT_TRUE(windows_[1]->GetState(sfActive));
  Keys("F6");  // next window: the bottom one comes up
  RunUntilKeysEnd();
  EXPECT_EQ(DeskTop->Current, windows_[0]);
}

TEST_F(UiTest, ADialogOverAScreenImageLeavesTheRestAsItWas) {
  // Full-screen work drew straight into the screen; a dialog run then
  // draws only itself, and what it covered is the desktop's again after.
  GetScreen().TextMode(kTextModeCo80);
  GetScreen().FillRect(TextWindow{1, 1, 80, 25}, Cell{'x', 0x1E});
  auto dialog = SmallDialog();
  Keys("CTRL-PRTSC ESC");
  EXPECT_EQ(app_->ExecView(*dialog), cmCancel);
  const std::string& during = app_->Snapshots[0];
  EXPECT_EQ(RowOf(during, 0), std::string(80, 'x'));
  EXPECT_EQ(RowOf(during, 6).substr(0, 20), std::string(20, 'x'));
  EXPECT_NE(RowOf(during, 6).find("Probe"), std::string::npos);
  // The dialog's shadow darkens what lies under it, whatever it is.
  EXPECT_EQ(ShotCell(0, 60, 7), (Cell{'x', kShadowAttribute}));
  EXPECT_EQ(ShotCell(0, 61, 14), (Cell{'x', kShadowAttribute}));
  EXPECT_EQ(ShotCell(0, 22, 14), (Cell{'x', kShadowAttribute}));
  EXPECT_EQ(ShotCell(0, 21, 14), (Cell{'x', 0x1E}));
  EXPECT_EQ(ShotCell(0, 60, 6), (Cell{'x', 0x1E}));
  EXPECT_EQ(Row(0), std::string(80, 'x'));
  EXPECT_EQ(Row(6),
            std::string(20, 'x') + DesktopRow(40) + std::string(20, 'x'));
  EXPECT_EQ(Row(7),
            std::string(20, 'x') + DesktopRow(42) + std::string(18, 'x'));
  EXPECT_EQ(Row(6).substr(0, 20), std::string(20, 'x'));
}

TEST_F(UiTest, ResumeDesktopDrawsEverythingAgain) {
  auto window = std::make_unique<TWindow>(TRect(2, 2, 40, 12), "Liste", 1);
  app_->InsertWindow(std::move(window));
  const std::string before = DumpScreenText(screen_);
  const std::string attributes = DumpScreenAttributes(screen_);
  GetScreen().SetRows(50);
  GetScreen().Write("caller output");
  ResumeDesktop();
  EXPECT_EQ(screen_.Rows(), 25);
  EXPECT_EQ(DumpScreenText(screen_), before);
  EXPECT_EQ(DumpScreenAttributes(screen_), attributes);
}

}  // namespace
}  // namespace torvel::testing
