// A text editor field over a byte buffer of fixed capacity.  The bytes are
// kept as they are: a line ends at CR LF, a lone CR or a lone LF; tabs
// show as blanks up to the next multiple of 8; every other byte shows as
// its CP437 glyph.  What is not typed over stays byte for byte, so a file
// loaded and saved unchanged comes back identical, trailing 1Ah included.
//
// Keys: the cursor block (Ctrl-Left/Right by words, Ctrl-PgUp/PgDn and
// Ctrl-Home/End to the ends of the text), Shift with them selects, Enter
// inserts CR LF, Backspace and Del, Ins switches to overwriting, Ctrl-Y
// deletes the line.  Tab is left to the dialog (the focus moves on);
// Ctrl-I types a tab.  A key that would make the text longer than the
// buffer is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/views.h"
#include "ui/window.h"

namespace torvel {

class TMemo : public TView {
 public:
  TMemo(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
        std::size_t bufSize);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;

  // The memo's data: a 16-bit length, then the buffer of BufSize bytes (the
  // bytes behind the length are zero).
  std::size_t DataSize() const override { return 2 + BufSize; }
  void GetData(std::span<uint8_t> record) override;
  void SetData(std::span<const uint8_t> record) override;

  const std::string& Text() const { return buffer_; }
  void SetText(std::string text);
  std::size_t CursorPosition() const { return curPtr_; }
  // Line and column (tabs expanded) of the cursor, from 0.
  TPoint CursorLocation() const;
  bool HasSelection() const { return selStart_ < selEnd_; }

  const std::size_t BufSize;
  TScrollBar* HScrollBar;
  TScrollBar* VScrollBar;
  TPoint Delta;  // first column and line shown

 private:
  std::size_t LineStart(std::size_t p) const;
  std::size_t LineEnd(std::size_t p) const;
  std::size_t NextLine(std::size_t p) const;
  std::size_t PrevLine(std::size_t p) const;
  std::size_t NextChar(std::size_t p) const;
  std::size_t PrevChar(std::size_t p) const;
  std::size_t NextWord(std::size_t p) const;
  std::size_t PrevWord(std::size_t p) const;
  int ColumnOf(std::size_t p) const;
  std::size_t PositionOfColumn(std::size_t lineStart, int column) const;
  int LineCount() const;
  int LineIndexOf(std::size_t p) const;

  bool MoveKey(uint16_t keyCode, std::size_t& target);
  void MoveCursor(std::size_t target, bool select);
  bool ReplaceSelection(std::string_view bytes);
  void DeleteRange(std::size_t from, std::size_t to);
  void DeleteLine();
  void TrackCursor();
  void UpdateScrollBars();

  std::string buffer_;
  std::size_t curPtr_ = 0;
  std::size_t selStart_ = 0;
  std::size_t selEnd_ = 0;
  std::size_t anchor_ = 0;
  int wantedColumn_ = 0;
};

}  // namespace torvel
