/*
 * Keeps the console's one state object and builds the DOS paths of the installation from the
 * node's drive, which comes from the call state.
 */
#include "console/app/console_state.h"

#include "call/call_state.h"

namespace torvel {

namespace {

ConsoleState& StateObject() {
  static ConsoleState state;
  return state;
}

}  // namespace

ConsoleState& Console() {
  return StateObject();
}

NodeSettings& ConsoleNode() {
  return CallState().Node;
}

char NodeDrive() {
  const std::string& drive = ConsoleNode().NodeDrive;
  return drive.empty() ? 'C' : drive[0];
}

std::string TreePath(std::string_view name) {
  return std::string(1, NodeDrive()) + ":\\TORVEL\\" + std::string(name);
}

std::string ProgramPath(std::string_view name) {
  return TreePath("PROGRAMM\\" + std::string(name));
}

// The old state is copied before the reset and put back by the destructor, so scopes can nest.
ScopedConsoleState::ScopedConsoleState() : saved_(StateObject()) {
  StateObject() = ConsoleState{};
}

ScopedConsoleState::~ScopedConsoleState() {
  StateObject() = saved_;
}

}  // namespace torvel
