/*
 * Checks the drawing routines cell by cell, comparing characters and attributes on the fixture's
 * screen, with queued keys and a clock that adds up the time slept. ShowMessageBox removes its box
 * before it returns, so a BellSnapshot installed as observer keeps the picture at the moment the
 * bell rings. Keys have to be queued before the call that waits for them, because the wait happens
 * inside it. Expected attributes carry the background in the high digit and the foreground in the
 * low one, so 0x1F is 15 on 1.
 */
#include "base/local_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/screen_test_fixture.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

class LocalScreen : public testing::LocalScreenTest {
 protected:
  // A screen full of dots on grey, so that untouched cells show.
  void FillWithDots() {
    screen_.FillRect(TextWindow{1, 1, 80, 25}, Cell{'.', 0x70});
  }
};

// The box covers columns 10 to 30 and rows 5 to 9. Its shadow must therefore lie on columns 12 to
// 32 of row 10 and on columns 31 and 32 of rows 6 to 10.
TEST_F(LocalScreen, ShadowBoxHasFillFrameAndShadowOfAttributesOnly) {
  FillWithDots();
  DrawShadowBox(10, 5, 30, 9, 15, 1, true);

  EXPECT_EQ(screen_.CellAt(10, 5), (Cell{0xDA, 0x1F}));
  EXPECT_EQ(screen_.CellAt(30, 5), (Cell{0xBF, 0x1F}));
  EXPECT_EQ(screen_.CellAt(10, 9), (Cell{0xC0, 0x1F}));
  EXPECT_EQ(screen_.CellAt(30, 9), (Cell{0xD9, 0x1F}));
  EXPECT_EQ(TextOf(screen_, 5, 11, 29), std::string(19, '\xC4'));
  EXPECT_EQ(TextOf(screen_, 9, 11, 29), std::string(19, '\xC4'));
  for (int y = 6; y <= 8; ++y) {
    EXPECT_EQ(screen_.CellAt(10, y), (Cell{0xB3, 0x1F}));
    EXPECT_EQ(screen_.CellAt(30, y), (Cell{0xB3, 0x1F}));
    EXPECT_EQ(TextOf(screen_, y, 11, 29), std::string(19, ' '));
    // Filled before the text colour was set.
    EXPECT_EQ(screen_.CellAt(20, y).Attribute, 0x17);
  }
  // The shadow: dark grey attributes, the dots left as they were.
  for (int x = 1; x <= 80; ++x) {
    const bool shadowed = x >= 12 && x <= 32;
    EXPECT_EQ(screen_.CellAt(x, 10),
              (Cell{'.', uint8_t(shadowed ? 0x08 : 0x70)}))
        << x;
  }
  for (int y = 1; y <= 25; ++y) {
    const bool shadowed = y >= 6 && y <= 10;
    for (int x : {31, 32})
      EXPECT_EQ(screen_.CellAt(x, y),
                (Cell{'.', uint8_t(shadowed ? 0x08 : 0x70)}))
          << x << "," << y;
    // The first column past the shadow keeps its grey.
    EXPECT_EQ(screen_.CellAt(33, y), (Cell{'.', 0x70}));
  }
  // Column 11 lies under the box, but the shadow begins one column further right.
  EXPECT_EQ(screen_.CellAt(11, 10).Attribute, 0x70);
  // With the shadow the background is black afterwards.
  EXPECT_EQ(screen_.TextAttr(), 0x0F);
}

TEST_F(LocalScreen, ShadowAtTheScreenEdgeStaysOnTheScreen) {
  FillWithDots();
  // The right edge is at column 79, so the shadow would need columns 80 and 81 and row 26; only
  // column 80 exists.
  DrawShadowBox(60, 20, 79, 25, 0, 7, true);
  EXPECT_EQ(screen_.CellAt(80, 21).Attribute, 0x08);
  // Column 81 would be column 1 of the next row in video memory.
  for (int y = 1; y <= 25; ++y)
    EXPECT_EQ(screen_.CellAt(1, y).Attribute, 0x70) << y;
  // The corner in the last row is still drawn.
  EXPECT_EQ(screen_.CellAt(79, 25), (Cell{0xD9, 0x70}));
  EXPECT_EQ(screen_.CursorY(), 1);  // no scrolling from the last cell
  // Had the screen scrolled, the dots of row 1 would have been pushed out.
  EXPECT_EQ(screen_.CellAt(60, 1).Char, '.');
}

