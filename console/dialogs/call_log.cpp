/*
 * Loads the whole call log in one read; Found stays false when that read fails, so callers can
 * tell this from a log without records.
 */
#include "console/dialogs/call_log.h"

#include "platform/dos/record_file.h"

namespace torvel {

CallLog ReadCallLog(std::string_view dosPath) {
  CallLog log;
  auto read = ReadAllRecords<TCallLogRecord>(dosPath);
  if (!read)
    return log;
  log.Found = true;
  log.Records = std::move(read->Records);
  return log;
}

}  // namespace torvel
