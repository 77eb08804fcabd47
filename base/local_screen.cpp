/*
 * Draws texts, frames and boxes into the process screen and keeps the cursor shape, normal
 * colours, window and saved screens that go with them. Colours are set on the screen and often
 * stay set after a call, so the order of calls decides how later writes look. Routines that go
 * through GotoXY or PutWindowChar count from the corner of the current text window, while
 * WriteVideoText, GetScreenChar and FillScreen address the whole screen. A full screen stack or a
 * failed heap check ends in the message box and then Halt.
 */
#include "base/local_screen.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "base/key_codes.h"
#include "base/text_routines.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// One less than the screen width, so a text written from column 1 never reaches column 80.
constexpr std::size_t kMaxText = 79;

// Null means the process state; a ScopedLocalScreenState points it at its own.
TLocalScreenState* g_state = nullptr;

TLocalScreenState& TheProcessState() {
  static TLocalScreenState state;
  return state;
}

// Opposite edges have fields of their own because the half-block style uses different characters
// for them, 0xDC at the top and 0xDF at the bottom.
struct FrameCharacters {
  uint8_t TopLeft, TopRight, BottomLeft, BottomRight;
  uint8_t Top, Bottom, Left, Right;
};

FrameCharacters FrameCharactersOf(uint8_t style) {
  switch (style) {
    case kFrameDouble:
      return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA};
    case kFrameHalfBlocks:
      return {0xDC, 0xDC, 0xDF, 0xDF, 0xDC, 0xDF, 0xDD, 0xDE};
    case kFrameSquares:
      return {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE};
    default:
      return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3};
  }
}

std::string_view Cut(std::string_view text, std::size_t length) {
  return text.substr(0, std::min(text.size(), length));
}

// One character at a window position in the current colours.  Unlike a
// Write it never moves the cursor, so a frame in the bottom right corner
// does not scroll the screen.
void PutWindowChar(int x, int y, uint8_t c) {
  Screen& screen = GetScreen();
  const TextWindow& window = screen.CurrentWindow();
  const int ax = window.Left + x - 1;
  const int ay = window.Top + y - 1;
  // A position outside the window is dropped, not moved to the edge, so a frame that is too large
  // loses its far sides.
  if (x < 1 || y < 1 || ax > window.Right || ay > window.Bottom)
    return;
  screen.PutCell(ax, ay, Cell{c, screen.TextAttr()});
}

// Turns window positions into screen positions and cuts the area to the window. In a window from
// (11, 3) to (70, 20), the rectangle (50, 1) to (65, 5) becomes columns 60 to 70, as 75 is cut,
// and rows 3 to 7.
void ClearWindowRect(int x1, int y1, int x2, int y2) {
  Screen& screen = GetScreen();
  const TextWindow& window = screen.CurrentWindow();
  TextWindow area{window.Left + x1 - 1, window.Top + y1 - 1,
                  std::min(window.Left + x2 - 1, window.Right),
                  std::min(window.Top + y2 - 1, window.Bottom)};
  area.Left = std::max(area.Left, window.Left);
  area.Top = std::max(area.Top, window.Top);
  screen.FillRect(area, Cell{' ', screen.TextAttr()});
}

// The column at which a centred text starts: the real halves, truncated.
int CentredColumn(int x1, int x2, std::size_t length) {
  return x1 +
         static_cast<int>((x2 - x1) / 2.0 - static_cast<double>(length) / 2.0);
}

void SetShadowAttribute(int x, int y) {
  Screen& screen = GetScreen();
  // Cells right of column 80 or below the last row are not on the screen;
  // they are left out rather than landing on the next row.
  if (x < 1 || x > kScreenColumns || y < 1 || y > screen.Rows())
    return;
  // The attribute byte follows the character byte of its cell; writing it alone keeps the
  // character and turns it dark grey on black.
  screen.SetVideoByte(Screen::CellOffset(x, y) + 1, 0x08);
}