// The last case passes style 0, which is not one of the named styles, and expects the same
// characters as single lines.
TEST_F(LocalScreen, FrameStyles) {
  struct Case {
    uint8_t style;
    std::string corners;  // top left, top right, bottom left, bottom right
    uint8_t top, bottom, left, right;
  };
  for (const Case& c : {
           Case{0xCD, "\xC9\xBB\xC8\xBC", 0xCD, 0xCD, 0xBA, 0xBA},
           Case{0xDC, "\xDC\xDC\xDF\xDF", 0xDC, 0xDF, 0xDD, 0xDE},
           Case{0xFE, "\xFE\xFE\xFE\xFE", 0xFE, 0xFE, 0xFE, 0xFE},
           Case{0xC4, "\xDA\xBF\xC0\xD9", 0xC4, 0xC4, 0xB3, 0xB3},
           Case{0x00, "\xDA\xBF\xC0\xD9", 0xC4, 0xC4, 0xB3, 0xB3},
       }) {
    FillWithDots();
    screen_.SetTextAttr(0x1E);
    // Columns 3 to 8 and rows 2 to 5, small enough to check one cell of each edge away from the
    // corners.
    DrawFrame(3, 2, 8, 5, c.style, false, "", "");
    const std::string seen{
        char(screen_.CellAt(3, 2).Char), char(screen_.CellAt(8, 2).Char),
        char(screen_.CellAt(3, 5).Char), char(screen_.CellAt(8, 5).Char)};
    EXPECT_EQ(seen, c.corners) << int(c.style);
    EXPECT_EQ(screen_.CellAt(5, 2).Char, c.top) << int(c.style);
    EXPECT_EQ(screen_.CellAt(5, 5).Char, c.bottom) << int(c.style);
    EXPECT_EQ(screen_.CellAt(3, 3).Char, c.left) << int(c.style);
    EXPECT_EQ(screen_.CellAt(8, 4).Char, c.right) << int(c.style);
    // Without clear, the inside keeps both character and attribute.
    EXPECT_EQ(screen_.CellAt(5, 3), (Cell{'.', 0x70})) << "inside untouched";
    EXPECT_EQ(screen_.CellAt(8, 5).Attribute, 0x1E);
  }
}

// The frame spans columns 1 to 40, so a title may have 40 - 1 - 2 = 37 characters.
TEST_F(LocalScreen, FrameTitlesAreCentredOnlyWhenTheyFit) {
  screen_.SetTextAttr(0x17);
  DrawFrame(1, 1, 40, 10, kFrameDouble, true, " Titel ", "unten");
  // (40 - 1) / 2 + 1 - 7 / 2 = 17
  EXPECT_EQ(TextOf(screen_, 1, 17, 23), " Titel ");
  EXPECT_EQ(screen_.CellAt(17, 1).Attribute, 0x1F);  // title colour 15
  EXPECT_EQ(screen_.CellAt(16, 1), (Cell{0xCD, 0x17}));
  EXPECT_EQ(TextOf(screen_, 10, 18, 22), "unten");  // 19.5 + 1 - 2.5
  EXPECT_EQ(screen_.TextAttr(), 0x17);              // normal foreground again

  // Both titles are too long: 80 characters are cut to 79 and still exceed 37, and 38 is one too
  // many. The edges must stay unbroken.
  DrawFrame(1, 12, 40, 20, kFrameSingle, false, std::string(80, 'T'),
            std::string(38, 'B'));
  EXPECT_EQ(TextOf(screen_, 12, 2, 39), std::string(38, '\xC4'));
  EXPECT_EQ(TextOf(screen_, 20, 2, 39), std::string(38, '\xC4'));
  // Exactly 37 characters fit: 19.5 + 1 - 18.5 = 2, so the title fills columns 2 to 38 and one
  // line character remains before the corner.
  DrawFrame(1, 12, 40, 20, kFrameSingle, false, std::string(37, 'T'), "");
  EXPECT_EQ(TextOf(screen_, 12, 2, 39), std::string(37, 'T') + "\xC4");
}

