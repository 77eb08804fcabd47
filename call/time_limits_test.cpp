/*
 * Runs the time check against a simulated clock, line and screen and compares what the caller was
 * sent, what row 25 shows and whether the call ended. Tests set the allowance or the event in
 * CallState(), then call CheckTime() directly or let an input loop reach it while the caller
 * idles. Code that may log off runs inside ExitCode(), which gives 0 when the call ended and -1
 * when the code came back.
 */
#include "call/time_limits.h"

#include <gtest/gtest.h>

#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/caller_test_bed.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::CallerTest;

// Moves on by one character after a match, so overlapping matches count too.
int Count(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1))
    ++count;
  return count;
}

class TimeLimitTest : public CallerTest {
 protected:
  void SetUp() override {
    CallerTest::SetUp();
    // Without this CheckTime() returns at once and nothing below would be tested.
    CallState().TimeCheckOn = true;
  }
  void At(int hour, int minute, int second) {
    clock_.SetNow(DateTime{2024, 5, 17, hour, minute, second, 0, 5});
  }
};

TEST_F(TimeLimitTest, IdleCallerIsWarnedAndTimedOut) {
  // Starts above the highest mark, so the idle caller passes 300, 120 and 60 before the time runs
  // out.
  CallState().User.RemainingTime = 400;
  const int64_t start = clock_.MonotonicMicros();
  EXPECT_EQ(ExitCode([] { ReadCallerKey(true, false); }), 0);
  const int64_t elapsed = clock_.MonotonicMicros() - start;
  // The three warnings sleep three seconds each, but on the same clock, so they do not lengthen
  // the call. The ten seconds of slack allow for the last pass and the logoff.
  EXPECT_GE(elapsed, 400 * 1000000LL);
  EXPECT_LT(elapsed, 410 * 1000000LL);
  const std::string sent = Sent();
  const std::string warning =
      " Minute(n) freie ONLINE-ZEIT für HEUTE !! <--"_cp;
  EXPECT_EQ(Count(sent, warning), 3);
  // The digit is written in bright red between yellow texts. Searching for colour and digit
  // together finds the warnings and not some other 5, 2 or 1.
  const std::string red = "\x1b[0m\x1b[1m\x1b[31m";
  const std::size_t five = sent.find(red + "5");
  const std::size_t two = sent.find(red + "2");
  const std::size_t one = sent.find(red + "1");
  ASSERT_NE(five, std::string::npos);
  EXPECT_LT(five, two);
  EXPECT_LT(two, one);
  EXPECT_LT(one, sent.find("Ihr maximale Tagesonline Zeit erreicht..."));
  EXPECT_NE(sent.find("TORVEL-Mailbox-System legt nun auf."),
            std::string::npos);
  EXPECT_EQ(StoredCaller().RemainingTime.Get(), 120);
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 1);
}

TEST_F(TimeLimitTest, TimeOutPictureWhenThereIsOne) {
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\TIMEOUT.ANS", "Zeit ist um, $USERNAME.");
  // Zero already counts as used up, so the first check ends the call without any waiting.
  CallState().User.RemainingTime = 0;
  EXPECT_EQ(ExitCode([] { CheckTime(); }), 0);
  const std::string sent = Sent();
  EXPECT_NE(sent.find("Zeit ist um, ANNA APFEL."), std::string::npos);
  // The picture replaces the built-in sentence and is not shown in addition to it.
  EXPECT_EQ(sent.find("Ihr maximale"), std::string::npos);
}

TEST_F(TimeLimitTest, IdleCallerAtAPromptWithoutSysopKeysIsTimedOutToo) {
  // Below the last mark of 60, so the call goes straight to the time-out text.
  CallState().User.RemainingTime = 30;
  EXPECT_EQ(ExitCode([] { ReadCallerLine("? ", {.MaxLength = 5}); }), 0);
  EXPECT_NE(Sent().find("Ihr maximale Tagesonline Zeit erreicht..."),
            std::string::npos);
}

TEST_F(TimeLimitTest, RemainingSecondsFromTheAllowanceAndTheLogin) {
  TCallState& state = CallState();
  state.User.RemainingTime = 3600;
  At(10, 12, 34);
  CheckTime();
  // 12 minutes 34 seconds are 754 seconds, counted from a login at 10:00:00.
  EXPECT_EQ(state.RemainingSeconds, 3600 - 754);
  EXPECT_EQ(state.OnlineMinutes, 12);
  // A changed allowance (F4, F5) counts at the next check.
  state.User.RemainingTime = 4000;
  // The clock has not moved, so the difference of 400 comes from the allowance alone.
  CheckTime();
  EXPECT_EQ(state.RemainingSeconds, 4000 - 754);
}

TEST_F(TimeLimitTest, WarningOnlyAtTheRealMinutes) {
  TCallState& state = CallState();
  // 65836 seconds have the low 16 bits of 300.
  state.User.RemainingTime = 65836;
  CheckTime();
  EXPECT_EQ(Sent().find("Minute(n)"), std::string::npos);
  // The clock still stands at the login, so the remaining seconds equal the allowance and hit the
  // first mark exactly.
  state.User.RemainingTime = 300;
  CheckTime();
  EXPECT_NE(Sent().find("Minute(n)"), std::string::npos);
}

