// The call log TVLLOG.TVL in \TORVEL\PROGRAMM: one record per call, in the
// order the calls ended, appended by the online mailbox; no header, no
// trailer.  Read by the console's caller reports and by CALLSTAT's load
// statistics.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

inline constexpr std::string_view kCallLogFile = "TVLLOG.TVL";

#pragma pack(push, 1)

// One call.
struct TCallLogRecord {
  // "LOKAL" for a local login, "64000" for ISDN, else the modem's
  // connect speed text; shown in the reports' "Baudrate" column.
  PascalString<20> Connect;  //  0
  // The port, ": " and the user name; a poll of this system holds
  // "NETCALL" or "POLL->" in place of the name.
  PascalString<30> PortUser;    // 21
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

struct CallLog {
  bool Exists = false;
  std::vector<TCallLogRecord> Records;
};

// Every whole record of the log at `dosPath`.  A missing log is no call
// yet.  Bytes of a record the online mailbox is still appending are not
// read, and the file is never changed.  Other I/O errors raise the
// run-time error.
CallLog ReadCallLog(std::string_view dosPath = kCallLogFile);

// Appends one record, as the online mailbox does at the end of a call.
void AppendCallLogRecord(const TCallLogRecord& record,
                         std::string_view dosPath = kCallLogFile);

}  // namespace torvel
