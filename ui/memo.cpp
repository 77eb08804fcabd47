/*
 * Edits a flat string of raw bytes in which lines, columns and tab widths are not stored but found
 * by scanning from a byte offset. HandleEvent drives it: MoveKey turns a cursor key into a target
 * offset for MoveCursor, while other keys change the text through ReplaceSelection, DeleteRange
 * or, when overwriting, in place. Each key it handles ends with TrackCursor, which scrolls Delta
 * until the cursor shows and refreshes the scroll bars, and then with a redraw. Offsets have to
 * stay within buffer_, whose size is held to BufSize.
 */
#include "ui/memo.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr int kTabWidth = 8;

bool IsBreak(char c) {
  return c == '\r' || c == '\n';
}

// A tab reaches to the next multiple of kTabWidth, so its width depends on where it starts: 5
// cells at column 3, a full 8 at column 8.
int CellWidth(char c, int column) {
  return c == '\t' ? kTabWidth - column % kTabWidth : 1;
}

// Bytes from 0x80 up count as letters. The cast is needed because a plain char may be signed, and
// such bytes would then compare as negative.
bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
         (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}

}  // namespace

// The capacity is cut to 0xFFFF because GetData and SetData carry the length in two bytes. Either
// scroll bar may be null.
TMemo::TMemo(const TRect& bounds, TScrollBar* hScrollBar,
             TScrollBar* vScrollBar, std::size_t bufSize)
    : TView(bounds),
      BufSize(std::min<std::size_t>(bufSize, 0xFFFF)),
      HScrollBar(hScrollBar),
      VScrollBar(vScrollBar) {
  Options |= ofSelectable | ofFirstClick;
  State |= sfCursorVis;
  UpdateScrollBars();
}

// ----------------------------------------------------------- positions

std::size_t TMemo::LineStart(std::size_t p) const {
  while (p > 0 && !IsBreak(buffer_[p - 1]))
    --p;
  return p;
}

std::size_t TMemo::LineEnd(std::size_t p) const {
  while (p < buffer_.size() && !IsBreak(buffer_[p]))
    ++p;
  return p;
}

// Takes CR LF as one step: in "a\r\nb" offset 1 leads to 3. At the end of the text it stays there.
std::size_t TMemo::NextChar(std::size_t p) const {
  if (p >= buffer_.size())
    return buffer_.size();
  if (buffer_[p] == '\r' && p + 1 < buffer_.size() && buffer_[p + 1] == '\n')
    return p + 2;
  return p + 1;
}

std::size_t TMemo::PrevChar(std::size_t p) const {
  if (p == 0)
    return 0;
  if (p >= 2 && buffer_[p - 1] == '\n' && buffer_[p - 2] == '\r')
    return p - 2;
  return p - 1;
}

// On the last line this gives the end of the text, which is also where an empty last line starts,
// so loops over lines need their own end test.
std::size_t TMemo::NextLine(std::size_t p) const {
  return NextChar(LineEnd(p));
}

// The character before a line start is a line break; PrevChar steps over it whole and lands at the
// end of the line above.
std::size_t TMemo::PrevLine(std::size_t p) const {
  const std::size_t start = LineStart(p);
  return start == 0 ? 0 : LineStart(PrevChar(start));
}

// Leaves the rest of the current word, then the gap behind it, line breaks included: in "ab  cd"
// offset 0 leads to 4.
std::size_t TMemo::NextWord(std::size_t p) const {
  while (p < buffer_.size() && IsWordChar(buffer_[p]))
    p = NextChar(p);
  while (p < buffer_.size() && !IsWordChar(buffer_[p]))
    p = NextChar(p);
  return p;
}

// The mirror of NextWord: it tests the character before p, so in "ab  cd" offset 4 leads back to
// 0, the start of the word.
std::size_t TMemo::PrevWord(std::size_t p) const {
  while (p > 0 && !IsWordChar(buffer_[PrevChar(p)]))
    p = PrevChar(p);
  while (p > 0 && IsWordChar(buffer_[PrevChar(p)]))
    p = PrevChar(p);
  return p;
}

