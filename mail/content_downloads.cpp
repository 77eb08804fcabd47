/*
 * Raises the download count of one entry by rewriting the contents file under its lock through
 * ChangeRecordsLocked.
 */
#include "mail/content_downloads.h"

#include <algorithm>
#include <vector>

#include "base/record_access.h"
#include "base/text_routines.h"
#include "mail/board_contents.h"

namespace torvel {

namespace {

constexpr int32_t kMostDownloads = 999999;  // six digits of string[6]

}  // namespace

bool CountEntryDownload(std::string_view contentsPath,
                        std::string_view fileName) {
  bool counted = false;
  ChangeRecordsLocked<TFileEntry>(
      contentsPath, [&](std::vector<TFileEntry>& entries) {
        for (TFileEntry& entry : entries) {
          if (!(entry.FileName == fileName))
            continue;
          const int32_t downloads = TextToLongint(entry.Downloads.Get());
          // The cap is applied before the addition: 999998 and 999999 both become 999998 + 1 =
          // 999999, so the text stays within six digits.
          entry.Downloads =
              LongintToText(std::min(downloads, kMostDownloads - 1) + 1);
          counted = true;
          // Ends at the first match, so later entries of the same name keep their counts.
          return true;
        }
        return false;
      });
  return counted;
}

}  // namespace torvel
