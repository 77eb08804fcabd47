// The state of one FILEPICK run: where its work files lie, where the
// unpacker is, and the browser's list, window and cursor.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/filepick/file_list.h"

namespace torvel {

inline constexpr int kListRows = 16;

struct FilePickSession {
  std::string Port = "001";
  std::string ProgramDir;    // <node drive>:\TORVEL\PROGRAMM
  char UnpackerDrive = 'C';  // the drive whose \TORVEL\PACKER holds GUS.EXE
  // The directory last listed: task line 4 at the end.
  std::string ListDirectory;
  std::vector<TListEntry> Lines;
  int Top = 1;  // list line on the first row, from 1
  int Row = 1;  // cursor row, 1..16

  std::size_t LineCount() const { return Lines.size(); }
  // The list line under the cursor, from 1.
  std::size_t CursorLine() const {
    return static_cast<std::size_t>(Top + Row - 1);
  }
  // The entry under the cursor; nullptr past the end of the list.
  TListEntry* CursorEntry() {
    std::size_t n = CursorLine();
    return n >= 1 && n <= Lines.size() ? &Lines[n - 1] : nullptr;
  }
};

}  // namespace torvel
