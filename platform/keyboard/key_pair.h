// A key as the PC BIOS reports it: the character and the keyboard's scan
// code.  Extended keys (function keys, cursor keys, Alt combinations) have
// the character 0; programs then read the scan code as a second byte.
#pragma once

#include <cstdint>
#include <optional>

namespace torvel {

// The shift state bits of the BIOS data area that mattered for the key.
enum KeyModifier : uint8_t {
  kModShift = 0x01,
  kModCtrl = 0x04,
  kModAlt = 0x08,
};

struct KeyPair {
  uint8_t Char = 0;
  uint8_t Scan = 0;
  uint8_t Modifiers = 0;

  bool Extended() const { return Char == 0; }
  // The BIOS word: scan code in the high byte.
  uint16_t Code() const { return static_cast<uint16_t>((Scan << 8) | Char); }
  bool operator==(const KeyPair& other) const {
    return Char == other.Char && Scan == other.Scan;
  }
};

// Scan codes of the US keyboard as the BIOS reports them.
namespace scan {
inline constexpr uint8_t kEsc = 1;
inline constexpr uint8_t kBackspace = 14;
inline constexpr uint8_t kTab = 15;
inline constexpr uint8_t kEnter = 28;
inline constexpr uint8_t kSpace = 57;
inline constexpr uint8_t kF1 = 59;  // .. F10 = 68
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;
inline constexpr uint8_t kShiftF1 = 84;  // .. 93
inline constexpr uint8_t kCtrlF1 = 94;   // .. 103
inline constexpr uint8_t kAltF1 = 104;   // .. 113
inline constexpr uint8_t kCtrlPrtSc = 114;
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPgDn = 118;
inline constexpr uint8_t kCtrlHome = 119;
inline constexpr uint8_t kAlt1 = 120;  // .. Alt-9 = 128, Alt-0 = 129
inline constexpr uint8_t kAltMinus = 130;
inline constexpr uint8_t kAltEquals = 131;
inline constexpr uint8_t kCtrlPgUp = 132;
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kF12 = 134;
inline constexpr uint8_t kShiftF11 = 135;
inline constexpr uint8_t kCtrlF11 = 137;
inline constexpr uint8_t kAltF11 = 139;
}  // namespace scan

// The keys of the cursor and editing block.
enum class EditingKey {
  kHome,
  kUp,
  kPgUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPgDn,
  kIns,
  kDel
};

// The scan code of the key that types this ASCII character; 0 when none.
uint8_t ScanCodeOfChar(uint8_t c);
// An ordinary character key (CP437), with its scan code where the US
// keyboard has one.
KeyPair CharKey(uint8_t c);
// F1..F12 with Shift, Ctrl or Alt (Alt wins over Ctrl, Ctrl over Shift).
KeyPair FunctionKey(int number, uint8_t modifiers);
KeyPair EditingKeyPair(EditingKey key, uint8_t modifiers);
// Alt with a letter, digit, '-' or '=' or other punctuation of the US
// keyboard; empty when the character has no key.
std::optional<KeyPair> AltKey(uint8_t c);
// Ctrl with a letter: the character 1..26.
KeyPair CtrlKey(uint8_t letter);
// The ESC key.
KeyPair EscapeKey();

}  // namespace torvel
