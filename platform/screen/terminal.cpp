/*
 * Shows the process's Screen in a terminal through ncurses and puts the terminal back on close,
 * exit, fatal signal or terminate. A TerminalSession opens the one renderer, which registers as
 * the screen's observer; the free functions act on it and do little or nothing without it. Changes
 * reach Render, which limits the frame rate and draws only cells that differ from the last frame.
 * Signal handlers touch just plain globals: g_rescue, filled before they are installed, and
 * g_resized, which the next Render acts on.
 */
#include "platform/screen/terminal.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
// term.h defines short macros for every capability; the few that clash
// with ordinary names are not wanted here.
#undef lines
#undef columns

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/screen/cell_style.h"
#include "platform/screen/screen.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

// Allows at most 50 unforced frames a second.
constexpr auto kFrameInterval = std::chrono::milliseconds(20);
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What a signal handler needs to put the terminal back: plain data, set
// up before the handlers are installed.
struct TerminalRescue {
  bool Armed = false;
  int OutputFd = STDOUT_FILENO;
  termios Saved{};
  char Bytes[256]{};
  std::size_t Length = 0;
};
TerminalRescue g_rescue;
volatile sig_atomic_t g_resized = 0;
struct sigaction g_previousActions[std::size(kHandledSignals)];
struct sigaction g_previousWinch;

// Runs from signal handlers, at exit and on terminate. It therefore uses write and tcsetattr,
// which POSIX allows in a handler, on bytes prepared earlier, and clears Armed first so that a
// later call does nothing.
void RescueTerminal() {
  if (!g_rescue.Armed)
    return;
  g_rescue.Armed = false;
  ssize_t ignored = write(g_rescue.OutputFd, g_rescue.Bytes, g_rescue.Length);
  (void)ignored;
  tcsetattr(g_rescue.OutputFd, TCSAFLUSH, &g_rescue.Saved);
}

void OnFatalSignal(int signal) {
  RescueTerminal();
  // With the default action back, raising the signal again ends the process by that signal, so its
  // parent sees the true cause.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnResize(int) {
  g_resized = 1;
}

std::terminate_handler g_previousTerminate = nullptr;

// The terminal is put back first, so a message from the previous handler appears on the normal
// screen.
void OnTerminate() {
  RescueTerminal();
  if (g_previousTerminate)
    g_previousTerminate();
  std::abort();
}

void AppendCapability(const char* name) {
  char* value = tigetstr(name);
  // tigetstr gives null for a missing capability and -1 for a name that is no string capability.
  if (value == nullptr || value == reinterpret_cast<char*>(-1))
    return;
  std::size_t n = std::strlen(value);
  // A sequence that does not fit is left out whole, since half an escape sequence would garble the
  // terminal.
  if (g_rescue.Length + n > sizeof g_rescue.Bytes)
    return;
  std::memcpy(g_rescue.Bytes + g_rescue.Length, value, n);
  g_rescue.Length += n;
}

// Wide glyphs need a UTF-8 locale. The environment's choice comes first, and C.UTF-8 is tried if
// that uses another encoding.
bool UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
    return true;
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr &&
         std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool TerminalTypeKnown() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0' || std::strcmp(type, "dumb") == 0)
    return false;
  int error = 0;
  // Passing an error pointer makes setupterm return on an unknown type instead of ending the
  // process.
  if (setupterm(type, STDOUT_FILENO, &error) != OK)
    return false;
  // This was only a probe; newterm loads the description again for itself.
  del_curterm(cur_term);
  return true;
}

bool WantTerminal(TerminalMode mode) {
  if (mode == TerminalMode::kHeadless)
    return false;
  const char* choice = std::getenv("TORVEL_SCREEN");
  if (choice != nullptr && std::strcmp(choice, "headless") == 0)
    return false;
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && TerminalTypeKnown();
}

class TerminalRenderer final : public ScreenObserver {
 public:
  bool Open();
  void Close();
  void Suspend();
  void Resume();
  void Render(bool force);

  void ScreenChanged() override;
  void BellRung() override;

 private:
  void ArmRescue();
  void DisarmRescue();
  void TakeNewSize();
  bool FitsScreen() const;
  void ShowTooSmall();
  void DrawCell(int x, int y, Cell cell);
  int PairFor(const CellStyle& style);
  void PlaceCursor();

  SCREEN* terminal_ = nullptr;
  Screen* screen_ = nullptr;
  TerminalColourSupport support_;
  bool hasColours_ = false;
  // The cells as last drawn, row by row; Render compares against them.
  std::vector<Cell> shown_;
  int shownRows_ = 0;
  bool repaint_ = true;
  bool tooSmallShown_ = false;
  bool bellPending_ = false;
  bool suspended_ = false;
  uint64_t shownGeneration_ = ~uint64_t{0};
  // -1 equals neither 0 nor 1, so the first PlaceCursor sets the visibility.
  int cursorVisibility_ = -1;
  std::chrono::steady_clock::time_point lastFrame_{};
};

TerminalRenderer* g_renderer = nullptr;

