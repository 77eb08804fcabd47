// The monthly chart: one column per day of the current month for the
// share of the day the box was busy with calls (all nodes together, from
// the call log), and the lowest, highest and average day load.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/call_log.h"

namespace torvel {

// The calls of the month `today` (DD.MM.YYYY) lies in, by the logoff
// date: the summed seconds of each day 1..31, and which days had calls.
struct MonthLoad {
  std::array<int32_t, 32> Seconds{};  // [day]
  std::array<bool, 32> HadCalls{};
};
MonthLoad CollectMonthLoad(const std::vector<TCallLogRecord>& records,
                           std::string_view today);

// The chart's summary over the days with calls, each day's load rounded
// to two decimals first.  Empty when no day of the month had calls.
struct MonthSummary {
  double Lowest = 0;
  int LowestDay = 0;
  double Highest = 0;
  int HighestDay = 0;
  // The sum of the day loads divided by the last day with calls.
  double Average = 0;
};
std::optional<MonthSummary> SummariseMonth(const MonthLoad& load);

// The rows of a day's column: how many (0..10), one row per 5 percent.
int DayColumnHeight(std::string_view percentText);

// `DrawDayLoadColumn` and `ShowMonthlyLoad`.
void DrawDayLoadColumn(int column, int baseRow, std::string_view percentText);
void ShowMonthlyLoad();

}  // namespace torvel
