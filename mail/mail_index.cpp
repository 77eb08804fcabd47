/*
 * Keeps index files of fixed-size records together with the body files those records name.
 * Appending and deleting both work under the lock on the index, and deletion writes the kept
 * records back before it touches a body. A new message takes the opposite order: its body is
 * stored first and its record appended afterwards, so that no record names a body that is not yet
 * on the disk. The board and private variants differ only in the index and directory they pass on.
 */
#include "mail/mail_index.h"

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/record_file.h"

namespace torvel {

std::string CleanStoredSubject(std::string_view subject) {
  std::string out(subject);
  // Searching backwards from position 0 tests the start alone, so "Wort ## x" stays whole.
  if (out.rfind("##", 0) == 0)
    out.erase(0, 2);
  if (!out.empty() && out[0] == ' ')
    out.erase(0, 1);
  return out;
}

int AppendMailIndexRecord(std::string_view indexPath, TMailIndexRecord record) {
  record.Subject = CleanStoredSubject(record.Subject.Get());
  // Locked before the index is opened, so that no deletion can replace the file between the open
  // and the append.
  auto lock = FileLock::Acquire(indexPath, LockMode::kMustExist);
  if (!lock)
    return lock.Error();
  auto index =
      RecordFile<TMailIndexRecord>::Open(indexPath, OpenMode::kReadWrite);
  if (!index)
    return index.Error();
  index->Append(record);
  index->File().Sync();
  index->Close();
  return kDosOk;
}

std::vector<TMailIndexRecord> ReadMailIndex(std::string_view indexPath) {
  auto records = ReadAllRecords<TMailIndexRecord>(indexPath);
  if (!records)
    return {};
  return std::move(records->Records);
}

int DeleteMessagesById(std::string_view indexPath, std::string_view bodyDir,
                       std::string_view id) {
  if (!GetDosFileInfo(indexPath).Exists)
    return 0;
  auto lock = FileLock::Acquire(indexPath, LockMode::kMustExist);
  if (!lock)
    return 0;
  // Read under the lock: a record appended after an earlier read would be missing from the
  // rewritten index.
  auto all = ReadAllRecords<TMailIndexRecord>(indexPath);
  if (!all)
    return 0;
  std::vector<TMailIndexRecord> kept;
  std::vector<std::string> bodies;
  for (const auto& record : all->Records) {
    if (record.MessageId == id)
      bodies.push_back(record.FileName.Get());
    else
      kept.push_back(record);
  }
  // Without a match the index is not written at all.
  if (bodies.empty())
    return 0;
  std::string bytes;
  for (const auto& record : kept)
    bytes += RecordToBytes(record);
  int error = lock->Replace(bytes);
  if (error != kDosOk)
    RaiseRunTimeError(error, std::string(indexPath));
  // The bodies go only once the index no longer names them.
  for (const auto& body : bodies) {
    // A body name that yields no path is passed over, yet its record still counts in the result.
    std::string path = JoinPlainName(bodyDir, body);
    if (!path.empty())
      DeleteDosFile(path, DeleteMode::kEvenReadOnly);
  }
  return static_cast<int>(bodies.size());
}

int DeleteBoardMessages(std::string_view id) {
  return DeleteMessagesById(kMailIndexName, ".", id);
}

std::string PrivateMailIndexPath(char nodeDrive) {
  return std::string(1, nodeDrive) + ":\\TORVEL\\PROGRAMM\\" +
         std::string(kMailIndexName);
}

std::string PrivateMailBodyDir(char nodeDrive) {
  return std::string(1, nodeDrive) + ":\\TORVEL\\MAILS";
}

int DeletePrivateMail(char nodeDrive, std::string_view id) {
  return DeleteMessagesById(PrivateMailIndexPath(nodeDrive),
                            PrivateMailBodyDir(nodeDrive), id);
}

DosResult<std::string> StoreMessageBody(
    std::string_view dosDir, int32_t& number, std::string_view extension,
    std::string_view bytes,
    const std::function<void(const std::string& path)>& onClaim) {
  // `number` moves on only after a taken name: from 5, with 5 and 6 taken, it ends at 7.
  for (int attempts = 0; attempts < 100000; ++attempts, ++number) {
    std::string name = std::to_string(number);
    if (!extension.empty())
      name += "." + std::string(extension);
    std::string path = JoinPlainName(dosDir, name);
    if (path.empty())
      return DosResult<std::string>::Failure(kPathNotFound);
    if (onClaim)
      onClaim(path);
    // The exclusive creation is the claim itself; checking first and creating later would let two
    // nodes take the same name.
    auto file = DosFile::CreateExclusive(path);
    if (!file) {
      if (file.Error() == kFileExists)
        continue;
      return DosResult<std::string>::Failure(file.Error());
    }
    try {
      file->Write(bytes);
      file->Sync();
      file->Close();
    } catch (...) {
      // A body cut short by a full disk must not stay behind under a
      // name that no index record will ever point to.
      DeleteDosFile(path, DeleteMode::kEvenReadOnly);
      throw;
    }
    return name;
  }
  return DosResult<std::string>::Failure(kFileAccessDenied);
}

}  // namespace torvel
