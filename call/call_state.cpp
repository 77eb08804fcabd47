/*
 * Holds the one call state of the process and fills it in steps: PrepareCallState from the node's
 * settings and switches, then the hand-over values and the call flags. The file-name helpers build
 * on the node stored there, so they need PrepareCallState to have run.
 */
#include "call/call_state.h"

#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "call/user_panel.h"
#include "platform/screen/terminal.h"

namespace torvel {

namespace {

TCallState* g_callState = nullptr;

}  // namespace

TCallState& CallState() {
  static TCallState state;
  return g_callState ? *g_callState : state;
}

// Scopes may nest: each remembers the state it covers and must end before the one outside it.
ScopedCallState::ScopedCallState() : previous_(g_callState) {
  g_callState = &state_;
}

ScopedCallState::~ScopedCallState() {
  g_callState = previous_;
}

void PrepareCallState(const NodeSettings& node) {
  TCallState& state = CallState();
  state.Node = node;
  // A node without a port counts as "001", which also gives PortNumber 1.
  state.PortText = node.Port.empty() ? std::string("001") : node.Port;
  state.PortNumber = static_cast<uint8_t>(TextToInteger(state.PortText));
  LoadSwitches(state.Switches);
  if (state.Switches.Get(SwitchName::LargeUserStatus) &&
      TerminalIsInteractive() && !state.LargeScreen)
    EnterLargeScreen();
}

void TakeHandover(const CallHandover& handover) {
  TCallState& state = CallState();
  state.User = handover.User;
  state.RemainingSeconds = handover.RemainingSeconds;
  state.LoginTime = handover.LoginTime;
  SetLoginTime(handover.LoginTime);
}

void TakeCallFlags(const TCallFlags& flags) {
  TSerialState& serial = SerialState();
  serial.FossilAllowed = flags.FossilAllowed != 0;
  serial.FossilActive = flags.FossilActive != 0;
  serial.LocalCall = flags.LocalCall != 0;
  // The flag is kept twice; ScopedLocalOnly later switches only this copy, not the serial
  // driver's.
  CallState().LocalCall = flags.LocalCall != 0;
}

bool IsLocalCall() {
  return CallState().LocalCall;
}

ScopedLocalOnly::ScopedLocalOnly() : previous_(CallState().LocalCall) {
  CallState().LocalCall = true;
}

ScopedLocalOnly::~ScopedLocalOnly() {
  CallState().LocalCall = previous_;
}

std::string NodeProgramFile(std::string_view name) {
  return ProgramFileOf(CallState().Node, name);
}

// On port "001", "TVLNET" becomes TVLNET.001 in the program directory.
std::string NodePortFile(std::string_view name) {
  return NodeProgramFile(std::string(name) + "." + CallState().PortText);
}

std::string NodeTextFile(std::string_view name) {
  return TreeDirectoryOf(CallState().Node, "TEXTE") + "\\" + std::string(name);
}

}  // namespace torvel
