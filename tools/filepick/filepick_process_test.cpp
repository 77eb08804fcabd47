// FILEPICK as the sysop runs it: the built program in a terminal (a pane
// of a private tmux server) on a real installation tree, driven by keys.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/exec/process.h"
#include "tools/filepick/filepick_test_fixture.h"

namespace torvel {
namespace {

constexpr auto kPatience = std::chrono::seconds(20);

bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

class FilePickProcess : public testing::FilePickTest {
 protected:
  ~FilePickProcess() override { Tmux({"kill-server"}); }

  // tmux with its output into a file, which the result is read from.
  std::string Tmux(std::vector<std::string> words) {
    words.insert(words.begin(), {"-S", (panes_.Path() / "sock").string()});
    ProcessRequest request;
    request.Program = "/usr/bin/tmux";
    request.Arguments = std::move(words);
    const auto output = panes_.Path() / "out";
    request.Output = OutputRedirection{output, false};
    EXPECT_TRUE(RunProcess(request).Ran());
    return testing::ReadHostFile(output);
  }

  void Start(const std::string& arguments) {
    const std::string program = std::string(TORVEL_BIN_DIR) + "/FILEPICK";
    Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "pick", "-x", "80",
          "-y", "25", "-c", tree_.HostPath(Program("")).string(),
          "TERM=tmux-256color LANG=C.UTF-8 '" + program + "' " + arguments +
              "; echo $? > '" + (panes_.Path() / "rc").string() +
              "'; exec sleep 600"});
  }
  std::string Screen() { return Tmux({"capture-pane", "-p", "-t", "pick"}); }
  bool Shows(const std::string& text) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }
  void Send(const std::string& key) { Tmux({"send-keys", "-t", "pick", key}); }
  std::string ExitCode() {
    WaitFor(
        [&] { return !testing::ReadHostFile(panes_.Path() / "rc").empty(); });
    return testing::ReadHostFile(panes_.Path() / "rc");
  }

  testing::TempDirectory panes_;
};

TEST_F(FilePickProcess, TheSysopMarksAFileAndTheConsoleGetsIt) {
  InstallUnpacker();
  tree_.WriteFile("D:\\SPIEL.ZIP",
                  testing::UnpackerArchive({{"FILE_ID.DIZ", {"Ein Spiel"}}}));
  tree_.WriteFile("D:\\TEXT.TXT", "Text");
  tree_.WriteFile(Program("TVLT.001"), "2\r\nBRETT\r\n0\r\nD:\\\r\n7\r\n");
  Start("001 C:");
  // The drive lines C: and D: (A: is not in the drive table of the
  // program), then SPIEL.ZIP with its description.
  ASSERT_TRUE(Shows("DATEINAME:")) << Screen();
  EXPECT_TRUE(Shows("Akt. Verz.: D:\\")) << Screen();
  Send("Down");
  Send("Down");
  ASSERT_TRUE(Shows("Ein Spiel")) << Screen();
  Send("Space");
  ASSERT_TRUE(Shows("\u25ba SPIEL.ZIP")) << Screen();  // the mark 10h
  Send("Escape");
  EXPECT_EQ(ExitCode(), "0\n");
  EXPECT_EQ(tree_.ReadFile(Program("TVLT.001")),
            "2\r\nBRETT\r\n0\r\nD:\\\r\n7\r\n\r\n\r\nSPIEL.ZIP    \r\n\r\n");
  EXPECT_EQ(tree_.ReadFile(Program("SYSOP.001")), "Sysop laden...\r\n");
  EXPECT_EQ(tree_.ReadFile(Program("3")), "Ein Spiel\r\n");
}

}  // namespace
}  // namespace torvel
