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

}  // namespace torvel
