// The sysop's terminal: shows the process screen (GetScreen) through
// ncursesw, CP437 as Unicode glyphs in the 16 DOS colours, drawing only
// what changed and at most about 50 frames a second.  The terminal is put
// back as it was on every way out: the session's end, exit(), a fatal
// error, and SIGINT, SIGTERM and SIGHUP.  Without a terminal (or with
// TORVEL_SCREEN=headless) the session is headless: the buffer alone.
#pragma once

namespace torvel {

enum class TerminalMode {
  kAuto,      // the terminal when stdin and stdout are one, else headless
  kHeadless,  // never touch the terminal
};

// One per process, held by the program's main for its whole run.
class TerminalSession {
 public:
  explicit TerminalSession(TerminalMode mode = TerminalMode::kAuto);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool Interactive() const;

 private:
  bool owner_ = false;
};

// True while a session shows the screen on a terminal.
bool TerminalIsInteractive();
// The descriptor the keyboard reads from, -1 without a terminal.
int TerminalInputFd();
// Draws what is still pending now; nothing without a terminal.  Called
// before every wait, so the screen is up to date while the program idles.
void PresentScreen();
// The same, but only when the last frame is old enough: for loops that
// poll the keyboard.
void PresentScreenIfDue();
// Gives the terminal to a child program (normal mode, cursor on) and takes
// it back afterwards with a full repaint from the buffer.
void SuspendTerminal();
void ResumeTerminal();

}  // namespace torvel
