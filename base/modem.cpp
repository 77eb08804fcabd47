#include "base/modem.h"

#include <chrono>

#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"

namespace torvel {

namespace {

using std::chrono::milliseconds;

constexpr char kEscape = 27;
constexpr std::size_t kTextCapacity = 255;  // a string[255]
constexpr milliseconds kBeforeCommand{1000};
constexpr milliseconds kAfterCommand{800};
// DOS polled without a pause; the pause keeps a waiting node off the CPU.
constexpr milliseconds kPollStep{10};

bool EscapePressed() {
  // Other keys are read and ignored.
  return KeyPressed() && ReadKey() == kEscape;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The tests in this order, each match setting the answer, so a later match
// wins ("RING" then "CONNECT 14400" gives CONNECT).
bool MatchAnswer(const std::string& text, std::string& answer) {
  bool answered = false;
  auto test = [&](bool matches, const char* word) {
    if (!matches)
      return;
    answer = word;
    answered = true;
  };
  test(Contains(UpperCaseText(text), "NO CAR"), "NO CARRIER");
  test(Contains(text, "OK"), "OK");
  test(Contains(text, "RING"), "RING");
  test(Contains(text, "CON"), "CONNECT");
  test(Contains(text, "ERR"), "ERROR");
  test(Contains(text, "BUS"), "BUSY");
  return answered;
}

// Appends every waiting byte; a string[255] takes no more than it holds.
bool CollectWaitingBytes(std::string& text) {
  bool any = false;
  while (IsInputAvailable()) {
    uint8_t byte = ReadSerialByte();
    if (text.size() < kTextCapacity)
      text += static_cast<char>(byte);
    any = true;
  }
  return any;
}

}  // namespace

std::string SendModemCommand(std::string_view command, int limitSeconds) {
  PurgeInput();
  PurgeOutput();
  SleepFor(kBeforeCommand);
  std::string line(command);
  SendToModem(line + '\r');
  SleepFor(kAfterCommand);
  PurgeOutput();

  std::string text;
  std::string answer;
  bool answered = false;
  if (!command.starts_with("AT")) {
    text = "ERROR";
    answer = "ERROR";
    answered = true;
  }
  StoreLoginTime();
  FlushKeyboard();
  while (!answered) {
    int minutes = 0;
    int seconds = 0;
    ElapsedSinceLogin(minutes, seconds);
    if (EscapePressed()) {
      text = "CANCEL";
      answer = "CANCEL";
      PurgeInput();
      PurgeOutput();
      ClosePort();
      break;
    }
    if (limitSeconds != 0 && minutes * 60 + seconds >= limitSeconds)
      text = "NO CARRIER";
    if (text.size() >= kTextCapacity)
      text.clear();
    bool received = CollectWaitingBytes(text);
    answered = MatchAnswer(text, answer);
    if (!answered && !received)
      SleepFor(kPollStep);
  }
  return answer;
}

}  // namespace torvel
