// The counters the online engine keeps in \TORVEL\PROGRAMM for the
// statistics: LASTRE.TVL (the day the daily counters stand for),
// CALLS.TVL (calls of that day, and the day's online time), SEIT.TVL (the
// day the box went online), TVLCALLS.TVL (all calls), DOWNLOAD.DAT and
// UPLOAD.DAT (all files sent and received; this engine sends files
// only, so UPLOAD.DAT stays as it is).  Each is changed under its
// lock, so calls ending on several nodes at once are all counted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvel {

struct NodeSettings;

inline constexpr const char* kLastDayFile = "LASTRE.TVL";
inline constexpr const char* kDailyCallsFile = "CALLS.TVL";
inline constexpr const char* kOnlineSinceFile = "SEIT.TVL";
inline constexpr const char* kTotalCallsFile = "TVLCALLS.TVL";
inline constexpr const char* kDownloadsFile = "DOWNLOAD.DAT";

// The second line of CALLS.TVL: the day's online minutes, "<n> Min.".
std::string DailyLoadText(int64_t minutes);
// The minutes of such a text (its leading digits; 0 when there are none).
int32_t DailyLoadMinutes(std::string_view text);

// Counts one call that ended `today` (DD.MM.YYYY) after `onlineSeconds`:
// a new day starts CALLS.TVL again and LASTRE.TVL names it; SEIT.TVL is
// written on the first call ever.  kDosOk or the first DOS error (the
// counters not reached stay as they were).
int CountCall(const NodeSettings& node, std::string_view today,
              int32_t onlineSeconds);

// One more file sent to a caller (DOWNLOAD.DAT).
int CountDownload(const NodeSettings& node);

}  // namespace torvel