// Halt leaves by throwing ProgramExit. The message box puts the caller's window and colours back
// in some form, so the attribute and the full window are set again before ClrScr to clear the
// whole screen to grey on black.
[[noreturn]] void StopWithMessageBox(std::string_view text) {
  ShowMessageBox(text);
  GetScreen().SetTextAttr(0x07);
  FullWindow();
  GetScreen().ClrScr();
  Halt(0);
}

}  // namespace

TLocalScreenState& LocalScreenState() {
  return g_state ? *g_state : TheProcessState();
}

// Remembers the state that was active, so scopes can nest; they must end in reverse order, or
// g_state would point into a destroyed object.
ScopedLocalScreenState::ScopedLocalScreenState() : previous_(g_state) {
  g_state = &state_;
}

ScopedLocalScreenState::~ScopedLocalScreenState() {
  g_state = previous_;
}

// Saving comes first because ShowCursor applies the saved shape.
void InitScreenUnit() {
  SaveCursorShape();
  ShowCursor();
}

// Call it while the cursor is visible: a shape saved after HideCursor would make ShowCursor bring
// back a hidden one.
void SaveCursorShape() {
  LocalScreenState().SavedShape = GetScreen().GetCursorShape();
}

// Changes only the start line of the current shape. SavedShape is left alone, which is what lets
// ShowCursor undo this.
void HideCursor() {
  CursorShape off = GetScreen().GetCursorShape();
  off.Start = 0x20;
  GetScreen().SetCursorShape(off);
  LocalScreenState().CursorVisible = false;
}

void ShowCursor() {
  GetScreen().SetCursorShape(LocalScreenState().SavedShape);
  LocalScreenState().CursorVisible = true;
}

void BeepTone() {
  GetScreen().RingBell();
  SleepMilliseconds(200);
}

void Beep() {
  GetScreen().RingBell();
  SleepMilliseconds(300);
}

// Reads and discards other keys until the wanted one comes. KeyInputEnded from the read passes
// through to the caller.
void WaitForKey(uint8_t code) {
  while (ReadKeyCode() != code) {
  }
}

void InitColours() {
  LocalScreenState().NormalForeground = 7;
  LocalScreenState().NormalBackground = 0;
  // The colours go first so that ClrScr fills the screen with the normal attribute.
  ApplyColours();
  GetScreen().ClrScr();
}

void ApplyColours() {
  GetScreen().TextColor(LocalScreenState().NormalForeground);
  GetScreen().TextBackground(LocalScreenState().NormalBackground);
}

// Normal 7 on 0 becomes 0 on 7, attribute 0x70.
void SetInverseColours() {
  GetScreen().TextBackground(LocalScreenState().NormalForeground);
  GetScreen().TextColor(LocalScreenState().NormalBackground);
}

void SetNormalColours() {
  GetScreen().TextColor(LocalScreenState().NormalForeground);
  GetScreen().TextBackground(LocalScreenState().NormalBackground);
}

void BlinkOn() {
  // Adding 128 asks for the blink bit: 7 + 128 gives attribute 0x87 on black.
  GetScreen().TextColor(LocalScreenState().NormalForeground + 128);
}

void BlinkOff() {
  GetScreen().TextColor(LocalScreenState().NormalForeground);
}

bool HasColourAdapter() {
  return LocalScreenState().Colour;
}

void WriteAt(int x, int y, std::string_view text) {
  GetScreen().GotoXY(x, y);
  GetScreen().Write(Cut(text, kMaxText));
}

void WriteAt(int x, int y, int fg, int bg, std::string_view text) {
  GetScreen().TextColor(fg);
  GetScreen().TextBackground(bg);
  WriteAt(x, y, text);
}

void FillRow(int x, int y, int count, uint8_t c) {
  // A negative count would turn into a huge size in the cast below.
  if (count <= 0)
    return;
  GetScreen().GotoXY(x, y);
  GetScreen().Write(
      std::string(static_cast<std::size_t>(count), static_cast<char>(c)));
}

