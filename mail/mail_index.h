// The message base: one body file per message and one index file
// (Tvlmail.TVL) per area, private mail in \TORVEL\PROGRAMM with bodies in
// \TORVEL\MAILS, every board in its own directory with its bodies beside
// the index.  Records are appended in arrival order; the record number is
// the message's number within its area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_result.h"
#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)
struct TMailIndexRecord {
  uint8_t IsBinary;               //   0 1: the body is a binary file
  PascalString<12> Tag;           //   1 file name, date stamp or <n>.<port>
  PascalString<80> Sender;        //  14 user name or net address
  PascalString<80> Recipient;     //  95 user name, net address or board
  PascalString<40> Subject;       // 176 cleaned by AppendMailIndexRecord
  PascalString<10> StoredDate;    // 217 DD.MM.YYYY
  PascalString<8> StoredTime;     // 228 HH:MM:SS
  PascalString<8> Reserved1;      // 237 written empty
  PascalString<10> FileName;      // 246 the body file
  U16 Reserved2;                  // 257 written 0
  I32 Size;                       // 259 body size in bytes
  PascalString<10> OriginalDate;  // 263 date of writing
  PascalString<80> MessageId;     // 274 key of deletion and duplicate check
  PascalString<8> OriginalTime;   // 355 time of writing
  PascalString<255> Route;        // 364 route of a message from the net
};
#pragma pack(pop)
static_assert(IsRecordImage<TMailIndexRecord, 620>);
static_assert(offsetof(TMailIndexRecord, Tag) == 1);
static_assert(offsetof(TMailIndexRecord, Sender) == 14);
static_assert(offsetof(TMailIndexRecord, Recipient) == 95);
static_assert(offsetof(TMailIndexRecord, Subject) == 176);
static_assert(offsetof(TMailIndexRecord, StoredDate) == 217);
static_assert(offsetof(TMailIndexRecord, StoredTime) == 228);
static_assert(offsetof(TMailIndexRecord, Reserved1) == 237);
static_assert(offsetof(TMailIndexRecord, FileName) == 246);
static_assert(offsetof(TMailIndexRecord, Reserved2) == 257);
static_assert(offsetof(TMailIndexRecord, Size) == 259);
static_assert(offsetof(TMailIndexRecord, OriginalDate) == 263);
static_assert(offsetof(TMailIndexRecord, MessageId) == 274);
static_assert(offsetof(TMailIndexRecord, OriginalTime) == 355);
static_assert(offsetof(TMailIndexRecord, Route) == 364);

inline constexpr std::string_view kMailIndexName = "Tvlmail.TVL";

// A receipt request travels as "## " before the subject; the stored
// subject loses it, and a subject that begins with one blank loses that.
std::string CleanStoredSubject(std::string_view subject);

// Appends one record (its subject cleaned) behind the last record of an
// existing index.  Appends and deletions of all nodes are serialised by a
// lock on the index, so a deletion never loses a record appended meanwhile.
// Errors: kFileNotFound when the index is missing, and the open errors.
int AppendMailIndexRecord(std::string_view indexPath, TMailIndexRecord record);

// All records of an index (a missing index reads as none).
std::vector<TMailIndexRecord> ReadMailIndex(std::string_view indexPath);

// Removes every record of `indexPath` whose message id equals `id`, and
// the bodies they name in `bodyDir`.  Nothing happens when the index is
// missing.  The number of records removed.
int DeleteMessagesById(std::string_view indexPath, std::string_view bodyDir,
                       std::string_view id);
// The index of the current directory and its bodies beside it.
int DeleteBoardMessages(std::string_view id);
// \TORVEL\PROGRAMM\Tvlmail.TVL and its bodies in \TORVEL\MAILS, on the
// node's drive.
int DeletePrivateMail(char nodeDrive, std::string_view id);

// The private-mail index and body directory of a drive.
std::string PrivateMailIndexPath(char nodeDrive);
std::string PrivateMailBodyDir(char nodeDrive);

// Claims a new body file in `dosDir` named <number> or <number>.<ext>,
// starting at `number` and skipping names that are taken (a counter that
// was reset, a crash between body and counter), and writes `bytes` into
// it.  `number` is left at the number used.  The body name, or the error.
// `onClaim` hears of each name before the file is created, so a writer
// that keeps a journal can clear away a body it was killed in the middle
// of.  The body is on the disk when this returns, before any index record
// can name it.
DosResult<std::string> StoreMessageBody(
    std::string_view dosDir, int32_t& number, std::string_view extension,
    std::string_view bytes,
    const std::function<void(const std::string& path)>& onClaim = {});

}  // namespace torvel
