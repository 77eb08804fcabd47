// FILEPICK as the sysop runs it: the built program in a terminal (a pane
// of a private tmux server) on a real installation tree, driven by keys.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"
#include "tools/filepick/filepick_test_fixture.h"

namespace torvel {
namespace {

using testing::TmuxSession;

class FilePickProcess : public testing::FilePickTest {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available())
      GTEST_SKIP() << "tmux is not installed";
  }
  bool Shows(const std::string& text) { return tmux_.WaitForScreen(text); }

  TmuxSession tmux_;
};

TEST_F(FilePickProcess, TheSysopMarksAFileAndTheConsoleGetsIt) {
  InstallUnpacker();
  tree_.WriteFile("D:\\SPIEL.ZIP",
                  testing::UnpackerArchive({{"FILE_ID.DIZ", {"Ein Spiel"}}}));
  tree_.WriteFile("D:\\TEXT.TXT", "Text");
  tree_.WriteFile(Program("TVLT.001"), "2\r\nBRETT\r\n0\r\nD:\\\r\n7\r\n");
  ASSERT_TRUE(tmux_.Start(
      80, 25, {std::string(TORVEL_BIN_DIR) + "/FILEPICK", "001", "C:"},
      tree_.HostPath(Program(""))));
  // The drive lines C: and D: (A: is not in the drive table of the
  // program), then SPIEL.ZIP with its description.
  ASSERT_TRUE(Shows("DATEINAME:")) << tmux_.Capture();
  EXPECT_TRUE(Shows("Akt. Verz.: D:\\")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Down"));
  ASSERT_TRUE(tmux_.SendKey("Down"));
  ASSERT_TRUE(Shows("Ein Spiel")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Space"));
  ASSERT_TRUE(Shows("\u25ba SPIEL.ZIP")) << tmux_.Capture();  // the mark 10h
  ASSERT_TRUE(tmux_.SendKey("Escape"));
  ASSERT_TRUE(testing::WaitUntil([&] { return tmux_.ExitStatus() == 0; }))
      << tmux_.ExitStatus();
  EXPECT_EQ(tree_.ReadFile(Program("TVLT.001")),
            "2\r\nBRETT\r\n0\r\nD:\\\r\n7\r\n\r\n\r\nSPIEL.ZIP    \r\n\r\n");
  EXPECT_EQ(tree_.ReadFile(Program("SYSOP.001")), "Sysop laden...\r\n");
  EXPECT_EQ(tree_.ReadFile(Program("3")), "Ein Spiel\r\n");
}

}  // namespace
}  // namespace torvel
