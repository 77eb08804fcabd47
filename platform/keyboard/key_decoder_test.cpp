/*
 * Feeds byte strings to a KeyDecoder and compares the keys that come out, written as text, with
 * the expected ones. The table tests go through ExpectSequences, which sends each row to Decode;
 * that makes a fresh decoder per row, so nothing left pending by one row can reach the next.
 * Decode feeds at time 0 and then lets the wait run out, so a row shows the final outcome, not
 * when a key appeared. The timing itself is checked by a test that drives one decoder by hand.
 */
#include "platform/keyboard/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

using Keys = std::vector<KeyPair>;

// Comparing text makes a failed check print the keys, Alt-F1 as "(0,104)". The modifiers are not
// in the text, so only character and scan code are compared.
std::string Describe(const Keys& keys) {
  std::string out;
  // The longest pair, "(255,255)", takes nine characters and the terminating zero.
  char one[16];
  for (const KeyPair& key : keys) {
    std::snprintf(one, sizeof one, "(%u,%u)", key.Char, key.Scan);
    out += one;
  }
  return out.empty() ? "nothing" : out;
}

// Everything arrives at once; then the wait for a lone ESC runs out.
Keys Decode(std::string_view bytes,
            TerminalFlavour flavour = TerminalFlavour::kXterm) {
  KeyDecoder decoder(flavour);
  Keys keys;
  decoder.Feed(bytes, 0, keys);
  // The bytes came at time 0, so this is exactly the deadline: the wait must count as over when
  // `now` equals it, not only afterwards.
  decoder.Expire(KeyDecoder::kEscapeWaitMicros, keys);
  // Even a sequence that was cut off must be gone once the wait has ended.
  EXPECT_FALSE(decoder.Pending());
  return keys;
}

KeyPair Ext(uint8_t scan) {
  return KeyPair{0, scan, 0};
}
KeyPair Chr(uint8_t c, uint8_t scan) {
  return KeyPair{c, scan, 0};
}

// Bytes ends at the first zero byte, so a row cannot contain one. An empty Expected means the
// bytes must yield no key.
struct SequenceCase {
  const char* Bytes;
  Keys Expected;
};

void ExpectSequences(const std::vector<SequenceCase>& cases,
                     TerminalFlavour flavour) {
  for (const SequenceCase& c : cases) {
    std::string shown;
    // ESC is spelled out to keep the failure message readable; other bytes are shown as they are.
    for (char b : std::string_view(c.Bytes))
      shown += (b == 0x1B) ? std::string("ESC") : std::string(1, b);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure.
    EXPECT_EQ(Describe(Decode(c.Bytes, flavour)), Describe(c.Expected))
        << shown;
  }
}

// The modifier parameter is 1 plus a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. ESC [1;5P has 5 - 1
// = 4, Ctrl, so F1 gives 94; a 7 leaves 6, Alt and Ctrl, and Alt wins with 104.
TEST(KeyDecoder, XtermFunctionKeysWithModifiers) {
  ExpectSequences(
      {
          {"\x1bOP", {Ext(59)}},
          {"\x1bOQ", {Ext(60)}},
          {"\x1bOR", {Ext(61)}},
          {"\x1bOS", {Ext(62)}},
          {"\x1b[15~", {Ext(63)}},
          {"\x1b[17~", {Ext(64)}},
          {"\x1b[18~", {Ext(65)}},
          {"\x1b[19~", {Ext(66)}},
          {"\x1b[20~", {Ext(67)}},
          {"\x1b[21~", {Ext(68)}},
          {"\x1b[23~", {Ext(133)}},
          {"\x1b[24~", {Ext(134)}},
          {"\x1b[11~", {Ext(59)}},
          {"\x1b[14~", {Ext(62)}},  // rxvt, PuTTY
          {"\x1b[1;2P", {Ext(84)}},
          {"\x1b[1;2S", {Ext(87)}},
          {"\x1b[15;2~", {Ext(88)}},
          {"\x1b[21;2~", {Ext(93)}},
          {"\x1b[1;5P", {Ext(94)}},
          {"\x1b[15;5~", {Ext(98)}},
          {"\x1b[17;5~", {Ext(99)}},
          {"\x1b[21;5~", {Ext(103)}},
          {"\x1b[1;3P", {Ext(104)}},
          {"\x1b[18;3~", {Ext(110)}},
          {"\x1b[21;3~", {Ext(113)}},
          {"\x1b[1;7P", {Ext(104)}},   // Ctrl-Alt: Alt
          {"\x1b[1;9Q", {Ext(105)}},   // Meta counts as Alt
          {"\x1bO5P", {Ext(94)}},      // old xterm: modifier inside SS3
          {"\x1b\x1bOP", {Ext(104)}},  // Alt as an ESC prefix
          {"\x1b[24;2~", {Ext(136)}},
          {"\x1b[23;5~", {Ext(137)}},
          {"\x1b[25~", {Ext(86)}},
          {"\x1b[34~", {Ext(93)}},
      },
      TerminalFlavour::kXterm);
}

