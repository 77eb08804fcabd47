// The PC text screen: one buffer of character and attribute bytes laid out
// as colour video memory (B800h), with the run-time library's text window,
// cursor and colour rules on top.  Every program draws into the one screen
// of its process (GetScreen); the terminal renderer shows it, and without a
// terminal the buffer is all there is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

inline constexpr int kScreenColumns = 80;
inline constexpr int kBytesPerRow = kScreenColumns * 2;

// Video mode numbers of the run-time library's TextMode.
inline constexpr int kTextModeCo80 = 3;
inline constexpr int kTextModeFont8x8 = 256;  // added to CO80: 43/50 rows

// One character cell: the CP437 character and the DOS attribute
// (foreground bits 0..3, background bits 4..6, blink bit 7).
struct Cell {
  uint8_t Char = ' ';
  uint8_t Attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// A text window in 1-based screen coordinates, edges included.
struct TextWindow {
  int Left = 1;
  int Top = 1;
  int Right = kScreenColumns;
  int Bottom = 25;
  bool operator==(const TextWindow&) const = default;
};

// The BIOS cursor shape: start and end scan line.  A start line with bit 5
// set switches the cursor off, as on the video adapter.
struct CursorShape {
  uint8_t Start = 6;
  uint8_t End = 7;
  bool operator==(const CursorShape&) const = default;
};

// A copy of the whole screen (all rows) with its cursor.
struct ScreenImage {
  int Rows = 25;
  std::vector<uint8_t> Video;
  int CursorX = 1;
  int CursorY = 1;
  CursorShape Shape;
};

// Told about changes, so that a renderer can draw them.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void ScreenChanged() = 0;
  virtual void BellRung() = 0;
};

class Screen {
 public:
  Screen();

  int Rows() const { return rows_; }
  // 25, 43 or 50 rows; the screen is cleared as a mode switch does.
  void SetRows(int rows);

  // Video memory: cell (x, y) at byte (x-1)*2 + (y-1)*160, the attribute
  // one byte above.  Reads beyond the end give 0; writes there are dropped.
  static std::size_t CellOffset(int x, int y);
  std::size_t VideoSize() const { return video_.size(); }
  uint8_t VideoByte(std::size_t offset) const;
  void SetVideoByte(std::size_t offset, uint8_t value);
  void ReadVideo(std::size_t offset, std::span<uint8_t> out) const;
  void WriteVideo(std::size_t offset, std::span<const uint8_t> bytes);

  // Cells by absolute 1-based position; outside the screen a read gives a
  // zero cell and a write is dropped.
  Cell CellAt(int x, int y) const;
  void PutCell(int x, int y, Cell cell);
  // Fills a rectangle (absolute, clipped) with one cell.
  void FillRect(const TextWindow& area, Cell cell);

  // The run-time library's text routines.  Coordinates of GotoXY, WhereX
  // and WhereY are relative to the window.
  void Window(int x1, int y1, int x2, int y2);
  const TextWindow& CurrentWindow() const { return window_; }
  void GotoXY(int x, int y);
  int WhereX() const { return cursorX_ - window_.Left + 1; }
  int WhereY() const { return cursorY_ - window_.Top + 1; }
  void ClrScr();
  void ClrEol();
  // Writes text at the cursor: BEL rings, BS, LF and CR move the cursor,
  // every other byte is shown; the window wraps and scrolls.
  void Write(std::string_view text);
  void WriteChar(uint8_t c);
  uint8_t TextAttr() const { return textAttr_; }
  void SetTextAttr(uint8_t attribute) { textAttr_ = attribute; }
  void TextColor(int colour);
  void TextBackground(int colour);
  // Mode 3: 25 rows; mode 3 + Font8x8: 50 rows.  Full-screen window,
  // attribute 07h, cleared, cursor at 1, 1.
  void TextMode(int mode);

  // Absolute cursor position, for video-memory style callers.
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  void SetCursorPosition(int x, int y);
  CursorShape GetCursorShape() const { return shape_; }
  void SetCursorShape(CursorShape shape);
  bool CursorVisible() const { return (shape_.Start & 0x20) == 0; }

  // The speaker: the terminal bell.
  void RingBell();
  int BellCount() const { return bells_; }

  ScreenImage CaptureImage() const;
  void RestoreImage(const ScreenImage& image);

  // Counts every change, so a renderer can skip unchanged frames.
  uint64_t Generation() const { return generation_; }
  void SetObserver(ScreenObserver* observer) { observer_ = observer; }

 private:
  bool Inside(int x, int y) const;
  void PutChar(uint8_t c);
  void LineFeed();
  void ScrollWindowUp();
  void Changed();

  int rows_ = 25;
  std::vector<uint8_t> video_;
  TextWindow window_;
  int cursorX_ = 1;
  int cursorY_ = 1;
  uint8_t textAttr_ = 0x07;
  CursorShape shape_;
  int bells_ = 0;
  uint64_t generation_ = 0;
  ScreenObserver* observer_ = nullptr;
};

// The screen of this process, unless a test installed another.
Screen& GetScreen();

class ScopedScreen {
 public:
  explicit ScopedScreen(Screen& screen);
  ~ScopedScreen();
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

 private:
  Screen* previous_;
};

// Text dumps for tests and debugging.
// The 80 CP437 characters of row y.
std::string RowText(const Screen& screen, int y);
// Every row as the glyphs the screen shows (UTF-8), trailing blanks cut.
std::string DumpScreenText(const Screen& screen);
// Every row as 80 attribute bytes in hex, blank-separated.
std::string DumpScreenAttributes(const Screen& screen);

}  // namespace torvel