// The dots just right of and below the rectangle show that the clearing stops at its edges.
TEST_F(LocalScreen, FrameWithClearBlanksItsRectangle) {
  FillWithDots();
  screen_.SetTextAttr(0x4F);
  DrawFrame(20, 3, 25, 6, kFrameSingle, true, "", "");
  EXPECT_EQ(screen_.CellAt(22, 4), (Cell{' ', 0x4F}));
  EXPECT_EQ(screen_.CellAt(26, 4), (Cell{'.', 0x70}));
  EXPECT_EQ(screen_.CellAt(22, 7), (Cell{'.', 0x70}));
}

TEST_F(LocalScreen, MessageBoxFramesTheTextAndPutsTheScreenBack) {
  FillWithDots();
  // Saves the cursor shape that ShowCursor brings back when the box closes.
  InitScreenUnit();
  // A small window with the cursor inside it, so that the box has something to restore; the box
  // itself must still appear on rows 23 to 25 of the full screen.
  SetWindowAndCursor(5, 5, 60, 20, 7, 3);
  screen_.SetTextAttr(0x1A);
  const ScreenImage before = screen_.CaptureImage();
  BellSnapshot snapshot(screen_);
  screen_.SetObserver(&snapshot);
  // Three keys that must not close the box, the one that does, and one that must stay in the
  // queue.
  PushKeys("\"x\" ESC F1 ENTER \"y\"");

  ShowMessageBox("abcde");

  screen_.SetObserver(nullptr);
  ASSERT_TRUE(snapshot.Taken.has_value());
  const Screen box = ScreenOf(*snapshot.Taken);
  // Five characters give the least width of 18, so the box runs from 40 - 9 = 31 to 40 + 9 = 49.
  EXPECT_EQ(box.CellAt(31, 23), (Cell{0xDA, 0x4F}));
  EXPECT_EQ(box.CellAt(49, 23), (Cell{0xBF, 0x4F}));
  EXPECT_EQ(box.CellAt(31, 25), (Cell{0xC0, 0x4F}));
  EXPECT_EQ(box.CellAt(49, 25), (Cell{0xD9, 0x4F}));
  EXPECT_EQ(box.CellAt(30, 24), (Cell{'.', 0x70}));
  EXPECT_EQ(box.CellAt(50, 24), (Cell{'.', 0x70}));
  // The title of 11 characters starts at 9 + 31 - 5.5 = 34.5, cut to 34.
  EXPECT_EQ(TextOf(box, 23, 31, 49),
            "\xDA\xC4\xC4 BRENNWARE \xC4\xC4\xC4\xC4\xBF");
  // The text starts at 31 + trunc(9 - 2.5) = 37, which leaves five blanks on its left and seven on
  // its right.
  EXPECT_EQ(TextOf(box, 24, 31, 49), "\xB3     abcde       \xB3");
  EXPECT_EQ(box.CellAt(37, 24).Attribute, 0x4F);
  // The cursor is hidden before the bell rings, so the picture already shows it off.
  EXPECT_FALSE(box.CursorVisible());

  // Enter ended the wait; the keys before it were read, the one after not.
  EXPECT_EQ(keyboard_.ReadKey(), 'y');
  EXPECT_EQ(screen_.BellCount(), 1);
  // The 200 ms of BeepTone are the only sleep; waiting for the key adds none.
  EXPECT_EQ(clock_.SleptMicros(), 200000);
  // Only the video bytes are compared, because the text attribute does change from 0x1A to the
  // normal one.
  EXPECT_EQ(screen_.CaptureImage().Video, before.Video);
  EXPECT_TRUE(screen_.CursorVisible());
  EXPECT_EQ(GetWindow().Window, (TextWindow{5, 5, 60, 20}));
  EXPECT_EQ(screen_.WhereX(), 7);
  EXPECT_EQ(screen_.WhereY(), 3);
  EXPECT_EQ(screen_.TextAttr(), 0x07);  // ApplyColours
}

