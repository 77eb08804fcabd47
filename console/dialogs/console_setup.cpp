/*
 * Keeps one callback for the whole program in a function-local static, which is created on first
 * use, however early that comes.
 */
#include "console/dialogs/console_setup.h"

#include <utility>

namespace torvel {

namespace {
FirstStartSetupRoutine& Routine() {
  static FirstStartSetupRoutine routine;
  return routine;
}
}  // namespace

void SetFirstStartSetup(FirstStartSetupRoutine routine) {
  Routine() = std::move(routine);
}

const FirstStartSetupRoutine& FirstStartSetup() {
  return Routine();
}

}  // namespace torvel
