/*
 * Maps extended scan codes from the console keyboard to changes of the running call: the caller's
 * level, time, ratio and password, chat, forced logoff, a shell, a file transfer and two console
 * displays. ActOnSysopKey() is the entry, and its result tells the input loop whether the key was
 * taken and whether the input ends. The keys share CallState() with the time check, so a new level
 * or ratio appears when the status row is next drawn. Level, time and ratio change in memory only
 * here, while an emptied password is saved at once.
 */
#include "call/sysop_keys.h"

#include "base/config_file.h"
#include "base/install_tree.h"
#include "base/launch.h"
#include "base/local_screen.h"
#include "base/protocols.h"
#include "base/serial_driver.h"
#include "base/user_file.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_io.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "call/split_chat.h"
#include "call/time_limits.h"
#include "call/user_panel.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/random_source.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

namespace key {
constexpr uint8_t kAltP = 25;
constexpr uint8_t kAltG = 34;
constexpr uint8_t kF1 = 59;
constexpr uint8_t kF2 = 60;
constexpr uint8_t kF3 = 61;
constexpr uint8_t kF4 = 62;
constexpr uint8_t kF5 = 63;
constexpr uint8_t kF6 = 64;
constexpr uint8_t kF7 = 65;
constexpr uint8_t kF8 = 66;
constexpr uint8_t kF9 = 67;
constexpr uint8_t kF10 = 68;
constexpr uint8_t kCtrlF1 = 94;
constexpr uint8_t kCtrlF2 = 95;
constexpr uint8_t kCtrlF10 = 103;
}  // namespace key

constexpr uint8_t kHighestLevel = 9;
constexpr int32_t kRatioStep = 100000;

// In seconds, like the allowance it changes: a key pressed in a line input moves it by 100, one
// pressed in a key input by 300.
int32_t TimeStep(SysopKeyInput input) {
  return input == SysopKeyInput::kLine ? 100 : 300;
}

// The console's own session (its mail code as a local call) has no
// caller: there F8 would end the console and F1 chat with the sysop.
bool CallerlessSession() {
  return CallState().ConsoleSession;
}

// A refused chat still returns kActed, so the key counts as taken and the input waits on;
// kChatEnded comes only after SplitChat() has returned.
SysopKeyResult StartChat(bool withoutAsking) {
  TCallState& state = CallState();
  // No chat inside a chat or its question.
  if (CallerlessSession() || state.InChat)
    return SysopKeyResult::kActed;
  // Set before the call, because SplitChat() takes no argument that could carry the choice of
  // Ctrl-F2.
  if (withoutAsking)
    state.ChatWithoutAsking = true;
  SplitChat();
  return SysopKeyResult::kChatEnded;
}

// Keeps the level within 0 to 9: F2 at 9 and F3 at 0 do nothing. The status row relies on this, as
// it gives the level a single column.
void ChangeLevel(int step) {
  TUserRecord& user = CallState().User;
  if (step > 0 && user.Level < kHighestLevel)
    ++user.Level;
  else if (step < 0 && user.Level > 0)
    --user.Level;
}

// A step up, or a step down while the value stays above the step.
void StepValue(I32& field, int32_t step) {
  // With a step of -300 a value of 301 becomes 1 and 300 stays 300, so a step down cannot take a
  // positive value to zero. The allowance counts from the login, though: 400 with 200 seconds used
  // becomes 100, and the next CheckTime() finds -100 left and ends the call.
  const int32_t value = field.Get();
  if (step > 0 || value > -step)
    field = value + step;
}

void EmptyPassword() {
  TCallState& state = CallState();
  state.User.Password = "";
  SaveUserRecord(state.Node, state.User);
}

}  // namespace

SysopKeyResult ActOnSysopKey(uint8_t scan, SysopKeyInput input) {
  switch (scan) {
    case key::kAltP:
      // A key input hands Alt-P back as no sysop key and leaves the password alone; it acts in a
      // line input only.
      if (input == SysopKeyInput::kKey)
        return SysopKeyResult::kNotSysopKey;
      EmptyPassword();
      break;
    case key::kAltG:
      SendLineNoise();
      break;
    case key::kF1:
      return StartChat(false);
    case key::kF2:
      ChangeLevel(+1);
      break;
    case key::kF3:
      ChangeLevel(-1);
      break;
    case key::kF4:
      // With UnlimitedTime set, the next UpdateRemainingSeconds() writes 9999 over whatever F4 or
      // F5 stored.
      StepValue(CallState().User.RemainingTime, TimeStep(input));
      break;
    case key::kF5:
      StepValue(CallState().User.RemainingTime, -TimeStep(input));
      break;
    case key::kF6:
      StepValue(CallState().User.Ratio, kRatioStep);
      break;
    case key::kF7:
      StepValue(CallState().User.Ratio, -kRatioStep);
      break;
    case key::kF8:
      // ForceLogoff() sets InForcedLogoff first, so a second F8 during its farewell file does not
      // start the logoff again.
      if (CallerlessSession() || CallState().InForcedLogoff)
        break;
      ClearScreen();
      // Declared [[noreturn]], so control does not run on into the F9 case although no break
      // follows.
      ForceLogoff();
    case key::kF9:
      RunSysopShell();
      break;
    case key::kF10:
      ToggleStatusHelp();
      break;
    case key::kCtrlF1:
      if (!CallerlessSession())
        SendFileToCaller();
      break;
    case key::kCtrlF2:
      return StartChat(true);
    case key::kCtrlF10:
      // Has to come before the copy below, which reads the new LargeScreen. Leaving the panel
      // therefore also closes a help page opened with F10.
      ToggleLargeScreen();
      // Both inputs alike: the status row shows the key help while the
      // panel is up.
      CallState().StatusHelpPage = CallState().LargeScreen;
      break;
    default:
      return SysopKeyResult::kNotSysopKey;
  }
  return SysopKeyResult::kActed;
}

