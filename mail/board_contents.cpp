/*
 * Appends, removes, reads and picks the entries of a board's contents file. An append locks,
 * opens, writes, syncs and closes in that order, while a removal hands a callback to
 * ChangeRecordsLocked and learns through a captured flag whether a record went. ParseSelection
 * turns a selection text into 1-based numbers, by which AddToSelectionList copies entries into the
 * user's list with a new origin, position and time. Failed locks, opens and whole-file reads
 * become run-time errors that carry the DOS path, converted from CP437 to UTF-8.
 */
#include "mail/board_contents.h"

#include <algorithm>

#include "base/record_access.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/record_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

FileLock LockContentsFile(std::string_view dosPath, LockMode mode) {
  auto lock = FileLock::Acquire(dosPath, mode);
  if (!lock)
    RaiseRunTimeError(lock.Error(), Cp437ToUtf8(dosPath));
  return std::move(*lock);
}

// Open for reading and writing, created empty when missing.  (An append
// mode open would put a record behind a cut-off one, out of step.)
RecordFile<TFileEntry> OpenOrCreateRecordFile(std::string_view dosPath) {
  auto file = RecordFile<TFileEntry>::Open(dosPath, OpenMode::kReadWrite);
  if (!file && file.Error() == kFileNotFound) {
    // The append open serves just to create the file and is closed at once. Its own failure is not
    // reported here: the second open then fails too, and that error is the one raised.
    if (auto created = DosFile::Open(dosPath, OpenMode::kAppend))
      created->Close();
    file = RecordFile<TFileEntry>::Open(dosPath, OpenMode::kReadWrite);
  }
  if (!file)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath));
  return std::move(*file);
}

void AppendEntryTo(std::string_view dosPath, const TFileEntry& entry) {
  // Declared before the file and so released after it: the record is synced and the file closed
  // while other nodes are still kept out.
  FileLock lock = LockContentsFile(dosPath, LockMode::kCreateWhenMissing);
  RecordFile<TFileEntry> file = OpenOrCreateRecordFile(dosPath);
  file.Append(entry);
  file.File().Sync();
  file.Close();
}

// Digits from `pos` on, as TextToInteger reads them; `pos` moves behind.
int32_t ReadNumber(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos]))
    ++pos;
  return TextToInteger(text.substr(start, pos - start));
}

bool StartsWithAt(std::string_view text, std::size_t pos,
                  std::string_view part) {
  return text.substr(pos, part.size()) == part;
}

void AddRange(std::vector<int32_t>& out, int32_t from, int32_t to,
              int32_t entryCount) {
  if (from < 1)
    from = 1;
  // A range far beyond the file names no more entries than it has.
  if (to > entryCount)
    to = entryCount;
  for (int32_t k = from; k <= to; ++k)
    out.push_back(k);
}

}  // namespace

void AppendContentEntry(const TFileEntry& entry) {
  AppendEntryTo(kContentsFileName, entry);
}

bool RemoveFirstEntryNamed(std::vector<TFileEntry>& entries,
                           std::string_view fileName) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->FileName == fileName) {
      // The erase makes `it` invalid, so the function must return without another step of the
      // loop.
      entries.erase(it);
      return true;
    }
  }
  return false;
}

bool DeleteContentEntry(const TFileEntry& entry) {
  bool removed = false;
  ChangeRecordsLocked<TFileEntry>(
      kContentsFileName, [&](std::vector<TFileEntry>& entries) {
        removed = RemoveFirstEntryNamed(entries, entry.FileName.Get());
        // The result tells ChangeRecordsLocked whether the records changed; false leaves the file
        // unwritten.
        return removed;
      });
  return removed;
}

std::vector<TFileEntry> ReadContentEntries(std::string_view dosPath) {
  auto bytes = ReadWholeFile(dosPath);
  if (!bytes)
    RaiseRunTimeError(bytes.Error(), Cp437ToUtf8(dosPath));
  return WholeRecordsOf<TFileEntry>(*bytes);
}

std::vector<int32_t> ParseSelection(std::string_view selection,
                                    int32_t entryCount) {
  std::vector<int32_t> out;
  if (selection == "*") {
    AddRange(out, 1, entryCount, entryCount);
    return out;
  }
  std::size_t pos = 0;
  while (pos < selection.size()) {
    // Skips one separating character. A "*" inside a longer text also ends up here and therefore
    // names nothing.
    if (!IsDigit(selection[pos])) {
      ++pos;
      continue;
    }
    int32_t from = ReadNumber(selection, pos);
    std::size_t separator = 0;
    if (StartsWithAt(selection, pos, "-"))
      separator = 1;
    else if (StartsWithAt(selection, pos, ".."))
      separator = 2;
    if (separator == 0) {
      if (from >= 1 && from <= entryCount)
        out.push_back(from);
      continue;
    }
    // In "3...5" the 3 is followed by "..", and then comes a dot instead of a digit: the 3 is
    // dropped, the dot is skipped, and the 5 counts as a number of its own.
    pos += separator;
    if (pos >= selection.size() || !IsDigit(selection[pos]))
      continue;  // "3-" names nothing
    int32_t to = ReadNumber(selection, pos);
    AddRange(out, from, to, entryCount);
  }
  return out;
}

std::string SelectionListPath(char nodeDrive, uint16_t userNumber) {
  return std::string(1, nodeDrive) + ":\\TORVEL\\PROGRAMM\\" +
         std::to_string(userNumber) + ".DAT";
}

void AddToSelectionList(std::string_view selection, char nodeDrive,
                        const TUserRecord& user, const TBoardRecord& board) {
  const std::string listPath = SelectionListPath(nodeDrive, user.UserNumber);
  // Opened before the contents file is read, so the list exists afterwards even when the selection
  // is empty or the read raises an error.
  RecordFile<TFileEntry> list = OpenOrCreateRecordFile(listPath);
  // The contents file is read only for a selection that names entries, so
  // an empty one leaves a board without contents file alone.
  std::vector<TFileEntry> entries;
  if (selection == "*" || std::any_of(selection.begin(), selection.end(),
                                      [](char c) { return IsDigit(c); }))
    entries = ReadContentEntries(kContentsFileName);
  const std::string from = board.Drive.Get() + " " + board.Directory.Get();
  for (int32_t k :
       ParseSelection(selection, static_cast<int32_t>(entries.size()))) {
    // A copy, so the board's own entry keeps its fields. `k` is 1-based and ParseSelection keeps
    // it within the entries read, which makes k - 1 a valid index.
    TFileEntry picked = entries[static_cast<std::size_t>(k - 1)];
    picked.Downloads = LongintToText(k - 1);
    picked.UploadDate = GetDateText();
    picked.UploadTime = GetTimeText(true);
    picked.Uploader = from;
    list.Append(picked);
  }
  list.File().Sync();
  list.Close();
}

}  // namespace torvel
