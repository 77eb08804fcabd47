// Time of day, waits and a stopwatch, behind one small interface so that
// tests run every fixed delay of the system on virtual time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace torvel {

// A local date and time as DOS reports it.
struct DateTime {
  int Year = 1980;  // four digits
  int Month = 1;    // 1..12
  int Day = 1;      // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Hundredths = 0;
  int DayOfWeek = 0;  // 0 = Sunday, as DOS counts
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time now.
  virtual DateTime Now() = 0;
  // Microseconds on a monotonic scale, for timeouts and stopwatches.
  virtual int64_t MonotonicMicros() = 0;
  // Waits; a virtual clock just moves on.
  virtual void Sleep(std::chrono::microseconds duration) = 0;
};

// The process clock: the real one unless a test installed another.
Clock& GetClock();
void SleepFor(std::chrono::microseconds duration);
inline void SleepMilliseconds(int64_t ms) {
  SleepFor(std::chrono::milliseconds(ms));
}

// Runs before every wait of SleepFor, so that a terminal shows what was
// drawn before the program pauses.  nullptr removes it.
using IdleHook = void (*)();
void SetIdleHook(IdleHook hook);

// Installs `clock` for as long as this object lives.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

// A clock that stands still until a test or a Sleep moves it.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(DateTime start);
  DateTime Now() override;
  int64_t MonotonicMicros() override { return elapsed_; }
  void Sleep(std::chrono::microseconds duration) override;
  void Advance(std::chrono::microseconds duration);
  void SetNow(DateTime now);
  // Total time all Sleep calls asked for.
  int64_t SleptMicros() const { return slept_; }

 private:
  int64_t startEpochMicros_;
  int64_t elapsed_ = 0;
  int64_t slept_ = 0;
};

// The DateTime of a host time (local time zone), and back.
DateTime DateTimeFromEpochMicros(int64_t micros);
int64_t EpochMicrosFromDateTime(const DateTime& time);

}  // namespace torvel
