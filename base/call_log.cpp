#include "base/call_log.h"

#include <string>

#include "platform/dos/dos_result.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/record_file.h"

namespace torvel {

int AppendCallLogRecord(std::string_view dosPath,
                        const TCallLogRecord& record) {
  DosResult<FileLock> lock = FileLock::Acquire(dosPath);
  if (!lock)
    return lock.Error();
  std::string bytes = lock->ReadContents();
  bytes.resize(bytes.size() - bytes.size() % sizeof(TCallLogRecord));
  bytes += RecordToBytes(record);
  return lock->Replace(bytes);
}

std::vector<TCallLogRecord> ReadCallLog(std::string_view dosPath) {
  DosResult<RecordsRead<TCallLogRecord>> read =
      ReadAllRecords<TCallLogRecord>(dosPath);
  if (!read)
    return {};
  return read->Records;
}

}  // namespace torvel
