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

// `ReadHandoverFiles`: a caller module's start, in the current directory.
// D_USER.<port> missing or short ends the program with run-time error 2 or
// 100; without Z_USER.<port> the line "TORVEL: Externes-System" and an
// empty line go to the local screen and the program ends with exit code 0
// (a module started by hand, without a call); a Z_USER line that is no
// number ends it with 106, a missing or short ZEIT.<port> with 2 or 100.
// POLL.TVL is read when it exists.  The login time also becomes the login
// time of the text routines.
CallHandover ReadHandoverFiles(std::string_view port);

// `WriteHandoverFiles`: D_USER, Z_USER and ZEIT of the current call in the
// node's program directory (which becomes the current directory), each
// replaced whole.  D_USER holds a password and bank data: it is readable
// by its owner and group only.
void WriteHandoverFiles(const NodeSettings& node, std::string_view port,
                        const CallHandover& call);

// LOC.<port> in the current directory: its first `count` bytes (CALLSTAT
// reads six, the other modules seven; the rest stays 0).  Empty when the
// file is missing; shorter than `count` ends with run-time error 100.
std::optional<TCallFlags> ReadCallFlags(std::string_view port,
                                        std::size_t count = 7);

// LOC.<port> in the current directory as seven single bytes.
void WriteCallFlags(std::string_view port, const TCallFlags& flags);

}  // namespace torvel
