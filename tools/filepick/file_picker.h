// FILEPICK <port> <drive>: the sysop's file browser for the import of
// files into a file board.  The console leaves the task file TVLT.<port>
// (task code 2) and has FILEPICK run on its node; FILEPICK writes the task
// file back with the last directory and one line per list line naming the
// marked files, leaves the description files <n> and <n>.REQ beside it,
// and writes SYSOP.<port> so that the console comes up again and imports.
#pragma once

#include <string>
#include <vector>

#include "base/program_frame.h"
#include "tools/filepick/pick_session.h"

namespace torvel {

// The program: exit code 0 in every ordinary case.
int RunFilePicker(ProgramContext& context);

// Task line 5 + k for list line k: columns 3 to 15 of a marked file's
// line (13 characters, trailing blanks kept), else empty.
std::vector<std::string> PickedFileLines(const FilePickSession& session);

}  // namespace torvel
