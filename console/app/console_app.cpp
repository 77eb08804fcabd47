/*
 * Extends the TApplication event loop for the console. GetEvent filters the input and serves the
 * help command, HandleEvent gives the commands that no view has taken to the command table, and
 * Idle drives the saver, the gadgets and the tiling commands. The saver and the help flag are kept
 * at file level, so Saver and HelpInUse answer without an application object.
 */
#include "console/app/console_app.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "console/app/console_commands.h"
#include "console/app/console_state.h"
#include "platform/dos/dos_path.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "ui/help_file.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"

namespace torvel {

namespace {

constexpr int kSaverSeconds = 300;
constexpr int kGadgetWidth = 9;

std::unique_ptr<TScreenSaver> g_saver;
bool g_helpInUse = false;

// readlink writes no terminating zero, so the string is built from the returned length. A failed
// call gives an empty string, which FindHelpFile takes as having no second place to look.
std::string ProgramHostDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0)
    return {};
  return std::filesystem::path(std::string(buffer, static_cast<std::size_t>(n)))
      .parent_path()
      .string();
}

void ShowHelp(uint16_t context) {
  const std::string file = FindHelpFile();
  std::optional<THelpFile> help;
  if (!file.empty())
    help = THelpFile::Load(file);
  if (!help) {
    MessageBox("\x03TORVEL.HLP nicht gefunden !!", mfError | mfOKButton);
    return;
  }
  THelpWindow window(*help, context);
  if (Application && window.Valid(cmValid))
    Application->ExecView(window);
}

// An error that a command left untested: a box instead of the end of the
// console, and the command is abandoned.
void ShowCommandError(const RunTimeError& error) {
  MessageBox(DescribeRunTimeError(error), mfError | mfOKButton);
}

}  // namespace

TScreenSaver* Saver() {
  return g_saver.get();
}

bool HelpInUse() {
  return g_helpInUse;
}

std::string FindHelpFile() {
  if (auto here = ResolveDosPath("TORVEL.HLP"); here && here->Exists)
    return here->Host;
  const std::string dir = ProgramHostDirectory();
  if (!dir.empty()) {
    const std::filesystem::path beside =
        std::filesystem::path(dir) / "TORVEL.HLP";
    // With an error_code the test does not throw; a path that cannot be examined counts as no help
    // file.
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error))
      return beside.string();
  }
  return {};
}

bool IsTileable(const TView& view) {
  return (view.Options & ofTileable) != 0;
}

TConsoleApp::TConsoleApp() = default;

// The saver is a file-level variable and would outlive the application; after this Saver() returns
// nullptr again.
TConsoleApp::~TConsoleApp() {
  g_saver.reset();
}

void TConsoleApp::Init() {
  TApplication::Init();
  TRect r = GetExtent();
  // B is exclusive: with an extent 80 columns wide the clock gets A.X = 71 and B.X = 80, on the
  // top row only.
  r.A.X = r.B.X - kGadgetWidth;
  r.B.Y = r.A.Y + 1;
  Clock = Insert(std::make_unique<TClockView>(r));
  r = GetExtent();
  // The memory view leaves the last column free: at 80 columns it runs from 70 up to, but not
  // including, 79.
  r.B.X -= 1;
  r.A.X = r.B.X - kGadgetWidth;
  r.A.Y = r.B.Y - 1;
  Heap = Insert(std::make_unique<THeapView>(r));
  Clock->DrawView();
  Heap->DrawView();
}

void TConsoleApp::InitMenuBar() {
  PutEvent(CommandEvent(cmStartupTasks));
  g_saver = std::make_unique<TScreenSaver>(kSaverSeconds);
  TRect r = GetExtent();
  r.B.Y = r.A.Y + 1;
  DisableCommand(cmNothing);
  MenuBar = Insert(std::make_unique<TMenuBar>(r, ConsoleMenus(Console().Port)));
}

void TConsoleApp::InitStatusLine() {
  TRect r = GetExtent();
  r.A.Y = r.B.Y - 1;
  StatusLine = Insert(std::make_unique<TStatusLine>(r, ConsoleStatusDefs()));
}

void TConsoleApp::GetEvent(TEvent& event) {
  // The key that wakes the saver is taken here, before the status line
  // could turn it into a command.
  if (g_saver && g_saver->Showing() && GetKeyboard().KeyPressed()) {
    GetKeyboard().ReadKeyPair();
    g_saver->Reset();
    event = TEvent{};
    return;
  }
  TApplication::GetEvent(event);
  // Keys arrive as key events or as the status line's commands.
  if (g_saver && (event.What & (evKeyDown | evMouse | evCommand)))
    g_saver->Reset();
  // While the flag is set, cmHelp passes through here, so F1 inside the help window opens no
  // second one.
  if (event.What == evCommand && event.Command == cmHelp && !g_helpInUse) {
    ClearEvent(event);
    // The flag must also drop when ShowHelp is left by an exception, such as KeyInputEnded;
    // otherwise help would stay blocked.
    struct HelpGuard {
      HelpGuard() { g_helpInUse = true; }
      ~HelpGuard() { g_helpInUse = false; }
      HelpGuard(const HelpGuard&) = delete;
      HelpGuard& operator=(const HelpGuard&) = delete;
    } guard;
    ShowHelp(GetHelpCtx());
  }
  // Buttons must be exactly 1, so a press of two buttons together (3) is dropped like a right
  // click (2).
  if (event.What == evMouseDown && event.Buttons != 1)
    event.What = evNothing;
}

void TConsoleApp::Idle() {
  TApplication::Idle();
  if (g_saver)
    g_saver->CountIdle();
  if (!g_saver || !g_saver->Showing()) {
    if (Clock)
      Clock->Update();
    if (Heap && Console().Poll.OwnNode.Get() == "TORVEL")
      Heap->Update();
  }
  // Worked out afresh on each idle pass, so code that opens or closes windows need not care about
  // these commands.
  bool tileable = false;
  if (DeskTop)
    for (TView* view : DeskTop->Subviews())
      if (view != DeskTop->Background && IsTileable(*view))
        tileable = true;
  if (tileable) {
    EnableCommand(cmTile);
    EnableCommand(cmCascade);
  } else {
    DisableCommand(cmTile);
    DisableCommand(cmCascade);
  }
}

void TConsoleApp::OutOfMemory() {
  MessageBox(
      "\x03Speicher voll !!\r\x03Sie müßen ein paar Fenster schließen."_cp,
      mfError | mfOKButton);
}

void TConsoleApp::HandleEvent(TEvent& event) {
  Console().ConsoleDrive = NodeDrive();
  TApplication::HandleEvent(event);
  if (event.What != evCommand)
    return;
  // The number is saved before ClearEvent empties the event. An unknown number is cleared too, as
  // the result of RunConsoleCommand is not used.
  const uint16_t command = event.Command;
  ClearEvent(event);
  try {
    RunConsoleCommand(command);
  } catch (const KeyInputEnded&) {
    // The end of the key input has to leave Run; an error box would only wait for a key that
    // cannot come.
    throw;
  } catch (const RunTimeError& error) {
    ShowCommandError(error);
    ResumeDesktop();
  }
}

}  // namespace torvel
