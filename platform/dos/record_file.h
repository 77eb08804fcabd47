// A typed file of records (Pascal's "file of T"): no header, record n at
// byte n * sizeof(T), the count the file size divided by the record size.
// T is a record image of platform/text (record_fields.h). Record numbers
// are 0-based here.
//
// A file whose size is no multiple of the record size has stray bytes
// behind its last whole record (a write cut short, a foreign tool); they
// are reported, never read as a record, and left alone by every write but
// an append, which puts its record where Pascal puts it: right behind the
// last whole record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_result.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"
#include "platform/text/record_fields.h"

namespace torvel {

template <typename T>
struct RecordsRead {
  std::vector<T> Records;
  int64_t StrayBytes = 0;  // bytes behind the last whole record
};

template <typename T>
class RecordFile {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) == 1,
                "a record file holds record images");

 public:
  static constexpr int64_t kRecordSize = static_cast<int64_t>(sizeof(T));

  static DosResult<RecordFile> Open(
      std::string_view dosPath, OpenMode mode,
      FilePermissions permissions = FilePermissions::kShared) {
    auto file = DosFile::Open(dosPath, mode, permissions);
    if (!file)
      return DosResult<RecordFile>::Failure(file.Error());
    return RecordFile(std::move(*file));
  }

  explicit RecordFile(DosFile file) : file_(std::move(file)) {}

  int64_t Count() const { return file_.Size() / kRecordSize; }
  int64_t StrayBytes() const { return file_.Size() % kRecordSize; }

  // Record `index`; kDiskReadError when there is no whole record there.
  T Read(int64_t index) {
    CheckIndex(index, Count() - 1);
    T record;
    if (file_.ReadAt(index * kRecordSize, &record, sizeof(T)) != sizeof(T))
      RaiseRunTimeError(kDiskReadError, Where(index));
    return record;
  }

  // Overwrites record `index`, or appends when `index` is Count().
  void Write(int64_t index, const T& record) {
    CheckIndex(index, Count());
    file_.WriteAt(index * kRecordSize, RecordBytes(record));
  }

  void Append(const T& record) { Write(Count(), record); }

  RecordsRead<T> ReadAll() {
    RecordsRead<T> out;
    int64_t size = file_.Size();
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t got = file_.ReadAt(0, bytes.data(), bytes.size());
    size_t whole = got / sizeof(T);
    out.Records.resize(whole);
    for (size_t i = 0; i < whole; ++i)
      out.Records[i] = RecordFromBytes<T>(
          std::string_view(bytes).substr(i * sizeof(T), sizeof(T)));
    out.StrayBytes = static_cast<int64_t>(got % sizeof(T));
    return out;
  }

  DosFile& File() { return file_; }
  void Close() { file_.Close(); }

 private:
  static std::string RecordBytes(const T& record) {
    return RecordToBytes(record);
  }
  void CheckIndex(int64_t index, int64_t last) const {
    if (index < 0 || index > last)
      RaiseRunTimeError(kDiskReadError, Where(index));
  }
  std::string Where(int64_t index) const {
    return Cp437ToUtf8(file_.Name()) + ": no record " + std::to_string(index);
  }

  DosFile file_;
};

// The whole file; kFileNotFound and the other open errors as returned.
template <typename T>
DosResult<RecordsRead<T>> ReadAllRecords(std::string_view dosPath) {
  auto file = RecordFile<T>::Open(dosPath, OpenMode::kRead);
  if (!file)
    return DosResult<RecordsRead<T>>::Failure(file.Error());
  try {
    return file->ReadAll();
  } catch (const RunTimeError& error) {
    return DosResult<RecordsRead<T>>::Failure(error.Code());
  }
}

// Replaces the whole file with `records` (atomic: old or new, never
// half); kDosOk or the error.
template <typename T>
int WriteAllRecordsAtomic(
    std::string_view dosPath, const std::vector<T>& records,
    FilePermissions permissions = FilePermissions::kShared) {
  std::string bytes;
  bytes.reserve(records.size() * sizeof(T));
  for (const T& record : records)
    bytes += RecordToBytes(record);
  return WriteFileAtomic(dosPath, bytes, permissions);
}

}  // namespace torvel