// Of 100 characters 74 remain. The width is then 79 and its half 39, so the frame runs from column
// 1 to column 79.
TEST_F(LocalScreen, LongMessageBoxTextStaysOnTheScreen) {
  const std::string text(100, 'M');
  BellSnapshot snapshot(screen_);
  screen_.SetObserver(&snapshot);
  PushKeys("ENTER");
  ShowMessageBox(text);
  screen_.SetObserver(nullptr);
  ASSERT_TRUE(snapshot.Taken.has_value());
  const Screen box = ScreenOf(*snapshot.Taken);
  EXPECT_EQ(box.CellAt(1, 23).Char, 0xDA);
  EXPECT_EQ(box.CellAt(79, 23).Char, 0xBF);
  // 1 + trunc(78 / 2 - 74 / 2) = 3
  EXPECT_EQ(TextOf(box, 24, 3, 76), std::string(74, 'M'));
  // Blanks remain between the text and the frame on both sides.
  EXPECT_EQ(box.CellAt(2, 24).Char, ' ');
  EXPECT_EQ(box.CellAt(77, 24).Char, ' ');
}

// The wait ends with KeyInputEnded, which the box catches. The bell shows that the box was up, and
// the blank row that it was taken away again.
TEST_F(LocalScreen, MessageBoxWithoutAKeyboardGoesOn) {
  ShowMessageBox("Kein Bediener");  // nothing queued, no terminal
  EXPECT_EQ(screen_.BellCount(), 1);
  EXPECT_EQ(TextOf(screen_, 24), std::string(80, ' '));
}

// The box is what a full stack shows, so it must not push a screen itself. The depth of 25
// afterwards proves that neither it nor the refused push added one.
TEST_F(LocalScreen, TwentySixthPushStopsWithTheMessageBoxNotARecursion) {
  for (int i = 1; i <= 25; ++i) {
    WriteAt(1, 1, "Bild " + std::to_string(i));
    PushScreen();
  }
  EXPECT_EQ(ScreenStackDepth(), 25u);
  BellSnapshot snapshot(screen_);
  screen_.SetObserver(&snapshot);
  PushKeys("ENTER");
  screen_.SetTextAttr(0x1E);
  try {
    PushScreen();
    // Reached only if Halt did not throw.
    ADD_FAILURE() << "the 26th push returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Code, 0);
  }
  screen_.SetObserver(nullptr);
  ASSERT_TRUE(snapshot.Taken.has_value());
  // The count is padded to three places, hence the two blanks before 25. The message has 62
  // characters, under the limit of 74, so it appears whole.
  const std::string message =
      "Mehr als  25 Bild(er) auf dem Heap. Programm wird abgebrochen!"_cp;
  EXPECT_NE(RowText(ScreenOf(*snapshot.Taken), 24).find(message),
            std::string::npos);
  EXPECT_EQ(ScreenStackDepth(), 25u);
  // Afterwards the screen is cleared in the normal attribute.
  EXPECT_EQ(TextOf(screen_, 1), std::string(80, ' '));
  EXPECT_EQ(screen_.CellAt(40, 24), (Cell{' ', 0x07}));
}

