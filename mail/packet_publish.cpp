/*
 * Puts finished files into DOS directories and appends mail to shared collections. Publishing
 * first writes all bytes to a synced temp file in the target directory and then renames it; the
 * rename decides whether a name is still free, and a failed one removes the temp file. Collections
 * are changed in place instead, under a file lock that LockedCollection holds for as long as it
 * exists. Errors come back as DOS codes, with RunTimeError from writing and syncing caught here.
 */
#include "mail/packet_publish.h"

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_lock.h"
#include "platform/runtime/random_source.h"

namespace torvel {

namespace {

// Bounds the search for a free name, so a full directory or a lasting error cannot loop forever.
constexpr int kNameAttempts = 1000;

std::string UniqueName(std::string_view extension) {
  std::string name = TrimRight(MakeUniqueFileName());
  if (!extension.empty())
    name += "." + std::string(extension);
  return name;
}

// The bytes in a new temp file of `dosDir`, synced and closed; its path.
// The name is one of the temp names of atomic rewrites, which no DOS
// search shows, so a writer killed half-way leaves nothing a packet search
// finds, and RemoveStaleTempFiles sweeps it away later.
DosResult<std::string> WriteTempFile(std::string_view dosDir,
                                     std::string_view bytes) {
  static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Starting with this code makes the function report it when all attempts met taken names.
  int error = kFileExists;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // "~T" and six random characters fill the eight places of a DOS name, as in ~T4K09ZB.$$$.
    std::string name = "~T";
    for (int i = 0; i < 6; ++i)
      name += kChars[RandomBelow(36)];
    std::string path = std::string(dosDir) + "\\" + name + ".$$$";
    auto file = DosFile::CreateExclusive(path);
    if (!file) {
      error = file.Error();
      // Only a taken name is worth another try; an error such as a missing directory would come
      // back for any name.
      if (error == kFileExists)
        continue;
      break;
    }
    try {
      file->Write(bytes);
      // The bytes must be on the disk before the rename makes the file visible, or a crash could
      // leave a finished name on an unfinished packet.
      file->Sync();
      file->Close();
    } catch (const RunTimeError& failure) {
      DeleteDosFile(path, DeleteMode::kEvenReadOnly);
      return DosResult<std::string>::Failure(failure.Code());
    }
    return path;
  }
  return DosResult<std::string>::Failure(error);
}

// Gives the finished temp file its final name; a name taken meanwhile is
// never replaced.
DosResult<std::string> RenameToUniqueName(const std::string& tempPath,
                                          std::string_view dosDir,
                                          std::string_view extension) {
  int error = kFileAccessDenied;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string target = JoinPlainName(dosDir, UniqueName(extension));
    if (target.empty())
      return DosResult<std::string>::Failure(kPathNotFound);
    error = RenameDosFile(tempPath, target);
    if (error == kDosOk)
      return FullDosPath(target);
    // A target that already exists shows up as kFileAccessDenied, so this code draws a new name.
    // Other errors end the loop at once.
    if (error != kFileAccessDenied)
      break;
  }
  return DosResult<std::string>::Failure(error);
}

}  // namespace

DosResult<std::string> PublishPacket(std::string_view dosDir,
                                     std::string_view bytes,
                                     std::string_view extension) {
  auto temp = WriteTempFile(dosDir, bytes);
  if (!temp)
    return temp;
  // WriteTempFile has already cleaned up after its own failure; from here on the temp file is this
  // function's to remove.
  auto published = RenameToUniqueName(*temp, dosDir, extension);
  if (!published)
    DeleteDosFile(*temp, DeleteMode::kEvenReadOnly);
  return published;
}

int PublishFileAs(std::string_view dosPath, std::string_view bytes) {
  // This check merely saves a useless write. The name can still be taken before the rename below,
  // which then fails and leaves the other file untouched.
  if (GetDosFileInfo(dosPath).Exists)
    return kFileAccessDenied;
  auto temp = WriteTempFile(DosDirectoryPart(FullDosPath(dosPath)), bytes);
  if (!temp)
    return temp.Error();
  int error = RenameDosFile(*temp, dosPath);
  if (error != kDosOk)
    DeleteDosFile(*temp, DeleteMode::kEvenReadOnly);
  return error;
}

// The name is not reserved, so another process may take it right after the check. The result is
// also empty when dosDir names a plain file or no free name turns up within the attempts.
std::string FreeUniqueName(std::string_view dosDir,
                           std::string_view extension) {
  DosFileInfo dir = GetDosFileInfo(dosDir);
  if (!dir.Exists || !dir.IsDirectory)
    return std::string();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = JoinPlainName(dosDir, UniqueName(extension));
    if (!path.empty() && !GetDosFileInfo(path).Exists)
      return FullDosPath(path);
  }
  return std::string();
}

int AppendToCollection(std::string_view dosPath, std::string_view bytes) {
  auto collection = LockedCollection::Lock(dosPath);
  if (!collection)
    return collection.Error();
  int error = collection->Append(bytes);
  // Sync runs while the collection object, and with it the lock, is still alive.
  return error != kDosOk ? error : collection->Sync();
}

// The lock comes first and creates a missing file, so the open that follows finds one. lock_ is
// declared before file_, so on destruction the file goes first and the lock last.
DosResult<LockedCollection> LockedCollection::Lock(std::string_view dosPath) {
  auto lock = FileLock::Acquire(dosPath, LockMode::kCreateWhenMissing);
  if (!lock)
    return DosResult<LockedCollection>::Failure(lock.Error());
  auto file = DosFile::Open(dosPath, OpenMode::kReadWrite);
  if (!file)
    return DosResult<LockedCollection>::Failure(file.Error());
  return LockedCollection(std::move(*lock), std::move(*file));
}

int64_t LockedCollection::Size() const {
  return file_.Size();
}

std::string LockedCollection::ReadFrom(int64_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  // Shrinks the buffer to what was read: 10 bytes from offset 90 of a 100-byte file, even when 50
  // were asked for.
  bytes.resize(file_.ReadAt(offset, bytes.data(), count));
  return bytes;
}

int LockedCollection::Append(std::string_view bytes) {
  try {
    // The end of the file is taken at the moment of writing, which is sound only because the lock
    // keeps other appenders out.
    file_.WriteAt(file_.Size(), bytes);
  } catch (const RunTimeError& error) {
    return error.Code();
  }
  return kDosOk;
}

int LockedCollection::Sync() {
  try {
    file_.Sync();
  } catch (const RunTimeError& error) {
    return error.Code();
  }
  return kDosOk;
}

}  // namespace torvel
