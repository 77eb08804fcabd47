/*
 * Runs HOMEDIR in a temporary installation where C: holds the UART table and a port record while
 * TORVEL= names D:, so the directory a run ends in shows which source chose the drive. The first
 * group calls RunHomeDir inside the test process and checks exit code and current directory. The
 * second starts the built program from a batch under COMMAND, where a probe program on the next
 * line reports the directory it was started in.
 */
#include "tools/homedir/program_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/install_tree.h"
#include "base/screen_test_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/exec/dos_program.h"
#include "tests/support/exit_code.h"
#include "tests/support/probe_programs.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::ScopedVariable;

class HomeDir : public testing::LocalScreenTest {
 protected:
  HomeDir() {
    tree_.MakeDirectories("D:\\TORVEL\\PROGRAMM");
    tree_.WriteFile(Program('C', "ADR&IRQ.TVL"), std::string(24, '\0'));
    // The node's record names drive C:; HOMEDIR goes by TORVEL= alone.
    std::string record(79, '\0');
    // Length byte and text stand in separate literals because a hex escape takes in all hex digits
    // behind it: \x01 joined to C would be the single byte 1Ch. Replacing 4 and 2 bytes by as many
    // keeps the record at 79.
    record.replace(0, 4,
                   "\x03"
                   "001");
    record.replace(25, 2,
                   "\x01"
                   "C");
    tree_.WriteFile(Program('C', "TVLPORTS.TVL"), record);
  }
  ~HomeDir() override { SetNodeDriveLetter(""); }

  static std::string Program(char drive, std::string_view name = "") {
    std::string dir = std::string(1, drive) + ":\\TORVEL\\PROGRAMM";
    return name.empty() ? dir : dir + "\\" + std::string(name);
  }

  // As a fresh process: no node drive known yet.
  int Run(std::vector<std::string> arguments = {}) {
    SetNodeDriveLetter("");
    ProgramContext context;
    context.Arguments = std::move(arguments);
    // The return value is thrown as a ProgramExit, so a normal end and a Halt inside the loader
    // reach ExitCodeOf the same way.
    return testing::ExitCodeOf([&] { throw ProgramExit{RunHomeDir(context)}; });
  }

  testing::TempTree tree_{testing::TempTreeOptions{true}};
  ScopedVariable torvel_{"TORVEL", "D:"};
};

TEST_F(HomeDir, GoesToTheProgramDirectoryOfTheTorvelDrive) {
  EXPECT_EQ(Run({"001"}), 0);
  EXPECT_EQ(GetCurrentDirectory(), Program('D'));
  torvel_.Set("d");  // any case
  // The first run ended on D:, which has no ADR&IRQ.TVL; started there, the second would return 0
  // at once and show nothing about the lower-case entry.
  ChangeDirectory(Program('C'));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(GetCurrentDirectory(), Program('D'));
}

TEST_F(HomeDir, NothingHappensOutsideADirectoryWithTheUartTable) {
  tree_.MakeDirectories("C:\\TORVEL\\BGFAX");
  ChangeDirectory("C:\\TORVEL\\BGFAX");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\BGFAX");
}

TEST_F(HomeDir, WithoutTorvelEntryTheCurrentDrivesProgramDirectoryDecides) {
  torvel_.Set(nullptr);
  // RunHomeDir looks for the table in the directory it starts in, so D: needs a copy of its own to
  // get past that check.
  tree_.WriteFile(Program('D', "ADR&IRQ.TVL"), std::string(24, '\0'));
  ChangeDirectory(Program('D'));
  // Not the node's drive C: of TVLPORTS.TVL: "\" took its place.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(GetCurrentDirectory(), Program('D'));
}

TEST_F(HomeDir, AModemRecordWithoutUartTableEndsWithOne) {
  tree_.MakeDirectories("C:\\TORVEL\\BGFAX");
  // This copy satisfies RunHomeDir's first check; the loader then misses the table in the program
  // directory of C: and ends the run before the change to D:.
  tree_.WriteFile("C:\\TORVEL\\BGFAX\\ADR&IRQ.TVL", std::string(24, '\0'));
  DeleteDosFile(Program('C', "ADR&IRQ.TVL"));
  tree_.WriteFile(Program('C', "TVLMODEM.001"), std::string(141, '\0'));
  ChangeDirectory("C:\\TORVEL\\BGFAX");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(GetCurrentDirectory(), Program('C'));
  EXPECT_EQ(clock_.SleptMicros(), 300000 + 4000000);  // the beep, the box
}

