/*
 * Runs small bodies through RunProgramMain and checks what they are handed and which exit code
 * comes back. RunWords stands in for the command line, and Headless keeps the terminal out of
 * these runs. The tests that touch directories or settings set up a temporary tree before the run,
 * and the body or the settings loader then works in it.
 */
#include "base/program_frame.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_state.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

int RunWords(std::vector<std::string> words, const ProgramOptions& options,
             const std::function<int(ProgramContext&)>& body) {
  std::vector<char*> argv;
  // The program name goes in before the pointers are taken: argv points into these strings, and a
  // later insert could move them. RunProgramMain skips this first word.
  words.insert(words.begin(), "PROGRAM");
  for (auto& word : words)
    argv.push_back(word.data());
  return RunProgramMain(static_cast<int>(argv.size()), argv.data(), options,
                        body);
}

ProgramOptions Headless() {
  ProgramOptions options;
  options.UsesScreen = false;
  return options;
}

TEST(ProgramFrame, PortIsTheFirstArgumentWhenItIsDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"002", "002"}, {"", "001"},     {"x1", "001"},
      {"7", "7"},     {"0001", "001"}, {"../", "001"}};
  for (auto [argument, port] : cases) {
    std::string seen;
    RunWords({argument}, Headless(), [&](ProgramContext& context) {
      seen = context.Port;
      return 0;
    });
    EXPECT_EQ(seen, port) << argument;
  }
}

TEST(ProgramFrame, ArgumentsArriveAsCp437) {
  std::string second;
  RunWords({"001", "Müller"}, Headless(), [&](ProgramContext& context) {
    second = context.Argument(2);
    EXPECT_EQ(context.Argument(3), "");
    return 0;
  });
  // The ü is two bytes in UTF-8 and the single byte 0x81 in CP437.
  EXPECT_EQ(second, "M\x81ller");
}

TEST(ProgramFrame, HaltAndRunTimeErrorsBecomeExitCodes) {
  // The lambda needs its int return type spelled out: without a return statement it would be
  // deduced as void and not fit the function type.
  EXPECT_EQ(RunWords({}, Headless(), [](ProgramContext&) -> int { Halt(3); }),
            3);
  EXPECT_EQ(RunWords({}, Headless(),
                     [](ProgramContext&) -> int {
                       RaiseRunTimeError(kFileNotFound, "X.TVL");
                     }),
            2);
  EXPECT_EQ(RunWords({}, Headless(), [](ProgramContext&) { return 7; }), 7);
}

TEST(ProgramFrame, TheChangedDirectoryIsHandedBackToTheBatch) {
  testing::TempTree tree;
  std::string stateFile = tree.HostPath("C:\\TORVEL\\STATE.TXT").string();
  setenv("TORVEL_DOSSTATE", stateFile.c_str(), 1);
  RunWords({}, Headless(), [](ProgramContext&) {
    return ChangeDirectory("C:\\TORVEL\\NET") ? 0 : 1;
  });
  // Removed again so that later runs in this process do not write to this tree's file.
  unsetenv("TORVEL_DOSSTATE");
  EXPECT_NE(tree.ReadFile("C:\\TORVEL\\STATE.TXT").find("\\TORVEL\\NET"),
            std::string::npos);
}

TEST(ProgramFrame, LoadsTheNodeSettingsWhenAsked) {
  testing::TempTree tree;
  ProgramOptions options = Headless();
  options.LoadsPortSettings = true;
  // Without ADR&IRQ.TVL the loader stops the program, as on an unconfigured
  // node; the frame turns that into the exit code.
  EXPECT_EQ(RunWords({"002"}, options, [](ProgramContext&) { return 9; }), 0);
}

TEST(ProgramFrame, TheLoadedNodeSettingsReachTheProgram) {
  testing::TempTree tree;
  auto node = ZeroRecord<TPortRecord>();
  // The same port text is the argument of the run and the extension of the modem file.
  node.Port = "002";
  node.Drive = "C";
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLPORTS.TVL", RecordToBytes(node));
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.002",
                 RecordToBytes(ZeroRecord<TModemSettings>()));
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\TVL_SETUP.CFG",
                 RecordToBytes(ZeroRecord<TSetupRecord>()));
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\ADR&IRQ.TVL",
                 std::string(3 * kPortAddressCount, '\0'));
  ProgramOptions options = Headless();
  options.LoadsPortSettings = true;
  std::string drive;
  EXPECT_EQ(RunWords({"002"}, options,
                     [&](ProgramContext& context) {
                       drive = context.Node.NodeDrive;
                       return 0;
                     }),
            0);
  EXPECT_EQ(drive, "C");
}

}  // namespace
}  // namespace torvel
