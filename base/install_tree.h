// The installation tree: finding and entering the program directory, the
// environment, file tests, file names, unique names and the counter files.
// Every name here is a DOS path (platform/dos).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_result.h"

namespace torvel {

// The node's drive letter (a string[1]): empty until the port settings
// fill it from the node's port record.
std::string NodeDriveLetter();
// Setting it also makes MakeUniqueNumber unique across the installation
// (ClaimUniqueNumber); an empty letter ends that.
void SetNodeDriveLetter(std::string_view letter);

// <drive>:\TORVEL\PROGRAMM\UNIQUE.NR keeps the last unique number any
// program of the installation handed out: the candidate, or one more than
// that last number when the candidate is not above it, taken under the
// file's lock.  Without the file's directory the candidate itself.
inline constexpr const char* kUniqueNumberFile = "UNIQUE.NR";
int32_t ClaimUniqueNumber(int32_t candidate);

// Changes to `dir` and returns true. When that fails, tries the node
// drive's \TORVEL\PROGRAMM, then the drive of the environment's TORVEL=
// entry, and returns false when one of them worked. When none did, shows
// the stop text, waits for a key (only when the input is a terminal) and
// ends the program with exit code 1.
bool ChangeToProgramDir(std::string_view dir);

// The value of the environment entry `name` ("TORVEL=", the '=' may be
// left out), compared without regard to case; empty when there is none.
// Only whole names match: "XTORVEL=D:" is no value of "TORVEL=".
std::string GetEnvValue(std::string_view name);

// The file (or, with a wildcard, some file) exists; false for an empty
// name and for directories.
bool FileExists(std::string_view name);
// The file exists and is not empty.
bool IsFileNonEmpty(std::string_view name);
// The size of the file, 0 when it does not exist; sizes of 2 GiB and more
// give the largest 32-bit value.
int32_t GetFileSize(std::string_view name);
// Erases the file when it exists, a read-only one too.
void DeleteFileIfExists(std::string_view name);

// The number of lines of a text file; 0 for a missing file, which also
// sets the file-missing flag (an existing file clears it).
int CountTextLines(std::string_view name);
bool FileWasMissing();

// "C:\TORVEL\X.TVL" -> "X.TVL"; ExtractBaseName -> "X".
std::string ExtractFileName(std::string_view path);
std::string ExtractBaseName(std::string_view path);

// An 8-character name for a new file: the day of the month as two digits,
// the hundredths of the second, a random number below 999, the seconds and
// the minutes, run together and padded with blanks or cut to 8.
std::string MakeUniqueFileName();

struct UniqueFile {
  std::string DosPath;  // the full DOS path of the new file
  DosFile File;         // open for reading and writing
};
// A new, empty file named MakeUniqueFileName + "." + extension in
// `dosDir`, created exclusively: a name another process took in the
// meantime is never reused, a fresh name is made instead.
DosResult<UniqueFile> CreateUniqueFile(std::string_view dosDir,
                                       std::string_view extension);

// The counter files (TVLMAIL.<port>, TORVEL.NR, USER_ID.TVL, TVLMBD.DOW):
// one line with one decimal number; a missing file counts as "0".
// TakeCounter gives the number that stands in the file and writes the
// next one back, under a lock, so two nodes never get the same number.
// A file that holds no number gives kInvalidNumericFormat and stays as it
// is (no number is handed out twice by guessing one).
DosResult<int32_t> TakeCounter(std::string_view dosPath);
// The number of a counter file's text (its first line; empty: 0), and the
// text of a number, for a holder of the counter's lock that advances it
// only when its work succeeded.
std::optional<int32_t> ParseCounter(std::string_view text);
std::string CounterText(int32_t value);
DosResult<int32_t> ReadCounter(std::string_view dosPath);
int WriteCounter(std::string_view dosPath, int32_t value);

}  // namespace torvel
