/*
 * Carries out DOS file operations on a POSIX host. A DOS path first goes through ResolveDosPath,
 * which tells the host path, whether the entry exists and whether it is a device; the system call
 * then works on the host path. Failures to resolve or open come back as DOS error codes, while
 * reading, writing and seeking on an open DosFile raise run-time errors. Whole-file rewrites share
 * one route: a temp file beside the target is filled, synced and renamed over it. Changes to
 * directory entries are made while an OwnDirectoryChange for the directory is alive.
 */
#include "platform/dos/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"
#include "platform/dos/host_names.h"
#include "platform/text/cp437.h"

namespace torvel {

using dos_internal::HostLeaf;
using dos_internal::HostParent;
using dos_internal::OwnDirectoryChange;

namespace {

// Six characters out of 36 give about 2.2 billion names, so clashes are rare; the limit keeps a
// directory that answers EEXIST each time from causing an endless loop.
constexpr int kTempNameAttempts = 100;

// Only the owner's write bit counts: 0444 is read-only, 0644 is not, and 0464 is read-only
// although the group may write.
bool IsReadOnlyMode(mode_t mode) {
  return (mode & S_IWUSR) == 0;
}

// Reads errno, so it must be called directly after the failing call, before another call can
// change it.
int ErrnoCode(bool writing) {
  return RunTimeCodeFromErrno(errno, writing);
}

std::string Describe(const std::string& name, int error) {
  return Cp437ToUtf8(name) + ": " + std::strerror(error);
}

// The random part of temp names: our own generator, so that a test that
// fixes the system's random numbers cannot make every attempt clash.
std::string RandomTempName() {
  // Seeded once per process. The pid fills the upper half of the seed, so two processes differ
  // even if they draw the same random number.
  static std::mt19937_64 generator(std::random_device{}() ^
                                   static_cast<uint64_t>(getpid()) << 32);
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The prefix, six characters and the ending make 12 characters; IsAtomicTempName recognises
  // leftovers by exactly this shape, so the two must change together.
  std::string name = "~T";
  for (int i = 0; i < 6; ++i)
    name.push_back(kDigits[generator() % 36]);
  return name + ".$$$";
}

bool SyncDirectory(const std::string& hostDir) {
  int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  // EINVAL means that the file system cannot sync a directory, which is accepted as done.
  bool ok = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return ok;
}

// Creates a fresh temp file in `hostDir`; its host path in `tempPath`.
int CreateTempFile(const std::string& hostDir, unsigned mode,
                   std::string& tempPath) {
  // Returns an open descriptor or the DOS code negated, which callers turn back with -fd. The file
  // is made in the directory of its target because a rename cannot cross file systems.
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    std::string path = hostDir + "/" + RandomTempName();
    OwnDirectoryChange change(hostDir);
    // O_EXCL makes checking and claiming the name one step, so two processes cannot get the same
    // temp file.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                  static_cast<mode_t>(mode));
    if (fd >= 0) {
      tempPath = path;
      return fd;
    }
    if (errno != EEXIST)
      return -RunTimeCodeFromErrno(errno, true);
  }
  return -kFileAccessDenied;
}

// Used for cleaning up; the result of unlink is not reported, so it does not hide the error that
// led here.
void RemoveHostFile(const std::string& hostPath) {
  OwnDirectoryChange change(HostParent(hostPath));
  unlink(hostPath.c_str());
}

// write may take fewer bytes than offered: if it accepts 6 of 10, the next round offers the
// remaining 4. An interrupted call is repeated with nothing counted.
int WriteAllToDescriptor(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return ErrnoCode(true);
    // Without this case a write that accepts nothing would keep the loop running forever.
    if (n == 0)
      return kDiskWriteError;
    done += static_cast<size_t>(n);
  }
  return kDosOk;
}

// The end of every atomic rewrite: the temp file `temp` (open as `fd`,
// all written unless `error`) is synced and renamed over `target`, then
// the directory is synced; on any error the temp file goes and the
// target stays as it was.
int PublishTempFile(int fd, const std::string& temp, const std::string& target,
                    int error) {
  // The data must reach the disk before the rename; otherwise a crash could leave the target name
  // on a file whose contents were not yet written.
  if (error == kDosOk && fsync(fd) != 0 && errno != EINVAL)
    error = ErrnoCode(true);
  // The descriptor is closed even after an earlier error, but a failing close does not replace the
  // first error code.
  if (close(fd) != 0 && error == kDosOk)
    error = ErrnoCode(true);
  std::string dir = HostParent(target);
  if (error == kDosOk) {
    OwnDirectoryChange change(dir);
    if (rename(temp.c_str(), target.c_str()) != 0)
      error = ErrnoCode(true);
  }
  if (error != kDosOk) {
    RemoveHostFile(temp);
    return error;
  }
  // The new file is already in place under the target name, so the outcome of this sync does not
  // change the result.
  SyncDirectory(dir);
  return kDosOk;
}

