// Input from the caller on the line and from the sysop at the console,
// both feeding the same line or key, echoed to both screens.  Every input
// loop watches the carrier and runs the time check, and with the sysop
// keys on lets the sysop act on the call with function keys.  Also the
// small dialogues of the caller screens.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The one wait of an input loop in which nothing came: the loops poll the
// line and the keyboard, and rest this long between passes.
inline constexpr std::chrono::milliseconds kCallerPollStep{20};

// A prompt of this one byte is not drawn (the caller's screen already shows
// it).
inline constexpr std::string_view kNoPrompt = "\xFD";

struct LineInputOptions {
  bool Password = false;   // the screens show '*', the line keeps the text
  bool UpperCase = false;  // ASCII letters and ä ö ü
  std::size_t MaxLength = 0;
  std::string_view Default{};
  bool FieldMode = false;  // an input field in white on blue
  bool SysopKeys = false;
  bool NewLineAfter = false;
};

// `ReadCallerLine`: the typed line; empty after a chat that the sysop
// started from it.
std::string ReadCallerLine(std::string_view prompt,
                           const LineInputOptions& options);

// `ReadCallerKey`: one key of either side.  Console keys that are not
// sysop keys come back as their scan code with the sysop keys on ('H' for
// Up); without them as 0 and the scan code at the next call.  1 after a
// chat.
uint8_t ReadCallerKey(bool sysopKeys, bool noPurge);

// One key of either side, with the cursor sequences the caller's terminal
// sends (ESC [ A .. D) mapped to the scan codes of the console's cursor
// keys ('H' up, 'P' down, 'M' right, 'K' left).
uint8_t ReadPickKey();
// The caller picks one of `items` (1-based result) in a box at (x, y).
int PickFromList(int x, int y, const std::vector<std::string>& items,
                 int width);
bool AskYesNo(std::string_view question, bool defaultYes);
bool AskContinue(bool withAbort);
bool CheckCommandLevel(int required, bool tell);

// ASCII letters and the umlauts ä ö ü to capitals.
uint8_t UpperCaseCallerChar(uint8_t c);

// Rests one poll step (kCallerPollStep).
void WaitForCallerInput();

}  // namespace torvel
