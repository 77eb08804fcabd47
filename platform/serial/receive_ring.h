// The receive ring of the serial line: 8192 bytes, of which 8191 can be
// waiting, since a full ring and an empty one must differ.  The line fills
// it, the program drains it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace torvel {

class ReceiveRing {
 public:
  static constexpr std::size_t kSize = 8192;
  static constexpr std::size_t kCapacity = kSize - 1;

  // Stores a byte behind the others.  In a full ring the byte is lost and
  // the overflow flag stays set until Clear.
  bool Put(uint8_t byte);
  // The oldest byte; an empty ring gives nothing and stays as it is.
  std::optional<uint8_t> Take();

  bool IsEmpty() const { return head_ == tail_; }
  std::size_t Count() const;
  std::size_t FreeSpace() const { return kCapacity - Count(); }
  bool Overflowed() const { return overflow_; }
  // Head, tail and the overflow flag back to 0.
  void Clear();

  std::size_t Head() const { return head_; }
  std::size_t Tail() const { return tail_; }

 private:
  static std::size_t Next(std::size_t index) { return (index + 1) % kSize; }

  std::array<uint8_t, kSize> bytes_{};
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
  bool overflow_ = false;
};

}  // namespace torvel
