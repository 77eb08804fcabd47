// The local ANSI interpreter: every byte of caller output is fed to it as
// well, so the sysop sees on the local screen what the caller sees.  It
// draws with the text routines in the current text window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvel {

class TAnsiInterpreter {
 public:
  enum class TState { kNormal, kAfterEscape, kInSequence };

  void WriteAnsiChar(uint8_t byte);
  void WriteAnsiText(std::string_view bytes) {
    for (char c : bytes)
      WriteAnsiChar(static_cast<uint8_t>(c));
  }
  TState State() const { return state_; }

 private:
  void WriteNormal(uint8_t byte);
  void TakeSequenceByte(uint8_t byte);
  void RunFinal(char final);
  void MoveCursor(char final, int count);
  void SelectGraphicRendition();
  void Reset();

  TState state_ = TState::kNormal;
  std::string parameters_;
  int savedX_ = 1;
  int savedY_ = 1;
};

// The interpreter of this process's local screen.
TAnsiInterpreter& LocalAnsiInterpreter();
inline void WriteAnsiChar(uint8_t byte) {
  LocalAnsiInterpreter().WriteAnsiChar(byte);
}

// Takes the number at the front of the parameter text up to the first
// character that is not a digit, removing both; an empty part gives 0.
int NextAnsiParam(std::string& parameters);

}  // namespace torvel
