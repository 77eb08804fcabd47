#include "platform/dos/file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>

namespace torvel {

namespace {

bool StillNamesFile(const DosFile& file) {
  struct stat locked {};
  struct stat named {};
  if (fstat(file.Descriptor(), &locked) != 0)
    return false;
  if (stat(file.HostPath().c_str(), &named) != 0)
    return false;
  return locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(DosFile file, std::string dosPath,
                   FilePermissions permissions)
    : file_(std::move(file)),
      dosPath_(std::move(dosPath)),
      permissions_(permissions) {}

DosResult<FileLock> FileLock::Acquire(std::string_view dosPath, LockMode mode,
                                      FilePermissions permissions) {
  for (;;) {
    auto file = DosFile::Open(dosPath, OpenMode::kRead);
    if (!file && file.Error() == kFileNotFound &&
        mode == LockMode::kCreateWhenMissing) {
      // Another process may create it at the same moment; either create
      // is fine, the lock below decides.
      auto created = DosFile::CreateExclusive(dosPath, permissions);
      if (!created && created.Error() != kFileExists)
        return DosResult<FileLock>::Failure(created.Error());
      continue;
    }
    if (!file)
      return DosResult<FileLock>::Failure(file.Error());
    int result = 0;
    do {
      result = flock(file->Descriptor(), LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
      return DosResult<FileLock>::Failure(RunTimeCodeFromErrno(errno, false));
    if (StillNamesFile(*file)) {
      std::string name = file->Name();
      return FileLock(std::move(*file), std::move(name), permissions);
    }
  }
}

std::string FileLock::ReadContents() {
  std::string bytes;
  char buffer[65536];
  int64_t offset = 0;
  for (;;) {
    size_t n = file_.ReadAt(offset, buffer, sizeof buffer);
    bytes.append(buffer, n);
    offset += static_cast<int64_t>(n);
    if (n < sizeof buffer)
      return bytes;
  }
}

int FileLock::Replace(std::string_view bytes) {
  auto writer = AtomicWriter::Begin(dosPath_, permissions_);
  if (!writer)
    return writer.Error();
  // The new file is locked before its rename makes it visible, so no
  // newcomer can lock it while this holder still works on it; a second
  // Replace under the same lock stays safe.
  int kept = dup(writer->File().Descriptor());
  if (kept < 0)
    return RunTimeCodeFromErrno(errno, true);
  DosFile keptFile(kept, dosPath_, file_.HostPath());
  if (flock(kept, LOCK_EX) != 0)
    return RunTimeCodeFromErrno(errno, true);
  try {
    writer->Write(bytes);
  } catch (const RunTimeError& error) {
    return error.Code();
  }
  if (int error = writer->Commit(); error != kDosOk)
    return error;
  file_ = std::move(keptFile);
  return kDosOk;
}

}  // namespace torvel
