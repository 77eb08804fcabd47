// The caller reports over the call log and the list of the users'
// interfaces, written into STATIST.TVL of the current directory.
#pragma once

#include <string>
#include <string_view>

#include "base/call_log.h"

namespace torvel {

inline constexpr const char* kReportFileName = "STATIST.TVL";

// STATIST.TVL anew with the four header lines of a report.
void WriteReportHeader(std::string_view title);

// The data lines of the two layouts, `number` counted from 1.
std::string FormatCallLine(int number, const TCallLogRecord& record);
std::string FormatDailyCallLine(int number, const TCallLogRecord& record);

// The record's login lies in the month and the two last year digits of
// `today` (DD.MM.YYYY), or on that day.
bool LoggedInThisMonth(const TCallLogRecord& record, std::string_view today);
bool LoggedInToday(const TCallLogRecord& record, std::string_view today);

}  // namespace torvel
