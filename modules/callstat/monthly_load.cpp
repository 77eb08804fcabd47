/*
 * Builds the chart of the current month from the call log. ShowMonthlyLoad draws the frame, reads
 * the log once and has CollectMonthLoad sum it into a MonthLoad, the per-day table that both the
 * columns and SummariseMonth work from. Loads go through DayLoadPercent first, so chart and
 * summary rest on the same two-decimal values. Frame, columns and summary are placed by fixed
 * screen cells that have to agree.
 */
#include "modules/callstat/monthly_load.h"

#include <algorithm>
#include <cmath>

#include "base/text_routines.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "modules/callstat/port_load.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kBaseRow = 14;
constexpr int kScaleRows = 10;  // rows 5 to 14

// MM.YY of a date DD.MM.YYYY.
std::string MonthKey(std::string_view date) {
  if (date.size() < 10)
    return std::string();
  // "17.05.2024" gives "05." and "24", so "05.24"; with the year in the key, May 2023 does not
  // match May 2024.
  return std::string(date.substr(3, 3)) + std::string(date.substr(8, 2));
}

int MonthOf(std::string_view date) {
  return date.size() >= 5 ? TextToInteger(date.substr(3, 2)) : 0;
}

// The way through the text rounds to two decimals: 2156 seconds are 2.495 %, and the summary works
// with 2.50.
double DayLoad(int32_t seconds) {
  return TextToReal(DayLoadPercent(seconds));
}

void DrawFrame(int month) {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kWhite);
  for (int y = 5; y <= 14; ++y) {
    MoveCursor(10, y);
    WriteText("\xB4");
  }
  MoveCursor(1, 15);
  WriteText(CentreText("\xC0" + std::string(61, '\xC4')));
  SetForeground(kDarkGrey);
  // Day d stands in column 2 * d + 9, where ShowMonthlyLoad draws its bar: day 1 in 11, day 31 in
  // 71. This row holds the units, the next one the tens.
  MoveCursor(11, 16);
  WriteText("1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1");
  MoveCursor(11, 17);
  WriteText("                  1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3 3");
  struct Label {
    int X, Y;
    const char* Text;
  };
  static constexpr Label kLabels[] = {{7, 5, "50%"},  {7, 7, "40%"},
                                      {7, 9, "30%"},  {7, 11, "20%"},
                                      {7, 13, "10%"}, {8, 15, "0%"}};
  for (const Label& label : kLabels) {
    MoveCursor(label.X, label.Y);
    WriteText(label.Text);
  }
  SetForeground(kCyan);
  MoveCursor(1, 3);
  WriteText(CentreText("░▒▓ MONATS-AUSLASTUNG im "_cp + GetMonthName(month)) +
            " ▓▒░"_cp);
}

void DrawSummary(const std::optional<MonthSummary>& summary, int month) {
  SetForeground(kGreen);
  MoveCursor(23, 19);
  WriteText("niedrigste Auslastung:");
  MoveCursor(23, 20);
  WriteText("   höchste Auslastung:"_cp);
  MoveCursor(23, 21);
  WriteText("         \xED Auslastung:");
  // A month without calls has no day to name and no average: the values
  // stay empty.
  if (!summary)
    return;
  const std::string monthName = GetMonthName(month);
  SetForeground(kWhite);
  MoveCursor(47, 19);
  WriteText(PadLeft(FormatReal(summary->Lowest, 2, 2) + "%", 6) + " am " +
            PadLeft(LongintToText(summary->LowestDay), 2) + ". " + monthName);
  MoveCursor(47, 20);
  WriteText(FormatReal(summary->Highest, 2, 2) + "% am " +
            PadLeft(LongintToText(summary->HighestDay), 2) + ". " + monthName);
  MoveCursor(47, 21);
  WriteText(PadLeft(FormatReal(summary->Average, 3, 2) + "%", 6));
}

}  // namespace

