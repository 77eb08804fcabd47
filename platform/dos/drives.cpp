/*
 * Holds the one table of drive letters and host roots, in a static record that also carries the
 * DOS state. Lookups go through Environment(), which fills the record on first use, while
 * InitDosEnvironment itself takes RawEnvironment(). The roots come from TORVEL_DRIVES or, when
 * that is unset or empty, from a search up the host tree. They are stored normalised, because
 * FindDriveOfHostPath matches paths against them as plain strings.
 */
#include "platform/dos/drives.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_state.h"

namespace torvel {

namespace fs = std::filesystem;
using dos_internal::DosEnvironment;
using dos_internal::UpperDriveLetter;

namespace {

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// An absolute, clean host directory name: the real path when it exists.
std::string NormalHostDirectory(const std::string& hostDir) {
  std::error_code error;
  fs::path path = fs::absolute(hostDir, error);
  if (error)
    return {};
  // The canonical form resolves symbolic links but fails for a missing directory, which then keeps
  // its absolute name with dots removed.
  fs::path real = fs::canonical(path, error);
  std::string out = (error ? path.lexically_normal() : real).string();
  // IsBelow and FindDriveOfHostPath count on a root without a trailing slash; the size test keeps
  // "/" itself.
  while (out.size() > 1 && out.back() == '/')
    out.pop_back();
  return out;
}

// TORVEL_DRIVES="C=/srv/torvel/c;D=/mnt/cd"; entries that are no
// "letter=directory" pair are skipped.
void ReadDrivesVariable(DosEnvironment& env, std::string_view value) {
  while (!value.empty()) {
    size_t end = value.find(';');
    std::string_view entry = value.substr(0, end);
    value = end == std::string_view::npos ? std::string_view()
                                          : value.substr(end + 1);
    size_t equals = entry.find('=');
    if (equals == std::string_view::npos)
      continue;
    std::string letter = TrimBlanks(entry.substr(0, equals));
    std::string dir = TrimBlanks(entry.substr(equals + 1));
    if (letter.size() != 1 || UpperDriveLetter(letter[0]) == 0 || dir.empty())
      continue;
    std::string root = NormalHostDirectory(dir);
    // A later entry for the same letter replaces an earlier one.
    if (!root.empty())
      env.Roots[UpperDriveLetter(letter[0])] = root;
  }
}

bool IsNamedTorvel(const std::string& name) {
  if (name.size() != 6)
    return false;
  // UpperDriveLetter gives 0 for anything but a letter, so digits and signs cannot match.
  for (size_t i = 0; i < 6; ++i)
    if (UpperDriveLetter(name[i]) != "TORVEL"[i])
      return false;
  return true;
}

// C: is the parent of the nearest TORVEL directory at or above the host's
// current directory.
void FindTorvelTree(DosEnvironment& env) {
  std::error_code error;
  fs::path dir = fs::current_path(error);
  if (error)
    return;
  for (;;) {
    if (IsNamedTorvel(dir.filename().string()) && dir.has_parent_path()) {
      env.Roots['C'] = NormalHostDirectory(dir.parent_path().string());
      return;
    }
    // Without this stop the loop would not end, since the parent of "/" is "/" again.
    if (dir == dir.root_path() || !dir.has_parent_path())
      return;
    dir = dir.parent_path();
  }
}

// The character after the prefix must be a slash: with root "/srv/c" the path "/srv/c2" has '2' at
// index 6 and is not below it.
bool IsBelow(const std::string& path, const std::string& root) {
  if (root == "/")
    return true;
  return path == root ||
         (path.size() > root.size() &&
          path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

namespace dos_internal {

char UpperDriveLetter(char letter) {
  if (letter >= 'a' && letter <= 'z')
    return static_cast<char>(letter - 32);
  if (letter >= 'A' && letter <= 'Z')
    return letter;
  return 0;
}

DosEnvironment& RawEnvironment() {
  static DosEnvironment env;
  return env;
}

DosEnvironment& Environment() {
  InitDosEnvironment();
  return RawEnvironment();
}

}  // namespace dos_internal

void InitDosEnvironment() {
  DosEnvironment& env = dos_internal::RawEnvironment();
  if (env.Initialized)
    return;
  // Set before the work is done, because the steps below come back through Environment() and would
  // otherwise recurse.
  env.Initialized = true;
  // A variable that is set but holds no usable entry leaves the table empty; the tree search is
  // not tried then.
  if (const char* drives = std::getenv("TORVEL_DRIVES"); drives && *drives)
    ReadDrivesVariable(env, drives);
  else
    FindTorvelTree(env);
  dos_internal::DeriveStateFromHostDirectory();
  LoadDosStateFile();
}

// Puts the drive into its root directory and makes it current only when there was no current
// drive. The host's current directory is not moved.
bool SetDriveRoot(char letter, const std::string& hostDir) {
  char upper = UpperDriveLetter(letter);
  std::error_code error;
  if (upper == 0 || !fs::is_directory(hostDir, error))
    return false;
  DosEnvironment& env = dos_internal::RawEnvironment();
  env.Initialized = true;
  env.Roots[upper] = NormalHostDirectory(hostDir);
  env.Directories[upper].clear();
  if (env.CurrentDrive == 0)
    env.CurrentDrive = upper;
  return true;
}

void ClearDrives() {
  dos_internal::RawEnvironment() = DosEnvironment{};
}

std::optional<std::string> DriveRoot(char letter) {
  const DosEnvironment& env = dos_internal::Environment();
  auto found = env.Roots.find(UpperDriveLetter(letter));
  if (found == env.Roots.end())
    return std::nullopt;
  return found->second;
}

std::vector<char> KnownDrives() {
  std::vector<char> letters;
  for (const auto& [letter, root] : dos_internal::Environment().Roots)
    letters.push_back(letter);
  return letters;
}

std::optional<HostPlace> FindDriveOfHostPath(const std::string& hostPath) {
  // Normalised in the same way as the roots, so that a path through a symbolic link still matches.
  std::string path = NormalHostDirectory(hostPath);
  std::optional<HostPlace> best;
  size_t bestLength = 0;
  for (const auto& [letter, root] : dos_internal::Environment().Roots) {
    // With C at "/srv" and D at "/srv/cd", the path "/srv/cd/x" matches C with length 4, then D
    // with length 7, and D wins with "x" from position 8 on. Of two equal roots the first letter
    // stays.
    if (!IsBelow(path, root) || (best && root.size() <= bestLength))
      continue;
    bestLength = root.size();
    // The root "/" already ends in the slash that other roots are followed by.
    size_t skip = root == "/" ? 1 : root.size() + 1;
    best = HostPlace{letter, path.size() > skip ? path.substr(skip) : ""};
  }
  return best;
}

}  // namespace torvel