// The numbers skip 27 and 30 while the scan codes run on: 26 is 87, 28 is 88, 29 is 89 and 31 is
// 90. ESC [[F must not be read as ESC [F, which is End.
TEST(KeyDecoder, LinuxConsoleFunctionKeys) {
  ExpectSequences(
      {
          {"\x1b[[A", {Ext(59)}},  {"\x1b[[B", {Ext(60)}},
          {"\x1b[[C", {Ext(61)}},  {"\x1b[[D", {Ext(62)}},
          {"\x1b[[E", {Ext(63)}},  {"\x1b[17~", {Ext(64)}},
          {"\x1b[21~", {Ext(68)}}, {"\x1b[23~", {Ext(84)}},
          {"\x1b[24~", {Ext(85)}}, {"\x1b[25~", {Ext(86)}},
          {"\x1b[26~", {Ext(87)}}, {"\x1b[28~", {Ext(88)}},
          {"\x1b[29~", {Ext(89)}}, {"\x1b[31~", {Ext(90)}},
          {"\x1b[32~", {Ext(91)}}, {"\x1b[33~", {Ext(92)}},
          {"\x1b[34~", {Ext(93)}}, {"\x1b[1~", {Ext(71)}},
          {"\x1b[4~", {Ext(79)}},  {"\x1b[[F", {}},  // no such key
      },
      TerminalFlavour::kLinuxConsole);
}

// The ESC [ and ESC O forms of a cursor key must give the same code. With rxvt a lower-case final
// letter or a closing ^ stands for Ctrl, so ESC Od equals ESC [1;5D, both 115.
TEST(KeyDecoder, CursorAndEditingKeys) {
  ExpectSequences(
      {
          {"\x1b[A", {Ext(72)}},      {"\x1b[B", {Ext(80)}},
          {"\x1b[C", {Ext(77)}},      {"\x1b[D", {Ext(75)}},
          {"\x1bOA", {Ext(72)}},      {"\x1bOD", {Ext(75)}},
          {"\x1b[H", {Ext(71)}},      {"\x1b[F", {Ext(79)}},
          {"\x1bOH", {Ext(71)}},      {"\x1bOF", {Ext(79)}},
          {"\x1b[1~", {Ext(71)}},     {"\x1b[7~", {Ext(71)}},
          {"\x1b[4~", {Ext(79)}},     {"\x1b[8~", {Ext(79)}},
          {"\x1b[2~", {Ext(82)}},     {"\x1b[3~", {Ext(83)}},
          {"\x1b[5~", {Ext(73)}},     {"\x1b[6~", {Ext(81)}},
          {"\x1b[1;5D", {Ext(115)}},  {"\x1b[1;5C", {Ext(116)}},
          {"\x1b[1;5F", {Ext(117)}},  {"\x1b[6;5~", {Ext(118)}},
          {"\x1b[1;5H", {Ext(119)}},  {"\x1b[5;5~", {Ext(132)}},
          {"\x1b[1;5A", {Ext(141)}},  {"\x1b[3;5~", {Ext(147)}},
          {"\x1b[1;3A", {Ext(152)}},  {"\x1b[1;2A", {Ext(72)}},  // Shift: plain
          {"\x1b\x1b[D", {Ext(155)}}, {"\x1bOd", {Ext(115)}},  // rxvt Ctrl-Left
          {"\x1b[2^", {Ext(146)}},    {"\x1b[Z", {Ext(15)}},   // Shift-Tab
          {"\x1bOM", {Chr(13, 28)}},  {"\x1bOq", {Chr('1', 2)}},  // keypad
      },
      TerminalFlavour::kXterm);
}

// The scan code belongs to the key, not the character, so x and X both give 45. Some literals are
// split in two because a hex escape takes in every hex digit that follows: "\x1ba" would be one
// escape, not ESC and an a.
TEST(KeyDecoder, AltWithLettersAndDigits) {
  ExpectSequences(
      {
          {"\x1bx", {Ext(45)}},
          {"\x1bX", {Ext(45)}},
          {"\x1bq", {Ext(16)}},
          {"\x1bp", {Ext(25)}},
          {"\x1b"
           "a",
           {Ext(30)}},
          {"\x1bl", {Ext(38)}},
          {"\x1bz", {Ext(44)}},
          {"\x1bm", {Ext(50)}},
          {"\x1b"
           "1",
           {Ext(120)}},
          {"\x1b"
           "9",
           {Ext(128)}},
          {"\x1b"
           "0",
           {Ext(129)}},
          {"\x1b-", {Ext(130)}},
          {"\x1b=", {Ext(131)}},
          {"\x1b\x7f", {Ext(14)}},
      },
      TerminalFlavour::kXterm);
}