// The two saved screens differ in text and cursor position, so a pop in the wrong order would
// show.
TEST_F(LocalScreen, PushAndPopRestoreScreensInOrder) {
  WriteAt(1, 1, 14, 1, "erstes");
  screen_.GotoXY(10, 10);
  PushScreen();
  screen_.ClrScr();
  WriteAt(1, 2, "zweites");
  screen_.GotoXY(3, 4);
  SaveScreen();
  // Overwrites all 25 rows and moves the cursor to (1, 1), so whatever is seen after the pop came
  // from the stack.
  FillScreen('#', 2);
  EXPECT_EQ(ScreenStackDepth(), 2u);

  RestoreScreen();
  EXPECT_EQ(TextOf(screen_, 2, 1, 7), "zweites");
  EXPECT_EQ(TextOf(screen_, 1, 1, 6), "      ");
  EXPECT_EQ(screen_.CursorX(), 3);
  EXPECT_EQ(screen_.CursorY(), 4);
  PopScreen();
  EXPECT_EQ(TextOf(screen_, 1, 1, 6), "erstes");
  // Attributes come back along with the characters: 14 on 1 is 0x1E.
  EXPECT_EQ(screen_.CellAt(1, 1).Attribute, 0x1E);
  EXPECT_EQ(TextOf(screen_, 2, 1, 7), "       ");
  EXPECT_EQ(screen_.CursorX(), 10);
  EXPECT_EQ(screen_.CursorY(), 10);

  const ScreenImage before = screen_.CaptureImage();
  PopScreen();  // the stack is empty: nothing happens
  EXPECT_EQ(screen_.CaptureImage().Video, before.Video);
  EXPECT_EQ(ScreenStackDepth(), 0u);
}

// Row 25 is the last row a copy holds. Column 2 there is byte (24 * 80 + 1) * 2 = 3842 of 4000.
TEST_F(LocalScreen, TextScreenCopiesTheFirstTwentyFiveRows) {
  WriteAt(2, 25, "unten");
  TTextScreen saved{};
  SaveTextScreen(saved);
  EXPECT_EQ(saved[Screen::CellOffset(2, 25)], 'u');
  screen_.ClrScr();
  // The small window is there for the restore to undo, as its second argument asks for the full
  // window.
  SetWindow(10, 10, 20, 20);
  RestoreTextScreen(saved, true);
  EXPECT_EQ(TextOf(screen_, 25, 2, 6), "unten");
  EXPECT_EQ(screen_.CurrentWindow(), (TextWindow{1, 1, 80, 25}));
}

TEST_F(LocalScreen, SetWindowChecksItsEdges) {
  EXPECT_EQ(SetWindow(10, 5, 30, 12), 8);
  EXPECT_EQ(LocalScreenState().WindowWidth, 21);
  // In turn: right edge before the left, column 0, column 81, row 26, and bottom edge above the
  // top. Each must return the old height of 8 and leave the window alone, both the remembered one
  // and the screen's.
  for (auto [x1, y1, x2, y2] :
       {std::array{10, 5, 9, 20}, std::array{0, 1, 10, 10},
        std::array{1, 1, 81, 25}, std::array{1, 20, 80, 26},
        std::array{1, 12, 80, 11}}) {
    EXPECT_EQ(SetWindow(x1, y1, x2, y2), 8);
    EXPECT_EQ(GetWindow().Window, (TextWindow{10, 5, 30, 12}));
    EXPECT_EQ(screen_.CurrentWindow(), (TextWindow{10, 5, 30, 12}));
  }
  // In the 50-row mode too, windows stay within the first 25 rows.
  screen_.TextMode(kTextModeCo80 + kTextModeFont8x8);
  // Row 40 exists in this mode, yet the call is refused.
  SetWindow(1, 1, 80, 40);
  EXPECT_EQ(GetWindow().Window, (TextWindow{10, 5, 30, 12}));
  FullWindow();
  EXPECT_EQ(screen_.CurrentWindow(), (TextWindow{1, 1, 80, 25}));
}

