/*
 * Reads the box's timed events and picks the one due next. NormaliseEventStart brings a start text
 * to one fixed form, and StartSeconds relies on that form to get seconds since midnight.
 * NextSystemEvent then compares events by the seconds left until they start, so tomorrow needs no
 * case of its own.
 */
#include "base/system_events.h"

#include "base/text_routines.h"
#include "base/whole_records.h"

namespace torvel {
namespace {

// One or two digits; -1 for anything else.
int SmallNumber(std::string_view text) {
  if (text.empty() || text.size() > 2)
    return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<int32_t> StartSeconds(std::string_view start) {
  const auto normal = NormaliseEventStart(start);
  if (!normal)
    return std::nullopt;
  const std::string& s = *normal;
  // The normal form has eight characters with colons at 2 and 5, so these positions exist;
  // "03:00:00" gives 10800.
  return ((s[0] - '0') * 10 + (s[1] - '0')) * 3600 +
         ((s[3] - '0') * 10 + (s[4] - '0')) * 60 + (s[6] - '0') * 10 +
         (s[7] - '0');
}

}  // namespace

std::optional<std::string> NormaliseEventStart(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t colon = text.find(':', from);
    // When no colon is left the count wraps to a huge value, and substr stops at the end of the
    // text.
    parts.push_back(text.substr(from, colon - from));
    if (colon == std::string_view::npos)
      break;
    from = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 3)
    return std::nullopt;
  const int hour = SmallNumber(parts[0]);
  const int minute = parts[1].size() == 2 ? SmallNumber(parts[1]) : -1;
  const int second = parts.size() < 3
                         ? 0
                         : (parts[2].size() == 2 ? SmallNumber(parts[2]) : -1);
  // The -1 of SmallNumber lies below each range, so unreadable parts are refused here too.
  if (!IsInRange(hour, 0, 23) || !IsInRange(minute, 0, 59) ||
      !IsInRange(second, 0, 59))
    return std::nullopt;
  return FormatTwoDigits(hour) + ":" + FormatTwoDigits(minute) + ":" +
         FormatTwoDigits(second);
}

std::vector<TSystemEventRecord> ReadSystemEvents(std::string_view dosPath) {
  return WholeRecordsIfPresent<TSystemEventRecord>(dosPath);
}

std::optional<TSystemEventRecord> NextSystemEvent(
    const std::vector<TSystemEventRecord>& events, int32_t nowSeconds) {
  constexpr int32_t kDay = 24 * 3600;
  std::optional<TSystemEventRecord> next;
  int32_t nextWait = kDay;
  for (const TSystemEventRecord& event : events) {
    if ((event.EventSwitches.Get() & kEventActiveBit) == 0)
      continue;
    const auto start = StartSeconds(event.EventStart.Get());
    if (!start)
      continue;
    // Adding a day before the remainder moves past starts to tomorrow: 03:00 seen from 13:00 gives
    // 10800 - 46800 + 86400 = 50400. A start equal to now gives 0.
    const int32_t wait = (*start - nowSeconds + kDay) % kDay;
    // The strict comparison keeps the earlier record when two starts are equal.
    if (!next || wait < nextWait) {
      next = event;
      nextWait = wait;
    }
  }
  return next;
}

}  // namespace torvel
