// The call log TVLLOG.TVL: one record per call, appended by the online
// mailbox when a call ends; no program of this system writes it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)
struct TCallLogRecord {
  PascalString<20> Connect;     //  0  "LOKAL", "64000" (ISDN), the speed
  PascalString<30> PortUser;    // 21  port, ": ", user; "NETCALL"/"POLL->"
  PascalString<10> LoginTime;   // 52  HH:MM:SS
  PascalString<10> LoginDate;   // 63  DD.MM.YYYY
  PascalString<10> LogoffTime;  // 74
  PascalString<10> LogoffDate;  // 85
};
#pragma pack(pop)

static_assert(IsRecordImage<TCallLogRecord, 96>);
static_assert(offsetof(TCallLogRecord, PortUser) == 21);
static_assert(offsetof(TCallLogRecord, LoginTime) == 52);
static_assert(offsetof(TCallLogRecord, LoginDate) == 63);
static_assert(offsetof(TCallLogRecord, LogoffTime) == 74);
static_assert(offsetof(TCallLogRecord, LogoffDate) == 85);

inline constexpr const char* kCallLogFileName = "TVLLOG.TVL";

struct CallLog {
  bool Found = false;
  std::vector<TCallLogRecord> Records;
};

// The records of the log in file order.  A last record cut short (the
// online mailbox was stopped while it appended) is left out.
CallLog ReadCallLog(std::string_view dosPath);

}  // namespace torvel
