/*
 * Works out how much of the caller's allowance is left and acts on it: warns, ends the call, or
 * redraws the console's status row and the user panel. CheckTime() drives this; it first refreshes
 * RemainingSeconds in the shared call state, which the warning and the rows then read. A due event
 * or used-up time ends in Logoff(), which does not return, so the steps after it run only while
 * the call goes on. ShowStatusLine() writes the caller's row 1 from the same values but is not
 * part of the check.
 */
#include "call/time_limits.h"

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/text_routines.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "call/user_panel.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kEventLeadSeconds = 60;
constexpr int32_t kUnlimitedSeconds = 9999;
constexpr int kStatusRow = 25;
constexpr uint8_t kChatMarkAttribute = 0xF4;  // blinking red on light grey

int32_t NowSeconds() {
  return static_cast<int32_t>(GetClockSeconds());
}

// Exact matches, so one second counts for each mark. WarnTimeLeft() sleeps three seconds, so after
// a warning at 300 the next check finds about 297 and does not repeat it.
bool IsWarningMark(int32_t remaining) {
  // The whole value: a caller with 18 hours left is not 5 minutes away.
  return remaining == 300 || remaining == 120 || remaining == 60;
}

void EndCallForEvent() {
  TCallState& state = CallState();
  const std::string picture = NodeTextFile("EVENT.ANS");
  if (FileExists(picture)) {
    ShowFile(picture);
  } else {
    ClearScreenWithStatusLine();
    NewLine();
    WriteLine("Die Box führt nun einen System-Event durch..."_cp);
    NewLine();
  }
  // Reached after the picture as well as after the built-in text, so the caller is told the
  // event's name and start either way.
  NewLine();
  SleepMilliseconds(1000);
  WriteLine("SYSTEM-EVENT: " + state.EventName.Get());
  WriteLine("START-ZEIT..: " + state.EventStart.Get());
  NewLine();
  WriteLine("Bitte rufen Sie später nochmal an..."_cp);
  SetForeground(kGrey);
  NewLine();
  SleepMilliseconds(2000);
  Logoff();
}

void EndCallForTimeOut() {
  // The built-in text stands in when ShowFile() returns false.
  if (!ShowFile(NodeTextFile("TIMEOUT.ANS"))) {
    ClearScreenWithStatusLine();
    NewLine();
    WriteLine("Ihr maximale Tagesonline Zeit erreicht..."_cp);
    NewLine();
  }
  Logoff();
}

void ShowSysopStatusRow() {
  WriteVideoText(1, kStatusRow, 0, 7, SysopStatusRowText());
  // Drawn after the row, over column 1, which is a blank in both forms of the text.
  if (CallState().ChatRequested)
    GetScreen().PutCell(1, kStatusRow, Cell{0xDB, kChatMarkAttribute});
}

}  // namespace

bool IsEventDue(int32_t startSeconds, int32_t nowSeconds) {
  // Up to the start, counted round the clock: an event just after
  // midnight is due shortly before it, not all day, and one already past
  // is the host's to set anew.
  int32_t until = (startSeconds - nowSeconds) % kSecondsPerDay;
  if (until < 0)
    until += kSecondsPerDay;
  return until <= kEventLeadSeconds;
}

std::string SysopStatusRowText() {
  const TCallState& state = CallState();
  if (state.StatusHelpPage)
    return " F1 Chat│F2/F3 Level +/-│F4/F5 Zeit +/-│F6/F7 Ratio +/-│F8 LOGOFF│F10 ZURÜCK   "_cp;
  // 49 fixed characters and fields of 17, 1, 5 and 8 make 80 columns as long as the values fit.
  // The fixed widths let a shorter value cover a longer one.
  return " " + PadRight(state.User.UserName.Get(), 17) +
         " \xB3 Level: " + PadRight(LongintToText(state.User.Level), 1) +
         " \xB3 Restzeit: " +
         PadLeft(LongintToText(state.RemainingSeconds), 5) +
         " \xB3 Ratio: " + PadLeft(LongintToText(state.User.Ratio.Get()), 8) +
         " \xB3 F10 MEHR... ";
}

void UpdateRemainingSeconds() {
  TCallState& state = CallState();
  int minutes = 0;
  int seconds = 0;
  ElapsedSinceLogin(minutes, seconds);
  state.OnlineMinutes = static_cast<uint8_t>(minutes & 0xFF);
  // An allowance of 3600 at 12 minutes 34 seconds online leaves 3600 - 754 = 2846. The result goes
  // negative once more than the allowance is used.
  state.RemainingSeconds =
      state.User.RemainingTime.Get() - (60 * minutes + seconds);
  // Overwrites the allowance as well, so neither a warning mark nor zero is reached however long
  // the call lasts.
  if (state.UnlimitedTime) {
    state.RemainingSeconds = kUnlimitedSeconds;
    state.User.RemainingTime = kUnlimitedSeconds;
  }
}

void CheckTime() {
  TCallState& state = CallState();
  // InTimeCheck keeps a check from starting inside another one, and Ending keeps the time-out from
  // firing again during the logoff.
  if (!state.TimeCheckOn || state.InTimeCheck || state.Ending)
    return;
  ScopedFlag checking(state.InTimeCheck);
  UpdateRemainingSeconds();
  if (state.EventActive &&
      IsEventDue(ParseTimeText(state.EventStart.Get()), NowSeconds()))
    EndCallForEvent();
  if (IsWarningMark(state.RemainingSeconds))
    WarnTimeLeft();
  // Tested after the event, so when both apply the caller sees the event's text.
  if (state.RemainingSeconds <= 0)
    EndCallForTimeOut();
  ShowSysopStatusRow();
  if (state.LargeScreen)
    FillUserPanel();
}

void WarnTimeLeft() {
  const TCallState& state = CallState();
  const std::string name = state.User.UserName.Get();
  if (name.empty() || name == "KEIN LOGIN")
    return;
  // Relies on CheckTime() calling this at 300, 120 or 60 only; any other value would be announced
  // as one minute.
  const char* minutes = state.RemainingSeconds == 300   ? "5"
                        : state.RemainingSeconds == 120 ? "2"
                                                        : "1";
  MoveCursor(1, GetScreen().WhereY());
  ClearToLineEnd();
  SetForeground(kYellow);
  WriteText("--> Sie haben noch ");
  SetForeground(kBrightRed);
  WriteText(minutes);
  SetForeground(kYellow);
  WriteText(" Minute(n) freie ONLINE-ZEIT für HEUTE !! <--"_cp);
  SleepMilliseconds(3000);
}

void ShowStatusLine() {
  const TCallState& state = CallState();
  SetForeground(kBlack);
  MoveCursor(1, 1);
  SetBackground(7);
  ClearToLineEnd();
  std::string line = " " + GetTimeText(false) + " · "_cp + GetDateText() +
                     " · Port: "_cp + PadRight(state.PortText, 3);
  if (state.UnlimitedTime) {
    // The 23 blanks match the 13 characters of the label, 3 digits and 7 characters up to the next
    // dot, so the version stays in the same column.
    line += " · "_cp + std::string(23, ' ') + "·  TORVEL V"_cp;
  } else {
    // Recovers the online time from the last check: 3600 - 2846 = 754 seconds gives 12 minutes.
    const int32_t online =
        (state.User.RemainingTime.Get() - state.RemainingSeconds) / 60;
    line += " · Online seit: "_cp + PadLeft(LongintToText(online), 3) +
            " Min.  ·  TORVEL V"_cp;
  }
  line += "1.00";
  WriteText(line);
  NewLine();
  SetForeground(kGrey);
}

}  // namespace torvel
