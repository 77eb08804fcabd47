// DOS wildcard search (FindFirst / FindNext) over a directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_result.h"
#include "platform/runtime/clock.h"

namespace torvel {

// The attribute bits of a DOS search. Hidden, system and archive have no
// host counterpart and change nothing; files are always found, and
// directories only with kAttrDirectory.
enum DosAttributes : unsigned {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeId = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrAnyFile = 0x3F,
};

struct FoundFile {
  std::string Name;  // canonical DOS name (CP437)
  int64_t Size = 0;
  DateTime Modified;
  bool IsDirectory = false;
  bool ReadOnly = false;
};

// The entries of the pattern's directory whose DOS name matches its last
// component ("C:\TORVEL\NET_TMP\*.PKT", "*.*", "POLLDAT.*"), sorted by
// name; "." and ".." are never listed. Host entries that are no valid DOS
// names are seen by their DOS form (dos_name.h). An empty list when
// nothing matches; kPathNotFound when the directory does not exist.
DosResult<std::vector<FoundFile>> FindFiles(std::string_view dosPattern,
                                            unsigned attributes = 0);

// True when at least one file matches (FileExists with a wildcard).
bool AnyFileMatches(std::string_view dosPattern, unsigned attributes = 0);

}  // namespace torvel
