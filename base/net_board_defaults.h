// NET_STAND.TVL in \TORVEL\PROGRAMM: the defaults the network program
// gives the net boards it creates.  Written by the console's settings
// dialog, read whole at every start of the network program.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

struct TNetBoardDefaults {
  PascalString<2> DeleteDays;    // 0  to TBoardRecord.DeleteDays
  PascalString<1> ContentLevel;  // 3  decimal digit
  PascalString<1> WriteLevel;    // 5  decimal digit
  PascalString<1> ReadLevel;     // 7  decimal digit
  PascalString<1> Drive;         // 9  drive of the new board's directory
};

#pragma pack(pop)

static_assert(IsRecordImage<TNetBoardDefaults, 11>);
static_assert(offsetof(TNetBoardDefaults, ContentLevel) == 3);
static_assert(offsetof(TNetBoardDefaults, WriteLevel) == 5);
static_assert(offsetof(TNetBoardDefaults, ReadLevel) == 7);
static_assert(offsetof(TNetBoardDefaults, Drive) == 9);

inline constexpr const char* kNetBoardDefaultsFileName = "NET_STAND.TVL";

// The record of a NET_STAND.TVL.  A missing file gives empty defaults (a
// box whose sysop never opened the dialog still distributes its mail); a
// file shorter than the record is damaged: run-time error 100.
TNetBoardDefaults ReadNetBoardDefaults(std::string_view dosPath);

// A level digit of the defaults as a board level (0 for no digit).
uint8_t DefaultLevel(const PascalString<1>& digit);

}  // namespace torvel