// The text attribute and the cursor are checked too, because with a background other than 0 both
// must stay as they were.
TEST_F(LocalScreen, VideoTextWritesStraightIntoVideoMemory) {
  FillWithDots();
  screen_.SetTextAttr(0x1F);
  WriteVideoText(5, 3, 14, 4, "rot");
  EXPECT_EQ(screen_.CellAt(5, 3), (Cell{'r', 0x4E}));
  EXPECT_EQ(screen_.CellAt(7, 3), (Cell{'t', 0x4E}));
  EXPECT_EQ(screen_.TextAttr(), 0x1F);  // text colour untouched
  EXPECT_EQ(screen_.CursorX(), 1);

  // Columns 70 to 80 take 11 of the 20 characters, and the other nine go on in row 5.
  WriteVideoText(70, 4, 11, 0, "zwanzig Zeichen lang");
  EXPECT_EQ(TextOf(screen_, 4, 70, 80), "zwanzig Zei");
  EXPECT_EQ(TextOf(screen_, 5, 1, 9), "chen lang");
  // With background 0 only the character bytes are written, so the grey of the dots stays.
  EXPECT_EQ(screen_.CellAt(70, 4).Attribute, 0x70);  // attributes kept
  EXPECT_EQ(screen_.CellAt(1, 5).Attribute, 0x70);
  EXPECT_EQ(screen_.TextAttr(), 0x0B);  // fg on black for what follows

  WriteVideoText(75, 25, 15, 1, "0123456789");  // the screen ends after 6
  EXPECT_EQ(TextOf(screen_, 25, 75, 80), "012345");
  EXPECT_EQ(GetScreenChar(80, 25), '5');
  // Column 81 of the last row would be byte 4000, just past the end of the screen.
  EXPECT_EQ(GetScreenChar(81, 25), 0);
}

TEST_F(LocalScreen, WritingTextsAtPositions) {
  // Window position (2, 2) is then screen column 12, row 4.
  SetWindow(11, 3, 70, 20);
  WriteAt(2, 2, 10, 1, "im Fenster");
  EXPECT_EQ(TextOf(screen_, 4, 12, 21), "im Fenster");
  EXPECT_EQ(screen_.CellAt(12, 4).Attribute, 0x1A);
  FullWindow();
  WriteAt(1, 6, std::string(100, 'w'));  // cut to 79
  EXPECT_EQ(TextOf(screen_, 6), std::string(79, 'w') + " ");
  FillRow(5, 8, 4, 0xC4);
  // The blanks at both ends show that exactly four cells were filled.
  EXPECT_EQ(TextOf(screen_, 8, 4, 9), " \xC4\xC4\xC4\xC4 ");
  FillColumn(3, 10, 3, 0xB3);
  for (int y = 10; y <= 12; ++y)
    EXPECT_EQ(GetScreenChar(3, y), 0xB3);
  // One row below the three that were filled.
  EXPECT_EQ(GetScreenChar(3, 13), ' ');
  // x1 + whole part of ((x2 - x1) / 2 - length / 2)
  WriteCentered(5, 74, 14, 0, 7, " BITTE WARTEN ");
  EXPECT_EQ(TextOf(screen_, 14, 32, 45), " BITTE WARTEN ");
  // An even and an odd length in the same ten columns show that the halves are subtracted first
  // and the fraction is dropped after that.
  WriteCentered(1, 10, 15, 7, 0, "abc");  // 1 + trunc(4.5 - 1.5) = 4
  EXPECT_EQ(TextOf(screen_, 15, 4, 6), "abc");
  WriteCentered(1, 10, 16, 7, 0, "abcd");  // 1 + trunc(4.5 - 2) = 3
  EXPECT_EQ(TextOf(screen_, 16, 3, 6), "abcd");
}

// Box and dots share attribute 0x70, so the characters tell them apart, while the shadow is
// recognised by its attribute.
TEST_F(LocalScreen, WaitBoxLayout) {
  FillWithDots();
  ShowWaitBox("Moment bitte");
  EXPECT_EQ(screen_.CellAt(5, 10), (Cell{0xDA, 0x70}));
  EXPECT_EQ(screen_.CellAt(74, 14), (Cell{0xD9, 0x70}));
  EXPECT_EQ(TextOf(screen_, 10, 32, 45), " BITTE WARTEN ");
  EXPECT_EQ(screen_.CellAt(32, 10).Attribute, 0x70);
  // 5 + trunc(34.5 - 6) = 33
  EXPECT_EQ(TextOf(screen_, 12, 32, 46), " Moment bitte  ");
  EXPECT_EQ(screen_.CellAt(33, 12).Attribute, 0x70);
  // The shadow of row 15 runs from column 7 to column 76; column 6 is just outside.
  EXPECT_EQ(screen_.CellAt(76, 15).Attribute, 0x08);
  EXPECT_EQ(screen_.CellAt(7, 15).Attribute, 0x08);
  EXPECT_EQ(screen_.CellAt(6, 15).Attribute, 0x70);
  EXPECT_EQ(screen_.TextAttr(), 0x07);
  EXPECT_EQ(screen_.BellCount(), 0);  // it does not wait and does not beep
}

