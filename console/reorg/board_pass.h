// The reorganisation's pass over the board list and the console commands
// that start it.  Each command leaves the report BERICHT.TVL
// (ReportPathOf) for the console to show in its text viewer; a completed
// pass also writes the totals to STATUS.TVL for the statistics module.
#pragma once

#include "console/reorg/reorg_run.h"

namespace torvel {

enum class ReorgResult {
  kCompleted,    // every board processed, totals written
  kStopped,      // ESC: the boards after it untouched, STATUS.TVL as it was
  kNoBoardList,  // bretter.TVL was missing; it is there empty now
};

// `ReorganiseBoards`: every board with allBoards, else the net boards
// (kind 2) only.  The report must be open; it is closed at the end.
ReorgResult ReorganiseBoards(ReorgRun& run, bool allBoards);

// `ReorganiseNetBoards`: the report begun anew, then the pass over the
// net boards.
ReorgResult ReorganiseNetBoards(ReorgRun& run);

// Command 131 ("REORG: Netzbretter"): the screen and the net board pass.
ReorgResult RunNetBoardReorganisation(ReorgRun& run);

// Command 188, the full reorganisation: the board directories of the
// node's drive and of the drive new net boards are made on, then the pass
// over every board.  The report is continued (begun when missing), so it
// follows what the private-mail expiry (command 192, ExpirePrivateMail)
// wrote before.
ReorgResult RunFullReorganisation(ReorgRun& run);

}  // namespace torvel