// The resolved path of an existing entry; kDosOk or the DOS error.
int ResolveExisting(std::string_view dosPath, ResolvedPath& path) {
  // The output path is set on success only; on an error the caller's value stays as it was.
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved)
    return resolved.Error();
  if (!resolved->Exists)
    return kFileNotFound;
  path = std::move(*resolved);
  return kDosOk;
}

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return O_RDONLY;
    case OpenMode::kReadWrite:
      return O_RDWR;
    case OpenMode::kCreate:
      return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::kAppend:
      // Write-only: a file opened this way cannot be read back through the same descriptor.
      return O_WRONLY | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

// A rename that never replaces an existing target, also on file systems
// without RENAME_NOREPLACE (there a hard link claims the target name).
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0)
    return kDosOk;
  if (errno == EEXIST)
    return kFileAccessDenied;
  // EINVAL and ENOSYS mean that the file system or kernel lacks the flag; other errors concern the
  // rename itself and are final.
  if (errno != EINVAL && errno != ENOSYS)
    return ErrnoCode(true);
  struct stat info {};
  // Directories cannot be hard-linked, so the fallback refuses them.
  if (lstat(from.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return kFileAccessDenied;
  // link fails if the target name exists, which keeps the check and the claim in one step. Until
  // the old name is unlinked, both names lead to the same file.
  if (link(from.c_str(), to.c_str()) != 0)
    return errno == EEXIST ? kFileAccessDenied : ErrnoCode(true);
  unlink(from.c_str());
  return kDosOk;
}

}  // namespace

namespace dos_internal {

// Joins seconds and nanoseconds into microseconds: 2 s and 500000000 ns give 2500000.
DateTime ModificationTime(const struct stat& info) {
  return DateTimeFromEpochMicros(static_cast<int64_t>(info.st_mtim.tv_sec) *
                                     1000000 +
                                 info.st_mtim.tv_nsec / 1000);
}

bool IsAtomicTempName(std::string_view dosName) {
  // 2 + 6 + 4 = 12 characters; the six in the middle are not examined.
  return dosName.size() == 12 && dosName.starts_with("~T") &&
         dosName.ends_with(".$$$");
}

int WriteHostFileAtomically(const std::string& hostPath, std::string_view bytes,
                            unsigned mode) {
  std::string dir = HostParent(hostPath);
  std::string temp;
  int fd = CreateTempFile(dir, mode, temp);
  if (fd < 0)
    return -fd;
  struct stat old {};
  // The rename puts a new file in place of the old one, so the old permission bits are copied
  // over; otherwise each rewrite would reset them to the given mode.
  if (stat(hostPath.c_str(), &old) == 0)
    fchmod(fd, old.st_mode & 07777);
  int error = WriteAllToDescriptor(fd, bytes);
  return PublishTempFile(fd, temp, hostPath, error);
}

}  // namespace dos_internal

// ---- tests and directory operations

DosFileInfo GetDosFileInfo(std::string_view dosPath) {
  // Starts out as "does not exist" and is returned like that on failure, so callers get no error
  // code from here.
  DosFileInfo info;
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved || !resolved->Exists)
    return info;
  struct stat host {};
  if (stat(resolved->Host.c_str(), &host) != 0)
    return info;
  info.Exists = true;
  info.IsDevice = resolved->IsDevice;
  info.IsDirectory = S_ISDIR(host.st_mode);
  // Devices report neither read-only nor a size, and directories have size 0, whatever the host
  // says about them.
  info.ReadOnly = !info.IsDevice && IsReadOnlyMode(host.st_mode);
  info.Size = info.IsDirectory || info.IsDevice ? 0 : host.st_size;
  info.Modified = dos_internal::ModificationTime(host);
  return info;
}

