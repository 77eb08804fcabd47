/*
 * Builds key pairs from characters, function key numbers and editing keys by looking up or
 * computing the BIOS scan code. Character keys take theirs from a table of the US keyboard, while
 * function and editing keys pick one of several codes by modifier. The functions keep no state;
 * their results depend on the arguments and constant tables alone.
 */
#include "platform/keyboard/key_pair.h"

#include <cctype>

namespace torvel {

namespace {

struct ScanOfChars {
  const char* Chars;  // unshifted, shifted
  uint8_t Scan;
};

// The US keyboard, key by key.
constexpr ScanOfChars kUsKeys[] = {
    {"1!", 2},   {"2@", 3},  {"3#", 4},  {"4$", 5},  {"5%", 6},   {"6^", 7},
    {"7&", 8},   {"8*", 9},  {"9(", 10}, {"0)", 11}, {"-_", 12},  {"=+", 13},
    {"qQ", 16},  {"wW", 17}, {"eE", 18}, {"rR", 19}, {"tT", 20},  {"yY", 21},
    {"uU", 22},  {"iI", 23}, {"oO", 24}, {"pP", 25}, {"[{", 26},  {"]}", 27},
    {"aA", 30},  {"sS", 31}, {"dD", 32}, {"fF", 33}, {"gG", 34},  {"hH", 35},
    {"jJ", 36},  {"kK", 37}, {"lL", 38}, {";:", 39}, {"'\"", 40}, {"`~", 41},
    {"\\|", 43}, {"zZ", 44}, {"xX", 45}, {"cC", 46}, {"vV", 47},  {"bB", 48},
    {"nN", 49},  {"mM", 50}, {",<", 51}, {".>", 52}, {"/?", 53},  {"  ", 57},
};

// There is no Shift field, because Shift leaves these keys at their plain code.
struct EditingScans {
  uint8_t Plain, Ctrl, Alt;
};

// Indexed by EditingKey.  Ctrl-Up, Ctrl-Down, Ctrl-Ins, Ctrl-Del and the
// Alt forms are the enhanced keyboard's.
constexpr EditingScans kEditingScans[] = {
    {scan::kHome, scan::kCtrlHome, 151},
    {scan::kUp, 141, 152},
    {scan::kPgUp, scan::kCtrlPgUp, 153},
    {scan::kLeft, scan::kCtrlLeft, 155},
    {scan::kRight, scan::kCtrlRight, 157},
    {scan::kEnd, scan::kCtrlEnd, 159},
    {scan::kDown, 145, 160},
    {scan::kPgDn, scan::kCtrlPgDn, 161},
    {scan::kIns, 146, 162},
    {scan::kDel, 147, 163},
};

// Alt wins over Ctrl, Ctrl over Shift, as the BIOS reports them.
uint8_t PickByModifier(uint8_t modifiers, uint8_t plain, uint8_t shift,
                       uint8_t ctrl, uint8_t alt) {
  // The order of the tests is the precedence: with Ctrl and Alt both set, the Alt code is
  // returned.
  if (modifiers & kModAlt)
    return alt;
  if (modifiers & kModCtrl)
    return ctrl;
  if (modifiers & kModShift)
    return shift;
  return plain;
}

}  // namespace

uint8_t ScanCodeOfChar(uint8_t c) {
  // These control characters are not in kUsKeys, so they are settled first.
  switch (c) {
    case 8:
      return scan::kBackspace;
    case 9:
      return scan::kTab;
    case 13:
      return scan::kEnter;
    case 27:
      return scan::kEsc;
    default:
      break;
  }
  // Either character of a key matches, so 'a' and 'A' both give 30. A CP437 letter such as 0x84
  // matches nothing and gives 0.
  for (const auto& key : kUsKeys)
    if (key.Chars[0] == static_cast<char>(c) ||
        key.Chars[1] == static_cast<char>(c))
      return key.Scan;
  return 0;
}

KeyPair CharKey(uint8_t c) {
  return KeyPair{c, ScanCodeOfChar(c), 0};
}

KeyPair FunctionKey(int number, uint8_t modifiers) {
  // F11 and F12 have code ranges of their own, apart from F1 to F10. Ctrl-F12 has offset 1 and
  // gives 137 + 1 = 138. The number is not checked here; callers must pass 1 to 12.
  const bool high = number >= 11;
  const auto offset = static_cast<uint8_t>(high ? number - 11 : number - 1);
  auto at = [offset](uint8_t first) {
    return static_cast<uint8_t>(first + offset);
  };
  uint8_t code =
      high ? PickByModifier(modifiers, at(scan::kF11), at(scan::kShiftF11),
                            at(scan::kCtrlF11), at(scan::kAltF11))
           : PickByModifier(modifiers, at(scan::kF1), at(scan::kShiftF1),
                            at(scan::kCtrlF1), at(scan::kAltF1));
  return KeyPair{0, code, modifiers};
}

KeyPair EditingKeyPair(EditingKey key, uint8_t modifiers) {
  // The table rows must stay in the order of the EditingKey enumerators.
  const EditingScans& scans = kEditingScans[static_cast<int>(key)];
  return KeyPair{0,
                 PickByModifier(modifiers, scans.Plain, scans.Plain, scans.Ctrl,
                                scans.Alt),
                 modifiers};
}

std::optional<KeyPair> AltKey(uint8_t c) {
  // Alt digits do not use the key's own scan code: '5' is 120 + 4 = 124, not 6. They must
  // therefore be handled before the general lookup below.
  if (c >= '1' && c <= '9')
    return KeyPair{0, static_cast<uint8_t>(scan::kAlt1 + (c - '1')), kModAlt};
  if (c == '0')
    return KeyPair{0, static_cast<uint8_t>(scan::kAlt1 + 9), kModAlt};
  if (c == '-')
    return KeyPair{0, scan::kAltMinus, kModAlt};
  if (c == '=')
    return KeyPair{0, scan::kAltEquals, kModAlt};
  if (c == 8 || c == 0x7F)
    return KeyPair{0, scan::kBackspace, kModAlt};
  uint8_t code = ScanCodeOfChar(c);
  // Space does have a scan code, but Alt-Space is still reported as no key.
  if (code == 0 || c == ' ')
    return std::nullopt;
  return KeyPair{0, code, kModAlt};
}

KeyPair CtrlKey(uint8_t letter) {
  // Lower case makes the subtraction work for both cases: 'C' becomes 'c', character 3, scan code
  // 46. Anything but a letter would give a meaningless character.
  auto lower = static_cast<uint8_t>(std::tolower(letter));
  return KeyPair{static_cast<uint8_t>(lower - 'a' + 1), ScanCodeOfChar(lower),
                 kModCtrl};
}

KeyPair EscapeKey() {
  return KeyPair{27, scan::kEsc, 0};
}

}  // namespace torvel
