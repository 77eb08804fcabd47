#include "net/message_numbers.h"

#include <gtest/gtest.h>

#include "base/install_tree.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

constexpr const char* kCounter = "C:\\TORVEL\\PROGRAMM\\TVLMAIL.001";

TEST(MessageNumbers, TheCounterOnDiskStandsAboveEveryNumberInUse) {
  testing::TempTree tree;
  tree.WriteFile(kCounter, "40\r\n");
  MessageNumbers numbers(kCounter);
  ASSERT_TRUE(numbers.Start());
  int32_t first = numbers.Reserve();
  EXPECT_EQ(first, 40);
  // A run killed now leaves a counter no later run takes 40 from again.
  EXPECT_GT(*ReadCounter(kCounter), 40);
  numbers.Used(first);
  // A body that found 41 and 42 taken used 43.
  EXPECT_EQ(numbers.Reserve(), 41);
  numbers.Used(43);
  EXPECT_EQ(numbers.Next(), 44);
  numbers.Finish();
  EXPECT_EQ(*ReadCounter(kCounter), 44);
}

TEST(MessageNumbers, NumbersAnotherProgramTookAreSkipped) {
  testing::TempTree tree;
  tree.WriteFile(kCounter, "0\r\n");
  MessageNumbers numbers(kCounter);
  ASSERT_TRUE(numbers.Start());
  for (int i = 0; i < 64; ++i)
    numbers.Used(numbers.Reserve());
  // Another program of the node took the next numbers from the file.
  int32_t theirs = *TakeCounter(kCounter);
  EXPECT_GE(theirs, 64);
  int32_t ours = numbers.Reserve();
  EXPECT_GT(ours, theirs);
  numbers.Used(ours);
  numbers.Finish();
  // What the other program took is not given back.
  EXPECT_GT(*ReadCounter(kCounter), ours);
}

TEST(MessageNumbers, MissingCounterIsReported) {
  testing::TempTree tree;
  MessageNumbers numbers(kCounter);
  EXPECT_FALSE(numbers.Start());
}

}  // namespace
}  // namespace torvel
