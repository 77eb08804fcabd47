/*
 * Checks the day statistics from the small calculations up to whole runs. The plain tests go
 * through tables of times, counts and log records; the PortLoadTest cases write a log into the
 * fixture's program directory, run ShowPortLoad or ShowAllPortsLoad, and then read the report file
 * and the screen cells. The fixture supplies two nodes, 001 and 002, and a clock at 17.05.2024
 * 10:00, on which the expected dates rest.
 */
#include "modules/callstat/port_load.h"

#include <gtest/gtest.h>

#include "modules/callstat/callstat_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::LoggedCall;

TEST(CallDuration, CountsSecondsAlsoOverMidnight) {
  struct Case {
    const char* Start;
    const char* End;
    int32_t Seconds;
  };
  // "ab" counts as hour 0, so that call runs from 00:10:00 to 00:10:30. An empty end is midnight
  // and lies before the start, so the time runs on to the end of the day.
  static constexpr Case kCases[] = {
      {"23:50:00", "00:10:00", 1200},  {"10:00:00", "10:00:00", 0},
      {"10:00:00", "13:00:00", 10800}, {"ab:10:00", "00:10:30", 30},
      {"10:00:00", "", 86400 - 36000}, {"00:00:01", "23:59:59", 86398},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(CallDuration(c.Start, c.End), c.Seconds)
        << c.Start << " " << c.End;
}

TEST(DayLoadPercent, RoundsHalfAwayFromZero) {
  struct Case {
    double Seconds;
    const char* Text;
  };
  // 108 seconds are exactly 0.125 %, the half that has to go up to 0.13. 2155 and 2156 seconds are
  // 2.494 % and 2.495 %, on either side of the step from 2.49 to 2.50; the column height in the
  // monthly chart turns on that step.
  static constexpr Case kCases[] = {
      {10800, "12.50"}, {0, "0.00"},    {86400, "100.00"},
      {108, "0.13"},    {2155, "2.49"}, {2156, "2.50"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(DayLoadPercent(c.Seconds), c.Text) << c.Seconds;
}

TEST(CountBar, LengthIsTheShareOfTheWidthAndNeverMore) {
  struct Case {
    uint16_t Count, Total;
    int Length;
  };
  // Width 46: 1 of 3 is 15.33 and gives 15, 2 of 3 is 30.67 and gives 31. A total of 0 must give
  // an empty bar rather than a division by zero.
  static constexpr Case kCases[] = {
      {0, 0, 0},  {1, 0, 0},  {0, 3, 0},  {1, 3, 15},
      {2, 3, 31}, {5, 5, 46}, {2, 1, 46},  // a net count above the total
  };
  for (const Case& c : kCases)
    EXPECT_EQ(CountBarLength(46, c.Count, c.Total), c.Length)
        << c.Count << "/" << c.Total;
}

TEST(CountPortCalls, KindsCountAsTheReportAlwaysDid) {
  struct Case {
    const char* Connect;
    const char* PortUser;
    PortDayCounts Expected;  // total, isdn, modem, local, net, seconds
  };
  // The rows pin down where kinds overlap. "LOKAL" and "LOKAL " differ by one blank, and that
  // blank alone keeps the second out of the modem count. NETCALL together with POLL-> counts twice
  // as net. The last two rows fail on the node: another number, and a colon without the blank
  // after it.
  static const Case kCases[] = {
      {"14400", "001: ANNA", {1, 0, 1, 0, 0, 600}},
      {"64000", "001: ANNA", {1, 1, 0, 0, 0, 600}},
      {"", "001: ANNA", {1, 0, 1, 1, 0, 600}},
      {"LOKAL", "001: ANNA", {1, 0, 1, 1, 0, 600}},
      {"LOKAL ", "001: SYSOP", {1, 0, 0, 1, 0, 600}},
      {"64000", "001: NETCALL", {1, 1, 0, 0, 1, 600}},
      {"14400", "001: NETCALL POLL->X", {1, 0, 1, 0, 2, 600}},
      {"14400", "xx 001: anywhere", {1, 0, 1, 0, 0, 600}},
      {"14400", "002: BERTA", {0, 0, 0, 0, 0, 0}},
      {"14400", "001:BERTA", {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    const PortDayCounts counts =
        CountPortCalls({LoggedCall(c.Connect, c.PortUser, "17.05.2024",
                                   "10:00:00", "10:10:00")},
                       "001", "17.05.2024");
    EXPECT_EQ(counts.Total, c.Expected.Total) << c.Connect << c.PortUser;
    EXPECT_EQ(counts.Isdn, c.Expected.Isdn) << c.Connect << c.PortUser;
    EXPECT_EQ(counts.Modem, c.Expected.Modem) << c.Connect << c.PortUser;
    EXPECT_EQ(counts.Local, c.Expected.Local) << c.Connect << c.PortUser;
    EXPECT_EQ(counts.Net, c.Expected.Net) << c.Connect << c.PortUser;
    EXPECT_EQ(counts.Seconds, c.Expected.Seconds) << c.Connect << c.PortUser;
  }
}

// The first call ends on the 17th, yet its whole 1200 seconds belong to the 16th; the monthly
// chart goes by the logoff date instead. The second login date has trailing blanks, which must not
// stop it from matching.
TEST(CountPortCalls, CallOverMidnightCountsOnItsLoginDay) {
  const std::vector<TCallLogRecord> log = {
      LoggedCall("14400", "001: ANNA", "16.05.2024", "23:50:00", "00:10:00",
                 "17.05.2024"),
      LoggedCall("14400", "001: ANNA", "17.05.2024  ", "08:00:00", "08:00:30"),
  };
  EXPECT_EQ(CountPortCalls(log, "001", "16.05.2024").Seconds, 1200);
  EXPECT_EQ(CountPortCalls(log, "001", "17.05.2024").Seconds, 30);
}

class PortLoadTest : public testing::CallstatTest {
 protected:
  std::string Report(std::string_view port) {
    return ProgramFile("DORNAT." + std::string(port));
  }
  // The report's lines between the four head lines and the load line
  // hold no free space figure; compare all but that line.
  static std::string WithoutFreeSpace(std::string report) {
    const std::size_t at = report.find("(Freier Speicher: ");
    const std::size_t end = report.find(" MB)", at);
    // When either mark is not found the report comes back unchanged, and the comparison then shows
    // the difference.
    if (at != std::string::npos && end != std::string::npos)
      report.replace(at, end - at, "(Freier Speicher: N");
    return report;
  }
};

std::string Rule() {
  return std::string(79, '\xC4') + "\r\n";
}

TEST_F(PortLoadTest, ReportsOfTwoNodesHoldTheDaysCalls) {
  // Node 001 has calls of one, two and zero hours on the 17th, so 03:00:00 and 12.50 %; the
  // zero-length one still counts in the total. The call of the 16th must not appear, and node 002
  // gets its report although it has no calls.
  WriteLog({
      LoggedCall("14400", "001: ANNA APFEL", "17.05.2024", "08:00:00",
                 "09:00:00"),
      LoggedCall("64000", "001: NETCALL", "17.05.2024", "09:30:00", "11:30:00"),
      LoggedCall("LOKAL ", "001: SYSOP", "17.05.2024", "12:00:00", "12:00:00"),
      LoggedCall("14400", "001: ANNA APFEL", "16.05.2024", "08:00:00",
                 "09:00:00"),
  });
  ShowAllPortsLoad(false);
  EXPECT_EQ(WithoutFreeSpace(Report("001")),
            "\r\n"
            "Tageswerte vom.....: 17.05.2024\r\n"
            "Port-Nr............: 001\r\n"
            "Bezeichnung........: Testbox\r\n"
            "Server-Laufwerk....: C:\\TORVEL\\... (Freier Speicher: N MB)\r\n" +
                Rule() +
                "Gesamt- Tagesanrufe: 3\r\n"
                "ISDN  - Tagesanrufe: 1\r\n"
                "MODEM - Tagesanrufe: 1\r\n"
                "LOKAL - Tagesanrufe: 1\r\n"
                "NETZ  - Tagesanrufe: 1\r\n" +
                Rule() + "Tagesauslastung....: 03:00:00 / 12.50%\r\n");
  const std::string other = Report("002");
  EXPECT_NE(other.find("Bezeichnung........: Zweitleitung\r\n"),
            std::string::npos);
  EXPECT_NE(other.find("Gesamt- Tagesanrufe: 0\r\n"), std::string::npos);
  EXPECT_NE(other.find("Tagesauslastung....: 00:00:00 / 0.00%\r\n"),
            std::string::npos);
}

TEST_F(PortLoadTest, ScreenShowsTheCountsAndTheirBars) {
  WriteLog({
      LoggedCall("14400", "001: ANNA APFEL", "17.05.2024", "08:00:00",
                 "09:00:00"),
      LoggedCall("64000", "001: BERTA", "17.05.2024", "09:30:00", "10:30:00"),
      LoggedCall("64000", "001: CARL", "17.05.2024", "10:30:00", "11:00:00"),
  });
  // The node record is passed in directly, so this run does not depend on the node file.
  ShowPortLoad(testing::ModuleNodeRecord("001", "Testbox"), false);
  EXPECT_NE(Row(3).find("\xB0\xB1\xB2 Port-Auslastung am 17.05.2024/10:00 "
                        "\xB2\xB1\xB0"),
            std::string::npos);
  EXPECT_EQ(Text(6, 1, 31), "Tageswerte vom.....: 17.05.2024");
  EXPECT_EQ(Text(11, 1, 22), "Gesamt- Tagesanrufe: 3");
  // The total is measured against itself and fills all 46 cells from column 30 to 75; a blank and
  // the count follow in 76 and 77.
  EXPECT_EQ(Text(11, 30, 77), std::string(46, '\xB1') + " 3");
  EXPECT_EQ(Text(12, 30, 62), std::string(31, '\xB1') + " 2");
  EXPECT_EQ(Text(13, 30, 46), std::string(15, '\xB1') + " 1");
  // With no calls of a kind the bar is empty, but the blank before the count remains.
  EXPECT_EQ(Text(14, 30, 31), " 0");
  EXPECT_EQ(ColourAt(30, 11), 5);   // magenta blocks
  // The label takes 21 cells, so column 22 holds the count that Value wrote, not the white one
  // behind the bar.
  EXPECT_EQ(ColourAt(22, 11), 14);  // the count in yellow
  // One hour, one hour and half an hour are 9000 seconds, and 9000 / 864 is 10.4167, shown as
  // 10.42.
  EXPECT_EQ(Text(17, 1, 40), "Tagesauslastung....: 02:30:00 / 10.42%  ");
}

TEST_F(PortLoadTest, StartWithoutPromptTakesTheDayOfLastre) {
  // The log's one call lies on the 16th as well, so a run that took today's date would report 0
  // calls.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\LASTRE.TVL", "16.05.2024\r\n");
  WriteLog(
      {LoggedCall("14400", "001: ANNA", "16.05.2024", "08:00:00", "09:00:00")});
  ShowAllPortsLoad(false);
  EXPECT_NE(Report("001").find("Tageswerte vom.....: 16.05.2024\r\n"),
            std::string::npos);
  EXPECT_NE(Report("001").find("Gesamt- Tagesanrufe: 1\r\n"),
            std::string::npos);
  // The heading shows the present moment all the same.
  EXPECT_NE(Row(3).find("17.05.2024/10:00"), std::string::npos);
}

TEST_F(PortLoadTest, MenuRunTakesTodayAndWaitsAfterEachNode) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\LASTRE.TVL", "16.05.2024\r\n");
  // One key press for each of the two nodes; none may be left over at the end.
  PressEnter(2);
  ShowAllPortsLoad(true);
  EXPECT_NE(Report("002").find("Tageswerte vom.....: 17.05.2024\r\n"),
            std::string::npos);
  EXPECT_FALSE(keyboard_.KeyPressed());
}

TEST_F(PortLoadTest, BoxWithoutCallLogReportsNoCalls) {
  ShowAllPortsLoad(false);
  EXPECT_NE(Report("001").find("Gesamt- Tagesanrufe: 0\r\n"),
            std::string::npos);
  // Reading the statistics must not create a log as a side effect.
  EXPECT_FALSE(ProgramFileExists("TVLLOG.TVL"));
}

}  // namespace
}  // namespace torvel
