#include "modules/common/caller_module.h"

#include <algorithm>
#include <cstring>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/port_settings.h"
#include "base/program_frame.h"
#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr std::string_view kProgramDir = "\\TORVEL\\PROGRAMM";
constexpr std::string_view kCustomerFile = "KUNDE.TXT";
constexpr std::size_t kCustomerFieldLength = 30;

std::string ArgumentOf(const std::vector<std::string>& arguments,
                       std::size_t n) {
  return n < arguments.size() ? arguments[n] : std::string();
}

// The node's settings and the call state that every online module needs,
// in the order that decides which stop wins.  CALLSTAT enters the program
// directory before the configuration check, as the other modules do: a
// module left in another directory of the drive would otherwise find no
// TVLMODEM.<port> and send a configured node to the console's setup.
void LoadNodeForModule(const std::string& port) {
  ChangeToProgramDir(kProgramDir);
  NodeSettings node;
  CheckPortConfigured(node, port);
  FindPortRecord(node, port);
  PrepareCallState(node);
}

// LOC.<port> is written by the online mailbox for every call; without it
// the module has no call to serve and ends as CALLSTAT always did, without
// a word.
TCallFlags ReadFlagsOrEnd(const std::string& port, std::size_t count) {
  std::optional<TCallFlags> flags = ReadModuleCallFlags(port, count);
  if (!flags)
    Halt(0);
  TakeCallFlags(*flags);
  return *flags;
}

void TakeHandoverFiles(const std::string& port) {
  TakeHandover(ReadHandoverFiles(port));
}

// The line of the node: not in a local call, not on a node without
// modem.  A remote call whose line cannot be opened has no carrier, so
// its first output ends the module through HangUp.
bool OpenNodeLine() {
  const NodeSettings& node = CallState().Node;
  SerialState().FossilActive = false;
  if (IsLocalCall() || node.NoModem || !node.ComPortValid)
    return false;
  return OpenPort(node.BaudRate, node.ComNumber);
}

void StartCallstat(CallerModule& module) {
  RequireCpu286();
  LoadNodeForModule(module.Port);
  ChangeToProgramDir(ProgramDirectoryOf(CallState().Node));
  module.Flags = ReadFlagsOrEnd(module.Port, 6);
  CallState().TimeCheckOn = true;
  TakeHandoverFiles(module.Port);
  module.PortOpened = OpenNodeLine();
}

void StartMailboxOrUserapp(CallerModule& module) {
  LoadNodeForModule(module.Port);
  TakeHandoverFiles(module.Port);
  module.Flags = ReadFlagsOrEnd(module.Port, 7);
  CallState().TimeCheckOn = true;
  module.PortOpened = OpenNodeLine();
}

void StartOrdersOnline(CallerModule& module) {
  CallState().TimeCheckOn = true;
  LoadNodeForModule(module.Port);
  module.Flags = ReadFlagsOrEnd(module.Port, 7);
  TakeHandoverFiles(module.Port);
  ChangeToProgramDir(ProgramDirectoryOf(CallState().Node));
  module.PortOpened = OpenNodeLine();
}

std::vector<std::string> AskCustomerData() {
  static constexpr std::string_view kPrompts[] = {
      "Vor- & Zunamen ein..........: ", "Kundennummer falls vorhanden: ",
      "Strasse.....................: ", "PLZ + Ort...................: "};
  std::vector<std::string> lines;
  for (std::string_view prompt : kPrompts)
    lines.push_back(ReadConsoleLine(prompt, kCustomerFieldLength));
  int error = WriteTextFileAtomic(std::string(kCustomerFile), lines);
  if (error != kDosOk)
    RaiseRunTimeError(error, "KUNDE.TXT: cannot write");
  return lines;
}

std::vector<std::string> ReadCustomerData() {
  auto lines = ReadTextLines(kCustomerFile);
  if (!lines)
    RaiseRunTimeError(lines.Error(), "KUNDE.TXT: cannot read");
  std::vector<std::string> result = *lines;
  result.resize(4);
  return result;
}

void TakeCustomerData(const std::vector<std::string>& lines) {
  TUserRecord& user = CallState().User;
  user.UserName = lines[0];
  // The order's delivery address and its "Auftraggeber" line come from
  // the real name: without it the order would leave without the
  // customer's name.
  user.RealName = lines[0];
  user.CustomerNumber = lines[1];
  user.Street = lines[2];
  user.Town = lines[3];
}

