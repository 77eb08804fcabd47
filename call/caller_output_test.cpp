/*
 * Checks the caller output routines twice over: by the exact bytes that reach the caller's end of
 * the pseudo-terminal and by the cells of the local mirror. A test calls a routine, and TakeSent
 * then hands over the received bytes and empties the store, so bytes not taken count towards the
 * next comparison. Where a length is passed, TakeSent waits until at least that many bytes have
 * come and the line falls quiet, so surplus bytes fail the comparison too. The text helpers at the
 * end need no line or screen and run without the fixture.
 */
#include "call/caller_output.h"

#include <gtest/gtest.h>

#include "base/text_routines.h"
#include "call/caller_test_bed.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::CallerTest;

constexpr std::string_view kEsc = "\x1b";

// Builds one ANSI control sequence from its part after the bracket: Seq("12;5H") is ESC, '[' and
// "12;5H".
std::string Seq(std::string_view body) {
  return std::string(kEsc) + "[" + std::string(body);
}

class CallerOutputTest : public CallerTest {};

// In "~J|a" the byte '~' (0x7E) selects cyan and sends 0m and 36m, then J goes out; '|' (0x7C)
// selects grey, 0m and 37m. WriteText thus takes '|' as a colour of its own, unlike WritePipeText,
// which needs a letter behind it.
TEST_F(CallerOutputTest, MarkupBytesSwitchColoursAndAreNeverSent) {
  struct Case {
    std::string Text;
    std::string Line;
  } cases[] = {
      {"", ""},
      {"~J|a", Seq("0m") + Seq("36m") + "J" + Seq("0m") + Seq("37m") + "a"},
      {"\x82x\x80y", Seq("0m") + Seq("1m") + Seq("32m") + "x" + Seq("0m") +
                         Seq("1m") + Seq("34m") + "y"},
      {"\xFC\xFD\xE6\xF0\xF5\x7F",
       Seq("0m") + Seq("32m") + Seq("0m") + Seq("34m") + Seq("0m") + Seq("1m") +
           Seq("33m") + Seq("0m") + Seq("1m") + Seq("36m") + Seq("0m") +
           Seq("1m") + Seq("31m") + Seq("0m") + Seq("1m") + Seq("37m")},
      {"(≡J|a/~N|ein) ? "_cp, "(" + Seq("0m") + Seq("1m") + Seq("36m") + "J" +
                                  Seq("0m") + Seq("37m") + "a/" + Seq("0m") +
                                  Seq("36m") + "N" + Seq("0m") + Seq("37m") +
                                  "ein) ? "},
  };
  for (const Case& c : cases) {
    TakeSent();
    WriteText(c.Text);
    EXPECT_EQ(TakeSent(c.Line.size()), c.Line) << c.Text;
  }
}

// The index into the expected list is the colour number. 0 and 17 lie outside the palette and send
// just the reset, yet the call state still records them as the foreground. A bright colour is the
// reset, 1m and then the base colour.
TEST_F(CallerOutputTest, ForegroundAndBackgroundSequences) {
  const std::string expected[18] = {
      Seq("0m"),
      Seq("0m") + Seq("30m"),
      Seq("0m") + Seq("37m"),
      Seq("0m") + Seq("34m"),
      Seq("0m") + Seq("1m") + Seq("34m"),
      Seq("0m") + Seq("32m"),
      Seq("0m") + Seq("1m") + Seq("32m"),
      Seq("0m") + Seq("36m"),
      Seq("0m") + Seq("1m") + Seq("36m"),
      Seq("0m") + Seq("31m"),
      Seq("0m") + Seq("1m") + Seq("31m"),
      Seq("0m") + Seq("35m"),
      Seq("0m") + Seq("1m") + Seq("35m"),
      Seq("0m") + Seq("33m"),
      Seq("0m") + Seq("1m") + Seq("33m"),
      Seq("0m") + Seq("1m") + Seq("37m"),
      Seq("0m") + Seq("1m") + Seq("30m"),
      Seq("0m"),
  };
  for (int colour = 0; colour <= 17; ++colour) {
    SetForeground(static_cast<TColourNumber>(colour));
    EXPECT_EQ(TakeSent(expected[colour].size()), expected[colour]) << colour;
    EXPECT_EQ(CallState().Foreground, colour);
  }
  // Colours 2, 13 and 16 send nothing as a background. For these the wait has no minimum length,
  // so the check rests on the line staying quiet for a moment.
  const std::pair<int, std::string> backgrounds[] = {
      {1, Seq("40m")},  {2, ""},          {3, Seq("44m")},  {5, Seq("42m")},
      {7, Seq("46m")},  {9, Seq("41m")},  {11, Seq("45m")}, {13, ""},
      {14, Seq("44m")}, {15, Seq("47m")}, {16, ""},
  };
  for (const auto& [colour, sequence] : backgrounds) {
    SetBackground(static_cast<TColourNumber>(colour));
    EXPECT_EQ(TakeSent(sequence.size()), sequence) << colour;
  }
}