TEST_F(TimeLimitTest, NoTimeCheckNoStatusRow) {
  CallState().TimeCheckOn = false;
  // Would end the call if the check ran, so -1 shows that the switch is tested before the time.
  CallState().User.RemainingTime = 0;
  const std::string row = Row(25);
  EXPECT_EQ(ExitCode([] { CheckTime(); }), -1);
  EXPECT_EQ(Row(25), row);
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(TimeLimitTest, UnlimitedTimeNeverWarnsNorEnds) {
  TCallState& state = CallState();
  state.UnlimitedTime = true;
  // Would be a warning mark at minute 0 and used up from minute 1 on if the allowance still
  // counted.
  state.User.RemainingTime = 60;
  for (int minute : {0, 1, 5, 59}) {
    At(10, minute, 0);
    EXPECT_EQ(ExitCode([] { CheckTime(); }), -1);
    EXPECT_EQ(state.RemainingSeconds, 9999);
    EXPECT_EQ(state.User.RemainingTime.Get(), 9999);
  }
  EXPECT_EQ(Sent().find("Minute(n)"), std::string::npos);
}

TEST_F(TimeLimitTest, NoLoginGetsNoWarningButIsEnded) {
  TCallState& state = CallState();
  state.User.UserName = "KEIN LOGIN";
  // A warning mark, so the missing text is due to the name and not to the time. The end of the
  // call makes no such exception.
  state.User.RemainingTime = 60;
  CheckTime();
  EXPECT_EQ(Sent().find("Minute(n)"), std::string::npos);
  state.User.RemainingTime = 0;
  EXPECT_EQ(ExitCode([] { CheckTime(); }), 0);
}

TEST_F(TimeLimitTest, SysopStatusRow) {
  TCallState& state = CallState();
  state.User.RemainingTime = 1234;
  state.User.Ratio = 5000000;
  CheckTime();
  EXPECT_EQ(
      Row(25),
      " ANNA APFEL        \xB3 Level: 5 \xB3 Restzeit:  1234 \xB3 Ratio:  "
      "5000000 \xB3 F10 MEHR... ");
  // Black on light grey, from the colours 0 and 7 given to WriteVideoText().
  EXPECT_EQ(AttributeAt(1, 25), 0x70);
  EXPECT_EQ(AttributeAt(77, 25), 0x70);
  state.StatusHelpPage = true;
  state.ChatRequested = true;
  // Sets both flags before one check, which shows that the mark is drawn over the help text as
  // well.
  CheckTime();
  // Column 1 holds the blinking mark of the chat request.
  EXPECT_EQ(Row(25).substr(1, 78),
            std::string(" F1 Chat│F2/F3 Level +/-│F4/F5 Zeit +/-│F6/F7 Ratio "
                        "+/-│F8 LOGOFF│F10 ZURÜCK   "_cp)
                .substr(1));
  EXPECT_EQ(screen_.CellAt(1, 25), (Cell{0xDB, 0xF4}));
}

// The pairs sit on the edges of the 60-second window: 61 seconds ahead is not due, 60 and 0 are,
// and one second past the start means almost a full day to wait. The cases with start 30 cover the
// way across midnight.
TEST(EventDue, UpToTheStartAroundTheClock) {
  struct Case {
    int32_t Start, Now;
    bool Due;
  } cases[] = {
      {36000, 35939, false}, {36000, 35940, true},   {36000, 36000, true},
      {36000, 36001, false}, {30, 86400 - 30, true}, {30, 36000, false},
      {30, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsEventDue(c.Start, c.Now), c.Due) << c.Start << " " << c.Now;
}

TEST_F(TimeLimitTest, EventJustAfterMidnightIsNotDueAllDay) {
  TCallState& state = CallState();
  state.EventActive = true;
  // At 10:00:00 this lies 50430 seconds ahead, counted across midnight. A plain difference would
  // be negative and look due.
  state.EventStart = "00:00:30";
  EXPECT_EQ(ExitCode([] { CheckTime(); }), -1);
}

TEST_F(TimeLimitTest, DueEventEndsTheCall) {
  TCallState& state = CallState();
  state.EventActive = true;
  // One minute after the bed's 10:00:00, so it is due at the outer edge of the window.
  state.EventStart = "10:01:00";
  state.EventName = "Netzpoll";
  EXPECT_EQ(ExitCode([] { CheckTime(); }), 0);
  const std::string sent = Sent();
  const std::string texts[] = {
      "Die Box führt nun einen System-Event durch..."_cp,
      "SYSTEM-EVENT: Netzpoll", "START-ZEIT..: 10:01:00",
      "Bitte rufen Sie später nochmal an..."_cp,
      "TORVEL-Mailbox-System legt nun auf."};
  // Each text must begin no earlier than the one before it, which checks the order in which the
  // caller reads them.
  std::size_t last = 0;
  for (const std::string& text : texts) {
    const std::size_t at = sent.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_GE(at, last) << text;
    last = at;
  }
}

}  // namespace
}  // namespace torvel
