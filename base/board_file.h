// The board list bretter.TVL in \TORVEL\PROGRAMM: one TBoardRecord per
// board, kept in ascending order of the upper-cased board name, and the
// numbered board directories \TORVEL\BRETTER\<n>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One board.  Fields named Reserved... belong to the layout: the network
// program fills some of them on new net boards and no program reads them.
struct TBoardRecord {
  uint8_t Kind;                  //   0  0 ASC, 1 BIN, 2 NET, 3 NBI
  PascalString<6> NetDefault;    //   1  "0" on new net boards
  PascalString<60> Name;         //   8  the key
  PascalString<8> Directory;     //  69  number under \TORVEL\BRETTER
  PascalString<20> Manager;      //  78
  uint8_t ReadLevel;             //  99
  uint8_t WriteLevel;            // 100
  uint8_t ContentLevel;          // 101  to see it in lists, to order it
  PascalString<50> Area;         // 102
  PascalString<6> Reserved153;   // 153  "0.00" on new net boards
  PascalString<20> Reserved160;  // 160
  PascalString<3> DeleteDays;    // 181  "0" keeps the messages
  uint8_t SkipFileCheck;         // 185
  uint8_t Reserved186[22];       // 186
  PascalString<78> Origin;       // 208  net boards: the box it comes from
  uint8_t Reserved287[2];        // 287
  U16 Reserved289;               // 289  10 on new net boards
  PascalString<10> LastDate;     // 291  DD.MM.YYYY of the last entry
  PascalString<8> LastTime;      // 302  HH:MM:SS
  PascalString<1> Drive;         // 311  as node 001 sees it
  U16 Switches;                  // 313  16 board switches
  PascalString<80> Info1;        // 315
  PascalString<80> Info2;        // 396
  PascalString<1> BoardTag;      // 477
};

#pragma pack(pop)

static_assert(IsRecordImage<TBoardRecord, 479>);
static_assert(offsetof(TBoardRecord, NetDefault) == 1);
static_assert(offsetof(TBoardRecord, Name) == 8);
static_assert(offsetof(TBoardRecord, Directory) == 69);
static_assert(offsetof(TBoardRecord, Manager) == 78);
static_assert(offsetof(TBoardRecord, ReadLevel) == 99);
static_assert(offsetof(TBoardRecord, WriteLevel) == 100);
static_assert(offsetof(TBoardRecord, ContentLevel) == 101);
static_assert(offsetof(TBoardRecord, Area) == 102);
static_assert(offsetof(TBoardRecord, Reserved153) == 153);
static_assert(offsetof(TBoardRecord, Reserved160) == 160);
static_assert(offsetof(TBoardRecord, DeleteDays) == 181);
static_assert(offsetof(TBoardRecord, SkipFileCheck) == 185);
static_assert(offsetof(TBoardRecord, Reserved186) == 186);
static_assert(offsetof(TBoardRecord, Origin) == 208);
static_assert(offsetof(TBoardRecord, Reserved287) == 287);
static_assert(offsetof(TBoardRecord, Reserved289) == 289);
static_assert(offsetof(TBoardRecord, LastDate) == 291);
static_assert(offsetof(TBoardRecord, LastTime) == 302);
static_assert(offsetof(TBoardRecord, Drive) == 311);
static_assert(offsetof(TBoardRecord, Switches) == 313);
static_assert(offsetof(TBoardRecord, Info1) == 315);
static_assert(offsetof(TBoardRecord, Info2) == 396);
static_assert(offsetof(TBoardRecord, BoardTag) == 477);

// Board kinds.
inline constexpr uint8_t kBoardText = 0;      // "ASC"
inline constexpr uint8_t kBoardFiles = 1;     // "BIN"
inline constexpr uint8_t kBoardNet = 2;       // "NET"
inline constexpr uint8_t kBoardNetFiles = 3;  // "NBI"

// Bits of TBoardRecord.Switches that programs of this system read.
inline constexpr uint16_t kBoardActiveBit = 1u << 4;
inline constexpr uint16_t kBoardNoSignatureBit = 1u << 11;

struct NodeSettings;

inline constexpr const char* kBoardFileName = "bretter.TVL";

// The first character of a stored board name that stands for '/': the old
// switch-word decoder wrote it into names, so files may hold it.
inline constexpr char kSlashMark = '\xF9';

// A board name as it is compared: a leading F9h read as '/'.
std::string BoardNameOf(const TBoardRecord& record);

// `FindBoard`: looks up the board named in `record` (a leading '/' left
// out), without regard to case, in the node's bretter.TVL
// (<node drive>:\TORVEL\PROGRAMM) and copies the stored record into `record`.
// A missing file: the line "BRETTER DATEI NICHT GEFUNDEN !!!", 5 s, false.  Not
// found: false and `record` unchanged.
bool FindBoard(const NodeSettings& node, TBoardRecord& record);

// The board's directory <drive>:\TORVEL\BRETTER\<Directory> as this node
// reaches it: the board's Drive (the node's drive when it holds none), seen
// through the node's drive map on every node but 001, whose letters the
// record holds.
std::string BoardDirectoryOf(const NodeSettings& node,
                             const TBoardRecord& record);

// `InsertBoardSorted`: the record at its place in `boardFile` (in the
// current directory unless a path is given), behind the boards of the same
// upper-cased name; a missing file is created with it.  The file is
// replaced whole under its lock.
bool InsertBoardSorted(const TBoardRecord& record,
                       std::string_view boardFile = kBoardFileName);

// `UpdateBoard`: writes `record` over the stored board of exactly the same
// name (case counts) in <node drive>:\TORVEL\PROGRAMM\bretter.TVL; a
// leading F9h of its name becomes '/' first.  False for an empty name or
// no such board, and nothing is written.
bool UpdateBoard(const NodeSettings& node, TBoardRecord& record);

// Removes the first board of exactly the name of `record` from `boardFile`
// (in the current directory unless a path is given), the others keeping
// their order and bytes; false when there is none.  The board's directory
// stays.
bool DeleteBoard(const TBoardRecord& record,
                 std::string_view boardFile = kBoardFileName);

enum class CreateBoardResult { kCreated, kFailed };

// `CreateBoardDirectory`: a new board with its directory.  The directory
// number is taken from TORVEL.NR while its lock is held, skipping numbers
// whose directory already exists, and written into `record.Directory`; the
// directory \TORVEL\BRETTER\<n> is made with its empty index (kind 1:
// TORVEL.TVL, else Tvlmail.TVL) on one drive: the board's drive as this
// node reaches it, or the current drive for a board with SkipFileCheck.
// Only then is the record inserted into the node's bretter.TVL and the
// counter advanced, so a failure leaves both as they were and no number is
// ever handed out twice.  A failure is shown (wait box, beep, the board's
// name, 2 s).
CreateBoardResult CreateBoardDirectory(const NodeSettings& node,
                                       TBoardRecord& record);

// `MakeDirectoryOnDrive`: creates <drive>:\<path>; true when that worked.
bool MakeDirectoryOnDrive(char drive, std::string_view path);

// `MakeBoardDirectories`: <drive>:\TORVEL, <drive>:\TORVEL\BRETTER and
// <drive>:\<path>, each where it is missing; true when all three exist.
bool MakeBoardDirectories(char drive, std::string_view path);

}  // namespace torvel