// The high half of an attribute is the background, the low half the foreground: 0x4E is yellow
// (14) on red (4). SetBackground comes after SetForeground because the latter begins with the
// reset 0m, which would take the background away again.
TEST_F(CallerOutputTest, MirrorShowsTheCallersColours) {
  WriteText("~J|a\x82Z");
  EXPECT_EQ(Text(1, 1, 3), "JaZ");
  EXPECT_EQ(AttributeAt(1, 1), 0x03);
  EXPECT_EQ(AttributeAt(2, 1), 0x07);
  EXPECT_EQ(AttributeAt(3, 1), 0x0A);
  SetForeground(kYellow);
  SetBackground(kRed);
  WriteText("!");
  EXPECT_EQ(AttributeAt(4, 1), 0x4E);
}

// MoveCursor takes the column first, but the sequence carries the row first: (5, 12) becomes
// 12;5H. NewLine goes one row down and then names the row reached, so on row 25 the move down has
// no effect and 25;1H follows.
TEST_F(CallerOutputTest, CursorCommands) {
  MoveCursor(5, 12);
  EXPECT_EQ(TakeSent(), Seq("12;5H"));
  EXPECT_EQ(screen_.CursorX(), 5);
  EXPECT_EQ(screen_.CursorY(), 12);
  WriteText("ab");
  NewLine();
  EXPECT_EQ(TakeSent(), "ab" + Seq("1B") + Seq("13;1H"));
  EXPECT_EQ(screen_.CursorX(), 1);
  EXPECT_EQ(screen_.CursorY(), 13);
  // The bottom row: nothing scrolls, the cursor stays on it.
  MoveCursor(1, 25);
  WriteText("unten");
  TakeSent();
  NewLine();
  EXPECT_EQ(TakeSent(), Seq("1B") + Seq("25;1H"));
  EXPECT_EQ(screen_.CursorY(), 25);
  EXPECT_EQ(Text(25, 1, 5), "unten");
  ClearToLineEnd();
  RubOut();
  SetBlink();
  ResetAttributes();
  EXPECT_EQ(TakeSent(), Seq("K") + "\b \b" + Seq("5m") + Seq("0m"));
}

// In "||r" the second bar is no colour letter, so the first is shown and the second pairs with
// 'r', which is colour 4, bright blue. A bar at the end of the text has no partner and is shown.
TEST_F(CallerOutputTest, PipeCodesActOnlyAsPairs) {
  struct Case {
    std::string Text;
    std::string Line;
  } cases[] = {
      {"|Ygelb", Seq("0m") + Seq("1m") + Seq("33m") + "gelb"},
      {"|xy", "|xy"},
      {"ab|", "ab|"},
      {"~\x82|", "~\x82|"},
      {"||r", "|" + Seq("0m") + Seq("1m") + Seq("34m")},
  };
  for (const Case& c : cases) {
    WritePipeText(c.Text);
    EXPECT_EQ(TakeSent(c.Line.size()), c.Line) << c.Text;
  }
}

// The carrier is gone before the first write, so a watch that overlooked the local call would end
// the routine early. "weiter" in row 1 shows that it ran on past ClearScreen.
TEST_F(CallerOutputTest, LocalCallSendsNothingAndIgnoresTheCarrier) {
  MakeLocalCall();
  line_.SetCarrier(false);
  EXPECT_EQ(ExitCode([] {
              WriteText("~lokal");
              NewLine();
              ClearScreen();
              WriteText("weiter");
            }),
            -1);
  EXPECT_EQ(TakeSent(), "");
  EXPECT_EQ(Text(1, 1, 6), "weiter");
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 0);
}

TEST_F(CallerOutputTest, LostCarrierHangsUpWithoutSaving) {
  const std::string before = StoredCallerBytes();
  // Changed in memory alone: were the record saved on the way out, the stored bytes would differ
  // from those taken before.
  CallState().User.Level = 9;
  WriteText("ab");
  line_.SetCarrier(false);
  EXPECT_EQ(ExitCode([] { WriteText("cd"); }), 0);
  EXPECT_EQ(TakeSent(), "ab");
  EXPECT_EQ(StoredCallerBytes(), before);
  const std::vector<std::string> events = line_.Events();
  // Just the last three events count, since opening the port and setting the carrier may have left
  // others before them.
  const std::vector<std::string> tail(events.end() - 3, events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"DTR 0", "DTR 1", "CLOSE"}));
  EXPECT_FALSE(SerialState().PortOpen);
}

