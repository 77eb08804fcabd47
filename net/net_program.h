// TVL_TOSS: what the start batch runs on every pass with the node's port.
// It decides from the flag files whether there is anything to do - on
// node 001 distribute the packets waiting in \TORVEL\NET_TMP, elsewhere
// wait for that - and ends with the exit code the start batch reacts to.
#pragma once

#include "base/program_frame.h"

namespace torvel {

// `RunNetProgram`: the program's main block; the exit code.
int RunNetProgram(ProgramContext& context);

}  // namespace torvel
