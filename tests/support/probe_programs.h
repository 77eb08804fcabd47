// Stand-ins for the programs a test's batch files and command lines run:
// copies of the child_probe helper placed in a TempTree under DOS names.
// Each run leaves a line "<NAME> <host cwd> <arg>|<arg>..." in a log; a
// test sets per name the exit code, an output text and a DOS directory to
// change to.  COMSPEC names the COMMAND program of the build.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_directory.h"
#include "tests/support/temp_tree.h"

namespace torvel::testing {

class ProbePrograms {
 public:
  // binDir: TORVEL_BIN_DIR of the test.
  ProbePrograms(const TempTree& tree, const std::filesystem::path& binDir);
  ~ProbePrograms();
  ProbePrograms(const ProbePrograms&) = delete;
  ProbePrograms& operator=(const ProbePrograms&) = delete;

  // Puts a stand-in at a DOS path ("C:\TORVEL\PROTOS\ZM.EXE").
  void Install(std::string_view dosPath);
  // Settings by the stand-in's name without extension ("ZM").
  void SetExitCode(const std::string& name, int code);
  void SetOutput(const std::string& name, const std::string& text);
  void SetChangeDirectory(const std::string& name, const std::string& dosDir);

  // The log lines, oldest first.
  std::vector<std::string> Runs() const;
  std::filesystem::path Interpreter() const { return interpreter_; }

 private:
  void SetVariable(const std::string& name, const std::string& value);

  const TempTree& tree_;
  std::filesystem::path probe_;
  std::filesystem::path interpreter_;
  TempDirectory logDirectory_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace torvel::testing