// The virtual clock stands at 10:00 and the login is 36000 seconds after midnight, also 10:00,
// hence 0 minutes online. The byte comparison stops after the clearing sequences because the
// status line follows them.
TEST_F(CallerOutputTest, ClearScreenWithStatusLine) {
  MoveCursor(10, 10);
  WriteText("alt");
  TakeSent();
  ClearScreenWithStatusLine();
  const std::string clear = Seq("0m") + Seq("37m") + Seq("40m") + Seq("2J");
  EXPECT_EQ(TakeSent(clear.size()).substr(0, clear.size()), clear);
  EXPECT_EQ(Text(1, 1, 50),
            " 10:00 · 17.05.2024 · Port: 001 · Online seit:   0"_cp);
  EXPECT_EQ(Text(1, 51, 70), " Min.  ·  TORVEL V1."_cp);
  // Black on background 7, which the caller palette makes cyan.
  EXPECT_EQ(AttributeAt(1, 1), 0x30);
  EXPECT_EQ(Text(10, 10, 12), "   ");
  EXPECT_EQ(screen_.CursorY(), 2);
  EXPECT_EQ(screen_.CursorX(), 1);
}

// Without a time limit the online field is blank, but its separators keep their columns.
TEST_F(CallerOutputTest, StatusLineWithUnlimitedTime) {
  CallState().UnlimitedTime = true;
  ClearScreenWithStatusLine();
  EXPECT_EQ(TrimRight(Row(1)),
            " 10:00 · 17.05.2024 · Port: 001 ·                        ·  "
            "TORVEL V1.00"_cp);
}

// Red is set beforehand so that the frame has to take its colours from its own arguments: 0x1F is
// white on blue. "Hallo" with a space and a border on both sides is 9 columns wide, and the cursor
// stays behind the lower corner, at column 10 of row 12.
TEST_F(CallerOutputTest, DoubleFrameAndFramedMessage) {
  SetForeground(kRed);
  WriteText("xxxxxxxx");
  DrawDoubleFrame(2, 3, 7, 6, kWhite, kBlue);
  EXPECT_EQ(Text(3, 2, 7), "\xC9\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(Text(4, 2, 7), "\xBA    \xBA");
  EXPECT_EQ(Text(5, 2, 7), "\xBA    \xBA");
  EXPECT_EQ(Text(6, 2, 7), "\xC8\xCD\xCD\xCD\xCD\xBC");
  EXPECT_EQ(AttributeAt(4, 4), 0x1F);
  MoveCursor(1, 10);
  ShowFramedMessage("Hallo");
  EXPECT_EQ(Text(10, 1, 9), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Text(11, 1, 9), "\xB3 Hallo \xB3");
  EXPECT_EQ(Text(12, 1, 9), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(screen_.CursorY(), 12);
  EXPECT_EQ(screen_.CursorX(), 10);
}

// The label fills columns 10 to 16, with its first letter white on green (0x2F) and the others
// black (0x20). The shadow lies one column right and one row down: column 17 in row 5, columns 11
// to 17 in row 6.
TEST_F(CallerOutputTest, BlockBoxAndTitleLabel) {
  DrawBlockBox(1, 1, 5, 3, 7);
  EXPECT_EQ(Text(1, 1, 5), "\xDB\xDF\xDF\xDF\xDB");
  EXPECT_EQ(Text(2, 1, 5), "\xDB   \xDB");
  EXPECT_EQ(Text(3, 1, 5), "\xDB\xDC\xDC\xDC\xDB");
  EXPECT_EQ(AttributeAt(1, 1), 0x3F);
  DrawTitleLabel(10, 5, "MENUE");
  EXPECT_EQ(Text(5, 10, 17), " MENUE \xDC");
  EXPECT_EQ(AttributeAt(11, 5), 0x2F);
  EXPECT_EQ(AttributeAt(12, 5), 0x20);
  EXPECT_EQ(AttributeAt(17, 5), 0x10);
  EXPECT_EQ(Text(6, 11, 17), std::string(7, '\xDF'));
  EXPECT_EQ(AttributeAt(11, 6), 0x10);
}

// Centring puts (80 - 3) / 2 = 38 spaces before "abc", rounded down. A text of 80 or more
// characters comes back unchanged, so the margin never goes negative.
TEST(CallerTexts, CentreExtractAndPrintable) {
  EXPECT_EQ(CentreText("abc"), std::string(38, ' ') + "abc");
  EXPECT_EQ(CentreText(std::string(80, 'x')), std::string(80, 'x'));
  EXPECT_EQ(CentreText(std::string(85, 'x')), std::string(85, 'x'));
  EXPECT_EQ(ExtractArguments("DOS.EXE /c dir"), "/c dir");
  EXPECT_EQ(ExtractArguments("DOS.EXE"), "");
  EXPECT_FALSE(IsPrintable(31));
  EXPECT_TRUE(IsPrintable(32));
  EXPECT_TRUE(IsPrintable(0x7F));
  EXPECT_TRUE(IsPrintable(253));
  EXPECT_FALSE(IsPrintable(254));
  EXPECT_FALSE(IsPrintable(255));
}

}  // namespace
}  // namespace torvel
