// The contents file TORVEL.TVL of a file board: one TFileEntry per file of
// the board's directory, appended in the order the files arrived, unsorted,
// a name possibly entered more than once.  The same records make a user's
// selection list \TORVEL\PROGRAMM\<user number>.DAT.
//
// The routines work on TORVEL.TVL in the current directory: the caller
// changes into the board's directory first.  Every change of a contents
// file holds the file's lock and replaces it whole through a temp file, so
// a crash or a full disk leaves the old file and several nodes at once
// lose nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/board_file.h"
#include "base/user_file.h"
#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One file of a file board.
struct TFileEntry {
  PascalString<12> FileName;    //   0  DOS name as stored in the directory
  PascalString<30> Uploader;    //  13  "SYSTEM": found by the reorganisation;
                                //      selection list: board drive + dir
  PascalString<6> Downloads;    //  44  decimal text, "0" for a new entry;
                                //      selection list: 0-based position
  PascalString<10> UploadDate;  //  51  DD.MM.YYYY
  PascalString<8> UploadTime;   //  62  HH:MM:SS
  PascalString<8> SizeText;     //  71  size in bytes as decimal text
  PascalString<8> ImportTag;    //  80  from the file import, else empty
  std::array<PascalString<40>, 15> Description;  //  89  line i at 89+41(i-1)
  PascalString<30> RequestName;  // 704  empty: the content check fills it
};

#pragma pack(pop)

static_assert(IsRecordImage<TFileEntry, 735>);
static_assert(offsetof(TFileEntry, Uploader) == 13);
static_assert(offsetof(TFileEntry, Downloads) == 44);
static_assert(offsetof(TFileEntry, UploadDate) == 51);
static_assert(offsetof(TFileEntry, UploadTime) == 62);
static_assert(offsetof(TFileEntry, SizeText) == 71);
static_assert(offsetof(TFileEntry, ImportTag) == 80);
static_assert(offsetof(TFileEntry, Description) == 89);
static_assert(offsetof(TFileEntry, RequestName) == 704);

inline constexpr const char* kContentsFileName = "TORVEL.TVL";
inline constexpr std::size_t kDescriptionLines = 15;

// `AppendContentEntry`: the entry behind the last whole entry of TORVEL.TVL
// in the current directory, which is created when it is missing.  An I/O
// error raises RunTimeError.
void AppendContentEntry(const TFileEntry& entry);

// `DeleteContentEntry`: removes the first entry of TORVEL.TVL in the
// current directory whose FileName equals the entry's exactly (length and
// case); later entries of that name stay.  A missing TORVEL.TVL is not
// created: run-time error 2, like every other I/O error here.  True when
// an entry was removed (no match rewrites nothing).
bool DeleteContentEntry(const TFileEntry& entry);

// The same rule on entries in memory, for passes that change a contents
// file under one lock.
bool RemoveFirstEntryNamed(std::vector<TFileEntry>& entries,
                           std::string_view fileName);

// The entries of a contents file (a DOS path): every whole entry; bytes
// of a cut-off entry behind them are no entry.  Run-time error on a
// missing or unreadable file.
std::vector<TFileEntry> ReadContentEntries(std::string_view dosPath);

// The entry numbers (1-based) a selection text names, in its order: runs
// of digits are numbers, "a-b" and "a..b" ranges (nothing when a > b, or
// when no digits follow the separator), every other character separates;
// the whole text "*" names 1 to `entryCount`.  Numbers outside 1 to
// `entryCount` name nothing.
std::vector<int32_t> ParseSelection(std::string_view selection,
                                    int32_t entryCount);

// `AddToSelectionList`: appends the entries of TORVEL.TVL (current
// directory) that `selection` names to the selection list of `user` on the
// node's drive (created when missing, never rewritten): each with Uploader
// = the board's Drive + " " + its Directory ("C 12"), Downloads = its
// position counted from 0, and the date and time of the selection.
void AddToSelectionList(std::string_view selection, char nodeDrive,
                        const TUserRecord& user, const TBoardRecord& board);

// <nodeDrive>:\TORVEL\PROGRAMM\<userNumber>.DAT.
std::string SelectionListPath(char nodeDrive, uint16_t userNumber);

}  // namespace torvel