void FillColumn(int x, int y, int count, uint8_t c) {
  for (int i = 0; i < count; ++i) {
    // Writing a character moves the cursor to the right, so each row needs its own GotoXY.
    GetScreen().GotoXY(x, y + i);
    GetScreen().WriteChar(c);
  }
}

void WriteCentered(int x1, int x2, int y, int fg, int bg,
                   std::string_view text) {
  GetScreen().TextColor(fg);
  GetScreen().TextBackground(bg);
  GetScreen().GotoXY(CentredColumn(x1, x2, text.size()), y);
  GetScreen().Write(text);
}

// The flags do not change how the text is drawn; the caller passes colours that are already
// swapped or have 128 added. They only say what to reset afterwards: inverse both colours, blink
// the foreground alone.
void WriteCenteredText(int x1, int x2, int y, int fg, int bg,
                       std::string_view text, bool inverse, bool blink) {
  WriteCentered(x1, x2, y, fg, bg, Cut(text, kMaxText));
  if (inverse)
    SetNormalColours();
  if (blink)
    BlinkOff();
}

// A colour equal to the normal background would be unreadable there, so the current foreground is
// used instead. Afterwards the foreground is the normal one, and the background is as before.
void WriteTitle(int x, int y, int colour, std::string_view text) {
  if (colour != LocalScreenState().NormalBackground && HasColourAdapter())
    GetScreen().TextColor(colour);
  GetScreen().GotoXY(x, y);
  GetScreen().Write(text);
  GetScreen().TextColor(LocalScreenState().NormalForeground);
}

void WriteVideoText(int x, int y, int fg, int bg, std::string_view text) {
  Screen& screen = GetScreen();
  std::size_t at = Screen::CellOffset(x, y);
  if (x < 1 || y < 1)
    return;
  // Background in the high four bits, foreground in the low four: 14 on 4 gives 0x4E.
  const auto attribute = static_cast<uint8_t>(bg * 16 + fg);
  for (char c : text) {
    screen.SetVideoByte(at, static_cast<uint8_t>(c));
    if (bg != 0)
      screen.SetVideoByte(at + 1, attribute);
    at += 2;
  }
  // On black the cells kept their old attributes; the colours are set only for what is written
  // next.
  if (bg == 0) {
    screen.TextColor(fg);
    screen.TextBackground(0);
  }
}

uint8_t GetScreenChar(int x, int y) {
  if (x < 1 || y < 1)
    return 0;
  return GetScreen().VideoByte(Screen::CellOffset(x, y));
}

// The colour serves as foreground and background, but the background holds three bits only: colour
// 9 gives 0x19.
void FillScreen(uint8_t c, int colour) {
  Screen& screen = GetScreen();
  screen.TextColor(colour);
  screen.TextBackground(colour);
  // The BIOS writes the 2000 cells of the 80 x 25 screen.
  screen.FillRect(TextWindow{1, 1, kScreenColumns, 25},
                  Cell{c, screen.TextAttr()});
  screen.SetCursorPosition(1, 1);
}

// Clearing uses the current colours and covers the border cells too, so it has to come before the
// edges. The edge loops leave out the corners, which are put last.
void DrawFrame(int x1, int y1, int x2, int y2, uint8_t style, bool clear,
               std::string_view topTitle, std::string_view bottomTitle) {
  if (clear)
    ClearWindowRect(x1, y1, x2, y2);
  const FrameCharacters frame = FrameCharactersOf(style);
  for (int x = x1 + 1; x < x2; ++x) {
    PutWindowChar(x, y1, frame.Top);
    PutWindowChar(x, y2, frame.Bottom);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    PutWindowChar(x1, y, frame.Left);
    PutWindowChar(x2, y, frame.Right);
  }
  PutWindowChar(x1, y1, frame.TopLeft);
  PutWindowChar(x2, y1, frame.TopRight);
  PutWindowChar(x1, y2, frame.BottomLeft);
  PutWindowChar(x2, y2, frame.BottomRight);

  auto drawTitle = [&](std::string_view title, int y, int colour) {
    title = Cut(title, kMaxText);
    // A title must leave at least one edge character beside each corner: a frame from column 1 to
    // 40 takes 37 characters. A longer title is left out, not shortened.
    if (title.empty() || static_cast<int>(title.size()) > x2 - x1 - 2)
      return;
    const int column = static_cast<int>(
        (x2 - x1) / 2.0 + x1 - static_cast<double>(title.size()) / 2.0);
    WriteTitle(column, y, colour, title);
  };
  drawTitle(topTitle, y1, LocalScreenState().TopTitleColour);
  drawTitle(bottomTitle, y2, LocalScreenState().BottomTitleColour);
}

