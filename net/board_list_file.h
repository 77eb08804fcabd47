// BLISTE.TVL in \TORVEL\PROGRAMM: the server's board list as the list
// converter writes it, one TBoardListRecord per board in the order of the
// server's table.  The distributor takes the description lines of a net
// board it creates from here.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

struct TBoardListRecord {
  PascalString<50> NetBoard;     //   0  NETZBRETT: the board name
  PascalString<1> Marker;        //  51  MFELD
  PascalString<1> New;           //  53  NEW
  PascalString<60> Manager;      //  55  VERWALTER
  PascalString<79> Info1;        // 116  INFO1
  PascalString<79> Info2;        // 196  INFO2
  PascalString<79> Info3;        // 276  written empty
  PascalString<1> Local;         // 356  LOKAL
  PascalString<1> Marked;        // 358  MARKIERT
  PascalString<1> NodeLevel;     // 360  NODELEVEL
  PascalString<1> ReadLevel;     // 362  LLEVEL
  PascalString<1> WriteLevel;    // 364  SCHRLEVEL
  PascalString<1> ContentLevel;  // 366  INHALEVEL
  PascalString<1> BoardType;     // 368  BRETTYP
};

#pragma pack(pop)

static_assert(IsRecordImage<TBoardListRecord, 370>);
static_assert(offsetof(TBoardListRecord, Marker) == 51);
static_assert(offsetof(TBoardListRecord, New) == 53);
static_assert(offsetof(TBoardListRecord, Manager) == 55);
static_assert(offsetof(TBoardListRecord, Info1) == 116);
static_assert(offsetof(TBoardListRecord, Info2) == 196);
static_assert(offsetof(TBoardListRecord, Info3) == 276);
static_assert(offsetof(TBoardListRecord, Local) == 356);
static_assert(offsetof(TBoardListRecord, Marked) == 358);
static_assert(offsetof(TBoardListRecord, NodeLevel) == 360);
static_assert(offsetof(TBoardListRecord, ReadLevel) == 362);
static_assert(offsetof(TBoardListRecord, WriteLevel) == 364);
static_assert(offsetof(TBoardListRecord, ContentLevel) == 366);
static_assert(offsetof(TBoardListRecord, BoardType) == 368);

inline constexpr const char* kBoardListFileName = "BLISTE.TVL";
inline constexpr const char* kBoardListTextName = "BLISTE.TXT";

}  // namespace torvel
