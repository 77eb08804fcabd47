/*
 * Draws one mark of a seven-step cycle and advances the phase, which the caller keeps between
 * calls.
 */
#include "base/spinner.h"

#include <string>

#include "base/local_screen.h"

namespace torvel {

void DrawSpinner(int& phase, int column, int row) {
  static constexpr char kMarks[] = {'-', '\\', '|', '/', '-', '|', '/'};
  constexpr int kPhases = static_cast<int>(sizeof(kMarks));
  // Any other phase would index outside the array.
  if (phase < 0 || phase >= kPhases)
    phase = 0;
  WriteAt(column, row, std::string(1, kMarks[phase]));
  phase = (phase + 1) % kPhases;
}

}  // namespace torvel
