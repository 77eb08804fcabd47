#include "base/call_log.h"

#include "platform/dos/dos_file.h"
#include "platform/dos/record_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

CallLog ReadCallLog(std::string_view dosPath) {
  CallLog log;
  auto file = RecordFile<TCallLogRecord>::Open(dosPath, OpenMode::kRead);
  if (!file) {
    if (file.Error() == kFileNotFound)
      return log;
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath) + ": cannot open");
  }
  log.Exists = true;
  log.Records = file->ReadAll().Records;
  return log;
}

void AppendCallLogRecord(const TCallLogRecord& record,
                         std::string_view dosPath) {
  auto file = RecordFile<TCallLogRecord>::Open(dosPath, OpenMode::kReadWrite);
  if (!file && file.Error() == kFileNotFound)
    file = RecordFile<TCallLogRecord>::Open(dosPath, OpenMode::kAppend);
  if (!file)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath) + ": cannot open");
  file->Append(record);
}

}  // namespace torvel
