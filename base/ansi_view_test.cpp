/*
 * Feeds byte strings to an interpreter and checks the cells, attributes and cursor they leave
 * behind. The interpreter draws on GetScreen() while the checks read screen_, so the tests rely on
 * the fixture making both the same screen. Table tests set a cursor or attribute, feed one
 * sequence and compare; another test plays a whole picture file. One interpreter serves all rows
 * of a table, so a row that left its sequence open would spoil the next one.
 */
#include "base/ansi_view.h"

#include <gtest/gtest.h>

#include <string>

#include "base/screen_test_fixture.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

// GoogleTest builds a new fixture for each test, so parser state and saved cursor start at their
// defaults. The process-wide interpreter is not used here.
class AnsiView : public testing::LocalScreenTest {
 protected:
  void Feed(std::string_view bytes) { ansi_.WriteAnsiText(bytes); }
  // Dots let cells that a sequence did not touch be told from cleared ones.
  void FillWithDots() {
    screen_.FillRect(TextWindow{1, 1, 80, 25}, Cell{'.', 0x70});
  }

  TAnsiInterpreter ansi_;
};

TEST_F(AnsiView, DrawsAPaintedPictureIntoTheExpectedCells) {
  FillWithDots();
  Feed(torvel::testing::ReadHostFile(TORVEL_TEST_DATA "/picture.ans"));

  // One line for each of the 25 rows, trailing blanks left off; the run of nine bare line ends
  // stands for rows 16 to 24. No dot from the fill may remain.
  const std::string expected =
      "╔══════════╗\n"
      "║Grüße     ║\n"
      "╚══════════╝\n"
      "\n"
      "         Zeile FÜNF\n"
      "\n"
      "grün\n"
      "XXX\n"
      "\n"
      "       T       Uinv\n"
      "\n" +
      std::string(79, ' ') + "!\n" +
      "#\n"
      "  *\n"
      "Alarm\n" +
      std::string(9, '\n') + std::string(79, ' ') + "Z\n";
  EXPECT_EQ(DumpScreenText(screen_), expected);

  struct Expect {
    int x, y;
    uint8_t attribute;
  };
  // Many cells are picked on both sides of an attribute change, such as columns 12 and 13 of row
  // 1, so a run that is one cell too long or too short fails.
  for (const Expect& e : {
           Expect{1, 1, 0x1E},
           Expect{12, 1, 0x1E},
           Expect{13, 1, 0x07},  // bold yellow on blue
           Expect{1, 2, 0x1E},
           Expect{2, 2, 0x9C},
           Expect{6, 2, 0x9C},  // blinking red
           Expect{7, 2, 0x07},
           Expect{11, 2, 0x07},  // moved over, not painted
           Expect{12, 2, 0x1E},
           Expect{12, 3, 0x1E},
           Expect{10, 5, 0x07},
           Expect{16, 5, 0x0B},
           Expect{19, 5, 0x0B},  // bright cyan over "fünf"
           Expect{1, 7, 0x02},
           Expect{4, 7, 0x02},
           Expect{3, 8, 0x70},
           Expect{4, 8, 0x07},
           Expect{80, 8, 0x07},  // cleared to the line end
           Expect{16, 10, 0x07},
           Expect{17, 10, 0x70},
           Expect{19, 10, 0x70},  // inverse
           Expect{20, 10, 0x07},
           Expect{1, 15, 0xCF},
           Expect{5, 15, 0xCF},
           Expect{80, 25, 0x07},
           Expect{40, 20, 0x07},
       }) {
    EXPECT_EQ(screen_.CellAt(e.x, e.y).Attribute, e.attribute)
        << e.x << "," << e.y;
  }
  // The last cell was written without scrolling the screen; the cursor
  // stays on it.
  EXPECT_EQ(screen_.CursorX(), 80);
  EXPECT_EQ(screen_.CursorY(), 25);
  EXPECT_EQ(ansi_.State(), TAnsiInterpreter::TState::kNormal);
}

// RunFinal does not read the parameter of J, and the form feed reaches the same ClrScr through
// WriteNormal.
TEST_F(AnsiView, ClearScreenWhateverTheParameter) {
  for (const char* sequence : {"\x1b[2J", "\x1b[J", "\x1b[0J", "\x0c"}) {
    FillWithDots();
    // An attribute other than 0x07 shows that cleared cells take the current colour and not a
    // fixed one.
    screen_.SetTextAttr(0x1F);
    screen_.GotoXY(30, 10);
    Feed(sequence);
    // The + 1 skips the unprintable first byte in the failure message; for the form feed that
    // leaves an empty string.
    EXPECT_EQ(screen_.CellAt(30, 10), (Cell{' ', 0x1F})) << sequence + 1;
    EXPECT_EQ(screen_.CellAt(1, 1), (Cell{' ', 0x1F}));
    EXPECT_EQ(screen_.CursorX(), 1);
    EXPECT_EQ(screen_.CursorY(), 1);
  }
}

