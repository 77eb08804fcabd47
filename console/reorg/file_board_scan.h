// The scan of a file board in the board pass: every file of the board's
// directory is looked up in its contents file, stray work files are
// deleted, the entries met on the way get their uploader and dates
// repaired, and a file without entry is entered with a description taken
// from it.
#pragma once

#include <string_view>

#include "console/reorg/reorg_run.h"

namespace torvel {

enum class BoardFileTreatment {
  kScan,    // a file of the board
  kDelete,  // a work file some program left behind
  kKeep,    // the board's own files, neither counted nor entered
};

// What the scan does with a name of the board directory (compared
// exactly, as the directory search gives it).
BoardFileTreatment TreatmentOf(std::string_view name);

// The scan of run.Board, whose directory is the current one; it adds the
// files it finds entered to run.Totals.
void ScanFileBoard(ReorgRun& run);

}  // namespace torvel
