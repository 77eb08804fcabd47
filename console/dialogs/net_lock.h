// SPERR.<port>: the node's five net-lock windows, each a "from" and a
// "to" time as the sysop typed them.
#pragma once

#include <string_view>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)
struct TNetLockRecord {
  PascalString<8> From1;  //  0
  PascalString<8> To1;    //  9
  PascalString<8> From2;  // 18
  PascalString<8> To2;    // 27
  PascalString<8> From3;  // 36
  PascalString<8> To3;    // 45
  PascalString<8> From4;  // 54
  PascalString<8> To4;    // 63
  PascalString<8> From5;  // 72
  PascalString<8> To5;    // 81
};
#pragma pack(pop)

static_assert(IsRecordImage<TNetLockRecord, 90>);
static_assert(offsetof(TNetLockRecord, To1) == 9);
static_assert(offsetof(TNetLockRecord, From3) == 36);
static_assert(offsetof(TNetLockRecord, To3) == 45);
static_assert(offsetof(TNetLockRecord, To5) == 81);

}  // namespace torvel