TEST_F(AnsiView, ClearScreenClearsOnlyTheWindow) {
  FillWithDots();
  // Left, top, right, bottom: columns 10 to 20 and rows 5 to 8, so columns 9 and 21 lie just
  // outside.
  screen_.Window(10, 5, 20, 8);
  Feed("\x1b[2J");
  EXPECT_EQ(screen_.CellAt(10, 5).Char, ' ');
  EXPECT_EQ(screen_.CellAt(9, 5).Char, '.');
  EXPECT_EQ(screen_.CellAt(21, 8).Char, '.');
}

TEST_F(AnsiView, SelectGraphicRendition) {
  struct Case {
    uint8_t before;
    const char* sequence;
    uint8_t after;
  };
  // The starting attribute shows which bits survive. From 0x17, the 1 gives 0x1F and the 31 then
  // replaces the low three bits with 4, which makes 0x1C.
  for (const Case& c : {
           Case{0x17, "\x1b[1;31m", 0x1C},  // bright red on the kept background
           Case{0x9F, "\x1b[0m", 0x07},
           Case{0x9F, "\x1b[m", 0x07},  // empty counts as 0
           Case{0x04, "\x1b[1m", 0x0C}, Case{0x04, "\x1b[5m", 0x84},
           Case{0x1E, "\x1b[7m", 0x61},   // intensity off, fg and bg exchanged
           Case{0x9A, "\x1b[7m", 0xA1},   // blink kept
           Case{0x0F, "\x1b[30m", 0x08},  // intensity kept
           Case{0x07, "\x1b[34m", 0x01}, Case{0x07, "\x1b[33m", 0x06},
           Case{0x8F, "\x1b[46m", 0xBF}, Case{0x07, "\x1b[40;37m", 0x07},
           Case{0x07, "\x1b[1;44;33m", 0x1E},
           Case{0x1E, "\x1b[2;4;8;38;49;99m", 0x1E},  // others: no effect
           Case{0x1E, "\x1b[;1m", 0x0F},              // an empty part is 0
       }) {
    screen_.SetTextAttr(c.before);
    Feed(c.sequence);
    EXPECT_EQ(screen_.TextAttr(), c.after)
        << std::hex << int(c.before) << " " << c.sequence + 1;
  }
}

TEST_F(AnsiView, CursorMovesStopAtTheScreenEdges) {
  struct Case {
    int x, y;
    const char* sequence;
    int toX, toY;
  };
  // Five up from row 3 would be row -2 and stops at 1. In ;5H the empty row reads as 0 and is
  // raised to 1.
  for (const Case& c : {
           Case{70, 5, "\x1b[99C", 80, 5},
           Case{10, 3, "\x1b[5A", 10, 1},
           Case{10, 3, "\x1b[A", 10, 2},
           Case{10, 3, "\x1b[0A", 10, 2},
           Case{10, 20, "\x1b[9B", 10, 25},
           Case{10, 3, "\x1b[2B", 10, 5},
           Case{10, 3, "\x1b[4D", 6, 3},
           Case{10, 3, "\x1b[40D", 1, 3},
           Case{10, 3, "\x1b[H", 1, 1},
           Case{10, 3, "\x1b[7;33H", 33, 7},
           Case{10, 3, "\x1b[7;33f", 33, 7},
           Case{10, 3, "\x1b[;5H", 5, 1},
           Case{10, 3, "\x1b[30;90H", 80, 25},
           Case{10, 3, "\x1b[0;0H", 1, 1},
           Case{10, 3, "\x1b[12H", 1, 12},
       }) {
    screen_.GotoXY(c.x, c.y);
    Feed(c.sequence);
    EXPECT_EQ(screen_.CursorX(), c.toX) << c.sequence + 1;
    EXPECT_EQ(screen_.CursorY(), c.toY) << c.sequence + 1;
  }
}

TEST_F(AnsiView, MovesInANarrowWindowArePlacedLikeGotoXY) {
  // The window is 20 columns wide and starts at 11,5, so 3;7H lands on screen column 11 + 7 - 1 =
  // 17 and row 5 + 3 - 1 = 7.
  screen_.Window(11, 5, 30, 10);
  screen_.GotoXY(5, 2);
  Feed("\x1b[99C");  // column 80 of a 20-wide window: ignored
  EXPECT_EQ(screen_.WhereX(), 5);
  Feed("\x1b[3;7H");
  EXPECT_EQ(screen_.CursorX(), 17);
  EXPECT_EQ(screen_.CursorY(), 7);
}

