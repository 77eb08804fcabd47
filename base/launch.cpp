#include "base/launch.h"

#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/swap_exec.h"
#include "base/text_routines.h"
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

}  // namespace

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
