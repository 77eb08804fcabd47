// The start batch of a node, TVLSTART.BAT <port> in \TORVEL\PROGRAMM: it
// runs the console while the node belongs to the sysop (SYSOP.<port>),
// else the network exchange program and the online mailbox, and reacts to
// the console's exit codes: 3 ends the node, 1 runs <port>.BAT (a login,
// the DOS shell, a painter ...) and hands the node to the mailbox, 0 runs
// <port>.BAT and brings the console up again.
#pragma once

#include <string>

namespace torvel {

inline constexpr const char* kStartBatchName = "TVLSTART.BAT";

// The batch's lines.
std::string StartBatchText();

}  // namespace torvel
