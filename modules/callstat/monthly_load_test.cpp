/*
 * Checks the monthly chart in two layers. The plain tests feed made-up log records through
 * CollectMonthLoad and SummariseMonth and compare numbers; the MonthlyChartTest cases write a log,
 * queue a key press, run ShowMonthlyLoad and read the screen cells back. Whether the key is still
 * waiting afterwards tells if the prompt was reached.
 */
#include "modules/callstat/monthly_load.h"

#include <gtest/gtest.h>

#include "modules/callstat/callstat_test_fixture.h"
#include "modules/callstat/port_load.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::LoggedCall;

// A call of `seconds` that ended on `day` of May 2024.
TCallLogRecord CallOnDay(int day, int32_t seconds) {
  const std::string date =
      (day < 10 ? "0" : "") + std::to_string(day) + ".05.2024";
  // Each call starts at 01:00:00, so the end stays on the same day for less than 82800 seconds;
  // 80000, the longest used here, ends at 23:13:20.
  const int32_t end = 3600 + seconds;
  auto two = [](int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const std::string endText =
      two(end / 3600) + ":" + two(end % 3600 / 60) + ":" + two(end % 60);
  return LoggedCall("14400", "001: ANNA", date, "01:00:00", endText);
}

TEST(DayColumn, OneRowStandsForFivePercent) {
  struct Case {
    int32_t Seconds;
    int Rows;
  };
  // 2155 and 2156 seconds lie on either side of the first row: "2.49" rounds to 2 % and no row,
  // "2.50" to 3 % and one row. 10714 seconds are 12.40 %, so 12 and two rows, where 12.50 % would
  // give three.
  static constexpr Case kCases[] = {
      {2155, 0},   {2156, 1},   {6480, 2},   {10714, 2},
      {43200, 10}, {51840, 10}, {80000, 10},  // clipped to the scale
  };
  for (const Case& c : kCases)
    EXPECT_EQ(DayColumnHeight(DayLoadPercent(c.Seconds)), c.Rows) << c.Seconds;
}

TEST(MonthSummary, AverageDividesByTheLastDayWithCalls) {
  const MonthLoad load =
      CollectMonthLoad({CallOnDay(3, 10800), CallOnDay(5, 4320)}, "17.05.2024");
  // The loads are 12.5 and 5.0. Divided by day 5 they average 3.5; divided by the two days with
  // calls it would be 8.75.
  auto summary = SummariseMonth(load);
  ASSERT_TRUE(summary.has_value());
  EXPECT_DOUBLE_EQ(summary->Highest, 12.5);
  EXPECT_EQ(summary->HighestDay, 3);
  EXPECT_DOUBLE_EQ(summary->Lowest, 5.0);
  EXPECT_EQ(summary->LowestDay, 5);
  EXPECT_DOUBLE_EQ(summary->Average, (12.5 + 5.0) / 5);
}

TEST(MonthSummary, BusyMonthShowsItsTrueLowestDay) {
  auto summary = SummariseMonth(CollectMonthLoad(
      {CallOnDay(1, 51840), CallOnDay(2, 60480)}, "17.05.2024"));
  // Both days lie above 50 %, at 60 and 70, so a lowest value that began at 50 would never be
  // replaced.
  ASSERT_TRUE(summary.has_value());
  EXPECT_DOUBLE_EQ(summary->Lowest, 60.0);
  EXPECT_EQ(summary->LowestDay, 1);
}

// Day 3 has 4320 seconds twice, with day 4 between them. Summed they make 10.0; taken as separate
// runs they would show 5.0 as the highest.
TEST(MonthSummary, DayReappearingLaterCountsOnce) {
  auto summary = SummariseMonth(CollectMonthLoad(
      {CallOnDay(3, 4320), CallOnDay(4, 864), CallOnDay(3, 4320)},
      "17.05.2024"));
  ASSERT_TRUE(summary.has_value());
  EXPECT_DOUBLE_EQ(summary->Highest, 10.0);
  EXPECT_DOUBLE_EQ(summary->Average, (10.0 + 1.0) / 4);
}

TEST(MonthLoad, OnlyCallsEndingInThisMonthCount) {
  // The first call runs from April into May and counts whole, 3600 + 300 seconds, on 1 May. The
  // others fail on the month, the year, a day that is no number and a day past 31.
  const MonthLoad load = CollectMonthLoad(
      {LoggedCall("14400", "001: A", "30.04.2024", "23:00:00", "00:05:00",
                  "01.05.2024"),
       LoggedCall("14400", "001: A", "30.04.2024", "10:00:00", "11:00:00"),
       LoggedCall("14400", "001: A", "17.05.2023", "10:00:00", "11:00:00"),
       LoggedCall("14400", "001: A", "xx.05.2024", "10:00:00", "11:00:00"),
       LoggedCall("14400", "001: A", "32.05.2024", "10:00:00", "11:00:00")},
      "17.05.2024");
  EXPECT_EQ(load.Seconds[1], 3900);
  for (int day = 2; day <= 31; ++day)
    EXPECT_FALSE(load.HadCalls[static_cast<std::size_t>(day)]) << day;
  EXPECT_FALSE(SummariseMonth(CollectMonthLoad({}, "17.05.2024")));
}

class MonthlyChartTest : public testing::CallstatTest {};

TEST_F(MonthlyChartTest, ColumnsStandAtTheirDaysAndTheSummaryBelow) {
  // Day 3 belongs in column 2 * 3 + 9 = 15 and day 5 in column 19; column 17 is day 4 and has to
  // stay blank. The average is (12.5 + 7.5) / 5 = 4.00.
  WriteLog({CallOnDay(3, 10800), CallOnDay(5, 6480)});
  PressEnter();
  ShowMonthlyLoad();
  EXPECT_NE(Row(3).find("\xB0\xB1\xB2 MONATS-AUSLASTUNG im Mai \xB2\xB1\xB0"),
            std::string::npos);
  EXPECT_EQ(Text(15, 8, 12), "0%\xC0\xC4\xC4");
  EXPECT_EQ(Text(5, 7, 10), "50%\xB4");
  // Day 3: 12.50 % -> 13 -> 3 rows; day 5: 7.50 % -> 8 -> 2 rows.
  EXPECT_EQ(CharAt(15, 14), 0xDB);
  EXPECT_EQ(CharAt(15, 13), 0xDB);
  EXPECT_EQ(CharAt(15, 12), 0xDC);
  EXPECT_EQ(CharAt(15, 11), ' ');
  EXPECT_EQ(CharAt(19, 14), 0xDB);
  EXPECT_EQ(CharAt(19, 13), 0xDC);
  EXPECT_EQ(CharAt(17, 14), ' ');
  EXPECT_EQ(ColourAt(15, 14), 14);
  EXPECT_EQ(Text(19, 23, 70),
            "niedrigste Auslastung:   7.50% am  5. Mai       ");
  // The literal is split after \x94 because the c that follows is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(Text(20, 23, 63),
            "   h\x94"
            "chste Auslastung:  12.50% am  3. Mai");
  EXPECT_EQ(Text(21, 23, 52), "         \xED Auslastung:   4.00%");
  EXPECT_FALSE(keyboard_.KeyPressed());
}

