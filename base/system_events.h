// The box's timed system events, EVENTS.TVL in \TORVEL\PROGRAMM: one record
// per event, in the sysop's order, no header.  A program that takes calls
// fills the event of the call state (label, start, name, switches) from
// the next active event of the day; a call then ends before the start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

inline constexpr std::string_view kSystemEventsFile = "EVENTS.TVL";

#pragma pack(push, 1)
struct TSystemEventRecord {
  PascalString<24> EventLabel;  //  0  the user panel's "Event" row
  PascalString<8> EventStart;   // 25  HH:MM:SS
  PascalString<40> EventName;   // 34  what the box does then
  U16 EventSwitches;            // 75  bit 0 active, bit 1 lock time
};
#pragma pack(pop)
static_assert(IsRecordImage<TSystemEventRecord, 77>);
static_assert(offsetof(TSystemEventRecord, EventStart) == 25);
static_assert(offsetof(TSystemEventRecord, EventName) == 34);
static_assert(offsetof(TSystemEventRecord, EventSwitches) == 75);

inline constexpr uint16_t kEventActiveBit = 1u << 0;
inline constexpr uint16_t kEventLockTimeBit = 1u << 1;

// A start time as it is stored: "H:MM", "HH:MM" or "HH:MM:SS" of a valid
// time of day becomes "HH:MM:SS"; anything else nothing.
std::optional<std::string> NormaliseEventStart(std::string_view text);

// The whole records of `dosPath`; a missing file has none and bytes of a
// cut-off record are no event.
std::vector<TSystemEventRecord> ReadSystemEvents(std::string_view dosPath);

// The active event that starts next at or after `nowSeconds` (since
// midnight) today, else the first of tomorrow; nothing when none is
// active or a start cannot be read.
std::optional<TSystemEventRecord> NextSystemEvent(
    const std::vector<TSystemEventRecord>& events, int32_t nowSeconds);

}  // namespace torvel