// Line feed keeps its character 10 but has the scan code of Enter. A control byte takes the scan
// code of its letter: 25 is Ctrl-Y, and Y is 21. The last row checks that a sequence ends at its
// final letter, leaving the c after it an ordinary key.
TEST(KeyDecoder, OrdinaryAndControlCharacters) {
  ExpectSequences(
      {
          {"A", {Chr('A', 30)}},
          {"a", {Chr('a', 30)}},
          {"7", {Chr('7', 8)}},
          {" ", {Chr(' ', 57)}},
          {"\r", {Chr(13, 28)}},
          {"\n", {Chr(10, 28)}},
          {"\t", {Chr(9, 15)}},
          {"\x7f", {Chr(8, 14)}},  // Backspace as terminals send it
          {"\x08", {Chr(8, 14)}},
          {"\x03", {Chr(3, 46)}},  // Ctrl-C is a key, not a signal
          {"\x19", {Chr(25, 21)}},
          {"ab\x1b[Ac", {Chr('a', 30), Chr('b', 48), Ext(72), Chr('c', 46)}},
      },
      TerminalFlavour::kXterm);
}

// Scan code 0 marks characters the US keyboard has no key for. In the last two rows the x must
// survive although the byte before it is dropped.
TEST(KeyDecoder, Utf8CharactersBecomeCp437) {
  ExpectSequences(
      {
          {"\xC3\xA4", {Chr(0x84, 0)}},  // ä
          {"\xC3\x9C", {Chr(0x9A, 0)}},  // Ü
          {"\xC3\x9F", {Chr(0xE1, 0)}},  // ß
          {"\xC2\xA7", {Chr(0x15, 0)}},  // § has a CP437 byte
          {"\xE2\x82\xAC", {}},          // € has none: dropped
          {"\xFFx", {Chr('x', 45)}},     // a stray byte is dropped
          {"\xC3x", {Chr('x', 45)}},     // a cut character too
      },
      TerminalFlavour::kXterm);
}

// In the overlong row the q after the final x shows that discarding stops at the end of the
// sequence. In the last row the control byte ends the sequence but still counts as a key, Ctrl-A.
TEST(KeyDecoder, UnknownSequencesAreSwallowedNeverShown) {
  ExpectSequences(
      {
          {"\x1b[99~", {}},
          {"\x1b[?1;2c", {}},  // a device attribute report
          {"\x1b[200~", {}},   // bracketed paste start
          {"\x1b[I", {}},      // focus in
          {"\x1b[1;2X", {}},
          {"\x1bOz", {}},
          {"\x1b[5;9;3;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1xq",
           {Chr('q', 16)}},               // too long: dropped whole
          {"\x1b[12\x01", {Chr(1, 30)}},  // a control byte cuts it short
      },
      TerminalFlavour::kXterm);
}

// When the wait ends, ESC with one more byte can still be an Alt key, so ESC [ becomes Alt-[ with
// scan code 26. ESC before a carriage return stays two keys, and a longer unfinished sequence
// gives none.
TEST(KeyDecoder, EscapeAloneAfterTheWait) {
  ExpectSequences(
      {
          {"\x1b", {Chr(27, 1)}},
          {"\x1b\x1b", {Chr(27, 1), Chr(27, 1)}},
          {"\x1bO", {Ext(24)}},  // Alt-O, not the start of a sequence
          {"\x1b[", {Ext(26)}},
          {"\x1b\r", {Chr(27, 1), Chr(13, 28)}},
          {"\x1b[1;", {}},  // a sequence cut off
      },
      TerminalFlavour::kXterm);
}

TEST(KeyDecoder, LoneEscapeWaitsForTheRestOfASequence) {
  KeyDecoder decoder;
  Keys keys;
  decoder.Feed("\x1b", 1000, keys);
  // One microsecond before the deadline, nothing may be decided yet.
  decoder.Expire(1000 + KeyDecoder::kEscapeWaitMicros - 1, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("[1;5", 20000, keys);
  // The final letter completes the sequence, so the key must come from Feed itself, without
  // another Expire.
  decoder.Feed("D", 30000, keys);
  EXPECT_EQ(Describe(keys), Describe({Ext(115)}));

  keys.clear();
  // The q is delivered at once; only the ESC is held back.
  decoder.Feed("q\x1b", 100000, keys);
  EXPECT_EQ(Describe(keys), Describe({Chr('q', 16)}));
  // The wait counts from the Feed that brought the ESC: 100000 + 50000 = 150000.
  EXPECT_EQ(decoder.Deadline(), 100000 + KeyDecoder::kEscapeWaitMicros);
  decoder.Expire(decoder.Deadline(), keys);
  EXPECT_EQ(Describe(keys), Describe({Chr('q', 16), Chr(27, 1)}));
  EXPECT_FALSE(decoder.Pending());
}

// A suffix such as -16color must not hide the Linux console; the other types tried here count as
// xterm.
TEST(KeyDecoder, FlavourComesFromTheTerminalType) {
  EXPECT_EQ(FlavourOfTerminalType("linux"), TerminalFlavour::kLinuxConsole);
  EXPECT_EQ(FlavourOfTerminalType("linux-16color"),
            TerminalFlavour::kLinuxConsole);
  EXPECT_EQ(FlavourOfTerminalType("xterm-256color"), TerminalFlavour::kXterm);
  EXPECT_EQ(FlavourOfTerminalType("tmux-256color"), TerminalFlavour::kXterm);
}

}  // namespace
}  // namespace torvel