int TMemo::ColumnOf(std::size_t p) const {
  int column = 0;
  for (std::size_t i = LineStart(p); i < p; ++i)
    column += CellWidth(buffer_[i], column);
  return column;
}

// Rounds down to a character boundary. If the line starts with a tab, column 5 gives the tab
// itself, because the tab would end at column 8. A line that is too short gives its end.
std::size_t TMemo::PositionOfColumn(std::size_t lineStart, int column) const {
  const std::size_t end = LineEnd(lineStart);
  std::size_t p = lineStart;
  int c = 0;
  while (p < end) {
    const int next = c + CellWidth(buffer_[p], c);
    if (next > column)
      break;
    c = next;
    ++p;
  }
  return p;
}

int TMemo::LineIndexOf(std::size_t p) const {
  int line = 0;
  for (std::size_t i = 0; i < p && i < buffer_.size();) {
    const std::size_t next = NextChar(i);
    if (IsBreak(buffer_[i]))
      ++line;
    i = next;
  }
  return line;
}

// The line behind the last break counts even when it is empty: "a\r\n" has two lines, and an empty
// text has one.
int TMemo::LineCount() const {
  return LineIndexOf(buffer_.size()) + 1;
}

TPoint TMemo::CursorLocation() const {
  return TPoint{ColumnOf(curPtr_), LineIndexOf(curPtr_)};
}

// ---------------------------------------------------------------- data

void TMemo::GetData(std::span<uint8_t> record) {
  if (record.size() < 2)
    return;
  std::fill(record.begin(), record.end(), uint8_t{0});
  // n fits the two length bytes, low byte first, because the text is never longer than BufSize.
  const std::size_t n = std::min(buffer_.size(), record.size() - 2);
  record[0] = static_cast<uint8_t>(n & 0xFF);
  record[1] = static_cast<uint8_t>(n >> 8);
  std::copy_n(buffer_.begin(), n, record.begin() + 2);
}

void TMemo::SetData(std::span<const uint8_t> record) {
  if (record.size() < 2)
    return;
  std::size_t n = static_cast<std::size_t>(record[0] | (record[1] << 8));
  // The length in the record may claim more than is there: 3, 0, 'x' holds one byte, so n becomes
  // 1.
  n = std::min({n, BufSize, record.size() - 2});
  SetText(std::string(record.begin() + 2,
                      record.begin() + 2 + static_cast<std::ptrdiff_t>(n)));
}

void TMemo::SetText(std::string text) {
  if (text.size() > BufSize)
    text.resize(BufSize);
  buffer_ = std::move(text);
  // Cursor, selection and scroll offsets refer to the old text and must be reset before
  // TrackCursor reads them.
  curPtr_ = 0;
  selStart_ = selEnd_ = anchor_ = 0;
  wantedColumn_ = 0;
  Delta = TPoint{0, 0};
  TrackCursor();
  DrawView();
}

// ------------------------------------------------------------- drawing

void TMemo::Draw() {
  const uint8_t normal = GetColour(ColourRole::kMemoNormal);
  const uint8_t selected = GetColour(ColourRole::kMemoSelected);
  const int lines = LineCount();
  std::size_t p = 0;
  for (int line = 0; line < Delta.Y && line < lines; ++line)
    p = NextLine(p);
  for (int y = 0; y < Size.Y; ++y) {
    TDrawBuffer b(Size.X);
    b.MoveChar(0, ' ', normal, Size.X);
    // Behind the last line NextLine keeps returning the end of the text, so the line count, not p,
    // decides which rows stay blank.
    if (Delta.Y + y < lines) {
      const std::size_t end = LineEnd(p);
      int column = 0;
      for (std::size_t i = p; i < end; ++i) {
        const char c = buffer_[i];
        const int width = CellWidth(c, column);
        const uint8_t colour =
            (i >= selStart_ && i < selEnd_) ? selected : normal;
        for (int k = 0; k < width; ++k) {
          const int x = column + k - Delta.X;
          // The left edge may cut a tab: with Delta.X at 3, a tab at column 0 shows 5 of its 8
          // blanks.
          if (x >= 0 && x < Size.X)
            b.MoveChar(x, c == '\t' ? ' ' : static_cast<uint8_t>(c), colour, 1);
        }
        column += width;
        if (column - Delta.X >= Size.X)
          break;
      }
      p = NextLine(p);
    }
    WriteLine(0, y, Size.X, 1, b);
  }
}