int DeleteDosFile(std::string_view dosPath, DeleteMode mode) {
  ResolvedPath resolved;
  if (int error = ResolveExisting(dosPath, resolved); error != kDosOk)
    return error;
  if (resolved.IsDevice)
    return kFileAccessDenied;
  struct stat info {};
  // lstat looks at the entry itself, as unlink removes a link and not the file it points to.
  if (lstat(resolved.Host.c_str(), &info) != 0)
    return ErrnoCode(true);
  if (S_ISDIR(info.st_mode))
    return kFileAccessDenied;
  // The mode bits of a symbolic link say nothing about write protection, so links are exempt. Any
  // delete mode other than kNormal also removes read-only files.
  if (mode == DeleteMode::kNormal && !S_ISLNK(info.st_mode) &&
      IsReadOnlyMode(info.st_mode))
    return kFileAccessDenied;
  OwnDirectoryChange change(HostParent(resolved.Host));
  if (unlink(resolved.Host.c_str()) != 0)
    return ErrnoCode(true);
  // Reported only after unlink has succeeded, while the change object is still alive.
  change.Removed(HostLeaf(resolved.Host));
  return kDosOk;
}

int RenameDosFile(std::string_view fromPath, std::string_view toPath) {
  auto from = ResolveDosPath(fromPath);
  if (!from)
    return from.Error();
  if (!from->Exists)
    return kFileNotFound;
  auto to = ResolveDosPath(toPath);
  if (!to)
    return to.Error();
  if (from->IsDevice || to->IsDevice)
    return kFileAccessDenied;
  if (from->Dos.Drive != to->Dos.Drive)
    return kCannotRenameAcrossDrives;
  // A hand-placed spelling of the same DOS name is the same file to DOS.
  if (from->Host == to->Host)
    return kDosOk;
  if (to->Exists)
    return kFileAccessDenied;
  std::string fromDir = HostParent(from->Host);
  std::string toDir = HostParent(to->Host);
  OwnDirectoryChange fromChange(fromDir);
  // A second change object is needed only for a move between directories; within one directory
  // fromChange covers both names.
  std::optional<OwnDirectoryChange> toChange;
  if (toDir != fromDir)
    toChange.emplace(toDir);
  if (int error = RenameWithoutReplacing(from->Host, to->Host); error != kDosOk)
    return error;
  fromChange.Removed(HostLeaf(from->Host));
  return kDosOk;
}

int MakeDosDirectory(std::string_view dosPath) {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved)
    return resolved.Error();
  // No components means the root of a drive, which cannot be created.
  if (resolved->Exists || resolved->Dos.Components.empty())
    return kFileAccessDenied;
  OwnDirectoryChange change(HostParent(resolved->Host));
  if (mkdir(resolved->Host.c_str(), 0755) != 0)
    return ErrnoCode(true);
  return kDosOk;
}

int RemoveDosDirectory(std::string_view dosPath) {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved)
    return resolved.Error();
  if (!resolved->Exists)
    return kPathNotFound;
  if (resolved->Dos.Components.empty() || resolved->IsDevice)
    return kFileAccessDenied;
  // The current directory of that drive is compared in its DOS spelling and gets an error code of
  // its own.
  if (GetCurrentDirectory(resolved->Dos.Drive) == resolved->Dos.ToString())
    return kCannotRemoveCurrentDirectory;
  OwnDirectoryChange change(HostParent(resolved->Host));
  // A name that is not a directory counts as a missing path; other failures, such as a directory
  // that is not empty, become access denied.
  if (rmdir(resolved->Host.c_str()) != 0)
    return errno == ENOTDIR ? kPathNotFound : kFileAccessDenied;
  change.Removed(HostLeaf(resolved->Host));
  return kDosOk;
}

int SetDosReadOnly(std::string_view dosPath, bool readOnly) {
  ResolvedPath resolved;
  if (int error = ResolveExisting(dosPath, resolved); error != kDosOk)
    return error;
  if (resolved.IsDevice)
    return kDosOk;
  struct stat info {};
  if (stat(resolved.Host.c_str(), &info) != 0)
    return ErrnoCode(true);
  mode_t mode = info.st_mode & 07777;
  constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
  // Setting removes all three write bits, while clearing gives back only the owner's: 0664 becomes
  // 0444 and then 0644.
  mode = readOnly ? (mode & ~kWriteBits) : (mode | S_IWUSR);
  if (chmod(resolved.Host.c_str(), mode) != 0)
    return ErrnoCode(true);
  return kDosOk;
}

