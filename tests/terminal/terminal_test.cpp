// The renderer and the keyboard on a real terminal: screen_probe runs in a
// tmux pane of fixed size on a private tmux server; what tmux shows and
// the keys the probe reports are compared with what was drawn and typed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_directory.h"

extern char** environ;

namespace torvel {
namespace {

using torvel::testing::ReadHostFile;
using torvel::testing::TempDirectory;

constexpr auto kPatience = std::chrono::seconds(20);

struct CommandResult {
  int ExitCode = -1;
  std::string Output;
};

// Runs a program with its arguments (no shell) and collects its stdout.
// A program that leaves a daemon behind (the first tmux command starts the
// server) must not get the pipe, or reading it never ends.
CommandResult RunCommand(const std::vector<std::string>& words,
                         bool collect = true) {
  int out[2];
  if (pipe(out) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (collect)
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                     O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> argv;
  for (const std::string& word : words)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  CommandResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    result.Output.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawned != 0)
    return result;
  int status = 0;
  waitpid(child, &status, 0);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Waits until `done` holds, looking again every few milliseconds.
bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += piece;
  return out;
}

// One tmux server of our own, with one window of a fixed size running the
// probe in a shell that afterwards records the terminal settings.
class ProbeInTmux : public ::testing::Test {
 protected:
  void Start(int columns, int rows) {
    const std::string dir = dir_.Path().string();
    const std::string script =
        "TERM=tmux-256color LANG=C.UTF-8 '" + std::string(SCREEN_PROBE) +
        "' '" + dir + "'; echo \"rc=$?\" > '" + dir + "/rc'; stty -a > '" +
        dir + "/after'; echo Ende; exec sleep 600";
    ASSERT_EQ(
        Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "probe", "-x",
              std::to_string(columns), "-y", std::to_string(rows), script},
             false)
            .ExitCode,
        0);
  }

  void TearDown() override { Tmux({"kill-server"}); }

  CommandResult Tmux(std::vector<std::string> words, bool collect = true) {
    words.insert(words.begin(), {"env", "LANG=C.UTF-8", "tmux", "-S", socket_});
    return RunCommand(words, collect);
  }

  std::string Capture() {
    return Tmux({"capture-pane", "-p", "-t", "probe"}).Output;
  }

  bool ScreenShows(const std::string& text) {
    return WaitFor([&] { return Capture().find(text) != std::string::npos; });
  }

  void SendKey(const std::string& key, bool literal = false) {
    std::vector<std::string> words{"send-keys", "-t", "probe"};
    if (literal)
      words.push_back("-l");
    words.push_back(key);
    ASSERT_EQ(Tmux(words).ExitCode, 0) << key;
  }

  std::string File(const std::string& name) {
    return ReadHostFile(dir_.Path() / name);
  }

  std::vector<std::string> Keys() { return Lines(File("keys")); }

  // Sends one key and waits until the probe has reported it, so that no
  // two keys run together into one sequence.
  std::string TypeAndRead(const std::string& key, bool literal = false) {
    const std::size_t before = Keys().size();
    SendKey(key, literal);
    if (!WaitFor([&] { return Keys().size() > before; }))
      return "(nothing)";
    return Keys()[before];
  }

  bool Ended() {
    return WaitFor([&] { return !File("after").empty(); });
  }

  // What `stty -a` says about the two settings raw mode turns off.
  static bool IsCookedMode(const std::string& stty) {
    return stty.find(" icanon") != std::string::npos &&
           stty.find("-icanon") == std::string::npos &&
           stty.find(" echo ") != std::string::npos &&
           stty.find("-echo ") == std::string::npos;
  }

  TempDirectory dir_;
  std::string socket_ = (dir_.Path() / "tmux.sock").string();
};

TEST_F(ProbeInTmux, ShowsTheFramedBoxWithUmlautsAndBoxCharacters) {
  Start(100, 30);
  ASSERT_TRUE(ScreenShows("Bereit.")) << Capture();
  ASSERT_TRUE(ScreenShows("Übermaß")) << Capture();
  const std::vector<std::string> rows = Lines(Capture());
  ASSERT_GE(rows.size(), 10u);
  EXPECT_EQ(rows[0], "Bereit.");
  EXPECT_EQ(rows[3], std::string(9, ' ') + "┌" + Repeat("─", 49) + "┐");
  EXPECT_EQ(rows[4], std::string(9, ' ') + "│ ╔" + Repeat("═", 18) + " Grüße " +
                         Repeat("═", 20) + "╗ │");
  EXPECT_EQ(rows[6], std::string(9, ' ') + "│ ║ Äpfel, Öl & Übermaß: ½ ░▒▓ █" +
                         std::string(16, ' ') + "║ │");
  EXPECT_EQ(rows[8], std::string(9, ' ') + "│ ╚" + Repeat("═", 45) + "╝ │");
  EXPECT_EQ(rows[9], std::string(9, ' ') + "└" + Repeat("─", 49) + "┘");
  // The colours as SGR codes: white on blue, the text bright yellow, the
  // shadow dark grey.
  const std::vector<std::string> coloured =
      Lines(Tmux({"capture-pane", "-p", "-e", "-t", "probe"}).Output);
  ASSERT_GE(coloured.size(), 11u);
  EXPECT_NE(coloured[3].find("\x1b[97m\x1b[44m┌"), std::string::npos)
      << coloured[3];
  EXPECT_NE(coloured[6].find("\x1b[93mÄpfel"), std::string::npos)
      << coloured[6];
  EXPECT_NE(coloured[10].find("\x1b[90m"), std::string::npos) << coloured[10];
  SendKey("M-x");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(File("rc"), "rc=0\n");
}