TEST_F(MonthlyChartTest, BusyDayStaysInsideTheScale) {
  // 92.59 % would be 19 rows; cut to 10 they fill rows 14 to 6, with the cap on row 5, clear of
  // the title on row 3.
  WriteLog({CallOnDay(2, 80000)});
  PressEnter();
  ShowMonthlyLoad();
  for (int row = 6; row <= 14; ++row)
    EXPECT_EQ(CharAt(13, row), 0xDB) << row;
  EXPECT_EQ(CharAt(13, 5), 0xDC);
  EXPECT_NE(Row(3).find("MONATS-AUSLASTUNG"), std::string::npos);
}

TEST_F(MonthlyChartTest, WithoutCallLogOnlyTheFrameAndNoPrompt) {
  PressEnter();
  ShowMonthlyLoad();
  // The key is still waiting, so ShowMonthlyLoad returned before the prompt.
  EXPECT_TRUE(keyboard_.KeyPressed());
  EXPECT_EQ(Row(19).find("Auslastung"), std::string::npos);
  EXPECT_EQ(CharAt(10, 15), 0xC0);
}

TEST_F(MonthlyChartTest, MonthWithoutCallsShowsTheLabelsOnly) {
  WriteLog(
      {LoggedCall("14400", "001: A", "30.04.2024", "10:00:00", "11:00:00")});
  // Here the log exists, so the prompt does come and takes this key, unlike in the run without a
  // log.
  PressEnter();
  ShowMonthlyLoad();
  EXPECT_EQ(Text(19, 23, 44), "niedrigste Auslastung:");
  EXPECT_EQ(Text(19, 45, 60), std::string(16, ' '));
  EXPECT_FALSE(keyboard_.KeyPressed());
}

}  // namespace
}  // namespace torvel
