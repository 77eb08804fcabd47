// The progress box of long runs, and the two ways to copy a file on the
// local machine: plain, and with the progress box.
//
// A copy goes into a temporary file beside the target and takes the
// target's name only when every byte is written, so a copy that fails
// part-way (a full disk, an I/O error) leaves no cut-off target behind and
// an older target as it was.  Callers that remove the source do so only
// for kCopied.
#pragma once

#include <cstdint>
#include <string_view>

namespace torvel {

enum class CopyResult {
  kCopied,      // the target holds the whole source
  kTargetKept,  // keepExisting and the target was there: nothing copied
  kFailed,      // reported on the screen; the target is unchanged
};

// The box whose inner left column is x + 1: frame, title, scale, the
// percentage, "done of total" and the bar.  Counts are 64-bit, so files
// of several GB show the right percentage.
void ShowProgressBar(std::string_view title, int x, int y, int64_t total,
                     int64_t done, bool draw, bool quiet);

// The percentage ShowProgressBar shows (before it caps it at 100).
int ProgressPercent(int64_t total, int64_t done);

// Copies in blocks of 10000 bytes.
CopyResult CopyFile(std::string_view source, std::string_view target,
                    bool keepExisting);

// Copies in blocks of 5000 bytes with the progress box at (11, 13); a
// target that cannot be created ends the program with exit code 1.
CopyResult CopyFileWithProgress(std::string_view source,
                                std::string_view target, std::string_view title,
                                bool keepExisting, bool textModeAfter);

}  // namespace torvel
