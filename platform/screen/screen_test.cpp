/*
 * Checks the screen's text output, window, colours, video memory, images, dumps and notices by
 * driving a Screen directly, without a terminal. Tests build their own Screen, so no cells or
 * cursor carry over between them. Results are read back through CellAt, RowText and the dumps,
 * which take absolute positions, while GotoXY and WhereX count from the window. Many expected
 * values depend on the cursor left by the call before, so the order of statements within a test
 * matters.
 */
#include "platform/screen/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace torvel {
namespace {

// Cuts trailing blanks, so an empty row compares equal to "" and leading blanks still count.
std::string Trimmed(const Screen& screen, int y) {
  std::string row = RowText(screen, y);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(Screen, StartsAsModeThreeBlankGrey) {
  Screen screen;
  EXPECT_EQ(screen.Rows(), 25);
  EXPECT_EQ(screen.VideoSize(), 4000u);
  EXPECT_EQ(screen.CellAt(1, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.CellAt(80, 25), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.CursorX(), 1);
  EXPECT_EQ(screen.CursorY(), 1);
  EXPECT_EQ(screen.TextAttr(), 0x07);
}

TEST(Screen, WriteWrapsAtColumnEightyAndScrollsAtRowTwentyFive) {
  Screen screen;
  screen.Write("top");
  // Leaves two free cells in row 24, so the third letter has to wrap.
  screen.GotoXY(79, 24);
  screen.Write("ABC");  // A at 79, B at 80, C wraps to row 25
  EXPECT_EQ(screen.CellAt(79, 24).Char, 'A');
  EXPECT_EQ(screen.CellAt(80, 24).Char, 'B');
  EXPECT_EQ(screen.CellAt(1, 25).Char, 'C');
  EXPECT_EQ(screen.CursorX(), 2);
  EXPECT_EQ(screen.CursorY(), 25);

  screen.GotoXY(80, 25);
  screen.TextColor(14);
  // Z lands in (80, 25) and is then carried to row 24 by the scroll it causes, which is why it is
  // looked for there.
  screen.Write("Z");  // the last cell: the screen scrolls up one row
  EXPECT_EQ(Trimmed(screen, 1), "");  // "top" scrolled away
  EXPECT_EQ(screen.CellAt(79, 23).Char, 'A');
  EXPECT_EQ(screen.CellAt(1, 24).Char, 'C');
  EXPECT_EQ(screen.CellAt(80, 24), (Cell{'Z', 0x0E}));
  EXPECT_EQ(Trimmed(screen, 25), "");
  // The new row is blank in the current attribute.
  EXPECT_EQ(screen.CellAt(1, 25).Attribute, 0x0E);
  EXPECT_EQ(screen.CursorX(), 1);
  EXPECT_EQ(screen.CursorY(), 25);
}

TEST(Screen, WindowScrollsOnlyItsOwnRectangle) {
  Screen screen;
  // Each row gets its own letter, row 5 'e' and row 8 'h', so a row shifted outside the window
  // would show up.
  for (int y = 1; y <= 25; ++y)
    screen.FillRect(TextWindow{1, y, 80, y},
                    Cell{static_cast<uint8_t>('a' + y - 1), 0x07});
  screen.Window(11, 5, 20, 7);  // 10 wide, 3 high
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.CursorX(), 11);
  EXPECT_EQ(screen.CursorY(), 5);
  screen.TextBackground(1);
  screen.ClrScr();
  // ABCD stands in row 6 at first. The wrap after "line three" moves it to row 5 and "line three"
  // to row 6; the CR LF then pushes ABCD out and leaves row 6 blank.
  screen.Write("1234567890ABCD\r\nline three\r\nfour");
  // "1234567890" fills row 5 and wraps; "line three" fills the bottom row,
  // so its wrap scrolls the window, and the CR LF after it scrolls again.
  EXPECT_EQ(RowText(screen, 5).substr(10, 10), "line three");
  EXPECT_EQ(RowText(screen, 6).substr(10, 10), "          ");
  EXPECT_EQ(RowText(screen, 7).substr(10, 10), "four      ");
  EXPECT_EQ(screen.CellAt(11, 7).Attribute, 0x17);
  // Outside the window nothing moved.
  EXPECT_EQ(RowText(screen, 5).substr(0, 10), std::string(10, 'e'));
  // substr counts from 0, so index 20 is column 21, the first one right of the window.
  EXPECT_EQ(RowText(screen, 5).substr(20), std::string(60, 'e'));
  EXPECT_EQ(RowText(screen, 4), std::string(80, 'd'));
  EXPECT_EQ(RowText(screen, 8), std::string(80, 'h'));
  EXPECT_EQ(screen.WhereX(), 5);
  EXPECT_EQ(screen.WhereY(), 3);
}

TEST(Screen, InvalidWindowAndGotoOutsideAreIgnored) {
  Screen screen;
  screen.Window(10, 5, 30, 10);
  screen.GotoXY(3, 2);
  const TextWindow before = screen.CurrentWindow();
  // In turn: left beyond right, column 0, column 81, row 26, and top below bottom. Each breaks one
  // condition of Window.
  for (auto [x1, y1, x2, y2] :
       std::array<std::array<int, 4>, 5>{{{10, 5, 9, 20},
                                          {0, 1, 80, 25},
                                          {1, 1, 81, 25},
                                          {1, 1, 80, 26},
                                          {5, 9, 6, 8}}}) {
    screen.Window(x1, y1, x2, y2);
    EXPECT_EQ(screen.CurrentWindow(), before)
        << x1 << "," << y1 << "," << x2 << "," << y2;
  }
  EXPECT_EQ(screen.WhereX(), 3);
  // Column 22 would be 10 + 22 - 1 = 31 with the right edge at 30, and row 7 below would be 11
  // with the bottom at 10.
  screen.GotoXY(22, 1);  // one column right of the window
  screen.GotoXY(1, 7);   // one row below it
  screen.GotoXY(0, 1);
  EXPECT_EQ(screen.WhereX(), 3);
  EXPECT_EQ(screen.WhereY(), 2);
}

TEST(Screen, ControlCharactersMoveTheCursorOthersAreShown) {
  Screen screen;
  screen.Window(5, 1, 40, 25);
  // The first two backspaces return to column 5, where X replaces a. Of the next three only one
  // can move, and Y replaces X; b survives because a backspace erases nothing.
  screen.Write("ab\b\bX\b\b\bY");  // BS stops at the window's left edge
  EXPECT_EQ(Trimmed(screen, 1), "    Yb");
  screen.Write("\rC\n");  // CR to the left edge, LF one row down only
  EXPECT_EQ(screen.CellAt(5, 1).Char, 'C');
  // LF keeps the column, so the cursor stays one to the right of C.
  EXPECT_EQ(screen.WhereX(), 2);
  EXPECT_EQ(screen.WhereY(), 2);
  screen.Write("\a");
  EXPECT_EQ(screen.BellCount(), 1);
  screen.Write("\x01\x1b\x7f");  // glyphs, not controls
  EXPECT_EQ(screen.CellAt(6, 2).Char, 0x01);
  EXPECT_EQ(screen.CellAt(7, 2).Char, 0x1B);
  EXPECT_EQ(screen.CellAt(8, 2).Char, 0x7F);
}

TEST(Screen, ColoursFollowTheRunTimeLibrary) {
  Screen screen;
  struct Case {
    uint8_t before;
    bool foreground;
    int colour;
    uint8_t after;
  };
  // Background 9 is cut to 1, so 0x8E becomes 0x9E with blink and foreground kept.
  for (const Case& c : {
           Case{0x07, true, 14, 0x0E},
           Case{0x17, true, 4 + 128, 0x94},  // Blink added
           Case{0x17, true, 20, 0x94},       // above 15: blinking 4
           Case{0x9F, true, 2, 0x12},        // blink bit goes with the colour
           Case{0x07, false, 4, 0x47},
           Case{0x8E, false, 9, 0x9E},  // only three background bits
       }) {
    screen.SetTextAttr(c.before);
    if (c.foreground)
      screen.TextColor(c.colour);
    else
      screen.TextBackground(c.colour);
    EXPECT_EQ(screen.TextAttr(), c.after) << int(c.before) << " " << c.colour;
  }
}

TEST(Screen, ClrEolAndClrScrUseTheCurrentAttributeInTheWindow) {
  Screen screen;
  // Fills row 1 exactly and wraps to row 2, leaving x on both sides of the window edge set next.
  screen.Write(std::string(80, 'x'));
  screen.Window(1, 1, 40, 25);
  screen.GotoXY(30, 1);
  screen.SetTextAttr(0x1F);
  screen.ClrEol();
  // Columns 30 to 40 are cleared, 11 cells; the 40 columns right of the window keep their x.
  EXPECT_EQ(RowText(screen, 1),
            std::string(29, 'x') + std::string(11, ' ') + std::string(40, 'x'));
  EXPECT_EQ(screen.CellAt(30, 1).Attribute, 0x1F);
  EXPECT_EQ(screen.CellAt(41, 1).Attribute, 0x07);
  screen.ClrScr();
  EXPECT_EQ(screen.CellAt(40, 25).Attribute, 0x1F);
  EXPECT_EQ(screen.CellAt(41, 1).Char, 'x');
  EXPECT_EQ(screen.CursorX(), 1);
}

TEST(Screen, VideoMemoryIsLinearAndEndsAtTheLastCell) {
  Screen screen;
  EXPECT_EQ(Screen::CellOffset(1, 1), 0u);
  EXPECT_EQ(Screen::CellOffset(80, 25), 3998u);
  // Both are 160: the end of one row is the start of the next.
  EXPECT_EQ(Screen::CellOffset(81, 1), Screen::CellOffset(1, 2));
  screen.SetVideoByte(Screen::CellOffset(3, 2), 'Q');
  screen.SetVideoByte(Screen::CellOffset(3, 2) + 1, 0x4E);
  EXPECT_EQ(screen.CellAt(3, 2), (Cell{'Q', 0x4E}));
  screen.SetVideoByte(4000, 'X');  // beyond the end: dropped
  EXPECT_EQ(screen.VideoByte(4000), 0);
  const std::array<uint8_t, 6> bytes{'a', 0x11, 'b', 0x22, 'c', 0x33};
  // Four bytes remain from 3996 to 4000, so 'c' and its attribute are dropped.
  screen.WriteVideo(3996, bytes);  // only two cells fit
  EXPECT_EQ(screen.CellAt(79, 25), (Cell{'a', 0x11}));
  EXPECT_EQ(screen.CellAt(80, 25), (Cell{'b', 0x22}));
  std::array<uint8_t, 4> back{};
  screen.ReadVideo(3998, back);
  // Offsets 3998 and 3999 hold the last cell; the two beyond the end read as 0.
  EXPECT_EQ(back, (std::array<uint8_t, 4>{'b', 0x22, 0, 0}));
  screen.PutCell(81, 1, Cell{'!', 0x70});
  screen.PutCell(1, 26, Cell{'!', 0x70});
  // Unchecked, column 81 of row 1 would have landed in this cell.
  EXPECT_EQ(screen.CellAt(1, 2).Char, ' ');
}

TEST(Screen, ImageRestoresCellsCursorAndShape) {
  Screen screen;
  screen.SetTextAttr(0x2A);
  screen.GotoXY(10, 4);
  screen.Write("Sicherung");
  // Start 0x20 has bit 5 set, so the cursor is off when the image is taken.
  screen.SetCursorShape(CursorShape{0x20, 0x07});
  ScreenImage image = screen.CaptureImage();
  // Another attribute is used for clearing, so 0x2A can come back only from the image.
  screen.SetTextAttr(0x07);
  screen.ClrScr();
  screen.SetCursorShape(CursorShape{6, 7});
  screen.RestoreImage(image);
  EXPECT_EQ(RowText(screen, 4).substr(9, 9), "Sicherung");
  EXPECT_EQ(screen.CellAt(10, 4).Attribute, 0x2A);
  // Nine letters from column 10 leave the cursor in column 19.
  EXPECT_EQ(screen.CursorX(), 19);
  EXPECT_EQ(screen.CursorY(), 4);
  EXPECT_FALSE(screen.CursorVisible());
}

TEST(Screen, TextModeSwitchesBetweenTwentyFiveAndFiftyRows) {
  Screen screen;
  screen.Write("weg");
  screen.SetTextAttr(0x4F);
  screen.TextMode(kTextModeCo80 + kTextModeFont8x8);
  EXPECT_EQ(screen.Rows(), 50);
  EXPECT_EQ(screen.CurrentWindow(), (TextWindow{1, 1, 80, 50}));
  EXPECT_EQ(screen.TextAttr(), 0x07);
  // Accepted only because the mode switch widened the window to 50 rows.
  screen.GotoXY(1, 43);
  screen.Write("Zeile 43");
  EXPECT_EQ(RowText(screen, 43).substr(0, 8), "Zeile 43");
  screen.TextMode(kTextModeCo80);
  EXPECT_EQ(screen.Rows(), 25);
  EXPECT_EQ(screen.VideoSize(), 4000u);
  EXPECT_EQ(Trimmed(screen, 1), "");
  // Row 43 is now outside the screen, hence a zero cell and not a blank one.
  EXPECT_EQ(screen.CellAt(1, 43), (Cell{0, 0}));
}

TEST(Screen, DumpShowsGlyphsAndAttributes) {
  Screen screen;
  screen.SetTextAttr(0x1E);
  screen.Write("\xC9\xCD\xBB Gr\x81\xE1");
  std::string text = DumpScreenText(screen);
  EXPECT_EQ(text.substr(0, text.find('\n')), "╔═╗ Grüß");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  std::string attributes = DumpScreenAttributes(screen);
  // Eight cells were written in 1E. At three characters each they take 24, and the ninth cell's 07
  // makes 26.
  EXPECT_EQ(attributes.substr(0, 26), "1E 1E 1E 1E 1E 1E 1E 1E 07");
}

// Counts the notices a screen sends and does nothing else, so it can be attached without a
// terminal.
class RecordingObserver : public ScreenObserver {
 public:
  void ScreenChanged() override { ++changes; }
  void BellRung() override { ++bells; }
  int changes = 0;
  int bells = 0;
};

TEST(Screen, ObserverHearsOfChangesAndBells) {
  Screen screen;
  RecordingObserver observer;
  screen.SetObserver(&observer);
  const uint64_t before = screen.Generation();
  screen.Write("abc");
  EXPECT_GT(screen.Generation(), before);
  // A lower bound, so the test does not fix how many notices one Write sends.
  EXPECT_GE(observer.changes, 1);
  screen.RingBell();
  EXPECT_EQ(observer.bells, 1);
  // The observer is declared after the screen and destroyed before it, so the pointer is taken
  // back first.
  screen.SetObserver(nullptr);
}

TEST(Screen, ScopedScreenReplacesTheProcessScreen) {
  Screen mine;
  {
    // The inner block ends the scope, so the last check sees the earlier screen back in place.
    ScopedScreen scope(mine);
    GetScreen().Write("hier");
  }
  EXPECT_EQ(RowText(mine, 1).substr(0, 4), "hier");
  EXPECT_NE(&GetScreen(), &mine);
}

}  // namespace
}  // namespace torvel
