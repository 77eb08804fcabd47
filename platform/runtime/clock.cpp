/*
 * Supplies the current time and all waits through one replaceable clock, and converts between
 * epoch microseconds and local DateTime values. GetClock picks the installed clock or else the
 * system one, and SleepFor runs the idle hook before it lets that clock wait. VirtualClock derives
 * its date from a start time plus elapsed_, so sleeping moves the date and the monotonic scale
 * together.
 */
#include "platform/runtime/clock.h"

#include <ctime>
#include <thread>

namespace torvel {

namespace {

class SystemClock : public Clock {
 public:
  DateTime Now() override {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return DateTimeFromEpochMicros(
        std::chrono::duration_cast<std::chrono::microseconds>(now).count());
  }
  int64_t MonotonicMicros() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Sleep(std::chrono::microseconds duration) override {
    if (duration.count() > 0)
      std::this_thread::sleep_for(duration);
  }
};

SystemClock& TheSystemClock() {
  static SystemClock clock;
  return clock;
}

Clock* g_clock = nullptr;
IdleHook g_idleHook = nullptr;

}  // namespace

Clock& GetClock() {
  return g_clock ? *g_clock : TheSystemClock();
}

void SleepFor(std::chrono::microseconds duration) {
  // The hook runs even for a zero or negative duration, for which the clocks here do not wait.
  if (g_idleHook)
    g_idleHook();
  GetClock().Sleep(duration);
}

void SetIdleHook(IdleHook hook) {
  g_idleHook = hook;
}

// Keeps the former clock so that scopes can nest; `clock` must outlive this object.
ScopedClock::ScopedClock(Clock& clock) : previous_(g_clock) {
  g_clock = &clock;
}

ScopedClock::~ScopedClock() {
  g_clock = previous_;
}

DateTime DateTimeFromEpochMicros(int64_t micros) {
  auto seconds = static_cast<time_t>(micros / 1000000);
  int64_t rest = micros % 1000000;
  // Division truncates towards zero, so times before 1970 are rounded down here: -1 gives second 0
  // and rest -1, which become second -1 and rest 999999.
  if (rest < 0) {
    rest += 1000000;
    --seconds;
  }
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime t;
  t.Year = local.tm_year + 1900;
  t.Month = local.tm_mon + 1;
  t.Day = local.tm_mday;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec;
  t.Hundredths = static_cast<int>(rest / 10000);
  t.DayOfWeek = local.tm_wday;
  return t;
}

int64_t EpochMicrosFromDateTime(const DateTime& time) {
  std::tm local{};
  local.tm_year = time.Year - 1900;
  local.tm_mon = time.Month - 1;
  local.tm_mday = time.Day;
  local.tm_hour = time.Hour;
  local.tm_min = time.Minute;
  local.tm_sec = time.Second;
  // A negative value lets mktime work out whether summer time applies on that date.
  local.tm_isdst = -1;
  time_t seconds = mktime(&local);
  return static_cast<int64_t>(seconds) * 1000000 +
         static_cast<int64_t>(time.Hundredths) * 10000;
}

VirtualClock::VirtualClock(DateTime start)
    : startEpochMicros_(EpochMicrosFromDateTime(start)) {}

DateTime VirtualClock::Now() {
  return DateTimeFromEpochMicros(startEpochMicros_ + elapsed_);
}

void VirtualClock::Sleep(std::chrono::microseconds duration) {
  if (duration.count() <= 0)
    return;
  elapsed_ += duration.count();
  slept_ += duration.count();
}

void VirtualClock::Advance(std::chrono::microseconds duration) {
  // Not added to slept_, which counts only what Sleep was asked for.
  elapsed_ += duration.count();
}

void VirtualClock::SetNow(DateTime now) {
  // Taking off elapsed_ makes Now give the new time while MonotonicMicros does not jump, so
  // running timeouts keep their length.
  startEpochMicros_ = EpochMicrosFromDateTime(now) - elapsed_;
}

}  // namespace torvel
