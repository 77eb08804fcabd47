// Reading a record file that may be damaged without ending the program:
// for the console's dialogs, which must show what a cut-off file still
// holds and leave it as it is until the sysop saves.
#pragma once

#include <string_view>
#include <vector>

#include "base/record_access.h"
#include "platform/dos/dos_file.h"

namespace torvel {

// The whole records of a file; a missing or unreadable file has none.
template <typename Record>
std::vector<Record> WholeRecordsIfPresent(std::string_view dosPath) {
  auto bytes = ReadWholeFile(dosPath);
  if (!bytes)
    return {};
  return WholeRecordsOf<Record>(*bytes);
}

}  // namespace torvel
