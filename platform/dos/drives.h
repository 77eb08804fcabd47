// The drive table: which host directory each DOS drive letter stands for.
//
// TORVEL_DRIVES="C=/srv/torvel/c;D=/mnt/cd" gives the table. Without it
// the drive C: is the parent of the nearest directory named TORVEL (in any
// case) at or above the host's current directory, so a program started in
// /x/TORVEL/PROGRAMM finds C: = /x. Programs of the system are single
// threaded; so is this table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Reads the drive table and the DOS state (dos_state.h) from the
// environment and the host's current directory. Every program calls it at
// start; later calls do nothing. The DOS layer calls it itself when a
// program forgot to.
void InitDosEnvironment();

// For tests and tools: maps `letter` to the absolute host directory
// `hostDir` (which must exist). The table then counts as read, so
// InitDosEnvironment no longer looks at the environment.
bool SetDriveRoot(char letter, const std::string& hostDir);
// Empties the table and the DOS state; the next InitDosEnvironment reads
// the environment again.
void ClearDrives();

// The host root directory of a drive (letter in any case), without a
// trailing slash; empty when the drive is not in the table.
std::optional<std::string> DriveRoot(char letter);
// The drive letters of the table, in order.
std::vector<char> KnownDrives();

// The drive letter of a host path below one of the drive roots (the
// longest matching root wins) and the rest of the path below it; empty
// when the path lies on no drive.
struct HostPlace {
  char Drive = 0;
  std::string Below;  // "" for the root itself, else "a/b"
};
std::optional<HostPlace> FindDriveOfHostPath(const std::string& hostPath);

}  // namespace torvel
