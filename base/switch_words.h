// Switch words, the date key of net packets and the two speaker signals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvel {

// Sixteen on/off flags numbered 1..16: flag i+1 is bit i of a switch word.
class SwitchFlags {
 public:
  // Flag `number` (1..16); a number outside reads as false.
  bool operator[](int number) const;
  // Sets flag `number` (1..16); a number outside changes nothing.
  void Set(int number, bool on);

 private:
  std::array<bool, 16> flags_{};
};

// The flags of a switch word.  It reads the word and nothing else: the old
// coding also turned a '/' at the start of the board buffer's name into F9h
// on every call, which stored such names wrongly once a record was written
// after any decode.  The board file now reads a stored F9h as '/' itself.
SwitchFlags DecodeSwitchWord(uint16_t word);

// The switch word of 16 flags (flag i gives bit i-1).
uint16_t FlagsToWord(const SwitchFlags& flags);

// YYMMDDhhmm from a date DD.MM.YYYY and a time HH:MM: characters 9-10, 4-5
// and 1-2 of the date, then 1-2 and 4-5 of the time.  A shorter text gives
// a shorter key, as the Pascal Copy did.
std::string MakeDateKey(std::string_view date, std::string_view time);

// The speaker sweep 400 -> 200 -> 400 Hz (about 410 ms) and the three
// tones 500, 600, 500 Hz with their pauses (700 ms).  The terminal bell
// sounds for each tone; the waits run on the process clock.
void PlayToneSweep();
void PlayThreeTones();

}  // namespace torvel
