// The browser of FILEPICK on the local screen: the list of drives and of
// the directory's entries with the description of the line under the
// cursor, walked with the cursor keys, marked with Space, a file deleted
// with D, another drive or directory entered with Enter, left with Esc.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keyboard/key_pair.h"
#include "tools/filepick/pick_session.h"

namespace torvel {

enum class BrowseEnd {
  kLeft,        // Esc, or a failure after D that ends the browse as Esc
  kListFailed,  // LISTE.<port> could not be written
};

// `RunFileBrowser`: lists `startDir` (its drive's root, else the program
// directory, when it cannot be entered), scans and browses until Esc;
// leaves the last list directory in the session.
BrowseEnd RunFileBrowser(FilePickSession& session, std::string_view startDir);

// The browser's commands.  Extended keys act only as the arrow and page
// keys; every other one just redraws, so that F10 (whose scan code is the
// 'D') never deletes a file.
enum class BrowseCommand {
  kLeave,
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kToggleMark,
  kDelete,
  kEnter,
  kRedraw,
};
BrowseCommand CommandOfKey(const KeyPair& key);

// The cursor moves of the table, on the session's window.
void MoveUp(FilePickSession& session);
void MoveDown(FilePickSession& session);
void PageUp(FilePickSession& session);
void PageDown(FilePickSession& session);

// `DrawFileList`: the 16 list rows from the session's top line, the
// cursor row, and the description of the cursor line.
void DrawFileList(const FilePickSession& session);

}  // namespace torvel
