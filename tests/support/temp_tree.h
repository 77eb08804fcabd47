// A fresh installation tree for one test: a temp directory mapped as
// drive C: (and optionally a second one as D:), with C:\TORVEL\PROGRAMM
// and the usual directories, the DOS state in C:\TORVEL\PROGRAMM and
// TORVEL_DRIVES set so that child processes see the same drives. Every
// test gets its own; the destructor removes it and restores the process.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_directory.h"

namespace torvel::testing {

struct TempTreeOptions {
  bool WithDriveD = false;
};

class TempTree {
 public:
  TempTree();
  explicit TempTree(TempTreeOptions options);
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The host root of drive C: (or D:).
  std::filesystem::path Root(char drive = 'C') const;
  // The host path a DOS path resolves to (also for a file not yet there).
  std::filesystem::path HostPath(std::string_view dosPath) const;

  // Writes bytes to a DOS path, creating missing directories with their
  // canonical names.
  void WriteFile(std::string_view dosPath, std::string_view bytes) const;
  // The bytes of a DOS path; "" when it is missing.
  std::string ReadFile(std::string_view dosPath) const;
  bool Exists(std::string_view dosPath) const;
  void MakeDirectories(std::string_view dosPath) const;
  // The host names in a DOS directory, sorted (what really is on disk).
  std::vector<std::string> HostNames(std::string_view dosDir) const;

  // The directories every tree has, below C:\TORVEL.
  static const std::vector<std::string>& StandardDirectories();

 private:
  TempDirectory base_;
  std::filesystem::path originalDirectory_;
  std::optional<std::string> savedDrives_;
  std::optional<std::string> savedState_;
};

}  // namespace torvel::testing
