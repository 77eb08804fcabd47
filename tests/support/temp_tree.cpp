/*
 * Builds a directory tree on the host, maps it as DOS drives and lets tests reach its files
 * through DOS paths. The constructor records the working directory and two environment variables,
 * then creates the directories, registers the drives and enters the start directory; the
 * destructor puts the recorded values back. Drives and environment are shared state, so a second
 * live tree would take over the first one's mapping. A failed setup step or an unresolvable path
 * throws through Fail.
 */
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"

namespace torvel::testing {

namespace fs = std::filesystem;

namespace {

// nullopt means unset, which RestoreVariable must tell from an empty value. The text is copied
// because a later setenv may invalidate the pointer from getenv.
std::optional<std::string> GetVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value)
    return std::nullopt;
  return std::string(value);
}

void RestoreVariable(const char* name,
                     const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

[[noreturn]] void Fail(const std::string& what, std::string_view dosPath) {
  throw std::runtime_error("TempTree: " + what + " " + std::string(dosPath));
}

}  // namespace

const std::vector<std::string>& TempTree::StandardDirectories() {
  static const std::vector<std::string> kDirectories = {
      "PROGRAMM", "BRETTER", "MAILS",  "NET",    "NET_TMP", "SEND",
      "SPOOL",    "GET",     "SERVER", "PROTOS", "PACKER",  "BIN",
      "TEMPPKT",  "TEXTE",   "MENUES", "SCHROTT"};
  return kDirectories;
}

TempTree::TempTree() : TempTree(TempTreeOptions{}) {}

TempTree::TempTree(TempTreeOptions options)
    : originalDirectory_(fs::current_path()),
      savedDrives_(GetVariable("TORVEL_DRIVES")),
      savedState_(GetVariable("TORVEL_DOSSTATE")) {
  fs::create_directories(base_.Path() / "c" / "TORVEL");
  for (const std::string& dir : StandardDirectories())
    fs::create_directories(base_.Path() / "c" / "TORVEL" / dir);
  std::string drives = "C=" + (base_.Path() / "c").string();
  ClearDrives();
  SetDriveRoot('C', (base_.Path() / "c").string());
  if (options.WithDriveD) {
    fs::create_directories(base_.Path() / "d");
    SetDriveRoot('D', (base_.Path() / "d").string());
    drives += ";D=" + (base_.Path() / "d").string();
  }
  // With drive D the value reads "C=<base>/c;D=<base>/d", the same roots that SetDriveRoot got for
  // this process.
  setenv("TORVEL_DRIVES", drives.c_str(), 1);
  unsetenv("TORVEL_DOSSTATE");
  if (!ChangeDirectory("C:\\TORVEL\\PROGRAMM"))
    Fail("cannot enter", "C:\\TORVEL\\PROGRAMM");
}

// This body runs before base_ is destroyed, so the working directory is set back before the tree
// is deleted.
TempTree::~TempTree() {
  std::error_code ignored;
  fs::current_path(originalDirectory_, ignored);
  ClearDrives();
  RestoreVariable("TORVEL_DRIVES", savedDrives_);
  RestoreVariable("TORVEL_DOSSTATE", savedState_);
}

fs::path TempTree::Root(char drive) const {
  auto root = DriveRoot(drive);
  if (!root)
    Fail("no drive", std::string(1, drive));
  return *root;
}

fs::path TempTree::HostPath(std::string_view dosPath) const {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved)
    Fail("cannot resolve", dosPath);
  return resolved->Host;
}

// Works one level at a time: for C:\TORVEL\A\B it looks at C:\TORVEL, C:\TORVEL\A and
// C:\TORVEL\A\B in turn and creates those that do not exist yet.
void TempTree::MakeDirectories(std::string_view dosPath) const {
  auto parsed = ParseDosPath(dosPath);
  if (!parsed)
    Fail("invalid path", dosPath);
  DosPath partial{parsed->Drive, {}};
  for (const std::string& name : parsed->Components) {
    partial.Components.push_back(name);
    auto resolved = ResolveParsedPath(partial);
    if (!resolved)
      Fail("cannot resolve", partial.ToString());
    if (!resolved->Exists && MakeDosDirectory(partial.ToString()) != kDosOk)
      Fail("cannot create", partial.ToString());
  }
}

void TempTree::WriteFile(std::string_view dosPath,
                         std::string_view bytes) const {
  std::string dir = DosDirectoryPart(FullDosPath(dosPath));
  if (!dir.empty())
    MakeDirectories(dir);
  if (WriteFileAtomic(dosPath, bytes) != kDosOk)
    Fail("cannot write", dosPath);
}

std::string TempTree::ReadFile(std::string_view dosPath) const {
  auto bytes = ReadWholeFile(dosPath);
  return bytes ? *bytes : std::string();
}

bool TempTree::Exists(std::string_view dosPath) const {
  return GetDosFileInfo(dosPath).Exists;
}

std::vector<std::string> TempTree::HostNames(std::string_view dosDir) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(HostPath(dosDir)))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order, so sorting makes the list comparable. The order is
  // bytewise: "B" comes before "a".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace torvel::testing
