// The step of the board list: after each listed message line it asks, when
// the page is full or the list has ended, whether to go on, mark messages
// to read, write a new one or stop; in direct mode it writes into the
// current board at once.
#pragma once

#include <cstdint>
#include <string>

namespace torvel {

// The index the board list is reading, and how far it has read.
struct TBoardListFile {
  std::string IndexPath;  // a board's Tvlmail.TVL (DOS path)
  int32_t RecordsRead = 0;

  int32_t RecordCount() const;
  bool AtEnd() const { return RecordsRead >= RecordCount(); }
};

// The board list's index file, and `CurrentBoardDrive`: the drive letter of
// the current board's directory (the node's drive until a direct write
// sets it to the board's drive as this node reaches it).
TBoardListFile& BoardListFile();
std::string& CurrentBoardDrive();

// `BoardSessionStep`: false when the writer chose to stop (A); true to go
// on.  The board is CallState's CurrentBoard.  The read marks go to
// tvlmrk.<port> in the board's directory, one number per line.  The
// current directory is the same after the step as before it.
bool BoardSessionStep(bool listEnded, bool directWrite);

}  // namespace torvel
