// The caller reports over a real TVLLOG.TVL and the users' interfaces.
#include "console/dialogs/caller_reports.h"

#include <gtest/gtest.h>

#include "base/user_file.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"
#include "console/dialogs/text_viewer.h"

namespace torvel::testing {
namespace {

// Login at 23:50 and logoff at 00:10 suit a call across midnight, so the two dates can differ and
// a test can tell which one a report uses. The record starts zeroed, so no byte of it is left to
// chance.
TCallLogRecord Call(std::string_view portUser, std::string_view loginDate,
                    std::string_view logoffDate = "15.03.2024") {
  TCallLogRecord record = ZeroRecord<TCallLogRecord>();
  record.Connect = "14400/ARQ";
  record.PortUser = portUser;
  record.LoginTime = "23:50:00";
  record.LoginDate = loginDate;
  record.LogoffTime = "00:10:00";
  record.LogoffDate = logoffDate;
  return record;
}

class CallerReports : public DialogTest {
 protected:
  // `extra` goes in raw behind the last record; fewer than 96 bytes of it stand for a record cut
  // short.
  void WriteLog(const std::vector<TCallLogRecord>& records,
                std::string_view extra = {}) const {
    std::string bytes;
    for (const auto& record : records)
      bytes += RecordToBytes(record);
    WriteProgram("TVLLOG.TVL", bytes + std::string(extra));
  }
  std::vector<std::string> Report() const {
    return TextLinesOf(Program("STATIST.TVL"));
  }
};

// "001: " and 25 letters fill the 30 characters of PortUser. The full layout keeps 21 of them (5 +
// 16 letters), the daily one 20 (5 + 15 letters). "14400/ARQ" has 9 characters, so it gets 7
// blanks in a column of 16 and 11 in one of 20.
TEST(CallLines, BothLayoutsPadAndCut) {
  const TCallLogRecord record =
      Call("001: " + std::string(25, 'N'), "14.03.2024");
  // The login is on the 14th, yet the line ends with the 15th, the date of the logoff.
  EXPECT_EQ(FormatCallLine(7, record), "   7  001: " + std::string(16, 'N') +
                                           " 14400/ARQ        " +
                                           "23:50:00   00:10:00   15.03.2024");
  EXPECT_EQ(FormatDailyCallLine(12, record),
            " 12  001: " + std::string(15, 'N') + "  14400/ARQ" +
                std::string(11, ' ') + "  23:50:00    00:10:00    ");
}

// The short date runs out before place 6 and the empty one before place 4, so neither passes a
// filter, and nothing is read beyond the text.
TEST(CallFilters, MonthAndDayOfTheLogin) {
  const struct {
    const char* LoginDate;
    bool Month;
    bool Day;
  } cases[] = {{"15.03.2024", true, true},   {"01.03.2024", true, false},
               {"31.03.1924", true, false},  // a century apart: same two digits
               {"15.04.2024", false, false}, {"15.03.2023", false, false},
               {"15.03", false, false},      {"", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(LoggedInThisMonth(Call("x", c.LoginDate), "15.03.2024"), c.Month)
        << c.LoginDate;
    EXPECT_EQ(LoggedInToday(Call("x", c.LoginDate), "15.03.2024"), c.Day)
        << c.LoginDate;
  }
}

// No log is written here, so the report ends after its four header lines, without column titles.
TEST_F(CallerReports, MissingLogGivesTheHeaderOnlyAndNoWindow) {
  WriteTotalCallerReport();
  const std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(78, '\xCD'));
  EXPECT_EQ(lines[3], std::string(78, '\xCD'));
  // "Gesamt-Protokoll der Anrufer" is 28 long: 25 blanks before it.
  EXPECT_EQ(lines[2], std::string(25, ' ') + "Gesamt-Protokoll der Anrufer");
  EXPECT_NE(lines[1].find("V1.00"), std::string::npos);
  EXPECT_TRUE(WindowsOf<TTextViewerWindow>().empty());
}

// Unlike a missing log, an empty one adds the column titles and the rule to the four header lines,
// which makes six, and opens the viewer.
TEST_F(CallerReports, EmptyLogIsShownWithItsColumns) {
  WriteLog({});
  WriteTotalCallerReport();
  const std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4],
            "Nr:   Port: Username:       Baudrate:          LOGIN:   LOGOFF:  "
            "  DATUM:");
  EXPECT_EQ(lines[5], std::string(77, '-'));
  ASSERT_EQ(WindowsOf<TTextViewerWindow>().size(), 1u);
  EXPECT_EQ(WindowsOf<TTextViewerWindow>()[0]->Title, "STATIST.TVL");
}