std::optional<int64_t> DriveFreeSpace(char drive) {
  // Drive 0 stands for the current drive.
  char letter = drive == 0 ? GetCurrentDrive() : drive;
  auto root = DriveRoot(letter);
  if (!root)
    return std::nullopt;
  struct statvfs info {};
  if (statvfs(root->c_str(), &info) != 0)
    return std::nullopt;
  // Blocks available to ordinary users times the fragment size: 1000 blocks of 4096 bytes give
  // 4096000. The casts come first so that the product is formed in 64 bits.
  return static_cast<int64_t>(info.f_bavail) *
         static_cast<int64_t>(info.f_frsize);
}

// ---- DosFile

DosFile::DosFile(int fd, std::string name, std::string hostPath)
    : fd_(fd), name_(std::move(name)), hostPath_(std::move(hostPath)) {}

// Closes without reporting errors; a caller who needs to learn of a failing close calls Close()
// first.
DosFile::~DosFile() {
  if (fd_ >= 0)
    close(fd_);
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(other.fd_),
      name_(std::move(other.name_)),
      hostPath_(std::move(other.hostPath_)) {
  // Leaves the source closed, so that only one of the two objects closes the descriptor.
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      close(fd_);
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    hostPath_ = std::move(other.hostPath_);
    other.fd_ = -1;
  }
  return *this;
}

DosResult<DosFile> DosFile::Open(std::string_view dosPath, OpenMode mode,
                                 FilePermissions permissions) {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved)
    return DosResult<DosFile>::Failure(resolved.Error());
  // Only these two modes may name a missing file; the others end with kFileNotFound before the
  // host is asked to open anything.
  bool creates = mode == OpenMode::kCreate || mode == OpenMode::kAppend;
  if (!resolved->Exists && !creates)
    return DosResult<DosFile>::Failure(kFileNotFound);
  return OpenHost(*resolved, OpenFlags(mode),
                  static_cast<unsigned>(permissions));
}

DosResult<DosFile> DosFile::CreateExclusive(std::string_view dosPath,
                                            FilePermissions permissions) {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved)
    return DosResult<DosFile>::Failure(resolved.Error());
  // Catches the usual case early. A file that appears after this check is still refused by O_EXCL,
  // and OpenHost gives the same code for it.
  if (resolved->Exists)
    return DosResult<DosFile>::Failure(kFileExists);
  return OpenHost(*resolved, O_RDWR | O_CREAT | O_EXCL,
                  static_cast<unsigned>(permissions));
}

// Takes the error number as an argument, because errno could change while the message is being
// built.
void DosFile::Fail(int error, bool writing) const {
  RaiseRunTimeError(RunTimeCodeFromErrno(error, writing),
                    Describe(name_, error));
}

// Returns less than count only at the end of the file, as short reads are continued; ReadExact and
// ReadWholeFile depend on this.
size_t DosFile::Read(void* buffer, size_t count) {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t n = read(fd_, out + done, count - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      Fail(errno, false);
    if (n == 0)
      break;
    done += static_cast<size_t>(n);
  }
  return done;
}

std::string DosFile::Read(size_t count) {
  std::string out(count, '\0');
  // The string is allocated at full size first and then cut to what was read, so it is empty at
  // the end of the file.
  out.resize(Read(out.data(), count));
  return out;
}

void DosFile::ReadExact(void* buffer, size_t count) {
  if (Read(buffer, count) != count)
    RaiseRunTimeError(kDiskReadError, Cp437ToUtf8(name_) + ": short read");
}

