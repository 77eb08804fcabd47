/*
 * Gives out random numbers below a bound, from a host-seeded engine or from a source that a
 * ScopedRandom has installed.
 */
#include "platform/runtime/random_source.h"

#include <random>

namespace torvel {

namespace {

class HostRandom : public RandomSource {
 public:
  HostRandom() : engine_(std::random_device{}()) {}
  uint32_t Below(uint32_t bound) override {
    // Without this, bound - 1 would wrap round to the largest uint32_t.
    if (bound == 0)
      return 0;
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine_);
  }

 private:
  std::mt19937 engine_;
};

RandomSource* g_random = nullptr;

}  // namespace

RandomSource& GetRandom() {
  if (g_random)
    return *g_random;
  static HostRandom host;
  return host;
}

ScopedRandom::ScopedRandom(RandomSource& source) : previous_(g_random) {
  g_random = &source;
}

ScopedRandom::~ScopedRandom() {
  g_random = previous_;
}

SequenceRandom::SequenceRandom(std::vector<uint32_t> numbers)
    : numbers_(std::move(numbers)) {}

uint32_t SequenceRandom::Below(uint32_t bound) {
  if (bound == 0 || numbers_.empty())
    return 0;
  // The numbers 7 and 12 with bound 10 give 7, 2, 7 and so on.
  uint32_t n = numbers_[next_ % numbers_.size()];
  ++next_;
  return n % bound;
}

}  // namespace torvel