MonthLoad CollectMonthLoad(const std::vector<TCallLogRecord>& records,
                           std::string_view today) {
  MonthLoad load;
  const std::string key = MonthKey(today);
  for (const TCallLogRecord& record : records) {
    const std::string logoff = record.LogoffDate.Get();
    if (MonthKey(logoff) != key)
      continue;
    // A damaged date would draw off the chart.
    const int day = TextToInteger(logoff.substr(0, 2));
    // Text that is no number gives 0 and is dropped here as well. The check also keeps the index
    // inside the 32 entries; entry 0 stays unused.
    if (day < 1 || day > 31)
      continue;
    // Summed per day over the whole log: a day whose records do not lie
    // together is still one column, counted once.
    const auto d = static_cast<std::size_t>(day);
    load.Seconds[d] +=
        CallDuration(record.LoginTime.Get(), record.LogoffTime.Get());
    // Kept apart from the sum, as a call of zero seconds adds nothing and its day still counts in
    // the summary.
    load.HadCalls[d] = true;
  }
  return load;
}

// Walks the days upwards, so a tie keeps the earlier day and Average ends with the last day with
// calls as its divisor. With 12.5 on day 3 and 5.0 on day 5 it goes from 12.5 / 3 to 17.5 / 5 =
// 3.5.
std::optional<MonthSummary> SummariseMonth(const MonthLoad& load) {
  std::optional<MonthSummary> summary;
  double sum = 0;
  for (int day = 1; day <= 31; ++day) {
    const auto d = static_cast<std::size_t>(day);
    if (!load.HadCalls[d])
      continue;
    const double value = DayLoad(load.Seconds[d]);
    if (!summary) {
      // The lowest starts at the first day rather than at a fixed 50 %,
      // which a month of busier days would show as its lowest.
      summary = MonthSummary{value, day, value, day, 0};
    } else {
      if (value > summary->Highest) {
        summary->Highest = value;
        summary->HighestDay = day;
      }
      if (value < summary->Lowest) {
        summary->Lowest = value;
        summary->LowestDay = day;
      }
    }
    sum += value;
    summary->Average = sum / day;
  }
  return summary;
}

// Rounds twice, to a whole percent and then to rows: "12.50" gives 13, then 2.6, so 3 rows; "2.49"
// gives 2, then 0.4, so none.
int DayColumnHeight(std::string_view percentText) {
  const double percent = std::round(TextToReal(percentText));
  const int height = static_cast<int>(std::round(percent / 5));
  // A column above 50 % would reach into the title and past the top of
  // the screen.
  return std::clamp(height, 0, kScaleRows);
}

// Full blocks from the base upwards, then a half block as the cap, which is one of the counted
// rows. Base 14 and height 3 fill rows 14 and 13 and put the cap on row 12; height 1 is the cap
// alone.
void DrawDayLoadColumn(int column, int baseRow, std::string_view percentText) {
  const int height = DayColumnHeight(percentText);
  MoveCursor(column, baseRow);
  SetForeground(kYellow);
  if (height == 0)
    return;
  for (int row = baseRow; row >= baseRow - (height - 2); --row) {
    MoveCursor(column, row);
    WriteText("\xDB");
  }
  MoveCursor(column, height == 1 ? baseRow : baseRow - height + 1);
  WriteText("\xDC");
}

void ShowMonthlyLoad() {
  const std::string today = GetDateText();
  const int month = MonthOf(today);
  DrawFrame(month);
  CallLog log = ReadCallLog();
  // Without a log the bare frame stays, with no summary labels and no wait for a key.
  if (!log.Exists)
    return;
  const MonthLoad load = CollectMonthLoad(log.Records, today);
  for (int day = 1; day <= 31; ++day) {
    const auto d = static_cast<std::size_t>(day);
    if (load.HadCalls[d])
      DrawDayLoadColumn(2 * day + 9, kBaseRow, DayLoadPercent(load.Seconds[d]));
  }
  DrawSummary(SummariseMonth(load), month);
  AskContinue(false);
}

}  // namespace torvel
