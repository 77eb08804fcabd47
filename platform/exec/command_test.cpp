// The COMMAND program as the programs and the start batch run it.
#include <gtest/gtest.h>

#include "platform/dos/dos_state.h"
#include "platform/exec/dos_program.h"
#include "tests/support/probe_programs.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using Lines = std::vector<std::string>;

class CommandProgramTest : public ::testing::Test {
 protected:
  // probes_ takes tree_ in its constructor, so the order of the two members matters.
  CommandProgramTest() : probes_(tree_, TORVEL_BIN_DIR) {}

  ProcessResult RunCommand(const std::vector<std::string>& arguments,
                           const std::filesystem::path& output = {}) {
    // The interpreter is named by its host path here, so these runs do not depend on COMSPEC.
    FoundProgram command{"COMMAND", probes_.Interpreter(), false};
    std::optional<OutputRedirection> redirection;
    if (!output.empty())
      redirection = OutputRedirection{output, false};
    return RunDosProgram(command, arguments, redirection);
  }

  testing::TempTree tree_;
  testing::ProbePrograms probes_;
};

TEST_F(CommandProgramTest, ExitCodeIsTheErrorLevelOfTheLastProgram) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\TVL_ZCON.EXE");
  probes_.SetExitCode("TVL_ZCON", 5);
  EXPECT_EQ(RunCommand({"/C", "TVL_ZCON 001 VERTEIL"}).ExitCode, 5);
  // With the command glued to the switch, COMMAND cuts off "/C" and joins the rest with blanks,
  // which gives the same line "TVL_ZCON 001 VERTEIL".
  EXPECT_EQ(RunCommand({"/CTVL_ZCON", "001", "VERTEIL"}).ExitCode, 5);
  // ECHO is built in and starts no program, so the error level keeps its 0 and the probe log gets
  // no third entry.
  EXPECT_EQ(RunCommand({"/c", "ECHO nichts lief"}).ExitCode, 0);
  Lines runs = probes_.Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The probe logs its arguments with '|' between them, which shows that 001 and VERTEIL arrived
  // as two words.
  EXPECT_TRUE(runs[0].ends_with(" 001|VERTEIL")) << runs[0];
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(CommandProgramTest, RunsABatchFileWithItsParameters) {
  // The @ hides the "echo off" line itself, so the output holds nothing but the ECHO text. It ends
  // in CR LF because standard output is a file here.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\001.BAT",
                  "@echo off\r\nECHO Port %1 Modus %2\r\n");
  std::filesystem::path output = tree_.Root() / "ausgabe";
  EXPECT_EQ(RunCommand({"001.BAT", "001", "LOKAL"}, output).ExitCode, 0);
  EXPECT_EQ(testing::ReadHostFile(output), "Port 001 Modus LOKAL\r\n");
}

TEST_F(CommandProgramTest, TheCallerTakesOverTheDirectoryItEndedIn) {
  ProcessResult result = RunCommandInterpreter("CD \\TORVEL\\BGFAX");
  // The CD in the child failed, so the state it hands back still names the old directory.
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");  // no such dir
  tree_.MakeDirectories("C:\\TORVEL\\BGFAX");
  result = RunCommandInterpreter("CD \\TORVEL\\BGFAX");
  ASSERT_TRUE(result.Ran());
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\BGFAX");
  // Taking over the state moves the host working directory of this process as well, not just the
  // DOS path it remembers.
  EXPECT_EQ(std::filesystem::current_path(),
            tree_.HostPath("C:\\TORVEL\\BGFAX"));
}

TEST_F(CommandProgramTest, WordsTypedInUtf8BecomeCp437) {
  std::filesystem::path output = tree_.Root() / "ausgabe";
  // The argument reaches COMMAND as UTF-8 and is converted word by word. Output into a file is not
  // converted back, so the CP437 bytes can be compared.
  EXPECT_EQ(RunCommand({"/C", "ECHO Grüße"}, output).ExitCode, 0);
  EXPECT_EQ(testing::ReadHostFile(output),
            "Gr\x81\xE1"
            "e\r\n");
}

TEST_F(CommandProgramTest, MissingBatchFileIsReported) {
  std::filesystem::path output = tree_.Root() / "ausgabe";
  // A command that was not found leaves the error level at 0, so the message is the sole sign of
  // the failure.
  EXPECT_EQ(RunCommand({"FEHLT.BAT"}, output).ExitCode, 0);
  EXPECT_EQ(testing::ReadHostFile(output),
            "Befehl oder Dateiname nicht gefunden\r\n");
}

}  // namespace
}  // namespace torvel
