/*
 * Opens the panel on a simulated screen and reads back its cells, while the simulated clock is
 * moved to test the change of date. The tests fill CallState() first, since the panel takes its
 * values from there, and compare the stored record to see whether a pass saved it.
 */
#include "call/user_panel.h"

#include <gtest/gtest.h>

#include "base/board_file.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_output.h"
#include "call/caller_test_bed.h"
#include "call/split_chat.h"

namespace torvel {
namespace {

using testing::CallerTest;

class UserPanelTest : public CallerTest {
 protected:
  // Takes the day too, so that a test can cross midnight.
  void At(int day, int hour, int minute, int second) {
    clock_.SetNow(DateTime{2024, 5, day, hour, minute, second, 0, 5});
  }
};

TEST_F(UserPanelTest, NothingOutsideTheLargeScreen) {
  const ScreenImage before = screen_.CaptureImage();
  const std::string stored = StoredCallerBytes();
  ShowUserPanel();
  // Two different dates in two passes: the first would be noted and the second would save the
  // record if the hidden panel still watched the date.
  At(18, 0, 0, 5);
  FillUserPanel();
  At(19, 0, 0, 5);
  FillUserPanel();
  EXPECT_EQ(screen_.CaptureImage().Video, before.Video);
  EXPECT_EQ(StoredCallerBytes(), stored);
}

TEST_F(UserPanelTest, RecordAndCallBelowTheCallersScreen) {
  TCallState& state = CallState();
  // Exactly as long as the field, so the value reaches column 45 and column 46 must stay blank.
  state.User.RealName = std::string(30, 'R');
  state.User.Street = "Lange Strasse 12";
  state.User.Level = 7;
  state.User.LastCallDate = "16.05.2024";
  state.User.LastCallTime = "21:30:00";
  // Longer than the 20 columns on the right, to show that it is cut at the edge of the screen.
  state.User.Modem = "Ein sehr langer Modemname mit Zusatz";
  state.RemainingSeconds = 1500;
  state.ConnectText = "CONNECT 2400";
  state.EventLabel = "Poll";
  state.EventStart = "10:00:00";
  // Bit 1, which makes the blocked-time entry begin with Ja.
  state.EventSwitches = 0x0002;
  auto board = ZeroRecord<TBoardRecord>();
  board.Drive = "D";
  board.Directory = "17";
  // The panel reads through this pointer, so the board must live as long as the panel is being
  // filled.
  state.CurrentBoard = &board;
  MoveCursor(3, 4);
  WriteText("oben");
  // One minute before the event, which gives the 60 in brackets below.
  At(17, 9, 59, 0);
  EnterLargeScreen();
  EXPECT_EQ(screen_.Rows(), 50);
  EXPECT_EQ(Text(4, 3, 6), "oben");
  // The cursor is still on the caller's row, so drawing the panel did not move it.
  EXPECT_EQ(screen_.CursorY(), 4);
  EXPECT_EQ(Text(27, 1, 45), "Username.....: " + PadRight("ANNA APFEL", 30));
  EXPECT_EQ(Text(28, 16, 46), std::string(30, 'R') + " ");
  EXPECT_EQ(Text(30, 1, 31), "Strasse......: Lange Strasse 12");
  EXPECT_EQ(Text(35, 16, 17), "7 ");
  EXPECT_EQ(Text(39, 16, 40), "16.05.2024 / 21:30:00    ");
  EXPECT_EQ(Text(42, 1, 15), "Rechner......: ");
  EXPECT_EQ(AttributeAt(1, 27), 0x1E);
  EXPECT_EQ(AttributeAt(16, 27), 0x1F);
  // Column 47 lies between the values and the bar and shows the bare background.
  EXPECT_EQ(AttributeAt(47, 27), 0x11);
  EXPECT_EQ(AttributeAt(48, 27), 0x51);
  EXPECT_EQ(AttributeAt(48, 42), 0x51);
  EXPECT_EQ(Text(27, 50, 80), "Modem....: Ein sehr langer Mode");
  EXPECT_EQ(Text(28, 61, 80), PadRight("1500 (09:59:00)", 20));
  EXPECT_EQ(Text(29, 61, 66), "******");
  EXPECT_EQ(Text(30, 61, 72), "CONNECT 2400");
  // Has a label but an empty value, which keeps the entries below it on their rows.
  EXPECT_EQ(Text(35, 50, 80), "Freedownl: " + std::string(20, ' '));
  EXPECT_EQ(Text(38, 61, 65), "D: 17");
  EXPECT_EQ(Text(39, 61, 64), "Poll");
  EXPECT_EQ(Text(40, 50, 79), "Sperrzeit: Ja->10:00:00(60)   ");
  EXPECT_EQ(Text(41, 50, 60), "Speicher : ");
  EXPECT_EQ(AttributeAt(61, 41), 0x1C);
  EXPECT_EQ(TrimRight(Row(26)), "");
  EXPECT_EQ(TrimRight(Row(43)), "");
  // Nothing of it went to the caller.
  EXPECT_EQ(Sent().find("Username"), std::string::npos);
  LeaveLargeScreen();
  EXPECT_EQ(screen_.Rows(), 25);
  EXPECT_EQ(Text(4, 3, 6), "oben");
}

TEST_F(UserPanelTest, OnceAtMidnightTheRecordIsSavedAndTheDayStarts) {
  TCallState& state = CallState();
  At(17, 23, 59, 59);
  // The first fill happens in here and notes the old date.
  EnterLargeScreen();
  state.User.Calls = 99;
  At(18, 0, 0, 1);
  FillUserPanel();
  EXPECT_EQ(StoredCaller().Calls.Get(), 99);
  // One second after midnight: the online time now counts from the moment of the pass.
  EXPECT_EQ(GetLoginTime(), 1.0);
  // Differs from the stored 99, so a second save on the same day would show up.
  state.User.Calls = 100;
  At(18, 0, 0, 2);
  FillUserPanel();
  EXPECT_EQ(StoredCaller().Calls.Get(), 99);
  EXPECT_EQ(GetLoginTime(), 1.0);
}

TEST_F(UserPanelTest, ChatLeavesTheLargeScreenAndComesBack) {
  EnterLargeScreen();
  // Registered before SplitChat() starts, so its check sees the 25 rows of the running chat, while
  // the lines after the call see the large screen again.
  Then([this] {
    EXPECT_EQ(screen_.Rows(), 25);
    // The time check of the chat finds no rows to fill.
    CallState().TimeCheckOn = true;
  });
  CallerSends("\x18");
  SplitChat();
  EXPECT_EQ(screen_.Rows(), 50);
  EXPECT_EQ(Text(27, 1, 15), "Username.....: ");
}

}  // namespace
}  // namespace torvel
