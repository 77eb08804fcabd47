// The random generator of the system (unique names, ids), behind a small
// interface so tests can fix its numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvel {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A number in 0 .. bound-1; 0 when bound is 0.
  virtual uint32_t Below(uint32_t bound) = 0;
};

// The process generator, seeded once per process from the host.
RandomSource& GetRandom();
inline uint32_t RandomBelow(uint32_t bound) {
  return GetRandom().Below(bound);
}

class ScopedRandom {
 public:
  explicit ScopedRandom(RandomSource& source);
  ~ScopedRandom();
  ScopedRandom(const ScopedRandom&) = delete;
  ScopedRandom& operator=(const ScopedRandom&) = delete;

 private:
  RandomSource* previous_;
};

// Hands out the given numbers in turn (each taken modulo the bound), then
// starts over.
class SequenceRandom : public RandomSource {
 public:
  explicit SequenceRandom(std::vector<uint32_t> numbers);
  uint32_t Below(uint32_t bound) override;

 private:
  std::vector<uint32_t> numbers_;
  size_t next_ = 0;
};

}  // namespace torvel
