/*
 * Turns the call log into the top-callers list. WriteTopCallers reads the log, RankCallers merges
 * its records into one entry per caller and sorts them, TopCallerLines lays them out as a table,
 * and the lines are written as ANRUFER.TXT. The file name is relative, so the program directory
 * must be current before the call.
 */
#include "modules/dornat/top_callers.h"

#include <algorithm>
#include <map>

#include "base/text_routines.h"
#include "modules/callstat/port_load.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"

namespace torvel {

namespace {

// Hours are not wrapped into days; 1260 seconds give "   0:21:00".
std::string Duration(int32_t seconds) {
  return PadLeft(LongintToText(seconds / 3600), 4) + ":" +
         FormatTwoDigits(seconds % 3600 / 60) + ":" +
         FormatTwoDigits(seconds % 60);
}

}  // namespace

std::vector<TopCaller> RankCallers(const std::vector<TCallLogRecord>& records) {
  std::map<std::string, TopCaller> byName;
  for (const TCallLogRecord& record : records) {
    const std::string portUser = record.PortUser.Get();
    if (portUser.find("NETCALL") != std::string::npos ||
        portUser.find("POLL->") != std::string::npos)
      continue;
    // PortUser reads like "001: ANNA APFEL"; the name starts behind the colon and its blank.
    // Without that separator the whole field counts as the name.
    const std::size_t colon = portUser.find(": ");
    const std::string name = Trim(
        colon == std::string::npos ? portUser : portUser.substr(colon + 2));
    if (name.empty())
      continue;
    // The upper-case key joins "ANNA APFEL" and "Anna Apfel" into one caller, who is shown in the
    // spelling of the last record.
    TopCaller& caller = byName[UpperCaseText(name)];
    caller.Name = name;
    ++caller.Calls;
    caller.Seconds +=
        CallDuration(record.LoginTime.Get(), record.LogoffTime.Get());
  }
  std::vector<TopCaller> ranked;
  for (auto& [key, caller] : byName)
    ranked.push_back(caller);
  // The map hands the callers over in key order, and the stable sort keeps that order for equal
  // calls and seconds. An unstable sort would lose the ranking by name.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const TopCaller& a, const TopCaller& b) {
                     if (a.Calls != b.Calls)
                       return a.Calls > b.Calls;
                     return a.Seconds > b.Seconds;
                   });
  // Cut only after sorting, so that the lowest ranks drop out.
  if (ranked.size() > kTopCallerCount)
    ranked.resize(kTopCallerCount);
  return ranked;
}

std::vector<std::string> TopCallerLines(const std::vector<TopCaller>& callers) {
  std::vector<std::string> lines = {
      "                           Die TOP Anrufer",
      "",
      " Nr.  Name                            Anrufe   Online-Zeit",
      " " + std::string(58, '\xC4'),
  };
  int rank = 0;
  for (const TopCaller& caller : callers)
    lines.push_back(PadLeft(LongintToText(++rank), 4) + "  " +
                    PadRight(caller.Name, 30) + " " +
                    PadLeft(LongintToText(caller.Calls), 7) + "   " +
                    Duration(caller.Seconds));
  return lines;
}

void WriteTopCallers() {
  const std::vector<std::string> lines =
      TopCallerLines(RankCallers(ReadCallLog().Records));
  int error = WriteTextFileAtomic("ANRUFER.TXT", lines);
  if (error != kDosOk)
    RaiseRunTimeError(error, "ANRUFER.TXT: cannot write");
}

}  // namespace torvel
