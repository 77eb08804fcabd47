#include "base/call_log.h"

#include "platform/dos/dos_file.h"
#include "platform/dos/file_lock.h"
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
  // Calls end on several nodes at once: without the lock two appends would
  // take the same record number and one call would be lost.
  auto lock = FileLock::Acquire(dosPath);
  if (!lock)
    RaiseRunTimeError(lock.Error(), Cp437ToUtf8(dosPath) + ": cannot lock");
  auto file = RecordFile<TCallLogRecord>::Open(dosPath, OpenMode::kReadWrite);
  if (!file && file.Error() == kFileNotFound)
    file = RecordFile<TCallLogRecord>::Open(dosPath, OpenMode::kAppend);
  if (!file)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath) + ": cannot open");
  file->Append(record);
}

}  // namespace torvel
