/*
 * Runs SwapExec on probe programs and plain files in a temporary tree. Each test places its files,
 * makes the call, then compares the stored results and the runs the probes recorded. The results
 * are one shared record that the next SwapExec resets, so they are checked before another call.
 */
#include "base/swap_exec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/probe_programs.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using Lines = std::vector<std::string>;

class SwapExecTest : public ::testing::Test {
 protected:
  SwapExecTest() : probes_(tree_, TORVEL_BIN_DIR) {}
  testing::TempTree tree_;
  testing::ProbePrograms probes_;
};

TEST_F(SwapExecTest, RunsTheChildWithItsWordsAndKeepsItsExitCode) {
  probes_.Install("C:\\TORVEL\\PROTOS\\ZM.EXE");
  probes_.SetExitCode("ZM", 3);
  EXPECT_TRUE(SwapExec(SwapMethodOrder, "C:\\TORVEL\\PROTOS\\ZM.EXE",
                       "-c2  sz KATALOG.TXT"));
  const SwapExecResults& results = LastSwapExecResults();
  EXPECT_EQ(results.SwapResult, kSwapOk);
  EXPECT_EQ(results.ExecResult, 0);
  EXPECT_EQ(results.ExitCode, 3);
  // The two blanks after -c2 make no empty word: the tail arrives as three words.
  EXPECT_EQ(probes_.Runs(),
            Lines{"ZM " + tree_.HostPath("C:\\TORVEL\\PROGRAMM").string() +
                  " -c2|sz|KATALOG.TXT"});
}

// The probe lies in PROGRAMM, and each name misses it differently: no such file, no extension,
// wrong directory.
TEST_F(SwapExecTest, AProgramNotFoundIsAWorkingSwapWithExecError2) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ZM.EXE");
  // EXEC neither searches nor adds an extension.
  for (const char* name : {"FEHLT.EXE", "ZM", "C:\\TORVEL\\PROTOS\\ZM.EXE"}) {
    EXPECT_TRUE(SwapExec(SwapMethodOrder, name, "")) << name;
    EXPECT_EQ(LastSwapExecResults().SwapResult, kSwapOk) << name;
    EXPECT_EQ(LastSwapExecResults().ExecResult, 2) << name;
  }
  EXPECT_TRUE(probes_.Runs().empty());
}

TEST_F(SwapExecTest, FileThatIsNoProgramGivesItsDosError) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TEXT.EXE", "nur Text\r\n");
  EXPECT_TRUE(SwapExec(SwapMethodOrder, "TEXT.EXE", ""));
  EXPECT_EQ(LastSwapExecResults().ExecResult, 5);
  // With the execute bit set, the plain text now fails as an invalid format (11) instead of access
  // denied (5).
  chmod(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\TEXT.EXE").c_str(), 0755);
  EXPECT_TRUE(SwapExec(SwapMethodOrder, "TEXT.EXE", ""));
  EXPECT_EQ(LastSwapExecResults().ExecResult, 11);
}

TEST_F(SwapExecTest, MethodsOutsideTheThreeAreSkipped) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ZM.EXE");
  // 7 and 9 are passed over, so method 2 alone starts the probe, once.
  EXPECT_TRUE(SwapExec({7, 9, 2}, "ZM.EXE", ""));
  EXPECT_EQ(probes_.Runs().size(), 1u);
  EXPECT_FALSE(SwapExec({3, 4, 255}, "ZM.EXE", ""));
  EXPECT_EQ(LastSwapExecResults().SwapResult, kSwapNotAvailable);
  // The results are reset at the start of the call, so the 0 of the run before does not linger.
  EXPECT_EQ(LastSwapExecResults().ExecResult, kNoExec);
  EXPECT_EQ(probes_.Runs().size(), 1u);
}

TEST_F(SwapExecTest, LongNamesAndArgumentsAreNotCut) {
  const std::string deep =
      "C:\\TORVEL\\VERZEICH\\ZWEITES\\DRITTES\\VIERTES\\FUENFTES\\SECHSTES"
      "\\SIEBTES\\ACHTES\\ZM.EXE";
  ASSERT_GT(deep.size(), 79u);
  probes_.Install(deep);
  std::string arguments;
  for (int i = 0; i < 30; ++i)
    arguments += "WORT" + std::to_string(i) + " ";
  ASSERT_GT(arguments.size(), 126u);
  EXPECT_TRUE(SwapExec(SwapMethodOrder, deep, arguments));
  EXPECT_EQ(LastSwapExecResults().ExecResult, 0);
  Lines runs = probes_.Runs();
  ASSERT_EQ(runs.size(), 1u);
  // The last of the 30 words arrives, and the trailing blank adds none behind it.
  EXPECT_TRUE(runs[0].ends_with("|WORT29")) << runs[0];
}

}  // namespace
}  // namespace torvel
