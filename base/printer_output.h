// The printer on LPT1: the device or spool file named by the setting
// TORVEL_PRINTER (default /dev/lp0).
#pragma once

#include <string>
#include <vector>

namespace torvel {

// Writes the CP437 lines, each ended by CR LF; false when the printer
// cannot be opened or the write fails.
bool PrintTextLines(const std::vector<std::string>& lines);

}  // namespace torvel
