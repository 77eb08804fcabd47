// The local keyboard: a queue of BIOS key pairs filled from the terminal
// (through the key decoder) or by tests, read the way the run-time library
// reads it: KeyPressed, and ReadKey giving 0 and then the scan code for an
// extended key.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/key_decoder.h"
#include "platform/keyboard/key_pair.h"
#include "platform/runtime/program_exit.h"

namespace torvel {

// A program waits for a key where no key can come any more (no terminal,
// or the terminal went away, and nothing queued).
class KeyInputEnded : public RunTimeError {
 public:
  KeyInputEnded();
};

class Keyboard {
 public:
  Keyboard();

  // A key is waiting (also the scan code of an extended key half read).
  bool KeyPressed();
  // One byte: the character, or 0 and at the next call the scan code.
  uint8_t ReadKey();
  // One whole key, waiting for it.
  KeyPair ReadKeyPair();
  // Waits at most `timeout` for a key (an event loop that has idle work);
  // true when one is waiting.  Throws KeyInputEnded when none can come.
  bool WaitForKey(std::chrono::microseconds timeout);
  // Throws away every waiting key.
  void FlushKeys();

  // Keys from a test or a script, behind those already waiting.
  void PushKey(KeyPair key);
  void PushKeys(const std::vector<KeyPair>& keys);
  // Bytes as a terminal would send them, through the decoder.
  void FeedTerminalBytes(std::string_view bytes);

  // Where terminal bytes come from: a descriptor, or -1 for the terminal
  // of the process (TerminalInputFd).
  void SetInputFd(int fd) { inputFd_ = fd; }
  void SetFlavour(TerminalFlavour flavour) { decoder_.SetFlavour(flavour); }

 private:
  int InputFd() const;
  void Pump();
  bool ReadAvailable(int fd);
  void WaitForInput(int fd);
  void TakeDecoded(std::vector<KeyPair>& keys);
  // When no input can come any more: the keys still pending, else
  // KeyInputEnded.
  void TakeLastKeys();

  std::deque<KeyPair> queue_;
  std::optional<uint8_t> pendingScan_;
  KeyDecoder decoder_;
  int inputFd_ = -1;
  bool inputEnded_ = false;
};

// The keyboard of this process, unless a test installed another.
Keyboard& GetKeyboard();

class ScopedKeyboard {
 public:
  explicit ScopedKeyboard(Keyboard& keyboard);
  ~ScopedKeyboard();
  ScopedKeyboard(const ScopedKeyboard&) = delete;
  ScopedKeyboard& operator=(const ScopedKeyboard&) = delete;

 private:
  Keyboard* previous_;
};

inline bool KeyPressed() {
  return GetKeyboard().KeyPressed();
}
inline uint8_t ReadKey() {
  return GetKeyboard().ReadKey();
}
inline void FlushKeyboard() {
  GetKeyboard().FlushKeys();
}

// Key scripts for tests and unattended runs: names separated by blanks,
// e.g. `F1 ALT-X CTRL-F6 SHIFT-TAB ENTER ESC "Grüße" UP PGDN CTRL-Y`.
// Quoted text (UTF-8, \" and \\ inside) gives its CP437 characters.
// Empty with a message in `error` when a word is not a key.
std::optional<std::vector<KeyPair>> ParseKeyScript(
    std::string_view script, std::string* error = nullptr);

}  // namespace torvel
