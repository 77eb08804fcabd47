// Internal to platform/dos: the process-wide drive table and DOS state
// that drives.cpp, dos_state.cpp and dos_path.cpp share.
#pragma once

#include <sys/stat.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/clock.h"

namespace torvel::dos_internal {

struct DosEnvironment {
  bool Initialized = false;
  std::map<char, std::string> Roots;  // upper-case letter -> host root
  // The current directory of each drive: canonical DOS names from the root.
  std::map<char, std::vector<std::string>> Directories;
  char CurrentDrive = 0;
};

// The environment, read first when it has not been.
DosEnvironment& Environment();
// The environment as it stands, for InitDosEnvironment itself.
DosEnvironment& RawEnvironment();

// The state from the host's current directory (see dos_state.h).
void DeriveStateFromHostDirectory();
// chdir to the current drive's directory; false when it is gone.
bool SyncHostDirectory();

char UpperDriveLetter(char letter);

// Writes a host file by a temp file beside it and a rename (dos_file.cpp);
// a run-time error number or kDosOk.
int WriteHostFileAtomically(const std::string& hostPath, std::string_view bytes,
                            unsigned mode);

// The modification time of a host entry.
DateTime ModificationTime(const struct stat& info);

// The names of the temp files of an atomic rewrite ("~T3KX9Q0.$$$"); DOS
// searches do not see them.
bool IsAtomicTempName(std::string_view dosName);

}  // namespace torvel::dos_internal