void StartOrdersOffline(CallerModule& module) {
  TCallState& state = CallState();
  module.Flags = TCallFlags{};
  module.Flags.LocalCall = 1;
  module.Flags.MayOrder = 1;
  TakeCallFlags(module.Flags);
  state.UnlimitedTime = true;
  state.TimeCheckOn = false;
  // The start directory stands for the installation: its drive is the
  // drive every path of the tree names.
  NodeSettings node;
  node.Port = module.Port;
  node.NoModem = true;
  if (char drive = GetCurrentDrive(); drive != 0)
    node.NodeDrive = std::string(1, drive);
  SetNodeDriveLetter(node.NodeDrive);
  PrepareCallState(node);
  ShowFile("VERTRIEB.txt");
  GetScreen().TextMode(kTextModeCo80);
  GetScreen().ClrScr();
  WriteLocalLine(
      "Dieses Programm ist ein AUSZUG aus der TORVEL-MAILBOXSOFTWARE");
  WriteLocalLine("");
  WriteLocalLine("");
  if (FileExists(kCustomerFile) &&
      !AskYesNo("Alte Kundendaten übernehmen"_cp, true))
    DeleteFileIfExists(kCustomerFile);
  TakeCustomerData(FileExists(kCustomerFile) ? ReadCustomerData()
                                             : AskCustomerData());
}

}  // namespace

std::string ModulePortFromArgument(std::string_view argument) {
  std::string port(argument.substr(0, 3));
  if (port.empty() || !std::all_of(port.begin(), port.end(), IsDigit))
    return "001";
  return port;
}

std::optional<TCallFlags> ReadModuleCallFlags(std::string_view port,
                                              std::size_t count) {
  const std::string name = "LOC." + std::string(port);
  if (!FileExists(name))
    return std::nullopt;
  auto bytes = ReadWholeFile(name);
  if (!bytes)
    RaiseRunTimeError(bytes.Error(), name + ": cannot read");
  // A short file (a write that died) gives 0 for what it lacks rather
  // than ending the module while the caller waits.
  std::string image(sizeof(TCallFlags), '\0');
  std::copy_n(bytes->begin(), std::min({count, bytes->size(), image.size()}),
              image.begin());
  return RecordFromBytes<TCallFlags>(image);
}

CallerModule StartCallerModule(CallerModuleKind kind,
                               const std::vector<std::string>& arguments) {
  CallerModule module;
  module.Kind = kind;
  module.Port = ModulePortFromArgument(ArgumentOf(arguments, 0));
  module.Mode = ArgumentOf(arguments, 1);
  module.StartDirectory = GetCurrentDirectory();
  switch (kind) {
    case CallerModuleKind::kCallstat:
      StartCallstat(module);
      break;
    case CallerModuleKind::kTvlmbd:
    case CallerModuleKind::kUserapp:
      StartMailboxOrUserapp(module);
      break;
    case CallerModuleKind::kOrdersOnline:
      StartOrdersOnline(module);
      break;
    case CallerModuleKind::kOrdersOffline:
      StartOrdersOffline(module);
      break;
  }
  return module;
}

void EndCallerModule(const CallerModule& module) {
  if (module.Kind == CallerModuleKind::kOrdersOnline ||
      module.Kind == CallerModuleKind::kOrdersOffline)
    ChangeToProgramDir(module.StartDirectory);
  ClearScreenWithStatusLine();
  NewLine();
  if (module.Kind != CallerModuleKind::kUserapp)
    SetForeground(kWhite);
  if (module.Kind == CallerModuleKind::kCallstat ||
      module.Kind == CallerModuleKind::kTvlmbd ||
      module.Kind == CallerModuleKind::kOrdersOnline)
    WriteText("Zurück zur Mailbox..."_cp);
  ClosePort();
}

int RunCallerModule(int argc, char** argv, CallerModuleKind kind,
                    const CallerModuleFlow& flow) {
  ProgramOptions options;
  options.PortIsFirstArgument = true;
  return RunProgramMain(argc, argv, options, [&](ProgramContext& context) {
    CallerModule module = StartCallerModule(kind, context.Arguments);
    flow(module);
    EndCallerModule(module);
    return 0;
  });
}

bool IsCpu286OrBetter() {
  return true;
}

void RequireCpu286(bool isCpu286OrBetter) {
  if (isCpu286OrBetter)
    return;
  WriteLocalLine("Programm braucht mindestens einen 286er Prozessor!");
  Halt(1);
}

std::string ReadConsoleLine(std::string_view prompt, std::size_t maxLength) {
  Screen& screen = GetScreen();
  screen.Write(prompt);
  std::string line;
  for (;;) {
    KeyPair key = GetKeyboard().ReadKeyPair();
    if (key.Char == '\r')
      break;
    if (key.Char == 8) {
      if (!line.empty()) {
        line.pop_back();
        screen.Write("\b \b");
      }
      continue;
    }
    if (key.Extended() || key.Char < 0x20 || line.size() >= maxLength)
      continue;
    line.push_back(static_cast<char>(key.Char));
    screen.WriteChar(key.Char);
  }
  screen.Write("\r\n");
  return line;
}

}  // namespace torvel
