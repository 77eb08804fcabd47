/*
 * Converts switch words to numbered flags and back, builds date keys from fixed text positions,
 * and plays signals as bell and wait. Flag numbers start at 1 and bits at 0, so both conversions
 * shift by one.
 */
#include "base/switch_words.h"

#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"

namespace torvel {

namespace {

// Pascal's Copy(text, position, count) with a 1-based position: what lies
// past the end is simply missing.
std::string_view CopyText(std::string_view text, std::size_t position,
                          std::size_t count) {
  // Position 0 would wrap to a huge index, on which substr throws.
  if (position == 0 || position > text.size())
    return {};
  return text.substr(position - 1, count);
}

// The tone's length is only the wait after a single ring.
void SoundTone(int milliseconds) {
  GetScreen().RingBell();
  SleepMilliseconds(milliseconds);
}

}  // namespace

bool SwitchFlags::operator[](int number) const {
  if (number < 1 || number > 16)
    return false;
  return flags_[static_cast<std::size_t>(number - 1)];
}

void SwitchFlags::Set(int number, bool on) {
  if (number < 1 || number > 16)
    return;
  flags_[static_cast<std::size_t>(number - 1)] = on;
}

SwitchFlags DecodeSwitchWord(uint16_t word) {
  SwitchFlags flags;
  for (int bit = 0; bit < 16; ++bit)
    flags.Set(bit + 1, ((static_cast<unsigned>(word) >> bit) & 1u) != 0);
  return flags;
}

// Flags 1 and 5 give 1 + 16 = 17.
uint16_t FlagsToWord(const SwitchFlags& flags) {
  unsigned word = 0;
  for (int number = 1; number <= 16; ++number)
    if (flags[number])
      word |= 1u << (number - 1);
  return static_cast<uint16_t>(word);
}

std::string MakeDateKey(std::string_view date, std::string_view time) {
  std::string key;
  // From "24.12.1997" this takes "97"; year first makes keys of one century sort by time.
  key += CopyText(date, 9, 2);
  key += CopyText(date, 4, 2);
  key += CopyText(date, 1, 2);
  key += CopyText(time, 1, 2);
  key += CopyText(time, 4, 2);
  return key;
}

void PlayToneSweep() {
  // 200 steps of 1 ms down, a 10 ms pause, 200 steps back up.
  SoundTone(200);
  SleepMilliseconds(10);
  SoundTone(200);
}

// 100 + 200 + 100 + 200 + 100 = 700 ms.
void PlayThreeTones() {
  SoundTone(100);
  SleepMilliseconds(200);
  SoundTone(100);
  SleepMilliseconds(200);
  SoundTone(100);
}

}  // namespace torvel
