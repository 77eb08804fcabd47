#include "platform/serial/receive_ring.h"

namespace torvel {

bool ReceiveRing::Put(uint8_t byte) {
  std::size_t next = Next(head_);
  if (next == tail_) {
    overflow_ = true;
    return false;
  }
  bytes_[head_] = byte;
  head_ = next;
  return true;
}

std::optional<uint8_t> ReceiveRing::Take() {
  // The DOS driver read ring[tail] without looking at head, so a read on an
  // empty ring walked tail past head and served 8191 stale bytes.
  if (IsEmpty())
    return std::nullopt;
  uint8_t byte = bytes_[tail_];
  tail_ = Next(tail_);
  return byte;
}

std::size_t ReceiveRing::Count() const {
  return (head_ + kSize - tail_) % kSize;
}

void ReceiveRing::Clear() {
  head_ = 0;
  tail_ = 0;
  overflow_ = false;
}

}  // namespace torvel
