// An exclusive lock for a read-modify-write of a shared file (the user
// file, the board list, the indexes, the counters), between all processes
// of all nodes.
//
// The lock is an advisory flock on the file itself, so the tree holds no
// lock files. The holder reads the file, then replaces it with
// WriteFileAtomic (or AtomicWriter), and releases the lock by letting the
// FileLock go. Because the rewrite puts a new file in place, a process
// that waited for the lock on the old file finds that the path no longer
// names the file it locked, and locks the new one instead.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_result.h"

namespace torvel {

enum class LockMode {
  kMustExist,         // kFileNotFound when the file is missing
  kCreateWhenMissing  // an empty file is created first
};

class FileLock {
 public:
  // Waits until the lock is held.
  static DosResult<FileLock> Acquire(
      std::string_view dosPath, LockMode mode = LockMode::kCreateWhenMissing,
      FilePermissions permissions = FilePermissions::kShared);

  FileLock(FileLock&&) noexcept = default;
  FileLock& operator=(FileLock&&) noexcept = default;

  // The locked file's whole content as it stands now.
  std::string ReadContents();
  // Replaces the file atomically; the lock moves on to the new file, so
  // the holder may read and replace again. kDosOk or the error (the file
  // is then unchanged).
  int Replace(std::string_view bytes);
  const std::string& DosPathName() const { return dosPath_; }

 private:
  FileLock(DosFile file, std::string dosPath, FilePermissions permissions);

  DosFile file_;  // closing the descriptor releases the flock
  std::string dosPath_;
  FilePermissions permissions_;
};

}  // namespace torvel