// The area is cleared before fg is set, so blank cells keep the earlier foreground. The shadow
// starts two columns in and one row down: a box from (5, 10) to (74, 14) darkens columns 7 to 76
// of row 15 and columns 75 and 76 of rows 11 to 15.
void DrawShadowBox(int x1, int y1, int x2, int y2, int fg, int bg,
                   bool shadow) {
  Screen& screen = GetScreen();
  screen.TextBackground(bg);
  ClearWindowRect(x1, y1, x2, y2);
  screen.TextColor(fg);
  DrawFrame(x1, y1, x2, y2, kFrameSingle, false, "", "");
  if (!shadow)
    return;
  screen.TextBackground(0);
  for (int x = x1 + 2; x <= x2 + 2; ++x)
    SetShadowAttribute(x, y2 + 1);
  for (int y = y1 + 1; y <= y2 + 1; ++y) {
    SetShadowAttribute(x2 + 1, y);
    SetShadowAttribute(x2 + 2, y);
  }
}

void ShowWaitBox(std::string_view text) {
  DrawShadowBox(5, 10, 74, 14, 0, 7, true);
  WriteCentered(5, 74, 12, 0, 7, text);
  // Written over the top edge, so it has to follow the frame.
  WriteCentered(5, 74, 10, 0, 7, " BITTE WARTEN "_cp);
  GetScreen().TextColor(7);
  GetScreen().TextBackground(0);
}

void ShowMessageBox(std::string_view text) {
  Screen& screen = GetScreen();
  TLocalScreenState& state = LocalScreenState();
  // Taken before FullWindow replaces the remembered window and changes what the cursor position
  // counts from.
  const TWindowAndCursor before = GetWindow();
  const bool wasVisible = state.CursorVisible;
  // The box keeps the screen beneath it in its own copy, not on the screen
  // stack: it is what a full stack or an exhausted heap shows, and pushing
  // there again would only call it anew.
  const ScreenImage beneath = screen.CaptureImage();
  FullWindow();

  // Longer texts would push the frame off the screen.
  text = Cut(text, 74);
  // At least 18 wide, so the title fits; 13 characters give 18 as well. The longest text, 74,
  // gives 79 and thus columns 1 to 79.
  const int width = text.size() > 12 ? static_cast<int>(text.size()) + 5 : 18;
  const int half = width / 2;
  const int x1 = 40 - half;
  const int x2 = 40 + half;
  screen.TextColor(15);
  screen.TextBackground(4);
  DrawFrame(x1, 23, x2, 25, kFrameSingle, true, " BRENNWARE "_cp, "");
  // Writing the title has set the foreground back to the normal colour.
  screen.TextColor(15);
  for (int x = x1 + 1; x < x2; ++x)
    PutWindowChar(x, 24, ' ');
  WriteCentered(x1, x2, 24, 15, 4, text);
  HideCursor();
  BeepTone();
  try {
    WaitForKey(13);
  } catch (const KeyInputEnded&) {
    // No keyboard and no key to come: the program goes on to its end.
  }
  // A cursor that was hidden before the box stays hidden.
  if (wasVisible)
    ShowCursor();
  screen.RestoreImage(beneath);
  ApplyColours();
  SetWindowAndCursor(before.Window.Left, before.Window.Top, before.Window.Right,
                     before.Window.Bottom, before.X, before.Y);
}

