// DOS paths on the host. Every path the system uses is a DOS path (CP437,
// "C:\TORVEL\PROGRAMM\TVLUser.TVL", "..\NET_TMP\*.PKT", "X.TVL") and goes
// through here; no code joins host paths by hand.
//
// A DOS path is read as DOS reads it: '\' and '/' separate, "X:\abs",
// "\abs" (current drive), "X:rel" (that drive's current directory) and
// "rel"; "." and ".." (never above the drive root); doubled separators
// collapse; every component takes its canonical DOS form (dos_name.h:
// upper case, 8.3, trailing blanks and dots dropped). On disk a name is
// stored as the UTF-8 form of its canonical name ("SPR\x9ACHE.TVL" is host
// "SPRÜCHE.TVL"). A file placed by hand under another host name (lower
// case, long) is found by its DOS form too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_name.h"
#include "platform/dos/dos_result.h"

namespace torvel {

// A DOS path taken apart: the drive and the canonical names from its root.
struct DosPath {
  char Drive = 0;
  std::vector<std::string> Components;

  // "C:\TORVEL\PROGRAMM"; "C:\" for the root.
  std::string ToString() const;
};

// Takes a DOS path apart against the current drive and directories.
// Errors: kInvalidDrive for a drive that is not in the table,
// kPathNotFound for a name DOS refuses, a wildcard, or ".." above the
// root, kFileNotFound for an empty path.
DosResult<DosPath> ParseDosPath(std::string_view dosPath);

struct ResolvedPath {
  std::string Host;       // the host path to use
  DosPath Dos;            // the canonical DOS path
  bool Exists = false;    // Host names an existing entry
  bool IsDevice = false;  // NUL, any directory, any extension: /dev/null
};

// The host path of a DOS path, for a file or directory that exists and
// for one about to be created (its canonical name in an existing
// directory). Errors: those of ParseDosPath; kPathNotFound when a
// directory on the way is missing or is a file; kPathNotFound for a
// device name other than NUL.
DosResult<ResolvedPath> ResolveDosPath(std::string_view dosPath);

// The host path of an already parsed DOS path.
DosResult<ResolvedPath> ResolveParsedPath(const DosPath& path);

// Turbo Pascal's FExpand: the full canonical DOS path
// ("C:\TORVEL\PROGRAMM\X.TVL"); empty when the path is invalid.
std::string FullDosPath(std::string_view dosPath);

// `dosDir` + '\' + `name` for a name from outside: empty unless
// IsPlainDosFileName(name), so such a name never leaves its directory.
std::string JoinPlainName(std::string_view dosDir, std::string_view name);

// The directory part of a DOS path with its drive ("C:\TORVEL\" ->
// "C:\TORVEL", "X.TVL" -> ""), and the last component ("X.TVL").
std::string DosDirectoryPart(std::string_view dosPath);
std::string DosNamePart(std::string_view dosPath);

}  // namespace torvel
