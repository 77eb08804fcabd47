// The shared drawing routines of the local screen: cursor shape, colours,
// texts at positions and centred, frames and shadowed boxes, the waiting
// box, the fatal message box, text windows and a stack of saved screens.
// They draw into the process screen (GetScreen), the 80 x 25 text screen
// of the PC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"

namespace torvel {

// One copy of the text screen: 80 x 25 character and attribute pairs.
inline constexpr std::size_t kTextScreenBytes = 4000;
using TTextScreen = std::array<uint8_t, kTextScreenBytes>;

inline constexpr std::size_t kMaxStackedScreens = 25;

// Frame styles of DrawFrame; any other byte draws single lines.
inline constexpr uint8_t kFrameDouble = 0xCD;
inline constexpr uint8_t kFrameHalfBlocks = 0xDC;
inline constexpr uint8_t kFrameSquares = 0xFE;
inline constexpr uint8_t kFrameSingle = 0xC4;

// The unit state.
struct TLocalScreenState {
  CursorShape SavedShape;
  bool CursorVisible = true;
  int NormalForeground = 7;
  int NormalBackground = 0;
  int TopTitleColour = 15;
  int BottomTitleColour = 15;
  // The window remembered by SetWindow.
  TextWindow Window;
  int WindowWidth = kScreenColumns;
  int WindowHeight = 25;
  struct TStackedScreen {
    TTextScreen Image;
    int CursorX;
    int CursorY;
  };
  std::vector<TStackedScreen> Stack;
  uint16_t VideoSegment = 0xB800;
  bool Colour = true;
};

TLocalScreenState& LocalScreenState();

// A fresh unit state for as long as this object lives (tests).
class ScopedLocalScreenState {
 public:
  ScopedLocalScreenState();
  ~ScopedLocalScreenState();
  ScopedLocalScreenState(const ScopedLocalScreenState&) = delete;
  ScopedLocalScreenState& operator=(const ScopedLocalScreenState&) = delete;

 private:
  TLocalScreenState* previous_;
  TLocalScreenState state_;
};

// Cursor and sound.
void InitScreenUnit();
void SaveCursorShape();
void HideCursor();
void ShowCursor();
void BeepTone();  // 500 Hz for 200 ms: the bell and the wait
void Beep();      // 1000 Hz for 300 ms
void WaitForKey(uint8_t code);

// Colours.
void InitColours();
void ApplyColours();
void SetInverseColours();
void SetNormalColours();
void BlinkOn();
void BlinkOff();
bool HasColourAdapter();

// Writing.  Positions are those of the text window, as GotoXY takes them.
void WriteAt(int x, int y, std::string_view text);
void WriteAt(int x, int y, int fg, int bg, std::string_view text);
void FillRow(int x, int y, int count, uint8_t c);
void FillColumn(int x, int y, int count, uint8_t c);
void WriteCentered(int x1, int x2, int y, int fg, int bg,
                   std::string_view text);
void WriteCenteredText(int x1, int x2, int y, int fg, int bg,
                       std::string_view text, bool inverse, bool blink);
void WriteTitle(int x, int y, int colour, std::string_view text);
// Straight into video memory from cell (x, y) on; past column 80 the text
// goes on in the next row, and it ends at the end of the screen.
void WriteVideoText(int x, int y, int fg, int bg, std::string_view text);
uint8_t GetScreenChar(int x, int y);
void FillScreen(uint8_t c, int colour);

// Frames and boxes.
void DrawFrame(int x1, int y1, int x2, int y2, uint8_t style, bool clear,
               std::string_view topTitle, std::string_view bottomTitle);
void DrawShadowBox(int x1, int y1, int x2, int y2, int fg, int bg, bool shadow);
void ShowWaitBox(std::string_view text);
// The fatal-message box on rows 23 to 25; waits for Enter and puts the
// screen back as it was.
void ShowMessageBox(std::string_view text);

// Windows and the screen stack.
struct TWindowAndCursor {
  TextWindow Window;
  int X = 1;
  int Y = 1;
};
int SetWindow(int x1, int y1, int x2, int y2);
void FullWindow();
TWindowAndCursor GetWindow();
void SetWindowAndCursor(int x1, int y1, int x2, int y2, int x, int y);
void PushScreen();
inline void SaveScreen() {
  PushScreen();
}
void PopScreen();
inline void RestoreScreen() {
  PopScreen();
}
std::size_t ScreenStackDepth();
void SaveTextScreen(TTextScreen& buffer);
void RestoreTextScreen(const TTextScreen& buffer, bool fullWindow);
void DetectVideoSegment();
void CheckHeap(std::size_t size);

}  // namespace torvel
