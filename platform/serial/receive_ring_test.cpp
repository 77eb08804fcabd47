/*
 * Exercises the ring at its edges: full, overflowed, cleared, wrapped past the last index and read
 * while empty. Each test drives a ring of its own through the public calls and checks the indices
 * where the position itself matters.
 */
#include "platform/serial/receive_ring.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// Byte i is i modulo 256, so the oldest one is 0. Results of Put are ignored, so a count above
// 8191 overflows the ring on purpose.
void FillWith(ReceiveRing& ring, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    ring.Put(static_cast<uint8_t>(i & 0xFF));
}

TEST(ReceiveRing, HoldsEightThousandOneHundredNinetyOneBytes) {
  ReceiveRing ring;
  FillWith(ring, ReceiveRing::kCapacity);
  EXPECT_EQ(ring.Count(), 8191u);
  EXPECT_FALSE(ring.Overflowed());
  EXPECT_FALSE(ring.Put(0x55));
  EXPECT_TRUE(ring.Overflowed());
  EXPECT_EQ(ring.Count(), 8191u);
  // The lost byte did not overwrite the oldest one.
  EXPECT_EQ(ring.Take(), 0);
}

TEST(ReceiveRing, ClearEmptiesTheRingAndTheOverflowFlag) {
  ReceiveRing ring;
  FillWith(ring, ReceiveRing::kSize);
  ASSERT_TRUE(ring.Overflowed());
  ring.Clear();
  EXPECT_TRUE(ring.IsEmpty());
  EXPECT_FALSE(ring.Overflowed());
  EXPECT_EQ(ring.Head(), 0u);
  EXPECT_EQ(ring.Tail(), 0u);
  EXPECT_TRUE(ring.Put(7));
  EXPECT_EQ(ring.Take(), 7);
}

TEST(ReceiveRing, ReadingAfterTheLastIndexContinuesAtZero) {
  ReceiveRing ring;
  // 8191 pairs of put and take walk both indices to 8191, the last slot, with the ring empty again
  // after each pair.
  for (std::size_t i = 0; i < ReceiveRing::kSize - 1; ++i) {
    ring.Put(1);
    ring.Take();
  }
  ASSERT_EQ(ring.Tail(), 8191u);
  ring.Put(0xA1);
  ring.Put(0xA2);
  EXPECT_EQ(ring.Head(), 1u);
  EXPECT_EQ(ring.Take(), 0xA1);
  EXPECT_EQ(ring.Tail(), 0u);
  EXPECT_EQ(ring.Take(), 0xA2);
}

TEST(ReceiveRing, ReadingAnEmptyRingNeverMovesTheTail) {
  ReceiveRing ring;
  ring.Put(3);
  ring.Take();
  std::size_t tail = ring.Tail();
  EXPECT_EQ(ring.Take(), std::nullopt);
  EXPECT_EQ(ring.Take(), std::nullopt);
  EXPECT_EQ(ring.Tail(), tail);
  EXPECT_TRUE(ring.IsEmpty());
  EXPECT_EQ(ring.Count(), 0u);
}

}  // namespace
}  // namespace torvel
