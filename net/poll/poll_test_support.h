// For the tests of the poll library: the network program's tree with the
// LHA stand-in of the build in \TORVEL\PACKER, archives made by the real
// archiver, and the PollNode of node 001.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "net/net_test_fixture.h"
#include "net/poll/poll_node.h"
#include "platform/exec/process.h"

namespace torvel::testing {

// Runs the host's lha in `directory`; its exit code.
inline int RunHostLha(const std::filesystem::path& directory,
                      std::vector<std::string> arguments) {
  ProcessRequest request;
  request.Program = "/usr/bin/env";
  arguments.insert(arguments.begin(), "lha");
  request.Arguments = std::move(arguments);
  request.WorkingDirectory = directory;
  request.Output = OutputRedirection{"/dev/null", false};
  return RunProcess(request).ExitCode;
}

class PollLibraryTest : public NetTest {
 protected:
  PollLibraryTest() {
    std::filesystem::path packer = net_.Tree().HostPath("C:\\TORVEL\\PACKER");
    std::filesystem::create_directories(packer);
    std::filesystem::copy_file(
        std::filesystem::path(TORVEL_BIN_DIR) / "torvel-lha",
        packer / "LHA.EXE");
    for (const char* dir : {"GET", "SICHER", "BIN", "TVL", "TEMPPKT"})
      net_.Tree().MakeDirectories(std::string("C:\\TORVEL\\") + dir);
    node_.Port = "001";
    node_.NodeDrive = "C";
  }

  // An archive of `files` (name, bytes) made in a scratch directory of
  // the tree and moved to `dosTarget`; names may hold directories.
  void MakeArchive(
      const std::string& dosTarget,
      const std::vector<std::pair<std::string, std::string>>& files,
      const std::string& options = "a") {
    std::filesystem::path scratch = net_.Tree().Root() / "scratch";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::vector<std::string> arguments = {options, "OUT.LZH"};
    for (const auto& [name, bytes] : files) {
      std::filesystem::path path = scratch / name;
      std::filesystem::create_directories(path.parent_path());
      FILE* file = std::fopen(path.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
      arguments.push_back(name);
    }
    ASSERT_EQ(RunHostLha(scratch, arguments), 0);
    std::filesystem::path target = net_.Tree().HostPath(dosTarget);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::rename(scratch / "OUT.LZH", target);
    std::filesystem::remove_all(scratch);
  }

  NodeSettings node_;
  PollNode poll_{node_, net_.Poll, ""};
};

}  // namespace torvel::testing