size_t DosFile::ReadAt(int64_t offset, void* buffer, size_t count) {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    // pread leaves the file position alone, so ReadAt can be mixed with sequential reads.
    ssize_t n = pread(fd_, out + done, count - done,
                      static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      Fail(errno, false);
    if (n == 0)
      break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void DosFile::Write(std::string_view bytes) {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      Fail(errno, true);
    if (n == 0)
      Fail(ENOSPC, true);
    done += static_cast<size_t>(n);
  }
}

void DosFile::WriteAt(int64_t offset, std::string_view bytes) {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  size_t done = 0;
  while (done < bytes.size()) {
    // Leaves the file position alone. On Linux a descriptor opened for appending puts the bytes at
    // the end whatever the offset, so this is for files opened in another mode.
    ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done,
                       static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      Fail(errno, true);
    if (n == 0)
      Fail(ENOSPC, true);
    done += static_cast<size_t>(n);
  }
}

void DosFile::Seek(int64_t position) {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  // A negative position is refused without calling lseek and reported as EINVAL. A position beyond
  // the end is allowed; a later write there leaves a gap that reads as zeros.
  if (position < 0 || lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
    Fail(position < 0 ? EINVAL : errno, false);
}

int64_t DosFile::Position() const {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  off_t position = lseek(fd_, 0, SEEK_CUR);
  if (position < 0)
    Fail(errno, false);
  return position;
}

int64_t DosFile::Size() const {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  struct stat info {};
  if (fstat(fd_, &info) != 0)
    Fail(errno, false);
  return info.st_size;
}

void DosFile::Truncate(int64_t size) {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  // Can also lengthen the file, filling it with zeros. The file position does not move, so after
  // shortening it may lie beyond the end.
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0)
    Fail(errno, true);
}

void DosFile::Sync() {
  if (fd_ < 0)
    RaiseRunTimeError(kFileNotOpen, Cp437ToUtf8(name_));
  // EINVAL comes from files that cannot be synced, such as some devices, and is not treated as an
  // error.
  if (fsync(fd_) != 0 && errno != EINVAL)
    Fail(errno, true);
}

void DosFile::Close() {
  if (fd_ < 0)
    return;
  int fd = fd_;
  // Cleared before the close, so that the destructor does not close the same number again when
  // Fail raises an error. Closing an already closed file does nothing.
  fd_ = -1;
  if (close(fd) != 0 && errno != EINTR)
    Fail(errno, true);
}

DosResult<DosFile> DosFile::OpenHost(const ResolvedPath& path, int flags,
                                     unsigned permissions) {
  // Decides both whether the read-only check applies and which DOS code an errno becomes.
  bool writing = (flags & (O_WRONLY | O_RDWR)) != 0;
  struct stat info {};
  bool exists = stat(path.Host.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode))
    return DosResult<DosFile>::Failure(kFileAccessDenied);
  // Checked here because the host would let a privileged user write to a file without write bits.
  if (exists && writing && !path.IsDevice && IsReadOnlyMode(info.st_mode))
    return DosResult<DosFile>::Failure(kFileAccessDenied);
  if (path.IsDevice)
    flags &= ~(O_CREAT | O_EXCL | O_TRUNC);
  std::optional<OwnDirectoryChange> change;
  // Opening an existing file does not alter its directory, so a change is announced only when a
  // new name will appear.
  if (!exists && (flags & O_CREAT))
    change.emplace(HostParent(path.Host));
  int fd = open(path.Host.c_str(), flags | O_CLOEXEC,
                static_cast<mode_t>(permissions));
  if (fd < 0) {
    int error = errno == EEXIST ? kFileExists : ErrnoCode(writing);
    return DosResult<DosFile>::Failure(error);
  }
  return DosFile(fd, path.Dos.ToString(), path.Host);
}

// ---- AtomicWriter

DosResult<AtomicWriter> AtomicWriter::Begin(std::string_view dosPath,
                                            FilePermissions permissions) {
  // The target is only examined here; it stays as it is until Commit() renames the finished temp
  // file over it.
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved)
    return DosResult<AtomicWriter>::Failure(resolved.Error());
  if (resolved->IsDevice)
    return DosResult<AtomicWriter>::Failure(kFileAccessDenied);
  unsigned mode = static_cast<unsigned>(permissions);
  if (resolved->Exists) {
    struct stat info {};
    if (stat(resolved->Host.c_str(), &info) != 0)
      return DosResult<AtomicWriter>::Failure(ErrnoCode(false));
    // A rename needs write access to the directory and not to the file, so a read-only target has
    // to be refused here or it would be replaced.
    if (S_ISDIR(info.st_mode) || IsReadOnlyMode(info.st_mode))
      return DosResult<AtomicWriter>::Failure(kFileAccessDenied);
    mode = info.st_mode & 07777;
  }
  AtomicWriter writer;
  writer.targetHost_ = resolved->Host;
  writer.targetName_ = resolved->Dos.ToString();
  writer.hostDir_ = HostParent(resolved->Host);
  writer.permissions_ = mode;
  std::string tempPath;
  int fd = CreateTempFile(writer.hostDir_, mode, tempPath);
  if (fd < 0)
    return DosResult<AtomicWriter>::Failure(-fd);
  // The umask may have narrowed the bits of the file being replaced.
  if (resolved->Exists)
    fchmod(fd, static_cast<mode_t>(mode));
  // Carries the target's DOS name for error messages but the temp file's host path, which Commit()
  // and Abandon() use to find that file.
  writer.file_ = DosFile(fd, writer.targetName_, tempPath);
  return writer;
}

