/*
 * Checks the flag conversions, the date key and the speaker signals. The flag tests compare lists
 * of set numbers, so a shifted bit shows at once; the signal test counts rings and slept time on a
 * virtual clock.
 */
#include "base/switch_words.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"

namespace torvel {
namespace {

std::vector<int> SetFlags(const SwitchFlags& flags) {
  std::vector<int> set;
  for (int number = 1; number <= 16; ++number)
    if (flags[number])
      set.push_back(number);
  return set;
}

TEST(SwitchWords, DecodeSetsFlagOneForBitZero) {
  struct Case {
    uint16_t word;
    std::vector<int> flags;
  };
  const Case cases[] = {
      {0x0000, {}},
      {0x0001, {1}},
      {0x8001, {1, 16}},
      {0x0011, {1, 5}},
      {0x0200, {10}},
      {0xFFFF, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const Case& c : cases) {
    SwitchFlags flags = DecodeSwitchWord(c.word);
    EXPECT_EQ(SetFlags(flags), c.flags) << c.word;
    // Converting back must give the same word, so no bit is lost either way.
    EXPECT_EQ(FlagsToWord(flags), c.word);
  }
}

TEST(SwitchWords, FlagsOneAndFiveGiveSeventeen) {
  SwitchFlags flags;
  flags.Set(1, true);
  flags.Set(5, true);
  flags.Set(17, true);  // no such flag: ignored
  // Bit 0 and bit 4: 1 + 16.
  EXPECT_EQ(FlagsToWord(flags), 17);
  EXPECT_FALSE(flags[0]);
  EXPECT_FALSE(flags[17]);
}

// Seconds are never read. "24.12." has no ninth character, so the year drops out and month, day
// and hour remain: 12, 24, 18.
TEST(SwitchWords, DateKeyIsYearMonthDayHourMinute) {
  EXPECT_EQ(MakeDateKey("24.12.1997", "18:05"), "9712241805");
  EXPECT_EQ(MakeDateKey("01.02.2003", "04:05:06"), "0302010405");
  // A cut text gives a shorter key rather than bytes from nowhere.
  EXPECT_EQ(MakeDateKey("24.12.", "18"), "122418");
  EXPECT_EQ(MakeDateKey("", ""), "");
}

TEST(SwitchWords, SpeakerSignalsRingAndWaitOnTheClock) {
  VirtualClock clock(DateTime{});
  // Declared after the clock it installs, so it is undone first; the waits take no real time.
  ScopedClock useClock(clock);
  Screen screen;
  ScopedScreen useScreen(screen);

  PlayThreeTones();
  EXPECT_EQ(screen.BellCount(), 3);
  EXPECT_EQ(clock.SleptMicros(), 700000);

  PlayToneSweep();
  // Both counters run on from the three tones: 3 + 2 rings.
  EXPECT_EQ(screen.BellCount(), 5);
  EXPECT_EQ(clock.SleptMicros(), 700000 + 410000);
}

}  // namespace
}  // namespace torvel
