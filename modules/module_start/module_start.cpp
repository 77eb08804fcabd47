/*
 * Brings a caller module from its arguments to a running call and closes it again.
 * StartCallerModule finds the node, reads the files of the call, moves them into the shared call
 * state and opens the line for a remote caller; EndCallerModule shows the last screen and closes
 * the line. The files are opened by bare name, so the directory changes must come before the
 * reads.
 */
#include "modules/module_start/module_start.h"

#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_output.h"
#include "platform/dos/record_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

std::string ModulePortOf(std::string_view argument) {
  const std::string port(
      argument.substr(0, std::min<std::size_t>(3, argument.size())));
  if (port.empty() || !IsAllDigits(port))
    return "001";
  return port;
}

namespace {

// LOC.<port> as far as it goes: a short file leaves the missing bytes 0.
std::optional<TCallFlags> ReadModuleCallFlags(std::string_view port) {
  const std::string name = "LOC." + std::string(port);
  auto bytes = ReadWholeFile(name);
  if (!bytes)
    return std::nullopt;
  TCallFlags flags{};
  // A full record of zeros goes behind whatever the file holds, so even an empty file yields a
  // complete record; three bytes read are followed by seven zeros.
  const std::string padded = bytes->substr(0, sizeof(TCallFlags)) +
                             std::string(sizeof(TCallFlags), '\0');
  flags = RecordFromBytes<TCallFlags>(padded);
  return flags;
}

}  // namespace

ModuleStart StartCallerModule(ProgramContext& context, bool loadSwitches) {
  ModuleStart start;
  start.Port = ModulePortOf(context.Argument(1));
  context.Port = start.Port;
  NodeSettings& node = context.Node;
  ChangeToProgramDir("\\TORVEL\\PROGRAMM");
  CheckPortConfigured(node, start.Port);
  FindPortRecord(node, start.Port);
  // The node's record can name another program directory than the first one, so the hand-over
  // files and LOC are read only after this change.
  ChangeToProgramDir(ProgramDirectoryOf(node));
  start.Handover = ReadHandoverFiles(start.Port);
  const std::optional<TCallFlags> flags = ReadModuleCallFlags(start.Port);
  if (!flags)
    Halt(0);
  start.Flags = *flags;
  PrepareCallState(node);
  (void)loadSwitches;  // PrepareCallState reads the switches for every module
  TakeHandover(start.Handover);
  TakeCallFlags(start.Flags);
  SerialState().FossilActive = false;
  CallState().TimeCheckOn = true;
  // Asked only after the call flags are taken over, so that a local call leaves the line closed.
  if (!IsLocalCall() && !node.NoModem && node.ComPortValid)
    OpenPort(node.BaudRate, node.ComNumber);
  return start;
}

void EndCallerModule(bool farewell) {
  ClearScreenWithStatusLine();
  NewLine();
  if (farewell) {
    SetForeground(kWhite);
    WriteText("Zurück zur Mailbox..."_cp);
  }
  // Closed last, because a remote caller still has to receive the clear and the text over this
  // line.
  ClosePort();
}

}  // namespace torvel