// A writer that goes out of scope without Commit() drops its temp file and leaves the target
// untouched.
AtomicWriter::~AtomicWriter() {
  Abandon();
}

// Moving file_ leaves the other writer closed, so its destructor finds nothing to abandon.
AtomicWriter::AtomicWriter(AtomicWriter&& other) noexcept
    : file_(std::move(other.file_)),
      targetHost_(std::move(other.targetHost_)),
      targetName_(std::move(other.targetName_)),
      hostDir_(std::move(other.hostDir_)),
      permissions_(other.permissions_) {}

AtomicWriter& AtomicWriter::operator=(AtomicWriter&& other) noexcept {
  if (this != &other) {
    // Must come first, as the assignment overwrites the path by which this writer's own temp file
    // is found.
    Abandon();
    file_ = std::move(other.file_);
    targetHost_ = std::move(other.targetHost_);
    targetName_ = std::move(other.targetName_);
    hostDir_ = std::move(other.hostDir_);
    permissions_ = other.permissions_;
  }
  return *this;
}

void AtomicWriter::Abandon() {
  if (!file_.IsOpen())
    return;
  std::string temp = file_.HostPath();
  close(file_.fd_);
  file_.fd_ = -1;
  RemoveHostFile(temp);
}

int AtomicWriter::Commit() {
  if (!file_.IsOpen())
    return kFileNotOpen;
  int fd = file_.fd_;
  // PublishTempFile closes the descriptor, so ownership is given up before the call. Afterwards
  // Abandon() has nothing to do and a second Commit() returns kFileNotOpen.
  file_.fd_ = -1;
  return PublishTempFile(fd, file_.HostPath(), targetHost_, kDosOk);
}

int WriteFileAtomic(std::string_view dosPath, std::string_view bytes,
                    FilePermissions permissions) {
  auto writer = AtomicWriter::Begin(dosPath, permissions);
  if (!writer)
    return writer.Error();
  try {
    writer->Write(bytes);
  } catch (const RunTimeError& error) {
    // Returning destroys the writer, which removes the half-written temp file.
    return error.Code();
  }
  return writer->Commit();
}

DosResult<std::string> ReadWholeFile(std::string_view dosPath) {
  auto file = DosFile::Open(dosPath, OpenMode::kRead);
  if (!file)
    return DosResult<std::string>::Failure(file.Error());
  try {
    std::string bytes;
    char buffer[65536];
    for (;;) {
      size_t n = file->Read(buffer, sizeof buffer);
      bytes.append(buffer, n);
      // Read fills the buffer unless the file ends: 70000 bytes come as 65536 and 4464. A file of
      // exactly 65536 bytes takes a second round that reads 0.
      if (n < sizeof buffer)
        break;
    }
    return bytes;
  } catch (const RunTimeError& error) {
    return DosResult<std::string>::Failure(error.Code());
  }
}

int RemoveStaleTempFiles(std::string_view dosDir,
                         std::chrono::seconds minimumAge) {
  auto resolved = ResolveDosPath(dosDir);
  if (!resolved || !resolved->Exists)
    return 0;
  DIR* dir = opendir(resolved->Host.c_str());
  if (!dir)
    return 0;
  // Paths are gathered first and removed after closedir, so the directory does not change while it
  // is being read.
  std::vector<std::string> stale;
  // Files changed after this moment are kept, since another process may still be writing them.
  time_t limit = time(nullptr) - static_cast<time_t>(minimumAge.count());
  while (dirent* item = readdir(dir)) {
    std::string name = item->d_name;
    if (!dos_internal::IsAtomicTempName(name))
      continue;
    struct stat info {};
    std::string path = resolved->Host + "/" + name;
    // lstat with the regular-file test leaves links and directories alone even if their names fit
    // the pattern.
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_mtime <= limit)
      stale.push_back(path);
  }
  closedir(dir);
  for (const std::string& path : stale)
    RemoveHostFile(path);
  return static_cast<int>(stale.size());
}

}  // namespace torvel
