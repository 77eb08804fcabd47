// The hand-over files of a call, written by the online engine (or a module
// starting another module) and read by a caller module at its start:
// D_USER.<port>, Z_USER.<port>, ZEIT.<port> and LOC.<port>, all in
// \TORVEL\PROGRAMM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/poll_settings.h"
#include "base/user_file.h"
#include "platform/text/record_fields.h"

namespace torvel {

struct NodeSettings;

#pragma pack(push, 1)

// LOC.<port>: seven one-byte records, each 0 = false and 1 = true.
struct TCallFlags {
  uint8_t FossilAllowed;     // 0  for this node
  uint8_t FossilActive;      // 1  the port was opened through it
  uint8_t LocalCall;         // 2  the sysop at the console, no modem
  uint8_t FurtherCallByte;   // 3  passed on unchanged
  uint8_t DealerPrices;      // 4  the order system shows dealer prices
  uint8_t MayOrder;          // 5  the caller may place orders
  uint8_t ZmodemFileSwitch;  // 6  "-f" for the Z-modem sender
};

#pragma pack(pop)

static_assert(IsRecordImage<TCallFlags, 7>);
static_assert(offsetof(TCallFlags, LocalCall) == 2);
static_assert(offsetof(TCallFlags, ZmodemFileSwitch) == 6);

// What the hand-over files carry of the current call.
struct CallHandover {
  TUserRecord User = ZeroRecord<TUserRecord>();
  int32_t RemainingSeconds = 0;
  double LoginTime = 0.0;             // seconds since midnight
  std::optional<TPollSettings> Poll;  // POLL.TVL, when it exists
};

}  // namespace torvel
