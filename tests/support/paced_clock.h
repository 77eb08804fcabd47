// A virtual clock for tests in which another thread of the test (a modem
// simulator) must get real time to act: every Sleep moves virtual time on
// at once and also yields a fraction of a millisecond of real time.
#pragma once

#include <chrono>
#include <thread>

#include "platform/runtime/clock.h"

namespace torvel::testing {

class PacedVirtualClock : public VirtualClock {
 public:
  PacedVirtualClock() : VirtualClock(DateTime{2024, 5, 17, 10, 0, 0}) {}
  void Sleep(std::chrono::microseconds duration) override {
    VirtualClock::Sleep(duration);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
};

}  // namespace torvel::testing
