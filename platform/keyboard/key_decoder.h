// Turns the bytes a terminal sends into BIOS key pairs: the escape
// sequences of xterm-like terminals and of the Linux console, Alt as an
// ESC prefix, UTF-8 characters as their CP437 bytes.  A lone ESC is told
// from the start of a sequence by a short wait; sequences it does not know
// are swallowed, never passed on as characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/key_pair.h"

namespace torvel {

// Terminals disagree on a few sequences: ESC [23~ and ESC [24~ are F11 and
// F12 on xterm but Shift-F1 and Shift-F2 on the Linux console.
enum class TerminalFlavour { kXterm, kLinuxConsole };

TerminalFlavour FlavourOfTerminalType(std::string_view term);

class KeyDecoder {
 public:
  // How long an ESC waits for the rest of a sequence.
  static constexpr int64_t kEscapeWaitMicros = 50000;
  // Longest sequence looked at; anything longer is thrown away.
  static constexpr std::size_t kMaxSequence = 32;

  explicit KeyDecoder(TerminalFlavour flavour = TerminalFlavour::kXterm)
      : flavour_(flavour) {}

  void SetFlavour(TerminalFlavour flavour) { flavour_ = flavour; }

  // Takes bytes as they arrive at time `now` (microseconds of the clock
  // service); every complete key is appended to `keys`.
  void Feed(std::string_view bytes, int64_t now, std::vector<KeyPair>& keys);
  // Once the wait is over, a pending ESC becomes the ESC key (and a cut
  // sequence is decided or dropped).
  void Expire(int64_t now, std::vector<KeyPair>& keys);
  bool Pending() const { return !pending_.empty(); }
  // When the wait for the pending bytes ends.
  int64_t Deadline() const { return pendingSince_ + kEscapeWaitMicros; }

 private:
  void DecodePending(bool final, std::vector<KeyPair>& keys);
  void DiscardOverlongRest();

  TerminalFlavour flavour_;
  std::string pending_;
  int64_t pendingSince_ = 0;
  bool discarding_ = false;
};

}  // namespace torvel
