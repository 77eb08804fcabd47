// Files on DOS paths: tests, deletes, renames, directories, a file handle,
// and the atomic rewrite every stored file goes through.
//
// Operations the caller must test return a run-time error number
// (program_exit.h; kDosOk on success) or a DosResult. Reads and writes on
// an open file that fail raise RunTimeError, as the untested I/O of the
// DOS programs ended them; a file rewritten with AtomicWriter or
// WriteFileAtomic is then left exactly as it was.
//
// Read-only is the DOS attribute, kept as the owner's write bit; it is
// honoured for every user, root included.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos_result.h"
#include "platform/runtime/clock.h"

namespace torvel {

struct ResolvedPath;

// Permission bits of files this system creates (the umask applies).
// Private is for files that hold passwords (the user file).
enum class FilePermissions : unsigned {
  kShared = 0644,
  kPrivate = 0640,
};

struct DosFileInfo {
  bool Exists = false;
  bool IsDirectory = false;
  bool IsDevice = false;
  bool ReadOnly = false;
  int64_t Size = 0;
  DateTime Modified;
};

// What DOS knows of a path; Exists false for a missing or invalid one.
DosFileInfo GetDosFileInfo(std::string_view dosPath);

enum class DeleteMode { kNormal, kEvenReadOnly };

// DOS Erase: kFileNotFound when missing, kFileAccessDenied for a
// directory or (kNormal) a read-only file.
int DeleteDosFile(std::string_view dosPath,
                  DeleteMode mode = DeleteMode::kNormal);

// DOS Rename: fails with kFileAccessDenied when the target exists and
// with kCannotRenameAcrossDrives for another drive; a file may move to
// another directory of its drive.
int RenameDosFile(std::string_view fromPath, std::string_view toPath);

// MkDir (kFileAccessDenied when it exists) and RmDir (kFileAccessDenied
// when not empty, kCannotRemoveCurrentDirectory for a drive's current
// directory).
int MakeDosDirectory(std::string_view dosPath);
int RemoveDosDirectory(std::string_view dosPath);

int SetDosReadOnly(std::string_view dosPath, bool readOnly);

// Free bytes for this user on a drive (0: the current drive); empty for
// an unknown drive.
std::optional<int64_t> DriveFreeSpace(char drive = 0);

enum class OpenMode {
  kRead,       // Reset of a read-only file: must exist
  kReadWrite,  // Reset: must exist
  kCreate,     // Rewrite: created or truncated
  kAppend,     // writes go to the end; created when missing
};

// An open file, closed when it goes.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Errors: those of ResolveDosPath, kFileNotFound, kFileAccessDenied (a
  // directory, a read-only file opened for writing), kTooManyOpenFiles.
  static DosResult<DosFile> Open(
      std::string_view dosPath, OpenMode mode,
      FilePermissions permissions = FilePermissions::kShared);
  // A new file that must not exist yet (kFileExists otherwise), opened
  // for reading and writing: the safe way to claim a name.
  static DosResult<DosFile> CreateExclusive(
      std::string_view dosPath,
      FilePermissions permissions = FilePermissions::kShared);

  bool IsOpen() const { return fd_ >= 0; }
  // The DOS path for messages, the host path, the descriptor.
  const std::string& Name() const { return name_; }
  const std::string& HostPath() const { return hostPath_; }
  int Descriptor() const { return fd_; }

  // Up to `count` bytes from the position; fewer only at the end.
  size_t Read(void* buffer, size_t count);
  std::string Read(size_t count);
  // Exactly `count` bytes, else kDiskReadError.
  void ReadExact(void* buffer, size_t count);
  // Up to `count` bytes at `offset`; the position stays.
  size_t ReadAt(int64_t offset, void* buffer, size_t count);
  void Write(std::string_view bytes);
  void WriteAt(int64_t offset, std::string_view bytes);

  void Seek(int64_t position);
  int64_t Position() const;
  int64_t Size() const;
  void Truncate(int64_t size);
  void Sync();
  // Closes; a failure (a write the host reports late) raises.
  void Close();

 private:
  friend class AtomicWriter;
  friend class FileLock;
  DosFile(int fd, std::string name, std::string hostPath);
  static DosResult<DosFile> OpenHost(const ResolvedPath& path, int flags,
                                     unsigned permissions);
  [[noreturn]] void Fail(int error, bool writing) const;

  int fd_ = -1;
  std::string name_;
  std::string hostPath_;
};

// Rewrites a file so that it is at any moment either wholly old or wholly
// new: the data goes into a new temp file beside the target (an 8.3 name
// "~T??????.$$$", created exclusively), which is synced and renamed over
// the target on Commit, keeping the old file's permission bits; then the
// directory is synced. Without Commit (an error, an exception) the temp
// file is removed and the target is untouched. A writer killed outright
// can leave its temp file behind; DOS searches never show such files and
// RemoveStaleTempFiles clears them.
class AtomicWriter {
 public:
  static DosResult<AtomicWriter> Begin(
      std::string_view dosPath,
      FilePermissions permissions = FilePermissions::kShared);
  ~AtomicWriter();
  AtomicWriter(AtomicWriter&& other) noexcept;
  AtomicWriter& operator=(AtomicWriter&& other) noexcept;

  void Write(std::string_view bytes) { file_.Write(bytes); }
  DosFile& File() { return file_; }
  // kDosOk, or the error; the target is then unchanged.
  int Commit();

 private:
  AtomicWriter() = default;
  void Abandon();

  DosFile file_;
  std::string targetHost_;
  std::string targetName_;
  std::string hostDir_;
  unsigned permissions_ = 0;
};

int WriteFileAtomic(std::string_view dosPath, std::string_view bytes,
                    FilePermissions permissions = FilePermissions::kShared);

DosResult<std::string> ReadWholeFile(std::string_view dosPath);

// Removes the temp files of atomic rewrites in `dosDir` older than
// `minimumAge` (left by writers that were killed); the number removed.
int RemoveStaleTempFiles(std::string_view dosDir,
                         std::chrono::seconds minimumAge);

}  // namespace torvel
