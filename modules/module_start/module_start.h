// The start and the end of the caller modules ORDERS, TVLMBD and USERAPP:
// the node's settings, the hand-over files and call flags of the call,
// the line, and the last screen before the online mailbox takes over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/handover.h"
#include "base/program_frame.h"

namespace torvel {

// The port text of a module's first argument: cut to three characters,
// "001" when empty or not all digits ("1234" is port "123").
std::string ModulePortOf(std::string_view argument);

struct ModuleStart {
  std::string Port;
  CallHandover Handover;
  TCallFlags Flags{};
};

// The start of TVLMBD, USERAPP and ORDERS online: the program directory,
// the node's configuration, the hand-over files, LOC.<port> (a missing
// file ends the module quietly with exit code 0, missing bytes count as
// 0), the time check and the line.
ModuleStart StartCallerModule(ProgramContext& context, bool loadSwitches);

// The last screen: the clear, and "Zurück zur Mailbox..." in white when
// `farewell`; then the line is closed.
void EndCallerModule(bool farewell);

}  // namespace torvel