void TMemo::UpdateScrollBars() {
  if (VScrollBar)
    VScrollBar->SetParams(Delta.Y, 0, std::max(0, LineCount() - Size.Y),
                          std::max(Size.Y - 1, 1), 1);
  if (HScrollBar) {
    int widest = 0;
    for (std::size_t p = 0;; p = NextLine(p)) {
      widest = std::max(widest, ColumnOf(LineEnd(p)));
      // Tested after measuring, so that the last line counts too.
      if (LineEnd(p) >= buffer_.size())
        break;
    }
    HScrollBar->SetParams(Delta.X, 0, std::max(0, widest - Size.X),
                          std::max(Size.X / 2, 1), 1);
  }
}

void TMemo::TrackCursor() {
  const TPoint at = CursorLocation();
  if (at.Y < Delta.Y)
    Delta.Y = at.Y;
  else if (at.Y >= Delta.Y + Size.Y)
    Delta.Y = at.Y - Size.Y + 1;
  if (at.X < Delta.X)
    Delta.X = at.X;
  else if (at.X >= Delta.X + Size.X)
    Delta.X = at.X - Size.X + 1;
  Delta.X = std::max(Delta.X, 0);
  // A page key has already shifted Delta.Y, perhaps past the last full page; 41 lines in 15 rows
  // allow at most 26.
  Delta.Y = std::clamp(Delta.Y, 0, std::max(0, LineCount() - Size.Y));
  SetCursor(at.X - Delta.X, at.Y - Delta.Y);
  UpdateScrollBars();
}

void TMemo::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfFocused | sfSelected | sfActive))
    DrawView();
}

// ------------------------------------------------------------- editing

void TMemo::MoveCursor(std::size_t target, bool select) {
  if (select) {
    // The first selecting move fixes the anchor at the old cursor; later ones move only the other
    // end, so the selection can shrink or turn to the other side.
    if (!HasSelection())
      anchor_ = curPtr_;
    curPtr_ = target;
    selStart_ = std::min(anchor_, curPtr_);
    selEnd_ = std::max(anchor_, curPtr_);
  } else {
    curPtr_ = target;
    selStart_ = selEnd_ = 0;
  }
}

bool TMemo::ReplaceSelection(std::string_view bytes) {
  const std::size_t from = HasSelection() ? selStart_ : curPtr_;
  const std::size_t to = HasSelection() ? selEnd_ : curPtr_;
  // Measured as if the selection were already gone, so replacing can succeed in a full buffer. On
  // refusal text, cursor and selection stay as they were.
  if (buffer_.size() - (to - from) + bytes.size() > BufSize)
    return false;
  buffer_.replace(from, to - from, bytes);
  curPtr_ = from + bytes.size();
  selStart_ = selEnd_ = 0;
  return true;
}

void TMemo::DeleteRange(std::size_t from, std::size_t to) {
  buffer_.erase(from, to - from);
  curPtr_ = from;
  selStart_ = selEnd_ = 0;
}

// On the last line there is no line end to take along, so the break before it stays and an empty
// line remains.
void TMemo::DeleteLine() {
  const std::size_t start = LineStart(curPtr_);
  DeleteRange(start, NextLine(curPtr_));
}