TEST_F(HomeDir, AMissingUartTableInTheProgramDirectoryEndsWithOne) {
  tree_.MakeDirectories("C:\\TORVEL\\BGFAX");
  tree_.WriteFile("C:\\TORVEL\\BGFAX\\ADR&IRQ.TVL", std::string(24, '\0'));
  DeleteDosFile(Program('C', "ADR&IRQ.TVL"));
  ChangeDirectory("C:\\TORVEL\\BGFAX");
  EXPECT_EQ(Run(), 1);
}

TEST_F(HomeDir, ACutSetupFileNoLongerKeepsTheBatchFromItsDirectory) {
  // The loader is called with an empty SetupFile, so four bytes of content cannot stop the run.
  tree_.WriteFile(Program('C', "TORVEL.CFG"), "kurz");
  tree_.WriteFile(Program('C', "TVL_SETUP.CFG"), "kurz");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(GetCurrentDirectory(), Program('D'));
}

// The batch file goes on where HOMEDIR left it: COMMAND runs a batch that
// calls HOMEDIR and then a program that reports its directory.
class HomeDirInBatch : public HomeDir {
 protected:
  HomeDirInBatch() : probes_(tree_, TORVEL_BIN_DIR) {
    std::filesystem::create_symlink(std::string(TORVEL_BIN_DIR) + "/HOMEDIR",
                                    tree_.HostPath(Program('C', "HOMEDIR")));
    probes_.Install("C:\\TORVEL\\PROGRAMM\\WO.EXE");
    // ECHO runs only from exit code 1 upwards, so empty output also tells that HOMEDIR ended with
    // 0.
    tree_.WriteFile(Program('C', "GEHEHEIM.BAT"),
                    "@echo off\r\nC:\\TORVEL\\PROGRAMM\\HOMEDIR %1\r\n"
                    "IF ERRORLEVEL 1 ECHO HOMEDIR ging schief\r\n"
                    "C:\\TORVEL\\PROGRAMM\\WO %1\r\n");
  }

  // The directory WO ran in, and what the batch showed.
  std::pair<std::filesystem::path, std::string> RunBatch(
      const std::vector<std::string>& arguments) {
    FoundProgram command{"COMMAND", probes_.Interpreter(), false};
    const std::filesystem::path output = tree_.Root() / "ausgabe";
    std::vector<std::string> words{Program('C', "GEHEHEIM.BAT")};
    words.insert(words.end(), arguments.begin(), arguments.end());
    EXPECT_TRUE(
        RunDosProgram(command, words, OutputRedirection{output, false}).Ran());
    std::vector<std::string> runs = probes_.Runs();
    EXPECT_EQ(runs.size(), 1u);
    if (runs.empty())
      return {};
    // "WO <host cwd> <arguments>"
    const std::string& run = runs.back();
    // The directory lies between the first and second blank, or runs to the end of the line if
    // there is no second; the host path itself must hold no blank.
    const std::size_t start = run.find(' ') + 1;
    return {run.substr(start, run.find(' ', start) - start),
            testing::ReadHostFile(output)};
  }

  testing::ProbePrograms probes_;
};

TEST_F(HomeDirInBatch, TheNextLineRunsInTheProgramDirectoryOfTheTorvelDrive) {
  auto [directory, shown] = RunBatch({"001"});
  EXPECT_EQ(directory, tree_.HostPath(Program('D')));
  EXPECT_EQ(shown, "");
}

TEST_F(HomeDirInBatch, OutsideTheProgramDirectoryTheBatchStaysWhereItIs) {
  tree_.MakeDirectories("C:\\TORVEL\\BGFAX");
  ChangeDirectory("C:\\TORVEL\\BGFAX");
  auto [directory, shown] = RunBatch({});
  EXPECT_EQ(directory, tree_.HostPath("C:\\TORVEL\\BGFAX"));
  EXPECT_EQ(shown, "");
}

}  // namespace
}  // namespace torvel
