// The content check of a board's contents file in the board pass (entries
// of files that are gone, a name entered twice, empty request names,
// entries without description), and the description taken from a file:
// FILE_ID.DIZ out of its archive through the outside unpacker GUS.EXE, or
// what rule files and music modules tell of themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/reorg/reorg_run.h"
#include "mail/board_contents.h"

namespace torvel {

// `CheckBoardEntries`: for run.Board, on TORVEL.TVL in the current
// directory (nothing when there is none).
void CheckBoardEntries(ReorgRun& run);

// `IsDuplicateEntry`: exactly two of `entries` have the FileName `name`.
bool IsDuplicateEntry(const std::vector<TFileEntry>& entries,
                      std::string_view name);

// `TakeFileDescription`: fills the description lines of `entry` from the
// file `name` in the current directory and reports how.
void TakeFileDescription(ReorgRun& run, TFileEntry& entry,
                         std::string_view name);

// `ReadModuleTitle`: the first 20 bytes of a .MOD file, upper-cased, the
// blanks at the end cut.
std::string ReadModuleTitle(std::string_view name);

// Writes `after` over the entry of TORVEL.TVL (current directory) that
// held `before` - at `index` when it still stands there, else the first
// entry with its bytes - under the file's lock.  False, and nothing
// written, when another node changed or removed it meanwhile.
bool WriteBackEntry(std::size_t index, const TFileEntry& before,
                    const TFileEntry& after);

}  // namespace torvel
