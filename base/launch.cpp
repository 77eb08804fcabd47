#include "base/launch.h"

#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/port_settings.h"
#include "base/serial_driver.h"
#include "base/swap_exec.h"
#include "base/text_routines.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/exec/dos_program.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kYellow = 14;
constexpr int kNormalColour = 7;
constexpr int kHandOverExitCode = 1;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

void WriteLocalLine(std::string_view text) {
  Screen& screen = GetScreen();
  screen.Write(text);
  screen.Write("\r\n");
}

void WarnMissingProgram(const std::string& name) {
  Screen& screen = GetScreen();
  WriteLocalLine("");
  screen.TextColor(kYellow);
  WriteLocalLine("Datei: " + name + " nicht gefunden !!");
  screen.TextColor(kNormalColour);
  Beep();
  SleepMilliseconds(5000);
}

void ReportSwapFailure(const std::string& name) {
  const SwapExecResults& results = LastSwapExecResults();
  WriteLocalLine("");
  WriteLocalLine(name + " konnte nicht geladen werden !!");
  WriteLocalLine("Fehlercode: SWAP->" + std::to_string(results.SwapResult) +
                 " PROG->" + std::to_string(results.ExecResult));
  SleepMilliseconds(3000);
}

// The picture the painter is started on: the text after the last blank.
// Without a blank no picture is named, and a name ending in '\' is the
// picture directory itself (the picture list was empty): the DOS program
// tried to create that and died of a run-time error.
void WritePainterTemplate(std::string_view command) {
  std::size_t blank = command.rfind(' ');
  if (blank == std::string_view::npos)
    return;
  std::string picture(command.substr(blank + 1));
  if (picture.empty() || picture.back() == '\\' || IsFileNonEmpty(picture))
    return;
  const std::vector<std::string> lines = {
      "",
      " Gestallten Sie dieses ANSI-Bild nach Ihren Wünschen !!"_cp,
      "",
      " ** TORVEL-Mailboxsoftware - die Alternative **",
      "",
      " Mailbox-Software für Ihre Anrufer, mit Netz, Modulen und Listen."_cp,
  };
  if (int error = WriteTextFileAtomic(picture, lines); error != kDosOk)
    RaiseRunTimeError(error, picture);
}

void WriteHandOverBatch(const std::string& batchName, std::string_view port,
                        std::string_view command) {
  std::vector<std::string> lines = {"@echo off", std::string(command)};
  // After the online mailbox the start batch runs the check for a packet
  // a crash left behind.
  if (Contains(command, "BOX.EXE"))
    lines.push_back("checker.exe " + std::string(port));
  if (int error = WriteTextFileAtomic(batchName, lines); error != kDosOk)
    RaiseRunTimeError(error, batchName);
}

constexpr int kBrown = 6;

bool CallerMayRun(ModuleCall& call, std::string_view minimumLevel) {
  if (call.Handover.User.Level >= TextToInteger(minimumLevel))
    return true;
  ModuleCallerIo& io = call.Io;
  io.ClearScreenWithStatusLine();
  io.NewLine();
  io.SetForeground(kBrown);
  io.ShowFramedMessage("Ihr Userlevel reicht für dieses Modul nicht aus !!"_cp);
  io.NewLine();
  if (!(call.Handover.User.Interface == "GEONET"))
    io.AskContinue();
  return false;
}

// The child used the line; this program takes it up again as it had it.
void TakeBackLine(const NodeSettings& node) {
  ClosePort();
  OpenPort(node.BaudRate, node.ComNumber);
}

void StartModule(ModuleCall& call, const std::string& program,
                 const std::string& arguments, bool viaBatch) {
  const std::string& port = call.Node.Port;
  call.Io.NewLine();
  call.Io.WriteText("Lade Mailbox-Modul der TORVEL...");
  WriteLocalLine(program + " " + arguments);
  std::string commandLine = program + " " + port + " " + arguments;
  if (viaBatch)
    RunAfterExit("", true, port, commandLine);
  GetScreen().Write(commandLine);
  // The FOSSIL driver lies outside the program and survives the swap; the
  // own driver's receive handler must stay in memory, so no swap.
  if (IsFossilActive())
    RunProgram(program, port + " " + arguments);
  else
    RunShellCommand(commandLine);
}

}  // namespace

void RunModule(ModuleCall& call, std::string_view program,
               std::string_view arguments, std::string_view minimumLevel,
               bool viaBatch) {
  if (!CallerMayRun(call, minimumLevel))
    return;
  std::string remembered = GetCurrentDirectory();
  if (!viaBatch) {
    PurgeInput();
    PurgeOutput();
    FlushOutput();
    RaiseDtr();
  }
  std::string name(program);
  std::string words(arguments);
  if (std::size_t blank = name.find(' '); blank != std::string::npos) {
    words = name.substr(blank + 1);
    name.resize(blank);
  }
  WriteHandoverFiles(call.Node, call.Node.Port, call.Handover);
  WriteCallFlags(call.Node.Port, call.Flags);
  if (FileExists(name)) {
    StartModule(call, name, words, viaBatch);
    TakeBackLine(call.Node);
    ChangeToProgramDir(remembered);
  } else {
    call.Io.SetForeground(kNormalColour);
    call.Io.ShowFramedMessage("Modul: " + name +
                              " nicht gefunden oder nicht installiert !!");
  }
  call.Io.AskContinue();
}

void RunProgram(std::string_view name, std::string_view arguments) {
  if (name.empty())
    return;
  std::string program(name);
  if (Contains(UpperCaseText(program), ".BAT")) {
    RunShellCommand(program + " " + std::string(arguments));
    return;
  }
  if (!Contains(program, "."))
    program += ".EXE";
  if (!Contains(program, "LH ") && !FileExists(program))
    WarnMissingProgram(program);
  if (!SwapExec(SwapMethodOrder, program, arguments))
    ReportSwapFailure(program);
}

void RunShellCommand(std::string_view command) {
  if (command.empty())
    return;
  RunCommandInterpreter(command);
}

void RunAfterExit(std::string_view batchName, bool makeTemplate,
                  std::string_view port, std::string_view command) {
  if (makeTemplate && Contains(UpperCaseText(command), "A3E.EXE"))
    WritePainterTemplate(command);
  std::string batch =
      batchName.empty() ? std::string(port) + ".BAT" : std::string(batchName);
  WriteHandOverBatch(batch, port, command);
  Screen& screen = GetScreen();
  screen.TextBackground(0);
  screen.TextMode(kTextModeCo80);
  screen.TextColor(kNormalColour);
  screen.ClrScr();
  Halt(kHandOverExitCode);
}

}  // namespace torvel
