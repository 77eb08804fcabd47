// The reorganisation screen: the status box node 001 shows while the
// passes run, the step line, the totals, the broken-contents box and the
// fatal stop.  Every pass writes to the same cells whether or not the box
// was drawn (the other nodes run without it).
#pragma once

#include <string_view>

#include "console/reorg/reorg_run.h"

namespace torvel {

// `ShowReorgScreen`: on node 001 only.  The port settings are loaded again
// (the program directory becomes the current one), the modem is told to
// hang up, and the box is drawn with its labels and an empty progress bar.
void ShowReorgScreen(ReorgRun& run);

// `ShowReorgLine`: the text cut or padded to 52 characters at column 12,
// row 13, in the current colours.
void ShowReorgLine(std::string_view text);

// The text at column 32, row 6 (the status field), in yellow on blue.
void ShowReorgStatus(std::string_view text);

// The totals behind their labels on rows 8 to 11.
void ShowReorgTotals(const ReorgTotals& totals);

// The progress bar of the pass on row 12.
void ShowReorgProgress(int64_t total, int64_t done);

// A damaged contents file: `text` in the wait box, the beep, and the
// screen as it was.
void ShowBrokenContentsFile(std::string_view text);

// `AbortWithMessage`: the report is closed, the text shown in the wait box
// on a cleared screen, three beeps, 5 seconds, then the program ends with
// exit code 0.
[[noreturn]] void AbortWithMessage(ReorgRun& run, std::string_view text);

}  // namespace torvel
