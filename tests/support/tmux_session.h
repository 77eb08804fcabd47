// A program under a real terminal for end-to-end tests: a tmux server of
// its own with one session of a fixed size, keys sent with send-keys, the
// screen read with capture-pane.  The program gets its words as they are
// (a shell around it only records its exit status), TERM=tmux-256color and
// a UTF-8 locale.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace torvel::testing {

// Looks again every few milliseconds until `done` holds or `patience`
// ran out; gives the last answer.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds patience = std::chrono::seconds(20));

// The rows of a captured screen.
std::vector<std::string> ScreenRows(const std::string& screen);

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool Available();

  // Starts the program (argv words) in a pane of columns x rows; the pane
  // stays when it ends, so its last screen can still be read.
  bool Start(int columns, int rows, const std::vector<std::string>& command,
             const std::filesystem::path& workingDirectory = {});
  // The pane's text, rows as lines (with the colours as SGR sequences when
  // asked).
  std::string Capture(bool withEscapes = false);
  bool WaitForScreen(const std::string& text);
  // tmux key names ("F10", "Down", "M-x", "C-F5", "Escape") one at a
  // time, or text typed as it stands.
  bool SendKey(const std::string& key);
  bool SendText(const std::string& utf8);
  bool PaneDead();
  // The exit status of the ended program; -1 while it runs.
  int ExitStatus();

 private:
  int Run(std::vector<std::string> arguments,
          const std::filesystem::path& output = {});
  std::string Query(std::vector<std::string> arguments);

  TempDirectory dir_;
  std::string socket_;
  std::string config_;
};

}  // namespace torvel::testing
