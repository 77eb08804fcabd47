/*
 * Drives a terminal program through the tmux command line. The tmux commands go through Run, which
 * starts one client against the session's private socket; Query adds a file in the temp directory
 * that catches the client's output. The constructor only writes the configuration, so Start must
 * succeed before keys are sent or the screen is read. The destructor kills the server before the
 * directory with its socket goes away. A program reacts to keys with a delay, so tests poll with
 * WaitUntil or WaitForScreen.
 */
#include "tests/support/tmux_session.h"

#include <sstream>
#include <thread>

#include "platform/exec/process.h"

namespace torvel::testing {

namespace {

constexpr const char* kTmux = "/usr/bin/tmux";
constexpr const char* kSession = "t";

}  // namespace

// The condition is asked once more after the deadline, so one that came true during the last sleep
// still counts, and zero patience still gets one check.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < until) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

std::vector<std::string> ScreenRows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);)
    rows.push_back(row);
  return rows;
}

TmuxSession::TmuxSession()
    : socket_((dir_.Path() / "socket").string()),
      config_((dir_.Path() / "tmux.conf").string()) {
  // Without the status line the whole height asked for in Start belongs to the pane.
  WriteHostFile(config_, "set -g remain-on-exit on\nset -g status off\n");
}

TmuxSession::~TmuxSession() {
  Run({"kill-server"});
}

bool TmuxSession::Available() {
  return std::filesystem::exists(kTmux);
}

int TmuxSession::Run(std::vector<std::string> arguments,
                     const std::filesystem::path& output) {
  ProcessRequest request;
  request.Program = kTmux;
  request.Arguments = {"-S", socket_, "-f", config_};
  request.Arguments.insert(request.Arguments.end(), arguments.begin(),
                           arguments.end());
  request.Output = OutputRedirection{
      output.empty() ? std::filesystem::path("/dev/null") : output, false};
  return RunProcess(request).ExitCode;
}

std::string TmuxSession::Query(std::vector<std::string> arguments) {
  const std::filesystem::path output = dir_.Path() / "query";
  if (Run(std::move(arguments), output) != 0)
    return {};
  return ReadHostFile(output);
}

bool TmuxSession::Start(int columns, int rows,
                        const std::vector<std::string>& command,
                        const std::filesystem::path& workingDirectory) {
  std::vector<std::string> words = {"new-session", "-d",
                                    "-s",          kSession,
                                    "-x",          std::to_string(columns),
                                    "-y",          std::to_string(rows)};
  if (!workingDirectory.empty()) {
    words.push_back("-c");
    words.push_back(workingDirectory.string());
  }
  // tmux does not always learn the exit status of a pane's program; a
  // shell around it writes the status into a file.  The program's words
  // reach it unquoted, as the shell's own arguments.
  words.insert(words.end(),
               {"/bin/sh", "-c", "\"$@\"; echo $? > \"$0\"",
                (dir_.Path() / "exit-status").string(), "/usr/bin/env",
                "TERM=tmux-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  // The shell takes the status file as $0 and the words from /usr/bin/env on as "$@"; env sets the
  // three variables and then runs the command, whose exit status ends up in the file.
  words.insert(words.end(), command.begin(), command.end());
  return Run(words) == 0;
}

std::string TmuxSession::Capture(bool withEscapes) {
  std::vector<std::string> words = {"capture-pane", "-p", "-t", kSession};
  if (withEscapes)
    words.push_back("-e");
  return Query(words);
}

bool TmuxSession::WaitForScreen(const std::string& text) {
  return WaitUntil([&] { return Capture().find(text) != std::string::npos; });
}

// Without -l tmux looks the word up as a key name, so "Enter" presses that key; SendText would
// type its five letters.
bool TmuxSession::SendKey(const std::string& key) {
  return Run({"send-keys", "-t", kSession, key}) == 0;
}

bool TmuxSession::SendText(const std::string& utf8) {
  return Run({"send-keys", "-t", kSession, "-l", utf8}) == 0;
}

// A failed query gives an empty string, which counts as not dead.
bool TmuxSession::PaneDead() {
  return Query({"list-panes", "-t", kSession, "-F", "#{pane_dead}"}) == "1\n";
}

int TmuxSession::ExitStatus() {
  const std::string status = ReadHostFile(dir_.Path() / "exit-status");
  int code = -1;
  // The shell creates the file before echo fills it, so an empty file is treated like a missing
  // one and gives -1.
  if (!status.empty())
    std::istringstream(status) >> code;
  return code;
}

}  // namespace torvel::testing
