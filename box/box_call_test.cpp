/*
 * Pins down four helpers of the engine: the password comparison, the reading of the start words,
 * the blanking of outside texts and the building of the log record. The tests call them directly
 * with literal input and share no state, so their order does not matter.
 */
#include "box/box_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

struct PasswordCase {
  const char* Stored;
  const char* Typed;
  bool Matches;
};

// A blank behind the stored password does not count, but a missing or extra letter fails in either
// direction. An empty stored password fails even against empty input.
TEST(PasswordMatchesTest, Table) {
  const PasswordCase cases[] = {
      {"GEHEIM", "GEHEIM", true},
      {"geheim", "GEHEIM", true},
      {"GEHEIM ", "GEHEIM", true},
      {"GEHEIM", "GEHEI", false},
      {"GEHEI", "GEHEIM", false},
      {"GEHEIM", "GEHEIN", false},
      {"", "", false},
      {"", "X", false},
      {"A", "", false},
  };
  for (const PasswordCase& c : cases)
    EXPECT_EQ(PasswordMatches(c.Stored, c.Typed), c.Matches)
        << '"' << c.Stored << "\" vs \"" << c.Typed << '"';
}

TEST(BoxStartOfTest, OnlyTheTwoLocalWordPairsServeTheConsole) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(BoxStartOf(Words{"001"}), BoxStart::kCall);
  EXPECT_EQ(BoxStartOf(Words{"001", "SYSOP", "LOKAL"}), BoxStart::kSysopLocal);
  EXPECT_EQ(BoxStartOf(Words{"001", "sysop", "lokal"}), BoxStart::kSysopLocal);
  EXPECT_EQ(BoxStartOf(Words{"001", "LOKAL", "LOKAL"}), BoxStart::kCallerLocal);
  EXPECT_EQ(BoxStartOf(Words{"001", "SYSOP"}), BoxStart::kCall);
  // One fitting word is not enough: SYSOP with a wrong second word still waits on the line.
  EXPECT_EQ(BoxStartOf(Words{"001", "SYSOP", "REMOTE"}), BoxStart::kCall);
  EXPECT_EQ(BoxStartOf(Words{"001", "GAST", "LOKAL"}), BoxStart::kCall);
}

TEST(CallerSafeTextTest, ControlAndColourBytesBecomeBlanks) {
  EXPECT_EQ(CallerSafeText("Hallo Welt"), "Hallo Welt");
  // Only the escape byte is replaced; the rest of the sequence stays as ordinary characters.
  EXPECT_EQ(CallerSafeText("a\x1b[2Jb"), "a [2Jb");
  EXPECT_EQ(CallerSafeText("x\ty\az"), "x y z");
  EXPECT_EQ(CallerSafeText("Farbe~wechsel|n"), "Farbe wechsel n");
  EXPECT_EQ(CallerSafeText("\xFC\xFD"), "  ");
  EXPECT_EQ(CallerSafeText("M\x81nchen"), "M\x81nchen");  // ü stays
}

TEST(MakeCallLogRecordTest, PortAndUserAndBothTimes) {
  BoxCall call;
  call.ConnectText = "LOKAL";
  call.LoginDate = "31.12.2026";
  call.LoginTime = "23:59:00";
  const TCallLogRecord record =
      MakeCallLogRecord(call, "002", "ANNA APFEL MIT EINEM SEHR LANGEN NAMEN",
                        "01.01.2027", "00:03:10");
  EXPECT_EQ(record.Connect.Get(), "LOKAL");
  // Port, colon, blank and name share one field: the expected text is 30 characters long and the
  // rest of the name is cut off.
  EXPECT_EQ(record.PortUser.Get(), "002: ANNA APFEL MIT EINEM SEHR");
  EXPECT_EQ(record.LoginDate.Get(), "31.12.2026");
  EXPECT_EQ(record.LoginTime.Get(), "23:59:00");
  EXPECT_EQ(record.LogoffDate.Get(), "01.01.2027");
  EXPECT_EQ(record.LogoffTime.Get(), "00:03:10");
}

}  // namespace
}  // namespace torvel