TEST_F(LocalScreen, FillScreenUsesTheColourAsForegroundAndBackground) {
  // Away from the corner, so that the move to (1, 1) can be seen.
  screen_.GotoXY(40, 12);
  FillScreen(0xB1, 9);
  EXPECT_EQ(screen_.CellAt(1, 1), (Cell{0xB1, 0x19}));
  EXPECT_EQ(screen_.CellAt(80, 25), (Cell{0xB1, 0x19}));
  EXPECT_EQ(screen_.CursorX(), 1);
  EXPECT_EQ(screen_.CursorY(), 1);
}

TEST_F(LocalScreen, ColoursAndCursor) {
  InitColours();
  EXPECT_EQ(screen_.TextAttr(), 0x07);
  SetInverseColours();
  EXPECT_EQ(screen_.TextAttr(), 0x70);
  SetNormalColours();
  BlinkOn();
  EXPECT_EQ(screen_.TextAttr(), 0x87);
  BlinkOff();
  EXPECT_EQ(screen_.TextAttr(), 0x07);
  // The caller passes the swapped colours; the flag only brings the normal ones back afterwards.
  // Six characters start at 1 + trunc(39.5 - 3) = 37, so column 38 is inside the text.
  WriteCenteredText(1, 80, 3, 0, 7, "invers", true, false);
  EXPECT_EQ(screen_.CellAt(38, 3).Attribute, 0x70);
  EXPECT_EQ(screen_.TextAttr(), 0x07);
  WriteCenteredText(1, 80, 4, 12 + 128, 0, "blinkt", false, true);
  // 12 with 128 added is 0x8C on black.
  EXPECT_EQ(screen_.CellAt(38, 4).Attribute, 0x8C);
  EXPECT_EQ(screen_.TextAttr(), 0x07);
  EXPECT_TRUE(HasColourAdapter());

  // Set before InitScreenUnit, which saves it, so ShowCursor has to return this very shape.
  screen_.SetCursorShape(CursorShape{0x0D, 0x0E});
  InitScreenUnit();
  HideCursor();
  EXPECT_FALSE(screen_.CursorVisible());
  EXPECT_FALSE(LocalScreenState().CursorVisible);
  ShowCursor();
  EXPECT_EQ(screen_.GetCursorShape(), (CursorShape{0x0D, 0x0E}));
}

TEST_F(LocalScreen, TitleInTheBackgroundColourIsWrittenInTheCurrentColour) {
  screen_.SetTextAttr(0x1E);
  WriteTitle(3, 3, 0, "gleich");  // colour 0 is the normal background
  EXPECT_EQ(screen_.CellAt(3, 3).Attribute, 0x1E);
  // Only the foreground goes back to normal; background 1 stays.
  EXPECT_EQ(screen_.TextAttr(), 0x17);
  WriteTitle(3, 4, 12, "rot");
  EXPECT_EQ(screen_.CellAt(3, 4).Attribute, 0x1C);
}

TEST_F(LocalScreen, BeepsRingTheBellForTheirTime) {
  Beep();
  BeepTone();
  EXPECT_EQ(screen_.BellCount(), 2);
  // 300 ms for Beep and 200 ms for BeepTone, in microseconds.
  EXPECT_EQ(clock_.SleptMicros(), 500000);
}

// The two keys before ESC are read and dropped, and the one after it is still waiting.
TEST_F(LocalScreen, WaitForKeyReadsUntilItsKeyComes) {
  PushKeys("\"a\" F1 ESC \"b\"");
  WaitForKey(164);  // ESC as a key code
  EXPECT_EQ(keyboard_.ReadKey(), 'b');
}

}  // namespace
}  // namespace torvel
