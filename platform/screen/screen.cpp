/*
 * Keeps the text screen as a buffer with two bytes per cell and applies the window, cursor and
 * colour rules to it. Text goes from Write through PutChar, which stores cells and moves the
 * cursor, to LineFeed, which scrolls the window once its bottom row is reached. Positions are
 * clipped or rejected against rows_ before the buffer is indexed, so rows_ and the buffer size
 * must change together, as they do in SetRows. Changes to cells or cursor end in Changed, which
 * raises the generation and tells the observer. GetScreen hands out one process-wide screen unless
 * a ScopedScreen has put another in its place.
 */
#include "platform/screen/screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/cp437.h"

namespace torvel {

namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kNormalAttribute = 0x07;

bool IsValidRowCount(int rows) {
  return rows == 25 || rows == 43 || rows == 50;
}

}  // namespace

Screen::Screen() {
  SetRows(25);
}

void Screen::SetRows(int rows) {
  // An unsupported count leaves rows, cells, window and cursor untouched.
  if (!IsValidRowCount(rows))
    return;
  rows_ = rows;
  // 25 rows give 25 * 160 = 4000 bytes; the loop then puts characters at even offsets and
  // attributes at odd ones.
  video_.assign(static_cast<std::size_t>(rows) * kBytesPerRow, 0);
  for (std::size_t i = 0; i < video_.size(); i += 2) {
    video_[i] = kBlank;
    video_[i + 1] = kNormalAttribute;
  }
  // The old window could reach below the new last row, so window and cursor start afresh with the
  // buffer. textAttr_ stays.
  window_ = TextWindow{1, 1, kScreenColumns, rows};
  cursorX_ = 1;
  cursorY_ = 1;
  Changed();
}

// Does no range check: column 81 yields the offset of column 1 one row down, so the cell methods
// test Inside or clip first.
std::size_t Screen::CellOffset(int x, int y) {
  return static_cast<std::size_t>((x - 1) * 2 + (y - 1) * kBytesPerRow);
}

uint8_t Screen::VideoByte(std::size_t offset) const {
  return offset < video_.size() ? video_[offset] : 0;
}

void Screen::SetVideoByte(std::size_t offset, uint8_t value) {
  if (offset >= video_.size())
    return;
  video_[offset] = value;
  Changed();
}

void Screen::ReadVideo(std::size_t offset, std::span<uint8_t> out) const {
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = VideoByte(offset + i);
}

void Screen::WriteVideo(std::size_t offset, std::span<const uint8_t> bytes) {
  if (offset >= video_.size())
    return;
  // The test above keeps this subtraction from wrapping below zero.
  std::size_t n = std::min(bytes.size(), video_.size() - offset);
  std::copy_n(bytes.begin(), n,
              video_.begin() + static_cast<std::ptrdiff_t>(offset));
  Changed();
}

bool Screen::Inside(int x, int y) const {
  return x >= 1 && x <= kScreenColumns && y >= 1 && y <= rows_;
}

Cell Screen::CellAt(int x, int y) const {
  if (!Inside(x, y))
    return Cell{0, 0};
  std::size_t at = CellOffset(x, y);
  return Cell{video_[at], video_[at + 1]};
}

void Screen::PutCell(int x, int y, Cell cell) {
  if (!Inside(x, y))
    return;
  std::size_t at = CellOffset(x, y);
  video_[at] = cell.Char;
  video_[at + 1] = cell.Attribute;
  Changed();
}

void Screen::FillRect(const TextWindow& area, Cell cell) {
  int left = std::max(area.Left, 1);
  int right = std::min(area.Right, kScreenColumns);
  int top = std::max(area.Top, 1);
  int bottom = std::min(area.Bottom, rows_);
  // An area wholly off the screen ends up with left > right or top > bottom, and nothing is
  // written.
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      std::size_t at = CellOffset(x, y);
      video_[at] = cell.Char;
      video_[at + 1] = cell.Attribute;
    }
  }
  Changed();
}

void Screen::Window(int x1, int y1, int x2, int y2) {
  // Invalid coordinates leave the window as it is, as the run-time
  // library does.
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > rows_ || x1 > x2 ||
      y1 > y2)
    return;
  window_ = TextWindow{x1, y1, x2, y2};
  // Must follow the assignment, because GotoXY counts from the new window's corner.
  GotoXY(1, 1);
}

void Screen::GotoXY(int x, int y) {
  int ax = window_.Left + x - 1;
  int ay = window_.Top + y - 1;
  if (x < 1 || y < 1 || ax > window_.Right || ay > window_.Bottom)
    return;
  cursorX_ = ax;
  cursorY_ = ay;
  Changed();
}

void Screen::ClrScr() {
  FillRect(window_, Cell{kBlank, textAttr_});
  cursorX_ = window_.Left;
  cursorY_ = window_.Top;
  // FillRect reported the cells before the cursor had moved; this reports the cursor.
  Changed();
}

void Screen::ClrEol() {
  FillRect(TextWindow{cursorX_, cursorY_, window_.Right, cursorY_},
           Cell{kBlank, textAttr_});
}

void Screen::WriteChar(uint8_t c) {
  PutChar(c);
  Changed();
}

void Screen::Write(std::string_view text) {
  for (char c : text)
    PutChar(static_cast<uint8_t>(c));
  // One notice covers the whole string, though a scroll or a bell on the way sends its own.
  Changed();
}

