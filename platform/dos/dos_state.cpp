/*
 * Keeps the current drive and each drive's directory in the shared environment record and makes
 * the host's own current directory follow them. A directory is stored as a list of components
 * under its drive letter, and an empty list means the root. Changes go into the record first;
 * SyncHostDirectory then resolves the current drive's entry and does the chdir, and its result
 * tells the caller whether the host could follow. At start DeriveStateFromHostDirectory fills the
 * record before LoadDosStateFile runs, so a state file overrides what the host directory gave.
 */
#include "platform/dos/dos_state.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drives.h"

namespace torvel {

using dos_internal::Environment;
using dos_internal::UpperDriveLetter;

namespace {

bool IsBareDrive(std::string_view path) {
  return path.size() == 2 && path[1] == ':' && UpperDriveLetter(path[0]) != 0;
}

// The canonical path of an existing directory, or nothing.
std::optional<DosPath> ExistingDirectory(std::string_view dosPath) {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved || !resolved->Exists || resolved->IsDevice)
    return std::nullopt;
  // Exists does not tell a directory from a plain file, so the host is asked for the type.
  struct stat info {};
  if (stat(resolved->Host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return std::nullopt;
  return resolved->Dos;
}

// A variable that is set but empty counts as unset.
const char* StateFileName() {
  const char* name = std::getenv("TORVEL_DOSSTATE");
  return name && *name ? name : nullptr;
}

// A bare "D:" only changes the caller's currentDrive, so the environment keeps its drive while the
// lines are read and the last known drive wins. A directory line needs the backslash after the
// colon: "C:GAMES" is skipped because it would depend on a current directory.
void ApplyStateLine(const std::string& line, char& currentDrive) {
  if (IsBareDrive(line)) {
    char letter = UpperDriveLetter(line[0]);
    if (Environment().Roots.contains(letter))
      currentDrive = letter;
    return;
  }
  if (line.size() < 3 || line[1] != ':' || line[2] != '\\')
    return;
  if (auto dir = ExistingDirectory(line))
    Environment().Directories[dir->Drive] = dir->Components;
}

}  // namespace

namespace dos_internal {

void DeriveStateFromHostDirectory() {
  auto& env = RawEnvironment();
  env.Directories.clear();
  for (const auto& [letter, root] : env.Roots)
    env.Directories[letter] = {};
  env.CurrentDrive = env.Roots.contains('C') ? 'C'
                     : env.Roots.empty()     ? 0
                                             : env.Roots.begin()->first;
  std::error_code error;
  auto cwd = std::filesystem::current_path(error);
  if (error)
    return;
  // This call goes through Environment(), so the Initialized flag must already be set here, or the
  // initialisation would start again.
  auto place = FindDriveOfHostPath(cwd.string());
  if (!place)
    return;
  env.CurrentDrive = place->Drive;
  std::vector<std::string>& components = env.Directories[place->Drive];
  for (const auto& part : std::filesystem::path(place->Below)) {
    std::string name = DosNameOfHostName(part.string());
    // A host directory without a DOS name ends the walk, and the drive then stands in the deepest
    // ancestor that can be named.
    if (name.empty())
      break;
    components.push_back(name);
  }
}

bool SyncHostDirectory() {
  auto& env = Environment();
  if (env.CurrentDrive == 0)
    return false;
  DosPath path{env.CurrentDrive, env.Directories[env.CurrentDrive]};
  auto resolved = ResolveParsedPath(path);
  return resolved && resolved->Exists && chdir(resolved->Host.c_str()) == 0;
}

}  // namespace dos_internal

char GetCurrentDrive() {
  return Environment().CurrentDrive;
}

bool SetCurrentDrive(char letter) {
  auto& env = Environment();
  char upper = UpperDriveLetter(letter);
  if (!env.Roots.contains(upper))
    return false;
  env.CurrentDrive = upper;
  if (dos_internal::SyncHostDirectory())
    return true;
  // The drive's directory vanished under us: DOS would stand in the root.
  env.Directories[upper].clear();
  // The result is not looked at: true from here on means that the drive is known, not that the
  // chdir worked.
  dos_internal::SyncHostDirectory();
  return true;
}

std::string GetCurrentDirectory(char drive) {
  auto& env = Environment();
  char letter = drive == 0 ? env.CurrentDrive : UpperDriveLetter(drive);
  // With no drive at all the letter is 0, which is never a key of Roots, so the result is empty.
  // The check also keeps the lookup below from adding entries for unknown drives.
  if (!env.Roots.contains(letter))
    return {};
  return DosPath{letter, env.Directories[letter]}.ToString();
}

bool ChangeDirectory(std::string_view dosPath) {
  if (IsBareDrive(dosPath))
    return SetCurrentDrive(dosPath[0]);
  auto dir = ExistingDirectory(dosPath);
  if (!dir)
    return false;
  auto& env = Environment();
  // A copy, not a reference, since the entry is overwritten next and must be put back when the
  // chdir fails.
  auto previous = env.Directories[dir->Drive];
  char previousDrive = env.CurrentDrive;
  env.Directories[dir->Drive] = dir->Components;
  env.CurrentDrive = dir->Drive;
  if (dos_internal::SyncHostDirectory())
    return true;
  env.Directories[dir->Drive] = previous;
  env.CurrentDrive = previousDrive;
  return false;
}

bool ChangeDriveDirectory(std::string_view dosPath) {
  if (IsBareDrive(dosPath))
    return false;
  auto dir = ExistingDirectory(dosPath);
  if (!dir)
    return false;
  auto& env = Environment();
  env.Directories[dir->Drive] = dir->Components;
  // The host follows the current drive only. Another drive's new directory reaches the host when
  // SetCurrentDrive selects that drive.
  if (dir->Drive == env.CurrentDrive)
    return dos_internal::SyncHostDirectory();
  return true;
}

bool LoadDosStateFile() {
  const char* name = StateFileName();
  if (!name)
    return false;
  std::ifstream in(name, std::ios::binary);
  if (!in)
    return false;
  char currentDrive = Environment().CurrentDrive;
  std::string line;
  while (std::getline(in, line)) {
    // Lines ended by CR LF are accepted too; a CR left in place would make "C:" three characters
    // long and no bare drive.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    ApplyStateLine(line, currentDrive);
  }
  Environment().CurrentDrive = currentDrive;
  dos_internal::SyncHostDirectory();
  return true;
}

bool SaveDosStateFile() {
  const char* name = StateFileName();
  if (!name)
    return false;
  auto& env = Environment();
  if (env.CurrentDrive == 0)
    return false;
  std::string text{env.CurrentDrive, ':', '\n'};
  // Drives standing in their root are written as well, so that a load also resets a directory the
  // reader had derived for itself.
  for (const auto& [letter, root] : env.Roots)
    text += DosPath{letter, env.Directories[letter]}.ToString() + "\n";
  return dos_internal::WriteHostFileAtomically(name, text, 0644) == kDosOk;
}

}  // namespace torvel
