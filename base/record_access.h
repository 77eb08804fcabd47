// Reading and rewriting the record files of the base units the way the DOS
// programs did (an untested error ending the program with its run-time
// error), with a message that names the file; rewrites of shared files
// under their lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_lock.h"
#include "platform/dos/record_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

// A file that ends in part of a record is damaged: run-time error 100,
// before anything is changed.
[[noreturn]] inline void RaiseStrayBytes(std::string_view name,
                                         std::size_t stray,
                                         std::size_t recordSize) {
  RaiseRunTimeError(kDiskReadError,
                    Cp437ToUtf8(name) + ": " + std::to_string(stray) +
                        " bytes behind the last whole record of " +
                        std::to_string(recordSize) +
                        " bytes; the file is left as it is");
}

// The first record of a file: run-time error 2 (or the open's own error)
// when it cannot be opened, 100 when it is shorter than one record.
template <typename T>
T ReadFirstRecord(std::string_view dosPath) {
  auto file = RecordFile<T>::Open(dosPath, OpenMode::kRead);
  if (!file)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath) + ": cannot open");
  if (file->Count() < 1)
    RaiseRunTimeError(kDiskReadError,
                      Cp437ToUtf8(dosPath) + ": shorter than one record");
  return file->Read(0);
}

// Every record of a file's bytes (read whole, or held under a lock);
// stray bytes at the end raise as above.
template <typename T>
std::vector<T> RecordsOfBytes(std::string_view bytes, std::string_view name) {
  if (bytes.size() % sizeof(T) != 0)
    RaiseStrayBytes(name, bytes.size() % sizeof(T), sizeof(T));
  std::vector<T> records(bytes.size() / sizeof(T));
  for (std::size_t i = 0; i < records.size(); ++i)
    records[i] = RecordFromBytes<T>(bytes.substr(i * sizeof(T), sizeof(T)));
  return records;
}

template <typename T>
std::string BytesOfRecords(const std::vector<T>& records) {
  std::string bytes;
  bytes.reserve(records.size() * sizeof(T));
  for (const T& record : records)
    bytes += RecordToBytes(record);
  return bytes;
}

// The whole records of a file's bytes.  Bytes of a cut-off record behind
// them (a write that died) are no record: Pascal never read them either,
// and a rewrite drops them.
template <typename T>
std::vector<T> WholeRecordsOf(std::string_view bytes) {
  std::vector<T> records(bytes.size() / sizeof(T));
  for (std::size_t i = 0; i < records.size(); ++i)
    records[i] = RecordFromBytes<T>(bytes.substr(i * sizeof(T), sizeof(T)));
  return records;
}

// Changes a record file that several nodes write (an index, a contents
// file) under its lock: `change` gets its whole records and says whether
// it changed them; only then is the file replaced, whole, through a temp
// file.  A missing file, and every other I/O error, raises RunTimeError.
template <typename T, typename Change>
void ChangeRecordsLocked(std::string_view dosPath, Change&& change) {
  auto lock = FileLock::Acquire(dosPath, LockMode::kMustExist);
  if (!lock)
    RaiseRunTimeError(lock.Error(), Cp437ToUtf8(dosPath));
  std::vector<T> records = WholeRecordsOf<T>(lock->ReadContents());
  if (!change(records))
    return;
  if (int error = lock->Replace(BytesOfRecords(records)); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(dosPath) + ": cannot rewrite");
}

// A read-modify-write of a shared record file (users, boards): the lock is
// held from the read to the replacement, and the file is replaced whole
// through a temp file, never deleted first, so several nodes at once lose
// nothing.
template <typename T>
class LockedRecords {
 public:
  LockedRecords(std::string_view dosPath, LockMode mode,
                FilePermissions permissions)
      : lock_(Acquire(dosPath, mode, permissions)),
        records_(RecordsOfBytes<T>(lock_.ReadContents(), dosPath)) {}

  std::vector<T>& Records() { return records_; }

  // The records as they stand now become the file.
  void Replace() {
    int error = lock_.Replace(BytesOfRecords(records_));
    if (error != kDosOk)
      RaiseRunTimeError(error,
                        Cp437ToUtf8(lock_.DosPathName()) + ": cannot rewrite");
  }

 private:
  static FileLock Acquire(std::string_view dosPath, LockMode mode,
                          FilePermissions permissions) {
    auto lock = FileLock::Acquire(dosPath, mode, permissions);
    if (!lock)
      RaiseRunTimeError(lock.Error(), Cp437ToUtf8(dosPath));
    return std::move(*lock);
  }

  FileLock lock_;
  std::vector<T> records_;
};

// All records of a file; none when it is missing.
template <typename T>
std::vector<T> ReadRecordsIfPresent(std::string_view dosPath) {
  auto file = RecordFile<T>::Open(dosPath, OpenMode::kRead);
  if (!file) {
    if (file.Error() == kFileNotFound)
      return {};
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath) + ": cannot open");
  }
  RecordsRead<T> read = file->ReadAll();
  if (read.StrayBytes != 0)
    RaiseStrayBytes(dosPath, static_cast<std::size_t>(read.StrayBytes),
                    sizeof(T));
  return std::move(read.Records);
}

}  // namespace torvel
