// The first step of the full reorganisation, for one drive: the board
// records are looked over (inactive boards reported, the own net's boards
// marked active, board tags filled), and every numbered directory under
// <drive>:\TORVEL\BRETTER that no board owns is removed - after asking the
// sysop when it holds a file board's files.
#pragma once

#include <string_view>

#include "console/reorg/reorg_run.h"

namespace torvel {

// `CheckBoardDirectories`: ends the program through AbortWithMessage when
// \TORVEL\BRETTER is missing on the drive or a directory cannot be
// entered.  The program directory is the current one afterwards.
void CheckBoardDirectories(ReorgRun& run, std::string_view drive);

}  // namespace torvel
