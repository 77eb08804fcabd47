// The printer on LPT1: the device or spool file named by the setting
// TORVEL_PRINTER (default /dev/lp0).
#pragma once

#include <string>
#include <vector>

namespace torvel {

// Writes the CP437 lines, each ended by CR LF, and a form feed after them
// when `ejectPage`; false when the printer cannot be opened or the write
// fails.  A configured spool file is made when missing; the default device
// is never created as a plain file.
bool PrintTextLines(const std::vector<std::string>& lines,
                    bool ejectPage = false);

}  // namespace torvel
