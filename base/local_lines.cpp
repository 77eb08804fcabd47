/*
 * Writes lines and timed waiting boxes to the process screen; with the beep, the wait grows by the
 * beep's own 300 ms.
 */
#include "base/local_lines.h"

#include <string>

#include "base/local_screen.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"

namespace torvel {

void WriteLocalLine(std::string_view text) {
  GetScreen().Write(std::string(text) + "\r\n");
}

void ShowWaitBoxFor(std::string_view text, int milliseconds, bool beep) {
  ShowWaitBox(text);
  if (beep)
    Beep();
  SleepMilliseconds(milliseconds);
}

}  // namespace torvel
