// The exit code with which a routine ends the program (through Halt), or
// -1 when it returns.
#pragma once

#include <utility>

#include "platform/runtime/program_exit.h"

namespace torvel::testing {

template <typename Routine>
int ExitCodeOf(Routine&& routine) {
  try {
    std::forward<Routine>(routine)();
  } catch (const ProgramExit& exit) {
    return exit.Code;
  }
  return -1;
}

}  // namespace torvel::testing
