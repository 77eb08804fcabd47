// DORNAT <port> ANRUFER: the callers of the call log ranked by their
// number of calls, as the text ANRUFER.TXT in the program directory that
// the statistics menu shows.  Polls of the network programs are no
// callers and are left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/call_log.h"

namespace torvel {

inline constexpr std::size_t kTopCallerCount = 100;

struct TopCaller {
  std::string Name;
  int32_t Calls = 0;
  int32_t Seconds = 0;
};

// The callers of the log, most calls first (then the longer time, then
// the name), at most kTopCallerCount.
std::vector<TopCaller> RankCallers(const std::vector<TCallLogRecord>& records);

// The lines of ANRUFER.TXT.
std::vector<std::string> TopCallerLines(const std::vector<TopCaller>& callers);

// Writes ANRUFER.TXT in the current directory from TVLLOG.TVL there.
void WriteTopCallers();

}  // namespace torvel
