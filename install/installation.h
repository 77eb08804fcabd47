// Creating an installation tree on a host directory: the directories of
// \TORVEL, the settings files a node needs to start, the empty data files
// and counters, and - for the demo - users, boards and waiting mail.
// Nothing that already exists is overwritten, so running it on a tree in
// use only adds what is missing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace torvel {

struct InstallOptions {
  std::string BoxName = "TORVEL-DEMO";
  std::string SysopName = "SYSOP";
  std::string NodeName = "TVLDEMO";  // own node name in the net
  std::string Domain = "DE";         // domain of message ids
  bool Demo = false;
  // Where the stand-ins for the outside programs (torvel-lha, torvel-zm)
  // and KOLBURT are found; empty: beside the running program.
  std::string ProgramDirectory;
};

struct InstallReport {
  std::vector<std::string> Created;  // DOS paths of what was made
  std::vector<std::string> Errors;
  bool Ok() const { return Errors.empty(); }
};

// The directories every tree has, below \TORVEL.
const std::vector<std::string>& TreeDirectories();

// Builds the tree with `root` as drive C: (the drive table must map C: to
// it, which InstallOnHostDirectory does).
InstallReport InstallTree(const InstallOptions& options);

// Maps C: to `root` and installs there.
InstallReport InstallOnHostDirectory(const std::filesystem::path& root,
                                     const InstallOptions& options);

}  // namespace torvel
