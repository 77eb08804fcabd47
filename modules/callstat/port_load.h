// The day statistics of the nodes: for every node of TVLPORTS.TVL the
// calls of one day from the call log, by kind, their summed time and the
// node's day load, on the caller's screen and into the node's report
// DORNAT.<port> in the program directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/call_log.h"
#include "base/port_settings.h"

namespace torvel {

// One node's calls of one day.  The kinds overlap as the report has
// always counted them: a poll is also a modem or ISDN call, a local call
// whose connect text is empty or exactly "LOKAL" also a modem call.
struct PortDayCounts {
  int32_t Total = 0;
  int32_t Isdn = 0;
  int32_t Modem = 0;
  int32_t Local = 0;
  int32_t Net = 0;
  int32_t Seconds = 0;
};

// The log records of node `port` whose login was on `day` (DD.MM.YYYY).
PortDayCounts CountPortCalls(const std::vector<TCallLogRecord>& records,
                             std::string_view port, std::string_view day);

// `CallDuration`: seconds from one HH:MM:SS to another, over midnight
// when the end is the smaller; parts that are no number count as 0.
int32_t CallDuration(std::string_view start, std::string_view end);
// `DayLoadPercent`: the seconds as a percentage of a day, two decimals.
std::string DayLoadPercent(double seconds);

// `DrawCountBar`: at (x, y) a bar of up to `width` blocks for count out
// of total, then the count.
void DrawCountBar(int x, int y, int width, uint16_t count, uint16_t total);
// The number of blocks of that bar; never more than `width`.
int CountBarLength(int width, uint16_t count, uint16_t total);

// `ShowPortLoad` for one node; `ShowAllPortsLoad` for every node of
// TVLPORTS.TVL in file order.  Without the prompt (the PORT_STATISTIK
// start) the day is the first line of LASTRE.TVL when that file exists.
void ShowPortLoad(const TPortRecord& port, bool withPrompt);
void ShowAllPortsLoad(bool withPrompt);

}  // namespace torvel