void Screen::PutChar(uint8_t c) {
  switch (c) {
    case 7:
      RingBell();
      return;
    case 8:
      if (cursorX_ > window_.Left)
        --cursorX_;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      cursorX_ = window_.Left;
      return;
    default:
      break;
  }
  if (Inside(cursorX_, cursorY_)) {
    std::size_t at = CellOffset(cursorX_, cursorY_);
    video_[at] = c;
    video_[at + 1] = textAttr_;
  }
  // The wrap happens right after the last column is filled, not before the next character, so
  // filling the bottom right cell scrolls the window at once.
  if (++cursorX_ > window_.Right) {
    cursorX_ = window_.Left;
    LineFeed();
  }
}

void Screen::LineFeed() {
  if (cursorY_ < window_.Bottom)
    ++cursorY_;
  else
    ScrollWindowUp();
}

void Screen::ScrollWindowUp() {
  const std::size_t width =
      static_cast<std::size_t>(window_.Right - window_.Left + 1) * 2;
  // Going from the top down reads each row before it is overwritten. A window of one row skips the
  // loop and is just blanked.
  for (int y = window_.Top; y < window_.Bottom; ++y) {
    auto from = video_.begin() +
                static_cast<std::ptrdiff_t>(CellOffset(window_.Left, y + 1));
    auto to = video_.begin() +
              static_cast<std::ptrdiff_t>(CellOffset(window_.Left, y));
    std::copy_n(from, width, to);
  }
  FillRect(
      TextWindow{window_.Left, window_.Bottom, window_.Right, window_.Bottom},
      Cell{kBlank, textAttr_});
}

void Screen::TextColor(int colour) {
  // A colour above 15 asks for blinking, as Blink (128) added to a colour
  // does in the run-time library.
  auto c = static_cast<uint8_t>(colour);
  // Colour 20 (0x14) becomes 0x84. The old blink bit is not kept below, so a colour up to 15 ends
  // blinking.
  if (c & 0xF0)
    c = static_cast<uint8_t>((c & 0x0F) | 0x80);
  textAttr_ = static_cast<uint8_t>((textAttr_ & 0x70) | c);
}

void Screen::TextBackground(int colour) {
  textAttr_ = static_cast<uint8_t>((textAttr_ & 0x8F) |
                                   ((static_cast<unsigned>(colour) & 7u) << 4));
}

void Screen::TextMode(int mode) {
  SetRows((mode & kTextModeFont8x8) ? 50 : 25);
  textAttr_ = kNormalAttribute;
}

void Screen::SetCursorPosition(int x, int y) {
  cursorX_ = std::clamp(x, 1, kScreenColumns);
  cursorY_ = std::clamp(y, 1, rows_);
  Changed();
}

void Screen::SetCursorShape(CursorShape shape) {
  shape_ = shape;
  Changed();
}

void Screen::RingBell() {
  ++bells_;
  if (observer_)
    observer_->BellRung();
}

ScreenImage Screen::CaptureImage() const {
  return ScreenImage{rows_, video_, cursorX_, cursorY_, shape_};
}

void Screen::RestoreImage(const ScreenImage& image) {
  // A different row count clears the screen and resets the window; with an equal count the current
  // window stays.
  if (image.Rows != rows_)
    SetRows(image.Rows);
  std::size_t n = std::min(image.Video.size(), video_.size());
  std::copy_n(image.Video.begin(), n, video_.begin());
  shape_ = image.Shape;
  // Comes last because it also announces the cells and shape copied above.
  SetCursorPosition(image.CursorX, image.CursorY);
}

void Screen::Changed() {
  // Raised before the call, since an observer may compare generations straight away.
  ++generation_;
  if (observer_)
    observer_->ScreenChanged();
}

namespace {

Screen* g_screen = nullptr;

Screen& TheProcessScreen() {
  static Screen screen;
  return screen;
}

}  // namespace

Screen& GetScreen() {
  return g_screen ? *g_screen : TheProcessScreen();
}

// Nested scopes must end in reverse order, and the screen must outlive its scope.
ScopedScreen::ScopedScreen(Screen& screen) : previous_(g_screen) {
  g_screen = &screen;
}

ScopedScreen::~ScopedScreen() {
  g_screen = previous_;
}

std::string RowText(const Screen& screen, int y) {
  std::string row;
  row.reserve(kScreenColumns);
  for (int x = 1; x <= kScreenColumns; ++x)
    row.push_back(static_cast<char>(screen.CellAt(x, y).Char));
  return row;
}

std::string DumpScreenText(const Screen& screen) {
  std::string out;
  for (int y = 1; y <= screen.Rows(); ++y) {
    std::string row = RowText(screen, y);
    // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole row goes.
    row.erase(row.find_last_not_of(' ') + 1);
    out += Cp437GlyphsToUtf8(row);
    out += '\n';
  }
  return out;
}

std::string DumpScreenAttributes(const Screen& screen) {
  std::string out;
  char hex[4];
  for (int y = 1; y <= screen.Rows(); ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      std::snprintf(hex, sizeof hex, "%02X", screen.CellAt(x, y).Attribute);
      if (x > 1)
        out += ' ';
      out += hex;
    }
    out += '\n';
  }
  return out;
}

}  // namespace torvel