// The expected lines rest on today being 15.03.2024. B belongs to February, and C logged in during
// February and only logged off in March, so A and D remain: 4 header lines + 2 column lines + 2
// calls = 8. D passes because the century is not compared. The 40 loose bytes are less than a
// record and add no line.
TEST_F(CallerReports, MonthlyReportNumbersThePassingCalls) {
  // The last one was cut short while it was appended.
  WriteLog({Call("001: A", "14.03.2024"), Call("001: B", "14.02.2024"),
            Call("002: C", "29.02.2024", "01.03.2024"),
            Call("001: D", "15.03.1924")},
           std::string(40, 'x'));
  WriteMonthlyCallerReport();
  const std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], std::string(25, ' ') + "Monats-Protokoll der Anrufer");
  EXPECT_EQ(lines[6].substr(0, 13), "   1  001: A ");
  // D is the fourth record but the second to pass, so it is numbered 2. The 13 characters are the
  // number (4), two blanks and the start of the caller's column (7).
  EXPECT_EQ(lines[7].substr(0, 13), "   2  001: D ");
}

// A logged off on the 15th but logged in the day before, so it is left out; B logged in on the
// 15th and stays, although it ended on the 16th.
TEST_F(CallerReports, DailyReportTakesTheLoginDay) {
  WriteLog({Call("001: A", "14.03.2024", "15.03.2024"),
            Call("001: B", "15.03.2024", "16.03.2024")});
  WriteDailyCallerReport();
  const std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_NE(lines[2].find("Tages-Protokoll der Anrufer vom 15.03.2024"),
            std::string::npos);
  EXPECT_EQ(lines[4],
            "Nr:  Username:             Baudrate:             LOGIN:      "
            "LOGOFF:");
  EXPECT_EQ(lines[5], std::string(72, '~'));
  EXPECT_EQ(lines[6].substr(0, 12), "  1  001: B ");
}

TEST_F(CallerReports, UserInterfaceList) {
  TUserRecord a = ZeroRecord<TUserRecord>();
  a.UserName = "ANNA";
  a.Interface = "EINTASTEN";
  TUserRecord b = ZeroRecord<TUserRecord>();
  b.UserName = "BERND";
  b.Interface = "GEONET";
  WriteProgram("TVLUser.TVL", RecordToBytes(a) + RecordToBytes(b));
  WriteUserInterfaceList();
  // Compares the whole file, which also proves that no header was written and that lines end with
  // CR LF. The blank behind \xB3 ends the hex escape; a letter such as E directly after it would
  // be read as another digit.
  EXPECT_EQ(Program("STATIST.TVL"),
            "ANNA" + std::string(26, ' ') + " \xB3 EINTASTEN\r\n" + "BERND" +
                std::string(25, ' ') + " \xB3 GEONET\r\n");
  EXPECT_EQ(WindowsOf<TTextViewerWindow>().size(), 1u);
}

TEST_F(CallerReports, UserInterfaceListWithoutUserFileSaysSo) {
  // The keys are queued before the call, since the routine waits in the error box: the first takes
  // the snapshot, the second closes the box.
  Keys("CTRL-PRTSC ENTER");
  WriteUserInterfaceList();
  EXPECT_TRUE(ShotShows("User-Datei nicht gefunden !!"));
  EXPECT_TRUE(WindowsOf<TTextViewerWindow>().empty());
}

}  // namespace
}  // namespace torvel::testing
