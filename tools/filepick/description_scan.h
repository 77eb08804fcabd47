// The description scan of FILEPICK: for every file line n of the list the
// description file <n> in the program directory (empty when nothing was
// found) and, when the file's archive holds a request list, <n>.REQ.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/filepick/pick_session.h"

namespace torvel {

// `ScanDescriptions`: the scan screen and the description files of every
// file line of the session's list.
void ScanDescriptions(const FilePickSession& session);

// The description of one file, `name` in `listDir`, as <n> (and <n>.REQ)
// in the program directory; true when a description was found.
bool DescribeFile(const FilePickSession& session, std::string_view listDir,
                  std::string_view name, std::size_t n);

}  // namespace torvel