bool TerminalRenderer::Open() {
  if (!UseUtf8Locale())
    return false;
  // Must come before newterm and raw, which change the modes saved here for the rescue.
  if (tcgetattr(STDOUT_FILENO, &g_rescue.Saved) != 0)
    return false;

  struct sigaction winch {};
  winch.sa_handler = OnResize;
  // File reads and writes go on across a resize; only the keyboard's wait
  // wakes up to repaint.
  winch.sa_flags = SA_RESTART;
  sigemptyset(&winch.sa_mask);
  // Installed before newterm because ncurses sets its own SIGWINCH handler only where the default
  // action is still in place.
  sigaction(SIGWINCH, &winch, &g_previousWinch);

  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    sigaction(SIGWINCH, &g_previousWinch, nullptr);
    return false;
  }
  set_term(terminal_);
  // In raw mode Ctrl+C arrives as an input byte and raises no SIGINT.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  hasColours_ = has_colors();
  if (hasColours_) {
    start_color();
    // COLORS has its value only after start_color. A terminal with 256 colours counts as 16, one
    // with 15 or fewer as 8.
    support_.Colours = COLORS >= 16 ? 16 : 8;
  }
  support_.Blink = (termattrs() & A_BLINK) != 0;

  // Needs newterm to have run, since tigetstr reads the description it loaded.
  ArmRescue();
  // Takes the screen installed at this moment; a ScopedScreen set up later is not the one shown.
  screen_ = &GetScreen();
  screen_->SetObserver(this);
  repaint_ = true;
  Render(true);
  return true;
}

void TerminalRenderer::ArmRescue() {
  g_rescue.OutputFd = STDOUT_FILENO;
  g_rescue.Length = 0;
  AppendCapability("sgr0");
  AppendCapability("cnorm");
  AppendCapability("rmcup");
  g_rescue.Armed = true;

  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
    sigaction(kHandledSignals[i], &action, &g_previousActions[i]);
  g_previousTerminate = std::set_terminate(OnTerminate);
  // atexit entries cannot be withdrawn, so one is registered for all sessions; it does nothing
  // while the rescue is unarmed.
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(RescueTerminal);
    atExitRegistered = true;
  }
}

void TerminalRenderer::DisarmRescue() {
  g_rescue.Armed = false;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
    sigaction(kHandledSignals[i], &g_previousActions[i], nullptr);
  std::set_terminate(g_previousTerminate);
}

void TerminalRenderer::Close() {
  // Detached first, so that later changes to the screen do not call a deleted renderer.
  if (screen_)
    screen_->SetObserver(nullptr);
  screen_ = nullptr;
  if (terminal_ == nullptr)
    return;
  DisarmRescue();
  // Suspend has already called endwin, so it is not repeated.
  if (!suspended_)
    endwin();
  delscreen(terminal_);
  terminal_ = nullptr;
  sigaction(SIGWINCH, &g_previousWinch, nullptr);
}

void TerminalRenderer::Suspend() {
  if (terminal_ == nullptr || suspended_)
    return;
  // Brings the display up to date before def_prog_mode saves the modes for Resume.
  Render(true);
  def_prog_mode();
  endwin();
  suspended_ = true;
  // The terminal is back in its normal state, so an exit while suspended has nothing to undo.
  g_rescue.Armed = false;
}

void TerminalRenderer::Resume() {
  if (terminal_ == nullptr || !suspended_)
    return;
  suspended_ = false;
  reset_prog_mode();
  g_rescue.Armed = true;
  // Other output may have covered the screen meanwhile, so the record in shown_ no longer holds.
  repaint_ = true;
  Render(true);
}

void TerminalRenderer::ScreenChanged() {
  Render(false);
}

void TerminalRenderer::BellRung() {
  // Only noted here; Render sounds it, and a bell while suspended waits until Resume.
  bellPending_ = true;
  Render(true);
}

void TerminalRenderer::TakeNewSize() {
  // Cleared before the size is read, so a resize arriving in between sets it again and is not
  // lost.
  g_resized = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  repaint_ = true;
  // The message names the current size, so it has to be written anew.
  tooSmallShown_ = false;
}

bool TerminalRenderer::FitsScreen() const {
  return COLS >= kScreenColumns && LINES >= screen_->Rows();
}

void TerminalRenderer::ShowTooSmall() {
  if (tooSmallShown_)
    return;
  tooSmallShown_ = true;
  attr_set(A_NORMAL, 0, nullptr);
  erase();
  std::string need = "Benötigt: 80 x " + std::to_string(screen_->Rows()) +
                     ", vorhanden: " + std::to_string(COLS) + " x " +
                     std::to_string(LINES) + ".";
  mvaddstr(0, 0, "Das Terminal ist zu klein für den Bildschirm.");
  mvaddstr(1, 0, need.c_str());
  mvaddstr(2, 0, "Bitte das Fenster vergrößern.");
  curs_set(0);
  // Kept in step with curs_set, so PlaceCursor knows to switch the cursor on again.
  cursorVisibility_ = 0;
  refresh();
}