TEST_F(AnsiView, TabsGoToTheNextMultipleOfEight) {
  struct Case {
    int from, to;
  };
  for (const Case& c : {Case{1, 8}, Case{7, 8}, Case{8, 16}, Case{9, 16},
                        Case{72, 80}, Case{79, 80}, Case{80, 80}}) {
    screen_.GotoXY(c.from, 4);
    Feed("\t");
    EXPECT_EQ(screen_.CursorX(), c.to) << c.from;
    EXPECT_EQ(screen_.CursorY(), 4);
  }
  // Tabs only move the cursor; even the one at column 80, which has no stop left, must not print a
  // character.
  EXPECT_EQ(RowText(screen_, 4), std::string(80, ' '));
}

TEST_F(AnsiView, SaveAndRestoreTheCursor) {
  screen_.GotoXY(12, 6);
  // The star lands on 12,6 only if u brings back what s stored before H moved away.
  Feed("\x1b[s\x1b[20;70Hxy\x1b[u*");
  EXPECT_EQ(screen_.CellAt(12, 6).Char, '*');
  EXPECT_EQ(screen_.CellAt(70, 20).Char, 'x');
}

TEST_F(AnsiView, ClearToTheLineEnd) {
  FillWithDots();
  screen_.SetTextAttr(0x4E);
  screen_.GotoXY(70, 3);
  Feed("\x1b[K");
  // The cursor's own cell is cleared too: columns 70 to 80 are 11 blanks.
  EXPECT_EQ(RowText(screen_, 3), std::string(69, '.') + std::string(11, ' '));
  EXPECT_EQ(screen_.CellAt(80, 3).Attribute, 0x4E);
  EXPECT_EQ(screen_.CellAt(1, 4).Char, '.');
}

TEST_F(AnsiView, OtherEscapesWriteNothing) {
  Feed("\x1bX");
  EXPECT_EQ(ansi_.State(), TAnsiInterpreter::TState::kNormal);
  // Here 0x01 ends the sequence as a final byte without an action, so only the z after it is
  // printed.
  Feed("a\x1b[12;\x01z");  // a byte that cannot be in a sequence resets it
  // The first sequence has an unknown final byte and the other three carry a private marker; each
  // is skipped whole, which leaves just " b" as text.
  Feed("\x1b[5n\x1b[?25l\x1b[=1h\x1b[>c b");
  EXPECT_EQ(RowText(screen_, 1).substr(0, 4), "az b");
  EXPECT_EQ(ansi_.State(), TAnsiInterpreter::TState::kNormal);
}

TEST_F(AnsiView, OverlongParameterTextIsCapped) {
  // The first 255 ones fill the parameter text, so ";5" is dropped as well. The row is capped at
  // 32767 on reading and then clamped, and the missing column becomes 1.
  Feed("\x1b[" + std::string(1000, '1') + ";5Hx");
  EXPECT_EQ(ansi_.State(), TAnsiInterpreter::TState::kNormal);
  // 255 digits of row: above 25, so row 25; the column was cut off.
  EXPECT_EQ(screen_.CellAt(1, 25).Char, 'x');
}

TEST_F(AnsiView, LastCellOfTheScreenDoesNotScroll) {
  screen_.GotoXY(1, 1);
  Feed("top");
  screen_.GotoXY(80, 25);
  Feed("A");
  EXPECT_EQ(RowText(screen_, 1).substr(0, 3), "top");
  EXPECT_EQ(screen_.CellAt(80, 25).Char, 'A');
  Feed("B");  // the next byte takes the same cell
  EXPECT_EQ(screen_.CellAt(80, 25).Char, 'B');
  EXPECT_EQ(RowText(screen_, 1).substr(0, 3), "top");
  Feed("\r\n");  // a line feed there still scrolls, as the text routines do
  EXPECT_EQ(RowText(screen_, 1).substr(0, 3), "   ");
}

TEST_F(AnsiView, ControlCharactersActAsTheTextRoutinesDo) {
  // Two backspaces lead from column 4 to column 2, where X replaces b; after the carriage return
  // the star replaces a. The bell byte rings and prints nothing.
  Feed("abc\b\bX\r*\n\x07");
  EXPECT_EQ(RowText(screen_, 1).substr(0, 3), "*Xc");
  EXPECT_EQ(screen_.CursorY(), 2);
  EXPECT_EQ(screen_.BellCount(), 1);
}

TEST(NextAnsiParam, TakesNumbersFromTheFront) {
  struct Case {
    std::string text;
    int number;
    std::string rest;
  };
  for (const Case& c :
       {Case{"12;5", 12, "5"}, Case{"5", 5, ""}, Case{";7", 0, "7"},
        Case{"", 0, ""}, Case{"3;", 3, ""}, Case{"99999999", 32767, ""}}) {
    // NextAnsiParam eats its argument, so it works on a copy and the table text stays whole for
    // the message.
    std::string text = c.text;
    EXPECT_EQ(NextAnsiParam(text), c.number) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

}  // namespace
}  // namespace torvel
