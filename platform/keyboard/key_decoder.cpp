/*
 * Turns the bytes of a terminal into PC keys of character, scan code and modifiers. Bytes fed in
 * collect in pending_; a Parser looks at their front without changing them, and its Step tells
 * DecodePending how many to erase and whether a key came out. A sequence that may still grow stays
 * pending until more bytes come or Expire finds the deadline passed, which settles a lone ESC as
 * the Escape key. A sequence over the length limit sets discarding_, and its rest is dropped as it
 * arrives, even in later calls.
 */
#include "platform/keyboard/key_decoder.h"

#include "platform/text/cp437.h"

namespace torvel {

namespace {

constexpr uint8_t kEscByte = 0x1B;

// One decoding step over the front of the pending bytes.
struct Step {
  // kOverlong: a sequence longer than the decoder looks at; the rest of it
  // is thrown away as it comes.
  enum Kind { kKey, kSwallow, kIncomplete, kOverlong } What = kIncomplete;
  // The number of bytes to take off the front; 0 goes with kIncomplete, where nothing may be
  // removed yet.
  std::size_t Consumed = 0;
  KeyPair Key;
};

Step KeyStep(std::size_t consumed, KeyPair key) {
  return Step{Step::kKey, consumed, key};
}
// For input that is understood or broken but gives no key: the bytes go and nothing is reported.
Step SwallowStep(std::size_t consumed) {
  return Step{Step::kSwallow, consumed, {}};
}
Step IncompleteStep() {
  return Step{};
}
Step OverlongStep(std::size_t consumed) {
  return Step{Step::kOverlong, consumed, {}};
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint8_t ModifiersOfParameter(int parameter) {
  // 0 (no parameter) and 1 both mean no modifier. For 6 the bits are 5, which is Shift and Ctrl.
  if (parameter < 2)
    return 0;
  const int bits = parameter - 1;
  uint8_t modifiers = 0;
  if (bits & 1)
    modifiers |= kModShift;
  // The PC has no Meta key, so Meta counts as Alt.
  if (bits & (2 | 8))
    modifiers |= kModAlt;
  if (bits & 4)
    modifiers |= kModCtrl;
  return modifiers;
}

// The list starts with one 0 and so is never empty: "" gives {0}, "1;5" gives {1, 5}, ";5" gives
// {0, 5}. The text must hold digits and ';' alone, as the digits are not checked here.
std::vector<int> SplitParameters(std::string_view text) {
  std::vector<int> numbers{0};
  for (char c : text) {
    if (c == ';') {
      // Further digits are dropped once a number has reached 10000, so it stays below 100000 and
      // cannot overflow.
      numbers.push_back(0);
    } else if (numbers.back() < 10000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

// Sequences with other characters, such as a '?' in front, are no keys; ParseCsi swallows them
// whole.
bool IsPlainParameterText(std::string_view text) {
  for (char c : text)
    if (!(c >= '0' && c <= '9') && c != ';')
      return false;
  return true;
}

// Decodes one step from the front of the bytes. They must not be empty, since Parse reads the
// first one unchecked. final says that no more bytes are awaited, so every doubtful case has to be
// settled now.
class Parser {
 public:
  Parser(std::string_view bytes, TerminalFlavour flavour, bool final)
      : b_(bytes), flavour_(flavour), final_(final) {}

  Step Parse() {
    const auto first = Byte(0);
    if (first == kEscByte)
      return ParseEscape();
    if (first >= 0x80)
      return ParseUtf8();
    return KeyStep(1, PlainKey(first));
  }

 private:
  // char may be signed; without the cast, comparisons such as >= 0x80 would fail.
  uint8_t Byte(std::size_t i) const { return static_cast<uint8_t>(b_[i]); }

  static KeyPair PlainKey(uint8_t c) {
    switch (c) {
      case 0:
        return KeyPair{0, 3, kModCtrl};  // Ctrl-2 on the PC
      case 8:
      case 0x7F:  // what terminals send for Backspace
        return KeyPair{8, scan::kBackspace, 0};
      case 9:
        return KeyPair{9, scan::kTab, 0};
      case 10:
        // A line feed counts as Ctrl-Enter, a carriage return as Enter alone.
        return KeyPair{10, scan::kEnter, kModCtrl};
      case 13:
        return KeyPair{13, scan::kEnter, 0};
      case 0x1C:
        return KeyPair{c, 43, kModCtrl};
      case 0x1D:
        return KeyPair{c, 27, kModCtrl};
      case 0x1E:
        return KeyPair{c, 7, kModCtrl};
      case 0x1F:
        return KeyPair{c, 12, kModCtrl};
      default:
        break;
    }
    // 1 gives 'a' and 26 gives 'z'. Backspace, Tab, line feed and Enter lie in this range too and
    // had to be picked out above.
    if (c >= 1 && c <= 26)
      return CtrlKey(static_cast<uint8_t>('a' + c - 1));
    return CharKey(c);
  }

  Step ParseUtf8() {
    const auto lead = Byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would lie beyond Unicode. These
    // and stray continuation bytes are swallowed one at a time.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07u;
    } else {
      return SwallowStep(1);
    }
    for (std::size_t i = 1; i < length; ++i) {
      // The character may be split between two reads, so wait for the rest; at the deadline the
      // fragment is dropped.
      if (i >= b_.size())
        return final_ ? SwallowStep(b_.size()) : IncompleteStep();
      const auto next = Byte(i);
      // The byte that breaks the character is not consumed, so an ESC or a letter there is decoded
      // in the next step.
      if ((next & 0xC0) != 0x80)
        return SwallowStep(i);
      // For ü (C3 BC) the lead leaves 3, and 3 << 6 | 0x3C gives 0xFC.
      value = (value << 6) | (next & 0x3Fu);
    }
    auto cp437 = UnicodeToCp437(value);
    // Characters without a CP437 code give no key. A value below 0x80 comes from an overlong form,
    // such as E0 81 81 for 'A', and is refused as well.
    if (!cp437 || value < 0x80)
      return SwallowStep(length);
    return KeyStep(length, KeyPair{*cp437, 0, 0});
  }

  Step ParseEscape() {
    // A single ESC may be the Escape key or the start of a sequence; just the passing of time can
    // tell them apart.
    if (b_.size() == 1)
      return final_ ? KeyStep(1, EscapeKey()) : IncompleteStep();
    const auto second = Byte(1);
    if (second == '[' || second == 'O') {
      Step step = second == '[' ? ParseCsi(2, 0) : ParseSs3(2, 0);
      if (step.What == Step::kIncomplete && final_) {
        // ESC [ or ESC O and nothing more: Alt with that key.
        if (b_.size() == 2)
          return KeyStep(2, *AltKey(second));
        // A sequence cut off in the middle goes as a whole, so that its digits do not appear as
        // typed characters.
        return SwallowStep(b_.size());
      }
      return step;
    }
    if (second == kEscByte) {
      // ESC ESC [ ...: a terminal that sends Alt as an ESC prefix.
      if (b_.size() == 2)
        return final_ ? KeyStep(1, EscapeKey()) : IncompleteStep();
      const auto third = Byte(2);
      // The first ESC is a key by itself; the second stays pending and is decoded with what
      // follows it.
      if (third != '[' && third != 'O')
        return KeyStep(1, EscapeKey());
      // Parsing starts behind both ESCs and the introducer, with Alt already set for the first
      // ESC.
      Step step = third == '[' ? ParseCsi(3, kModAlt) : ParseSs3(3, kModAlt);
      // Just the first ESC is consumed. The loop in DecodePending goes on with final still set, so
      // ESC ESC [ ends up as Escape and then Alt-[.
      if (step.What == Step::kIncomplete && final_)
        return KeyStep(1, EscapeKey());
      return step;
    }
    // Printable characters and both Backspace codes; AltKey may have no key for one, and then the
    // pair is dropped so the character does not come through without Alt.
    if ((second >= 0x20 && second <= 0x7E) || second == 0x7F || second == 8) {
      auto alt = AltKey(second);
      return alt ? KeyStep(2, *alt) : SwallowStep(2);
    }
    // ESC and then a control key: both keys, each on its own.
    return KeyStep(1, EscapeKey());
  }

  // start is the index behind the introducer, 2 or 3 depending on an ESC prefix. Modifiers passed
  // in are added to those the sequence names.
  Step ParseCsi(std::size_t start, uint8_t modifiers) {
    if (start >= b_.size())
      return IncompleteStep();
    if (Byte(start) == '[')
      return ParseLinuxFunctionKey(start + 1, modifiers);
    std::size_t i = start;
    while (i < b_.size()) {
      const auto c = Byte(i);
      if (c >= 0x40 && c <= 0x7E)
        break;
      // Not a byte of such a sequence. What came before is swallowed, but this byte stays, since
      // it may be an ESC that begins the next key.
      if (c < 0x20 || c > 0x3F)
        return SwallowStep(i);
      // i counts from the first ESC, so the limit covers the whole sequence. It keeps endless
      // parameters from piling up in pending_.
      if (++i >= kSequenceLimit)
        return OverlongStep(i);
    }
    if (i >= b_.size())
      return IncompleteStep();
    const std::string_view parameters = b_.substr(start, i - start);
    const auto final = static_cast<char>(Byte(i));
    const std::size_t consumed = i + 1;
    if (!IsPlainParameterText(parameters))
      return SwallowStep(consumed);
    const std::vector<int> numbers = SplitParameters(parameters);
    // ESC [ 1 ; 5 A gives {1, 5}: the 5 stands for Ctrl and the A for Up, so the key is Ctrl-Up.
    if (numbers.size() > 1)
      modifiers |= ModifiersOfParameter(numbers[1]);
    return CsiKey(final, numbers[0], modifiers, consumed);
  }

  // Chooses the key by the final byte. number matters for the numbered keys alone, so ParseSs3 can
  // pass a 1 for the letters the two forms share.
  Step CsiKey(char final, int number, uint8_t modifiers, std::size_t consumed) {
    switch (final) {
      case 'A':
        return KeyStep(consumed, EditingKeyPair(EditingKey::kUp, modifiers));
      case 'B':
        return KeyStep(consumed, EditingKeyPair(EditingKey::kDown, modifiers));
      case 'C':
        return KeyStep(consumed, EditingKeyPair(EditingKey::kRight, modifiers));
      case 'D':
        return KeyStep(consumed, EditingKeyPair(EditingKey::kLeft, modifiers));
      case 'H':
        return KeyStep(consumed, EditingKeyPair(EditingKey::kHome, modifiers));
      case 'F':
        return KeyStep(consumed, EditingKeyPair(EditingKey::kEnd, modifiers));
      case 'P':
      case 'Q':
      case 'R':
      case 'S':
        // 'P' gives F1 and 'S' gives F4.
        return KeyStep(consumed, FunctionKey(final - 'P' + 1, modifiers));
      case 'Z':
        // Back-tab has a sequence of its own that already means Shift, so Shift is added without a
        // parameter.
        return KeyStep(consumed,
                       KeyPair{0, scan::kTab,
                               static_cast<uint8_t>(modifiers | kModShift)});
      case 'a':
      case 'b':
      case 'c':
      case 'd':  // rxvt: Shift with the arrows
        return KeyStep(
            consumed,
            ArrowKey(final - 'a', static_cast<uint8_t>(modifiers | kModShift)));
      case '~':
        return NumberedKey(number, modifiers, consumed);
      case '^':  // rxvt: Ctrl, Shift and both with the numbered keys
        return NumberedKey(number, static_cast<uint8_t>(modifiers | kModCtrl),
                           consumed);
      case '$':
        return NumberedKey(number, static_cast<uint8_t>(modifiers | kModShift),
                           consumed);
      case '@':
        return NumberedKey(
            number, static_cast<uint8_t>(modifiers | kModCtrl | kModShift),
            consumed);
      default:
        return SwallowStep(consumed);
    }
  }

  // index is 0 to 3 in the order of the letters a to d, the same up, down, right, left as for A to
  // D.
  static KeyPair ArrowKey(int index, uint8_t modifiers) {
    static constexpr EditingKey kArrows[] = {EditingKey::kUp, EditingKey::kDown,
                                             EditingKey::kRight,
                                             EditingKey::kLeft};
    return EditingKeyPair(kArrows[index], modifiers);
  }

  // ESC [ n ~: the editing block and the function keys by number.
  Step NumberedKey(int number, uint8_t modifiers, std::size_t consumed) {
    const auto shifted = static_cast<uint8_t>(modifiers | kModShift);
    switch (number) {
      case 1:
      case 7:
        return KeyStep(consumed, EditingKeyPair(EditingKey::kHome, modifiers));
      case 2:
        return KeyStep(consumed, EditingKeyPair(EditingKey::kIns, modifiers));
      case 3:
        return KeyStep(consumed, EditingKeyPair(EditingKey::kDel, modifiers));
      case 4:
      case 8:
        return KeyStep(consumed, EditingKeyPair(EditingKey::kEnd, modifiers));
      case 5:
        return KeyStep(consumed, EditingKeyPair(EditingKey::kPgUp, modifiers));
      case 6:
        return KeyStep(consumed, EditingKeyPair(EditingKey::kPgDn, modifiers));
      case 23:
      case 24:
        // The same numbers mean different keys: 23 is Shift-F1 on the Linux console (23 - 22) but
        // F11 elsewhere (23 - 12).
        if (flavour_ == TerminalFlavour::kLinuxConsole)
          return KeyStep(consumed, FunctionKey(number - 22, shifted));
        return KeyStep(consumed, FunctionKey(number - 12, modifiers));
      default:
        break;
    }
    // F1..F10 as 11..15, 17..21; Shift-F3..Shift-F10 as 25, 26, 28, 29,
    // 31..34 (the Linux console's and rxvt's F13..F20).
    static constexpr int kFunctionNumbers[] = {11, 12, 13, 14, 15,
                                               17, 18, 19, 20, 21};
    static constexpr int kShiftedNumbers[] = {25, 26, 28, 29, 31, 32, 33, 34};
    // The position gives the key: 17 is at index 5 and so F6. A table is needed because the
    // numbers skip 16.
    for (int i = 0; i < 10; ++i)
      if (kFunctionNumbers[i] == number)
        return KeyStep(consumed, FunctionKey(i + 1, modifiers));
    // This table begins at Shift-F3, hence i + 3: 25 gives Shift-F3 and 34 gives Shift-F10.
    for (int i = 0; i < 8; ++i)
      if (kShiftedNumbers[i] == number)
        return KeyStep(consumed, FunctionKey(i + 3, shifted));
    return SwallowStep(consumed);
  }

  // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
  Step ParseLinuxFunctionKey(std::size_t at, uint8_t modifiers) {
    if (at >= b_.size())
      return IncompleteStep();
    const auto c = Byte(at);
    if (c >= 'A' && c <= 'E')
      return KeyStep(at + 1, FunctionKey(c - 'A' + 1, modifiers));
    // An unknown letter goes together with its prefix, so it is not taken for typed text.
    return SwallowStep(at + 1);
  }

  Step ParseSs3(std::size_t start, uint8_t modifiers) {
    std::size_t i = start;
    while (i < b_.size() &&
           ((Byte(i) >= '0' && Byte(i) <= '9') || Byte(i) == ';'))
      if (++i >= kSequenceLimit)
        return OverlongStep(i);
    if (i >= b_.size())
      return IncompleteStep();
    const std::vector<int> numbers =
        SplitParameters(b_.substr(start, i - start));
    // The last number is the modifier, so both ESC O 5 P and ESC O 1 ; 5 P are Ctrl-F1. Without
    // digits it is 0 and adds nothing.
    modifiers |= ModifiersOfParameter(numbers.back());
    const auto final = static_cast<char>(Byte(i));
    const std::size_t consumed = i + 1;
    switch (final) {
      case 'P':
      case 'Q':
      case 'R':
      case 'S':
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'H':
      case 'F':
        return CsiKey(final, 1, modifiers, consumed);
      case 'a':
      case 'b':
      case 'c':
      case 'd':  // rxvt: Ctrl with the arrows
        return KeyStep(
            consumed,
            ArrowKey(final - 'a', static_cast<uint8_t>(modifiers | kModCtrl)));
      case 'M':
        return KeyStep(consumed, KeyPair{13, scan::kEnter, 0});
      default:
        break;
    }
    // The keypad in application mode: ESC O j .. ESC O y.
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    // The letters j to y run parallel to the 16 characters of the table: j is '*', p at index 6 is
    // '0', y is '9'.
    if (final >= 'j' && final <= 'y')
      return KeyStep(consumed,
                     CharKey(static_cast<uint8_t>(
                         kKeypad[static_cast<std::size_t>(final - 'j')])));
    if (final == 'X')
      return KeyStep(consumed, CharKey('='));
    return SwallowStep(consumed);
  }

  static constexpr std::size_t kSequenceLimit = KeyDecoder::kMaxSequence;

  // A view into the decoder's pending_, valid until bytes are erased there; DecodePending
  // therefore makes a new Parser for each step.
  std::string_view b_;
  TerminalFlavour flavour_;
  bool final_;
};

}  // namespace

// Compares the beginning, so longer names such as "linux-16color" count as the console too. It
// decides what the numbers 23 and 24 mean.
TerminalFlavour FlavourOfTerminalType(std::string_view term) {
  return term.starts_with("linux") ? TerminalFlavour::kLinuxConsole
                                   : TerminalFlavour::kXterm;
}

void KeyDecoder::Feed(std::string_view bytes, int64_t now,
                      std::vector<KeyPair>& keys) {
  if (bytes.empty())
    return;
  // The waiting time counts from the oldest undecoded byte, so bytes that join a waiting sequence
  // do not extend it.
  if (pending_.empty())
    pendingSince_ = now;
  pending_.append(bytes);
  // Measured after appending, so a smaller size later proves that something was decoded. What is
  // left then begins a new sequence and gets the present time.
  const std::size_t before = pending_.size();
  DecodePending(false, keys);
  if (!pending_.empty() && pending_.size() < before)
    pendingSince_ = now;
}

void KeyDecoder::Expire(int64_t now, std::vector<KeyPair>& keys) {
  // Before the deadline nothing happens. Afterwards the bytes are decoded as final, where no
  // branch of the parser answers kIncomplete, so pending_ ends up empty.
  if (Pending() && now >= Deadline())
    DecodePending(true, keys);
}

// Ends because each step other than kIncomplete takes at least one byte. Keys are appended in the
// order they were typed; those already in the list stay.
void KeyDecoder::DecodePending(bool final, std::vector<KeyPair>& keys) {
  while (!pending_.empty()) {
    // The flag outlives the call, so the rest of an overlong sequence is dropped even when it
    // comes in a later Feed.
    if (discarding_) {
      DiscardOverlongRest();
      continue;
    }
    Step step = Parser(pending_, flavour_, final).Parse();
    if (step.What == Step::kIncomplete)
      break;
    if (step.What == Step::kKey)
      keys.push_back(step.Key);
    if (step.What == Step::kOverlong)
      discarding_ = true;
    // Done last, since step tells how much to take and its key has been stored by then.
    pending_.erase(0, step.Consumed);
  }
}

// Drops one byte at a time: parameter bytes keep the discarding going, and anything else ends it.
void KeyDecoder::DiscardOverlongRest() {
  const auto c = static_cast<uint8_t>(pending_.front());
  if (c >= 0x20 && c <= 0x3F) {
    pending_.erase(0, 1);
    return;
  }
  discarding_ = false;
  // A byte outside this range, such as an ESC, does not belong to the old sequence and is left to
  // be decoded as a new key.
  if (c >= 0x40 && c <= 0x7E)
    pending_.erase(0, 1);  // its final byte
}

}  // namespace torvel