void SendLineNoise() {
  const uint32_t count = RandomBelow(255);
  for (uint32_t i = 0; i < count; ++i)
    WriteText(std::string(1, static_cast<char>(RandomBelow(255))));
}

void ForceLogoff() {
  TCallState& state = CallState();
  state.InForcedLogoff = true;
  const std::string logoffText = state.Node.Setup.LogoffFile.Get();
  if (!logoffText.empty())
    ShowFile(logoffText);
  // Comes after the file, which may have left another colour set.
  SetForeground(kGrey);
  ChangeToProgramDir(ProgramDirectoryOf(state.Node));
  Logoff();
}

void RunSysopShell() {
  // Read before the directory changes. Both early returns come before any change to screen, cursor
  // or directory, so without a readable EXT.TVL the key has no effect.
  const std::string remembered = GetCurrentDirectory();
  if (!FileExists("EXT.TVL"))
    return;
  std::optional<TExternalsRecord> externals = ReadExternalsRecord("EXT.TVL");
  if (!externals)
    return;
  const TCallState& state = CallState();
  SaveScreen();
  Screen& screen = GetScreen();
  const int x = screen.WhereX();
  const int y = screen.WhereY();
  const std::string picture = NodeTextFile("DOS.ANS");
  if (FileExists(picture)) {
    ShowFile(picture);
  } else {
    ClearScreenWithStatusLine();
    MoveCursor(1, 1);
    ClearToLineEnd();
    SetForeground(kYellow);
    WriteLine(" >>> SYSOP ist ins DOS gegangen. Bitte warten <<< ");
  }
  ChangeToProgramDir(ProgramDirectoryOf(state.Node));
  RunProgram(externals->SysopShellProgram.Get(),
             ExtractArguments(externals->Free6.Get()));
  // Puts back what the shell run changed. Writing the status line on row 1 moves the cursor, so
  // the saved x and y are set after it.
  ChangeToProgramDir(remembered);
  MoveCursor(1, 1);
  ShowStatusLine();
  MoveCursor(x, y);
  RestoreScreen();
}

void SendFileToCaller() {
  TCallState& state = CallState();
  MoveCursor(1, 20);
  ClearToLineEnd();
  SetForeground(kBrightGreen);
  // Written before ScopedLocalOnly begins, so the caller reads it while the sysop types the name.
  WriteLine(
      CentreText("Bitte warten. Der SysOp will Dir eine Datei schicken..."));
  std::string name;
  {
    // The question is the sysop's: not a byte of it, its colours
    // included, reaches the caller.
    ScopedLocalOnly localOnly;
    DrawShadowBox(10, 5, 70, 9, 0, 7, true);
    GetScreen().GotoXY(12, 7);
    SetForeground(kBlack);
    GetScreen().TextBackground(7);
    // The prompt takes 11 columns from column 12, so 45 characters of input fill columns 23 to 67,
    // short of the 70 given to the box.
    name = ReadCallerLine(
        "Dateiname: ", {.UpperCase = true, .MaxLength = 45, .FieldMode = true});
  }
  // The local scope has ended, so this reaches the caller again. It precedes the test of the name,
  // so an empty or unknown name also clears the notice and the box.
  ClearScreenWithStatusLine();
  if (name.empty() || !FileExists(name))
    return;
  ClearScreenWithStatusLine();
  SetForeground(kYellow);
  NewLine();
  WriteLine("Sende eine Datei...");
  WriteLine("\x2A\x2A\x18");
  CallerProtocolIo io;
  RunShellCommand(BuildSendCommand(state.Node, IsFossilActive(), io,
                                   state.User.Protocol.Get(), name));
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightGreen);
  WriteText("Bitte drücken Sie <RETURN> um zur Mailbox zurückzukehren...."_cp);
}

void ToggleStatusHelp() {
  CallState().StatusHelpPage = !CallState().StatusHelpPage;
}

void ToggleLargeScreen() {
  if (CallState().LargeScreen)
    LeaveLargeScreen();
  else
    EnterLargeScreen();
}

}  // namespace torvel
