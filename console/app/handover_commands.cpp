/*
 * Carries out the commands that leave the console for another program, and with them the file
 * search and the busy switch. Input and files are checked first, with a return after an error box,
 * because HandOver, RunAfterExit and Halt do not come back. Clearing the screen, removing the
 * SYSOP.<port> flag or changing the directory therefore has to happen before those calls. File
 * names without a path count on the program directory being the current one. ProgramSearch alone
 * returns to the desktop after its work.
 */
#include <cctype>

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/launch.h"
#include "base/switch_words.h"
#include "base/switches.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "console/app/console_commands.h"
#include "console/app/console_notice.h"
#include "console/app/console_services.h"
#include "console/app/console_start.h"
#include "console/app/console_state.h"
#include "mail/board_contents.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/record_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

// Hands the node over: <port>.BAT with the command line, exit code 1.
[[noreturn]] void HandOver(std::string_view command,
                           bool makeTemplate = false) {
  RunAfterExit("", makeTemplate, Console().Port, command);
}

std::string Drive() {
  return std::string(1, NodeDrive());
}

[[noreturn]] void Paint(char drive, std::string_view target) {
  HandOver(std::string(1, drive) + ":\\TORVEL\\ANSPAINT\\" +
               Console().PainterName + " " + std::string(target),
           true);
}

// A server name of the Fido mailer goes into a command line: letters,
// digits, '-' and '_' only.
bool IsPlainServerName(std::string_view name) {
  if (name.empty())
    return false;
  // The cast is needed because isalnum is undefined for negative values, which characters above
  // 127 have where char is signed.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
      return false;
  return true;
}

void FidoCommand(std::string_view title, std::string_view mode) {
  std::string server;
  if (InputBox(title, "Server-Name:", server, 8) == cmCancel)
    return;
  if (!IsPlainServerName(server)) {
    Services().ShowErrorBox("Server-Name: " + server);
    return;
  }
  const std::string dir = Drive() + ":\\TORVEL\\MOLVARIK";
  if (!GetDosFileInfo(dir).IsDirectory) {
    Services().ShowErrorBox("Verzeichnis nicht gefunden: " + dir);
    return;
  }
  // Directory and name have been checked by now, so a refused request changes nothing. On node
  // 001, server HUB1 with mode SCAN gives the batch name MAIL001.BAT and the command MOLVARIK HUB1
  // SCAN.
  ChangeToProgramDir(dir);
  RunAfterExit("MAIL" + Console().Port + ".BAT", false, Console().Port,
               "MOLVARIK " + server + " " + std::string(mode));
}

}  // namespace

// Ends with the same code as a hand-over but writes no batch. On nodes other than 001 a leftover
// batch is removed first.
void Standby() {
  if (Console().Port != "001")
    DeleteFileIfExists(Console().Port + ".BAT");
  Halt(kNodeToMailboxCode);
}

void LocalLogin() {
  PlainTextMode();
  // Without this flag the node no longer belongs to the sysop, and a console started on it ends at
  // once with code 1.
  DeleteFileIfExists("SYSOP." + Console().Port);
  HandOver("BOX.EXE " + Console().Port + " LOKAL LOKAL");
}

void SysopLogin() {
  DeleteFileIfExists("SYSOP." + Console().Port);
  PlainTextMode();
  HandOver("BOX.EXE " + Console().Port + " SYSOP LOKAL");
}

// Unlike the two logins, this leaves SYSOP.<port> in place, so the node stays the sysop's.
void DosShell() {
  PlainTextMode();
  HandOver("DOS.EXE " + Console().Port + " DOSSHELL");
}

void TerminalProgram() {
  const std::string name = ConsoleNode().Setup.TerminalProgram.Get();
  if (!FileExists(name)) {
    Services().ShowErrorBox("Eingetragnes Terminal-Programm nicht gefunden: " +
                            name);
    return;
  }
  // The setting may name a batch file; without "call", DOS would not come back to the node's batch
  // after it.
  HandOver("call " + name);
}

void NewsProgram() {
  // The editor service may be unset, and then the command does nothing. TVLNEWS.EXE follows only
  // when the editor reports true.
  if (!Services().EditTextFileWindow)
    return;
  if (Services().EditTextFileWindow("NEWS.TXT", "Neues in der Box: TVLNEWS",
                                    42))
    HandOver("TVLNEWS.EXE");
}

void PaintSysopScreen() {
  Paint(NodeDrive(), Drive() + ":\\TORVEL\\TEXTE\\SYSOP.ans");
}

void PaintLogoffScreen() {
  Paint(NodeDrive(), Drive() + ":\\TORVEL\\TEXTE\\LOGOFF.ans");
}

void PaintBeforeLogoffScreen() {
  Paint(NodeDrive(), Drive() + ":\\TORVEL\\TEXTE\\VORLOGOF.ans");
}