TEST_F(ProbeInTmux, KeysArriveAsBiosKeyCodes) {
  Start(100, 30);
  ASSERT_TRUE(ScreenShows("Bereit."));
  struct Case {
    const char* key;
    bool literal;
    const char* reported;
  };
  for (const Case& c : {
           Case{"F1", false, "0 59"},      Case{"F10", false, "0 68"},
           Case{"S-F1", false, "0 84"},    Case{"S-F10", false, "0 93"},
           Case{"C-F1", false, "0 94"},    Case{"C-F6", false, "0 99"},
           Case{"M-F1", false, "0 104"},   Case{"M-F10", false, "0 113"},
           Case{"Up", false, "0 72"},      Case{"Home", false, "0 71"},
           Case{"PPage", false, "0 73"},   Case{"DC", false, "0 83"},
           Case{"C-Left", false, "0 115"}, Case{"Escape", false, "27 1"},
           Case{"ä", true, "132 0"},       Case{"Enter", false, "13 28"},
           Case{"BSpace", false, "8 14"},  Case{"A", true, "65 30"},
           Case{"M-q", false, "0 16"},     Case{"C-y", false, "25 21"},
       }) {
    EXPECT_EQ(TypeAndRead(c.key, c.literal), c.reported) << c.key;
  }
  EXPECT_TRUE(ScreenShows("Taste:  25  21"));
  EXPECT_EQ(TypeAndRead("M-x"), "0 45");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(File("rc"), "rc=0\n");
  EXPECT_TRUE(IsCookedMode(File("after"))) << File("after");
  // The program's screen is gone and the shell's is back.
  EXPECT_TRUE(ScreenShows("Ende"));
  EXPECT_EQ(Capture().find("Grüße"), std::string::npos);
}

TEST_F(ProbeInTmux, HaltPutsTheTerminalBack) {
  Start(100, 30);
  ASSERT_TRUE(ScreenShows("Übermaß"));
  SendKey("F4");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(File("rc"), "rc=7\n");
  EXPECT_TRUE(IsCookedMode(File("after"))) << File("after");
  EXPECT_TRUE(ScreenShows("Ende"));
  EXPECT_EQ(Capture().find("Grüße"), std::string::npos);
}

class ProbeKilled : public ProbeInTmux,
                    public ::testing::WithParamInterface<int> {};

TEST_P(ProbeKilled, TerminalIsRestored) {
  const int signal = GetParam();
  Start(100, 30);
  ASSERT_TRUE(ScreenShows("Übermaß"));
  const pid_t pid = std::stoi(File("pid"));
  ASSERT_EQ(kill(pid, signal), 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(File("rc"), "rc=" + std::to_string(128 + signal) + "\n");
  EXPECT_TRUE(IsCookedMode(File("after"))) << File("after");
  EXPECT_TRUE(ScreenShows("Ende"));
  EXPECT_EQ(Capture().find("Grüße"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BySignal, ProbeKilled,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

TEST_F(ProbeInTmux, TooSmallTerminalGetsAMessageUntilItGrows) {
  Start(60, 20);
  ASSERT_TRUE(ScreenShows("Das Terminal ist zu klein")) << Capture();
  EXPECT_TRUE(ScreenShows("Benötigt: 80 x 25, vorhanden: 60 x 20."))
      << Capture();
  ASSERT_EQ(
      Tmux({"resize-window", "-t", "probe", "-x", "90", "-y", "28"}).ExitCode,
      0);
  EXPECT_TRUE(ScreenShows("Übermaß")) << Capture();
  EXPECT_EQ(Capture().find("zu klein"), std::string::npos);
  SendKey("M-x");
  EXPECT_TRUE(Ended());
}

TEST_F(ProbeInTmux, ChildProgramGetsANormalTerminalAndTheScreenComesBack) {
  Start(100, 30);
  ASSERT_TRUE(ScreenShows("Übermaß"));
  EXPECT_EQ(TypeAndRead("F2"), "0 60");
  ASSERT_TRUE(WaitFor([&] { return !File("stty-suspended").empty(); }));
  EXPECT_TRUE(IsCookedMode(File("stty-suspended"))) << File("stty-suspended");
  // Back in raw mode: keys still arrive one by one, and the box is shown.
  EXPECT_EQ(TypeAndRead("F3"), "0 61");
  EXPECT_TRUE(ScreenShows("Übermaß"));
  EXPECT_TRUE(ScreenShows("Taste:   0  61"));
  SendKey("M-x");
  EXPECT_TRUE(Ended());
}

}  // namespace
}  // namespace torvel