int TerminalRenderer::PairFor(const CellStyle& style) {
  if (!hasColours_)
    return 0;
  // alloc_pair returns the existing pair for colours already in use. On failure the cell falls
  // back to pair 0, the default colours.
  int pair = alloc_pair(style.Foreground, style.Background);
  return pair < 0 ? 0 : pair;
}

void TerminalRenderer::DrawCell(int x, int y, Cell cell) {
  CellStyle style = StyleOfAttribute(cell.Attribute, support_);
  attr_t attributes = A_NORMAL;
  if (style.Bold)
    attributes |= A_BOLD;
  if (style.Blink)
    attributes |= A_BLINK;
  // Without colours, a cell with any background other than 0 is shown reversed to set it apart.
  if (!hasColours_ && (cell.Attribute & 0x70) != 0)
    attributes |= A_REVERSE;
  int pair = PairFor(style);
  wchar_t glyph[2] = {static_cast<wchar_t>(kCp437Glyphs[cell.Char]), L'\0'};
  cchar_t shown{};
  // The pair goes in as an int through the last argument, so the short one stays 0.
  setcchar(&shown, glyph, attributes, 0, &pair);
  mvadd_wch(y - 1, x - 1, &shown);
}

void TerminalRenderer::PlaceCursor() {
  int visibility = screen_->CursorVisible() ? 1 : 0;
  if (visibility != cursorVisibility_) {
    curs_set(visibility);
    cursorVisibility_ = visibility;
  }
  // Follows the drawing, because each mvadd_wch moves the cursor too.
  move(screen_->CursorY() - 1, screen_->CursorX() - 1);
}

void TerminalRenderer::Render(bool force) {
  if (terminal_ == nullptr || suspended_ || screen_ == nullptr)
    return;
  if (g_resized)
    TakeNewSize();
  const auto now = std::chrono::steady_clock::now();
  // A change 5 ms after the last frame returns here with shownGeneration_ unchanged, so it stays
  // due and a later call, such as the forced one on idle, shows it.
  if (!force && now - lastFrame_ < kFrameInterval)
    return;
  // Force skips only the waiting time; with nothing new there is still no frame.
  if (!repaint_ && screen_->Generation() == shownGeneration_ && !bellPending_)
    return;
  lastFrame_ = now;
  shownGeneration_ = screen_->Generation();
  if (bellPending_) {
    beep();
    bellPending_ = false;
  }
  if (!FitsScreen()) {
    ShowTooSmall();
    return;
  }
  const int rows = screen_->Rows();
  const auto cells = static_cast<std::size_t>(rows * kScreenColumns);
  // The size message or another row count makes the record useless, so all cells are drawn again.
  if (tooSmallShown_ || shownRows_ != rows || shown_.size() != cells) {
    tooSmallShown_ = false;
    repaint_ = true;
  }
  if (repaint_) {
    attr_set(A_NORMAL, 0, nullptr);
    erase();
    shown_.assign(cells, Cell{0, 0});
    shownRows_ = rows;
  }
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      Cell cell = screen_->CellAt(x, y);
      Cell& before =
          shown_[static_cast<std::size_t>((y - 1) * kScreenColumns + x - 1)];
      if (!repaint_ && cell == before)
        continue;
      DrawCell(x, y, cell);
      before = cell;
    }
  }
  repaint_ = false;
  PlaceCursor();
  refresh();
}

void PresentOnIdle() {
  PresentScreen();
}

}  // namespace

TerminalSession::TerminalSession(TerminalMode mode) {
  // A second session while one is open owns nothing, and its end leaves the terminal alone.
  if (g_renderer != nullptr || !WantTerminal(mode))
    return;
  auto* renderer = new TerminalRenderer;
  if (!renderer->Open()) {
    delete renderer;
    std::fputs("Terminal kann nicht benutzt werden; weiter ohne Anzeige.\n",
               stderr);
    return;
  }
  // Published only after Open succeeded, so the free functions do not meet a half-open renderer.
  g_renderer = renderer;
  owner_ = true;
  SetIdleHook(PresentOnIdle);
}

TerminalSession::~TerminalSession() {
  if (!owner_ || g_renderer == nullptr)
    return;
  // The hook goes first, so idle time no longer leads to the renderer being closed.
  SetIdleHook(nullptr);
  g_renderer->Close();
  delete g_renderer;
  g_renderer = nullptr;
}

bool TerminalSession::Interactive() const {
  return owner_;
}

bool TerminalIsInteractive() {
  return g_renderer != nullptr;
}

// Gives -1 without a session, so a caller must check before reading or polling.
int TerminalInputFd() {
  return g_renderer ? STDIN_FILENO : -1;
}

void PresentScreen() {
  if (g_renderer)
    g_renderer->Render(true);
}

void PresentScreenIfDue() {
  if (g_renderer)
    g_renderer->Render(false);
}

void SuspendTerminal() {
  if (g_renderer)
    g_renderer->Suspend();
}

void ResumeTerminal() {
  if (g_renderer)
    g_renderer->Resume();
}

}  // namespace torvel