// This picture's path has no drive, so DOS takes the current one, and the painter comes from the
// console drive instead of the node's.
void PaintMainMenuScreen() {
  Paint(Console().ConsoleDrive, "\\TORVEL\\MENUES\\HAUPTMEN.ans");
}

void FidoPoll() {
  FidoCommand("FIDO-Poll", "MAIL");
}

void TorvelToFido() {
  FidoCommand("TORVEL zu FIDO", "SCAN");
}

void FidoToTorvel() {
  FidoCommand("FIDO zu TORVEL", "TOSS");
}

void FaxViewer() {
  if (!FileExists(Drive() + ":\\TORVEL\\BGFAX\\VIEW.EXE")) {
    Services().ShowErrorBox("BGFAX wurde im Verz. " + Drive() +
                            ":\\TORVEL\\BGFAX nicht gefunden !");
    return;
  }
  PlainTextMode();
  const std::string batch = Console().Port + ".BAT";
  // Three commands are needed, so the batch is written here and not through HandOver. The last
  // line goes back to PROGRAMM, because a directory changed in a batch stays changed. A failed
  // write raises an error, so that code 0 is not given without a batch.
  if (int error = WriteTextFileAtomic(
          batch, {"CD \\TORVEL\\BGFAX", "VIEW.EXE", "CD \\TORVEL\\PROGRAMM"});
      error != kDosOk)
    RaiseRunTimeError(error, batch);
  Halt(kRunBatchCode);
}

void CompleteReorganisation() {
  DeleteFileIfExists("AUTOREORG.TVL");
  Halt(kRunBatchCode);
}

// Gives two lines for each file whose name contains the text, in upper or lower case. An empty
// text returns early, since it would be found in every name. An unreadable board file gives an
// empty list, just like a search without hits.
std::vector<std::string> FindProgramLines(std::string_view text) {
  std::vector<std::string> lines;
  const std::string wanted = UpperCaseText(text);
  if (wanted.empty())
    return lines;
  auto boards = ReadAllRecords<TBoardRecord>(kBoardFileName);
  if (!boards)
    return lines;
  for (const TBoardRecord& board : boards->Records) {
    if (board.Kind != kBoardFiles && board.Kind != kBoardNetFiles)
      continue;
    const std::string dir = BoardDirectoryOf(ConsoleNode(), board);
    for (const TFileEntry& entry :
         ReadContentEntries(dir + "\\" + std::string(kContentsFileName))) {
      if (UpperCaseText(entry.FileName.Get()).find(wanted) == std::string::npos)
        continue;
      // 12 columns hold a full 8.3 name; the description below is indented by 13, past the name
      // and its blank.
      lines.push_back(PadRight(entry.FileName.Get(), 12) + " " +
                      PadLeft(entry.SizeText.Get(), 8) + " " +
                      entry.UploadDate.Get() + "  " + BoardNameOf(board));
      lines.push_back("             " + entry.Description[0].Get());
    }
  }
  return lines;
}

void ProgramSearch() {
  std::string text;
  if (InputBox("Programm suchen...", "Dateiname:", text, 12) == cmCancel)
    return;
  TCallState& call = CallState();
  call.User.Level = 9;
  call.LocalCall = true;
  std::vector<std::string> lines = FindProgramLines(text);
  if (lines.empty()) {
    Services().ShowErrorBox("Keine Datei gefunden: " + text);
  } else {
    if (int error = WriteTextFileAtomic("LISTE.TVL", lines); error != kDosOk)
      RaiseRunTimeError(error, "LISTE.TVL");
    Services().OpenTextViewer("LISTE.TVL");
  }
  // Other commands use bare file names, so the program directory is made current again, with or
  // without hits.
  ChangeToProgramDir(Drive() + ":\\TORVEL\\PROGRAMM");
}

void Statistics() {
  PlainTextMode();
  CallState().LocalCall = true;
  HandOver("KORBIN.EXE " + Console().Port);
}

void ToggleConsoleBusy() {
  TSwitches& switches = CallState().Switches;
  // Flag 10 of the first word means that the console is busy. The new word goes back into the call
  // state first, because the file is written from there, and the file must be written before Halt,
  // as memory ends with the program.
  SwitchFlags flags = DecodeSwitchWord(switches.SwitchWords[0]);
  if (flags[10]) {
    flags.Set(10, false);
    ShowNotice("SYSOP ist nicht an der KONSOLE...");
  } else {
    flags.Set(10, true);
    ShowNotice("KONSOLE ist nun BESETZ");
  }
  switches.SwitchWords[0] = FlagsToWord(flags);
  // Both words as they stand, every other bit kept.
  if (int error = WriteTextFileAtomic(kSwitchFileName,
                                      {LongintToText(switches.SwitchWords[0]),
                                       LongintToText(switches.SwitchWords[1])});
      error != kDosOk)
    RaiseRunTimeError(error, kSwitchFileName);
  Halt(kNodeToMailboxCode);
}

}  // namespace torvel
