// The download count of a file board's entry, which the TOP lists rank
// the files by.
#pragma once

#include <string_view>

namespace torvel {

// One more download of the first entry of the contents file `contentsPath`
// named exactly `fileName` (length and case, as the entry's deletion
// matches it): its Downloads text grows by one, at most to 999999, the
// largest number the field holds.  False when no entry is named so (the
// file is then left as it is).  The file changes under its lock, so
// downloads on several nodes at once are all counted; I/O errors raise
// RunTimeError.
bool CountEntryDownload(std::string_view contentsPath,
                        std::string_view fileName);

}  // namespace torvel
