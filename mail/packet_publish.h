// Handing packets to the distributor and collecting mail for other
// systems.  A packet appears in its directory only when it is complete:
// it is written under a name no packet search matches and renamed to its
// unique .PKT name at the end, so a distributor running on another node
// never reads half a packet.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_result.h"
#include "platform/dos/file_lock.h"

namespace torvel {

// Temp files of a publisher that was killed outright: how old they must
// be before a sweep (RemoveStaleTempFiles) takes them away.
inline constexpr std::chrono::seconds kStalePublishAge{3600};

// Writes `bytes` as a new packet MakeUniqueFileName + "." + extension in
// `dosDir` (never over an existing file).  The packet's full DOS path, or
// the error (then nothing is left behind).
DosResult<std::string> PublishPacket(std::string_view dosDir,
                                     std::string_view bytes,
                                     std::string_view extension = "PKT");

// Writes `bytes` as a new file under exactly `dosPath` (a packet, a
// quarantined message, a file of a binary message): written under a temp
// name beside it and renamed, never over an existing file.  kDosOk;
// kFileAccessDenied when the name is taken (nothing is then written);
// another error of the write.
int PublishFileAs(std::string_view dosPath, std::string_view bytes);

// A name MakeUniqueFileName + "." + extension (no extension when empty)
// that no file in `dosDir` has at this moment, as a full DOS path; empty
// when the directory is missing.  Only publishing claims it.
std::string FreeUniqueName(std::string_view dosDir, std::string_view extension);

// Appends messages to a collection (NET\<node>.BST) under the lock of
// that file, so appends of several nodes and the packing of the collection
// never cut into each other.  kDosOk or the error.
int AppendToCollection(std::string_view dosPath, std::string_view bytes);

// The size of a collection before an append, and the append itself, while
// its lock is held; for a writer that notes where its message starts
// before writing it, so that an append cut short can be completed.
class LockedCollection {
 public:
  static DosResult<LockedCollection> Lock(std::string_view dosPath);
  int64_t Size() const;
  // The bytes from `offset` to the end (at most `count`).
  std::string ReadFrom(int64_t offset, std::size_t count);
  // kDosOk or the error.  Append leaves the bytes in the host's cache;
  // Sync puts them on the disk.
  int Append(std::string_view bytes);
  int Sync();

 private:
  LockedCollection(FileLock lock, DosFile file)
      : lock_(std::move(lock)), file_(std::move(file)) {}
  FileLock lock_;
  DosFile file_;
};

}  // namespace torvel
