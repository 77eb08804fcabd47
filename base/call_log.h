// The call log TVLLOG.TVL in \TORVEL\PROGRAMM: one TCallLogRecord per call,
// appended by the online engine when a call ends, in the order the calls
// ended; no header, no trailer.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)
// One call.
struct TCallLogRecord {
  PascalString<20> Connect;     //  0  "LOKAL", "64000" (ISDN) or the speed
  PascalString<30> PortUser;    // 21  port, ": " and the user name
  PascalString<10> LoginTime;   // 52  HH:MM:SS
  PascalString<10> LoginDate;   // 63  DD.MM.YYYY
  PascalString<10> LogoffTime;  // 74  HH:MM:SS
  PascalString<10> LogoffDate;  // 85  DD.MM.YYYY
};
#pragma pack(pop)

static_assert(IsRecordImage<TCallLogRecord, 96>);
static_assert(offsetof(TCallLogRecord, PortUser) == 21);
static_assert(offsetof(TCallLogRecord, LoginTime) == 52);
static_assert(offsetof(TCallLogRecord, LoginDate) == 63);
static_assert(offsetof(TCallLogRecord, LogoffTime) == 74);
static_assert(offsetof(TCallLogRecord, LogoffDate) == 85);

inline constexpr const char* kCallLogName = "TVLLOG.TVL";

// Appends one record to the log at `dosPath` (created when missing) under
// the log's lock, so the calls of several nodes ending at once are all
// kept.  Bytes of a cut-off record at the end (a crash in the middle of
// an append) are no call: the record goes behind the last whole one, so
// the log stays aligned for its readers.  kDosOk or the DOS error.
int AppendCallLogRecord(std::string_view dosPath, const TCallLogRecord& record);

// Every whole record of the log; none when it is missing.
std::vector<TCallLogRecord> ReadCallLog(std::string_view dosPath);

}  // namespace torvel
