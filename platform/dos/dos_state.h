// The DOS state of the program: a current drive and a current directory
// on each drive, as DOS keeps them. The host's current directory follows
// the current drive's directory (a real chdir), so child programs inherit
// it and host-relative opens agree with DOS-relative ones.
//
// At start the state comes from the host's current directory: the drive
// whose root holds it (the longest matching root) and the directory below
// that root; the other drives stand in their root.
//
// On DOS a child's change of drive or directory outlives the child, and
// batch files rely on that. So when TORVEL_DOSSTATE names a host file,
// InitDosEnvironment loads the state from it (LoadDosStateFile), and the
// program writes its final state back at its end (SaveDosStateFile); the
// batch interpreter that started it takes the state over. The file is
// CP437 text, one line each, LF ended:
//   C:                    the current drive
//   C:\TORVEL\PROGRAMM    the current directory of a drive, one line per
//   D:\                   drive of the table
// Lines for unknown drives or missing directories are skipped on load.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

// The current drive letter ('C'); 0 when no drive is known at all.
char GetCurrentDrive();
// Makes `letter` the current drive (DOS "X:"); false when it is unknown.
bool SetCurrentDrive(char letter);

// The current directory of `drive` (0: the current drive) as a full DOS
// path: "C:\TORVEL\PROGRAMM", "C:\" at the root; empty for an unknown
// drive.
std::string GetCurrentDirectory(char drive = 0);

// ChDir as Turbo Pascal does it: the directory must exist (no fall-back);
// a path with a drive letter makes that drive current too; "D:" alone
// only changes the drive.
bool ChangeDirectory(std::string_view dosPath);

// The DOS command "CD X:\DIR": changes the directory of the path's drive
// (the current one when it names none) and leaves the current drive.
bool ChangeDriveDirectory(std::string_view dosPath);

// The state file named by TORVEL_DOSSTATE (see above). Load: false when
// the variable is unset or the file missing or unreadable (the state then
// stays as it is). Save: false when the variable is unset or the file
// could not be written.
bool LoadDosStateFile();
bool SaveDosStateFile();

}  // namespace torvel