// Wrong edges change nothing, and the result is then the height of the window still in force, so a
// caller cannot tell a refusal from the return value. Columns 10 to 30 and rows 5 to 12 give width
// 21 and height 8.
int SetWindow(int x1, int y1, int x2, int y2) {
  TLocalScreenState& state = LocalScreenState();
  const bool valid = x1 >= 1 && x1 <= kScreenColumns && x2 >= 1 &&
                     x2 <= kScreenColumns && y1 >= 1 && y1 <= 25 && y2 >= 1 &&
                     y2 <= 25 && x2 >= x1 && y2 >= y1;
  if (!valid)
    return state.WindowHeight;
  GetScreen().Window(x1, y1, x2, y2);
  state.Window = TextWindow{x1, y1, x2, y2};
  state.WindowWidth = x2 - x1 + 1;
  state.WindowHeight = y2 - y1 + 1;
  return state.WindowHeight;
}

void FullWindow() {
  SetWindow(1, 1, kScreenColumns, 25);
}

TWindowAndCursor GetWindow() {
  return TWindowAndCursor{LocalScreenState().Window, GetScreen().WhereX(),
                          GetScreen().WhereY()};
}

void SetWindowAndCursor(int x1, int y1, int x2, int y2, int x, int y) {
  SetWindow(x1, y1, x2, y2);
  // The position counts from the new window, so the window must be set first.
  GetScreen().GotoXY(x, y);
}

void PushScreen() {
  TLocalScreenState& state = LocalScreenState();
  // Checked before anything is stored: the 26th push stops the program with the 25 saved screens
  // untouched.
  if (state.Stack.size() >= kMaxStackedScreens) {
    const std::string count =
        PadLeft(LongintToText(static_cast<int64_t>(kMaxStackedScreens)), 3);
    StopWithMessageBox("Mehr als "_cp + count +
                       " Bild(er) auf dem Heap. Programm wird abgebrochen!"_cp);
  }
  CheckHeap(kTextScreenBytes);
  TLocalScreenState::TStackedScreen entry{};
  // The cursor is kept in screen positions. Window and colours are not part of an entry, so
  // PopScreen leaves them as they are.
  entry.CursorX = GetScreen().CursorX();
  entry.CursorY = GetScreen().CursorY();
  SaveTextScreen(entry.Image);
  state.Stack.push_back(entry);
}

void PopScreen() {
  TLocalScreenState& state = LocalScreenState();
  if (state.Stack.empty())
    return;
  // A reference into the stack, which is why pop_back comes last.
  const TLocalScreenState::TStackedScreen& entry = state.Stack.back();
  RestoreTextScreen(entry.Image, false);
  GetScreen().SetCursorPosition(entry.CursorX, entry.CursorY);
  state.Stack.pop_back();
}

std::size_t ScreenStackDepth() {
  return LocalScreenState().Stack.size();
}

void SaveTextScreen(TTextScreen& buffer) {
  GetScreen().ReadVideo(0, buffer);
}

void RestoreTextScreen(const TTextScreen& buffer, bool fullWindow) {
  GetScreen().WriteVideo(0, buffer);
  if (fullWindow)
    FullWindow();
}

void DetectVideoSegment() {
  // The screen is always the colour text screen.
  LocalScreenState().VideoSegment = 0xB800;
  LocalScreenState().Colour = true;
}

// Tries a block of the given size and frees it again on return; nothing is reserved. The nothrow
// form yields null instead of an exception, so a shortage ends in the message box.
void CheckHeap(std::size_t size) {
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]);
  if (!block)
    StopWithMessageBox(
        " Nicht genügend Speicherplatz auf dem Heap. Programm wird abgebrochen!"_cp);
}

}  // namespace torvel