bool TMemo::MoveKey(uint16_t keyCode, std::size_t& target) {
  const std::size_t end = buffer_.size();
  switch (keyCode) {
    case kbLeft:
      target = PrevChar(curPtr_);
      return true;
    case kbRight:
      target = NextChar(curPtr_);
      return true;
    case kbCtrlLeft:
      target = PrevWord(curPtr_);
      return true;
    case kbCtrlRight:
      target = NextWord(curPtr_);
      return true;
    case kbHome:
      target = LineStart(curPtr_);
      return true;
    case kbEnd:
      target = LineEnd(curPtr_);
      return true;
    case kbCtrlPgUp:
    case kbCtrlHome:
      target = 0;
      return true;
    case kbCtrlPgDn:
    case kbCtrlEnd:
      target = end;
      return true;
    case kbUp:
    case kbDown:
    case kbPgUp:
    case kbPgDn: {
      const bool up = keyCode == kbUp || keyCode == kbPgUp;
      const int steps =
          (keyCode == kbUp || keyCode == kbDown) ? 1 : std::max(Size.Y - 1, 1);
      std::size_t p = curPtr_;
      int moved = 0;
      for (; moved < steps; ++moved) {
        if (up ? LineStart(p) == 0 : LineEnd(p) >= end)
          break;
        p = up ? PrevLine(p) : NextLine(p);
      }
      // The view moves by as many lines as the cursor did, which keeps the cursor on its screen
      // row until TrackCursor limits the view.
      if (steps > 1)
        Delta.Y = std::max(0, Delta.Y + (up ? -moved : moved));
      target = PositionOfColumn(LineStart(p), wantedColumn_);
      return true;
    }
    default:
      return false;
  }
}

void TMemo::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // The null test matters for a memo without one of its bars: a null InfoPtr would otherwise match
  // the null bar.
  if (event.What == evBroadcast && event.Command == cmScrollBarChanged &&
      event.InfoPtr != nullptr &&
      (event.InfoPtr == VScrollBar || event.InfoPtr == HScrollBar)) {
    Delta = TPoint{HScrollBar ? HScrollBar->Value : Delta.X,
                   VScrollBar ? VScrollBar->Value : Delta.Y};
    // TrackCursor is not used here, since it would scroll straight back to the cursor.
    const TPoint at = CursorLocation();
    SetCursor(at.X - Delta.X, at.Y - Delta.Y);
    DrawView();
    return;
  }
  if (event.What != evKeyDown || !(State & sfSelected))
    return;
  if (event.KeyCode == kbTab || event.KeyCode == kbShiftTab)
    return;  // the dialog moves the focus
  const bool shift = event.ShiftState & kbShiftMask;
  bool vertical = false;
  std::size_t target = curPtr_;
  if (MoveKey(event.KeyCode, target)) {
    vertical = event.KeyCode == kbUp || event.KeyCode == kbDown ||
               event.KeyCode == kbPgUp || event.KeyCode == kbPgDn;
    MoveCursor(target, shift);
  } else {
    const uint8_t c = event.CharCode();
    switch (event.KeyCode) {
      case kbEnter:
        ReplaceSelection("\r\n");
        break;
      case kbBack:
        if (HasSelection())
          ReplaceSelection("");
        else if (curPtr_ > 0)
          DeleteRange(PrevChar(curPtr_), curPtr_);
        break;
      case kbDel:
        if (HasSelection())
          ReplaceSelection("");
        else if (curPtr_ < buffer_.size())
          DeleteRange(curPtr_, NextChar(curPtr_));
        break;
      case kbIns:
        SetState(sfCursorIns, !(State & sfCursorIns));
        break;
      case kbCtrlY:
        DeleteLine();
        break;
      default:
        if (c >= ' ' || c == '\t') {
          const std::string one(1, static_cast<char>(c));
          // With sfCursorIns set a character replaces the one under the cursor. The size does not
          // change, so the capacity needs no test.
          if ((State & sfCursorIns) && !HasSelection() &&
              curPtr_ < LineEnd(curPtr_)) {
            buffer_[curPtr_] = static_cast<char>(c);
            ++curPtr_;
          } else {
            ReplaceSelection(one);
          }
        } else {
          return;  // not a key of the memo
        }
        break;
    }
  }
  // Up, Down and the page keys keep the old column, so passing through a short line does not lose
  // it.
  if (!vertical)
    wantedColumn_ = ColumnOf(curPtr_);
  TrackCursor();
  DrawView();
  ClearEvent(event);
}

}  // namespace torvel
