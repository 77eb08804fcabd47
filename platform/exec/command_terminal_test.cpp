// COMMAND on a real terminal (a tmux pane): what it shows arrives as the
// characters the sysop reads, UTF-8 made from the CP437 of the batch.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/exec/process.h"
#include "tests/support/probe_programs.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;

// Looks in three fixed directories instead of PATH, and gives nullopt when none has tmux, so that
// SetUp can skip the test.
std::optional<fs::path> FindTmux() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    fs::path tmux = fs::path(dir) / "tmux";
    if (fs::exists(tmux))
      return tmux;
  }
  return std::nullopt;
}

class CommandTerminalTest : public ::testing::Test {
 protected:
  // probes_ is built from tree_, so tree_ has to stay declared before it.
  CommandTerminalTest() : probes_(tree_, TORVEL_BIN_DIR) {}

  void SetUp() override {
    tmux_ = FindTmux();
    if (!tmux_)
      GTEST_SKIP() << "tmux is not installed";
    // A socket of its own keeps this tmux server apart from one the user may be running, so
    // kill-server in TearDown ends just ours.
    socket_ = (socketDir_.Path() / "s").string();
    // The pane stays after COMMAND ended, so its text can be read.
    config_ = (socketDir_.Path() / "tmux.conf").string();
    testing::WriteHostFile(config_, "set -g remain-on-exit on\n");
  }
  void TearDown() override {
    // Googletest runs TearDown after a skip in SetUp too; then tmux_ is empty and there is no
    // server to end.
    if (tmux_)
      Tmux({"kill-server"});
  }

  // Each call is a tmux client of its own that finds the server through the socket. Its output
  // file is truncated on each call, so it holds the latest answer alone.
  int Tmux(std::vector<std::string> arguments, const fs::path& output = {}) {
    ProcessRequest request;
    request.Program = *tmux_;
    request.Arguments = {"-S", socket_, "-f", config_};
    request.Arguments.insert(request.Arguments.end(), arguments.begin(),
                             arguments.end());
    if (!output.empty())
      request.Output = OutputRedirection{output, false};
    return RunProcess(request).ExitCode;
  }

  // Runs COMMAND in the pane, in C:\TORVEL\PROGRAMM, and gives the pane's
  // text once it ended.
  std::string RunInPane(const std::vector<std::string>& arguments) {
    std::vector<std::string> session = {
        "new-session",
        "-d",
        "-x",
        "80",
        "-y",
        "12",
        "-s",
        "t",
        "-c",
        tree_.HostPath("C:\\TORVEL\\PROGRAMM").string(),
        probes_.Interpreter().string()};
    session.insert(session.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(Tmux(session), 0);
    fs::path state = socketDir_.Path() / "state";
    // At least five seconds of waiting (500 times 10 ms). After a timeout the pane is captured as
    // it is, and the test then fails showing that text.
    for (int i = 0; i < 500; ++i) {
      Tmux({"list-panes", "-t", "t", "-F", "#{pane_dead}"}, state);
      if (testing::ReadHostFile(state) == "1\n")
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fs::path screen = socketDir_.Path() / "screen";
    // -S - starts at the beginning of the history, so lines that scrolled out of the 12 rows are
    // captured too.
    Tmux({"capture-pane", "-p", "-S", "-", "-t", "t"}, screen);
    return testing::ReadHostFile(screen);
  }

  testing::TempTree tree_;
  testing::ProbePrograms probes_;
  testing::TempDirectory socketDir_;
  std::optional<fs::path> tmux_;
  std::string socket_;
  std::string config_;
};

TEST_F(CommandTerminalTest, ShowsTheBatchAsTheSysopReadsIt) {
  // In CP437 0x81 is ü, 0xE1 is ß, and DA C4 BF draw the box corner, line and corner. The literal
  // is split after \xE1 because the following e would be read as another hex digit of the escape.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\GRUSS.BAT",
                  "ECHO Gr\x81\xE1"
                  "e an %1\r\n@ECHO \xDA\xC4\xBF\r\n");
  std::string screen = RunInPane({"GRUSS.BAT", "001"});
  // ECHO is still on, so the first line shows up behind the prompt with %1 already replaced, and
  // then its output. The @ keeps the second line itself off the screen.
  EXPECT_NE(screen.find("C:\\TORVEL\\PROGRAMM>ECHO Grüße an 001\n"
                        "Grüße an 001\n┌─┐\n"),
            std::string::npos)
      << screen;
}

}  // namespace
}  // namespace torvel
