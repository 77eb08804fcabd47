/*
 * Runs RunProcess against real child programs. The child is a probe copied under the name a test
 * needs; environment variables tell it where to log, what to print and which code to exit with.
 * The tests then compare the log, the redirected file and the ProcessResult. Covered are arguments
 * passed unchanged, truncating and appending output, and the DOS errors of failed starts.
 */
#include "platform/exec/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;

// Built next to the bin directory, in its sibling "tests".
const fs::path kProbe =
    fs::path(TORVEL_BIN_DIR).parent_path() / "tests" / "child_probe";

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Children inherit the environment, so this reaches the probe without showing up among its
    // arguments.
    setenv("PROBE_LOG", (temp_.Path() / "probe.log").c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole test process, so a value left here would steer the
    // probe in the next test.
    unsetenv("PROBE_LOG");
    unsetenv("PROBE_EXIT_ZM");
    unsetenv("PROBE_OUTPUT_ZM");
  }

  // The name matters: a copy called ZM.EXE obeys the variables ending in _ZM and logs itself as
  // ZM.
  fs::path InstallProbe(const std::string& name) {
    fs::path target = temp_.Path() / name;
    fs::copy_file(kProbe, target, fs::copy_options::overwrite_existing);
    return target;
  }
  std::string Log() {
    return testing::ReadHostFile(temp_.Path() / "probe.log");
  }

  testing::TempDirectory temp_;
};

TEST_F(ProcessTest, PassesArgumentsAsTheyAreWithoutAShell) {
  fs::path zm = InstallProbe("ZM.EXE");
  fs::create_directory(temp_.Path() / "work");
  ProcessRequest request;
  request.Program = zm;
  // Words a shell would alter: it would split at ';', expand $HOME and *.*, redirect at '>' and
  // run `id`.
  request.Arguments = {"-c2", "sz", "A;B", "$HOME", "*.*", "x>y", "`id`"};
  request.WorkingDirectory = temp_.Path() / "work";
  setenv("PROBE_EXIT_ZM", "7", 1);
  ProcessResult result = RunProcess(request);
  EXPECT_TRUE(result.Ran());
  EXPECT_EQ(result.ExitCode, 7);
  // The log line holds name, working directory and arguments, so it also proves that the directory
  // was changed before the start.
  EXPECT_EQ(Log(), "ZM " + (temp_.Path() / "work").string() +
                       " -c2|sz|A;B|$HOME|*.*|x>y|`id`\n");
}

TEST_F(ProcessTest, RedirectsOutputIntoAFile) {
  fs::path zm = InstallProbe("ZM.EXE");
  setenv("PROBE_OUTPUT_ZM", "erste ", 1);
  ProcessRequest request;
  request.Program = zm;
  // Three runs on one file: the first creates it, the second appends to give "erste zweite", the
  // third truncates and leaves "zweite" alone.
  request.Output = OutputRedirection{temp_.Path() / "OUT.TXT", false};
  ASSERT_TRUE(RunProcess(request).Ran());
  setenv("PROBE_OUTPUT_ZM", "zweite", 1);
  request.Output->Append = true;
  ASSERT_TRUE(RunProcess(request).Ran());
  EXPECT_EQ(testing::ReadHostFile(temp_.Path() / "OUT.TXT"), "erste zweite");
  request.Output->Append = false;
  ASSERT_TRUE(RunProcess(request).Ran());
  EXPECT_EQ(testing::ReadHostFile(temp_.Path() / "OUT.TXT"), "zweite");
}

TEST_F(ProcessTest, GivesTheDosErrorOfAProgramThatCannotStart) {
  testing::WriteHostFile(temp_.Path() / "TEXT.EXE", "keine Programmdatei\n");
  // Executable, so that the start gets past the permission check and fails on the contents.
  chmod((temp_.Path() / "TEXT.EXE").c_str(), 0755);
  testing::WriteHostFile(temp_.Path() / "LOCKED.EXE",
                         "\x7f"
                         "ELF");
  // Not executable, so permission is refused before the contents matter.
  chmod((temp_.Path() / "LOCKED.EXE").c_str(), 0644);
  struct Case {
    fs::path program;
    fs::path directory;
    int error;
  };
  // The same missing NODIR gives two errors: as part of the program path it is file not found, as
  // the working directory it is path not found.
  const Case cases[] = {
      {temp_.Path() / "MISSING.EXE", {}, kDosFileNotFound},
      {temp_.Path() / "NODIR" / "X.EXE", {}, kDosFileNotFound},
      {temp_.Path() / "LOCKED.EXE", {}, kDosAccessDenied},
      // No shell steps in for a file that is no program.
      {temp_.Path() / "TEXT.EXE", {}, kDosBadFormat},
      {kProbe, temp_.Path() / "NODIR", kDosPathNotFound},
  };
  for (const auto& c : cases) {
    ProcessRequest request;
    request.Program = c.program;
    request.WorkingDirectory = c.directory;
    ProcessResult result = RunProcess(request);
    EXPECT_EQ(result.ExecError, c.error) << c.program;
    EXPECT_FALSE(result.Ran());
  }
  // The last case names a probe that could run, so an empty log shows that it was not started in
  // some other directory.
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace torvel
