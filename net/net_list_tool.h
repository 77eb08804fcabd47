// DBF2TVL <POINTS|WELT|NEW_BLISTE|BRETTER|NETMAILS|MELT> [<port>]: the
// list converter.  TVL_TOSS runs it with NETMAILS before every poll; the
// other modes are for the sysop or the start batch.  On node 001 it first
// takes over the node and board lists that came with the last poll.
#pragma once

#include <string>

#include "base/program_frame.h"

namespace torvel {

// The port: the second argument cut to 3 characters, else the environment
// variable PORT, else "001".  A text that is not 1 to 3 letters or digits
// names no node file and is taken as "001".
std::string NetListToolPort(const ProgramContext& context);

// `RunNetListTool`: the program's main block; the exit code.
int RunNetListTool(ProgramContext& context);

}  // namespace torvel
