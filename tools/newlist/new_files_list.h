// NEWLIST <date> <time>: lists every file that came into the file boards
// after the given moment and posts the list, TVL-LIST.TXT in the program
// directory, as a net message to each board that FLISTE.INI names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/board_file.h"
#include "base/program_frame.h"
#include "mail/board_contents.h"

namespace torvel {

// The program: exit code 0 (1 from the port loader's own ends).
int RunNewList(ProgramContext& context);

// A date DD.MM.YYYY and a time HH:MM:SS as one comparable moment.
struct TMoment {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  auto operator<=>(const TMoment&) const = default;
};
// Two-digit years are read as 19YY; missing parts as 0.
TMoment MomentOf(std::string_view date, std::string_view time);
// The command line's start moment: exactly DD.MM.YYYY and HH:MM:SS.
bool IsStartMoment(std::string_view date, std::string_view time);

// What one run knows.
struct NewListRun {
  NodeSettings* Node = nullptr;
  TMoment Start;
  std::string OwnNode;
  std::vector<std::string> List;  // the lines of TVL-LIST.TXT
  std::string PendingLine;        // the line being written
  bool Listed = false;            // a file entry was written
};

// `BuildNewFilesList`, in the program directory.
void BuildNewFilesList(NewListRun& run);

// The board takes part: switch bit 4 set, bits 0, 1, 3 and 8 clear, and
// open to every caller (ContentLevel 0).
bool IsListedFileBoard(const TBoardRecord& board);

// `StripColourCodes`: every '|' with the character after it goes from the
// description lines; control bytes, which no caller's terminal and no net
// message should get, become blanks in them and in the file name.
void StripColourCodes(TFileEntry& entry);

// `WriteFileEntry`: the entry's block in the list.
void WriteFileEntry(NewListRun& run, const TFileEntry& entry);

}  // namespace torvel
