/*
 * Turns a help topic into screen lines and lets the keyboard walk and follow its cross references.
 * Layout cuts the paragraphs into lines that remember their offset in the topic's text; Draw uses
 * the offsets to colour the references, and LineOf to find the line of one. The lines depend on
 * both topic and width, so Layout must run again whenever either changes.
 */
#include "ui/help_viewer.h"

#include <algorithm>
#include <memory>

namespace torvel {

// The viewer keeps a reference to `file`, which must outlive it: each topic switch reads from it
// again.
THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar, const THelpFile& file,
                         uint16_t context)
    : TScroller(bounds, hScrollBar, vScrollBar), file_(file) {
  GrowModeFlags = gfGrowHiX | gfGrowHiY;
  SwitchToTopic(context);
}

// The selection goes back to 0 first, since the old number may lie past the new topic's last
// reference. Layout comes before ScrollTo so that the scroll limits already fit the new lines.
void THelpViewer::SwitchToTopic(uint16_t context) {
  topic_ = file_.GetTopic(context);
  SelectedRef = 0;
  Layout();
  ScrollTo(0, 0);
  DrawView();
}

void THelpViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  Layout();
}

void THelpViewer::Layout() {
  lines_.clear();
  // With a width of 0 a wrapped paragraph would never advance, and the loop below would not end.
  const auto width = static_cast<std::size_t>(std::max(Size.X, 1));
  std::size_t base = 0;
  for (const THelpParagraph& paragraph : topic_.Paragraphs) {
    const std::string& text = paragraph.Text;
    const std::size_t length = text.size();
    if (length == 0)
      lines_.push_back(Line{"", base});
    std::size_t p = 0;
    while (p < length) {
      std::size_t end = p;
      while (end < length && text[end] != '\r' &&
             (!paragraph.Wrap || end - p < width))
        ++end;
      std::size_t next = end;
      if (end < length && text[end] == '\r') {
        next = end + 1;
        if (next < length && text[next] == '\n')
          ++next;
      } else if (end < length) {
        // The search starts at the first character that no longer fits, so a word filling the line
        // exactly stays whole. With width 5, "ab cdef" gives "ab" and goes on at offset 3; a word
        // longer than the line is cut at the width.
        std::size_t blank = end;
        while (blank > p && text[blank] != ' ')
          --blank;
        if (blank > p) {
          end = blank;
          next = blank + 1;
        }
      }
      lines_.push_back(Line{text.substr(p, end - p), base + p});
      p = next;
    }
    base += length;
  }
  int widest = 0;
  for (const Line& line : lines_)
    widest = std::max(widest, static_cast<int>(line.Text.size()));
  SetLimit(widest, static_cast<int>(lines_.size()));
}

// Takes the last line that starts at or before the offset, so a blank dropped in wrapping counts
// to the line before it.
int THelpViewer::LineOf(std::size_t offset) const {
  int line = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].Offset <= offset)
      line = static_cast<int>(i);
  return line;
}

void THelpViewer::Draw() {
  using R = ColourRole;
  const uint8_t normal = GetColour(R::kHelpNormal);
  const uint8_t keyword = GetColour(R::kHelpKeyword);
  const uint8_t selected = GetColour(R::kHelpSelectedKeyword);
  for (int y = 0; y < Size.Y; ++y) {
    TDrawBuffer b(Size.X);
    b.MoveChar(0, ' ', normal, Size.X);
    const int index = Delta.Y + y;
    if (index >= 0 && index < static_cast<int>(lines_.size())) {
      const Line& line = lines_[static_cast<std::size_t>(index)];
      for (std::size_t i = 0; i < line.Text.size(); ++i) {
        const int x = static_cast<int>(i) - Delta.X;
        if (x < 0 || x >= Size.X)
          continue;
        const std::size_t offset = line.Offset + i;
        uint8_t colour = normal;
        // Colours go by text offset, so a reference wrapped over two lines is marked on both.
        // Where marks overlap, the later one wins.
        for (std::size_t k = 0; k < topic_.CrossRefs.size(); ++k) {
          const THelpCrossRef& ref = topic_.CrossRefs[k];
          if (offset >= ref.Offset && offset < ref.Offset + ref.Length)
            colour = static_cast<int>(k) == SelectedRef ? selected : keyword;
        }
        b.MoveChar(x, static_cast<uint8_t>(line.Text[i]), colour, 1);
      }
    }
    WriteLine(0, y, Size.X, 1, b);
  }
}

void THelpViewer::ShowSelectedRef() {
  if (topic_.CrossRefs.empty())
    return;
  const THelpCrossRef& ref =
      topic_.CrossRefs[static_cast<std::size_t>(SelectedRef)];
  const int line = LineOf(ref.Offset);
  if (line < Delta.Y || line >= Delta.Y + Size.Y)
    ScrollTo(Delta.X, std::max(0, line - Size.Y / 2));
  DrawView();
}

void THelpViewer::HandleEvent(TEvent& event) {
  TScroller::HandleEvent(event);
  if (event.What != evKeyDown)
    return;
  const int count = static_cast<int>(topic_.CrossRefs.size());
  switch (event.KeyCode) {
    case kbTab:
      if (count > 0) {
        SelectedRef = (SelectedRef + 1) % count;
        ShowSelectedRef();
      }
      ClearEvent(event);
      break;
    case kbShiftTab:
      if (count > 0) {
        // Adding count first keeps the remainder from going negative: with three references, 0
        // goes to 2.
        SelectedRef = (SelectedRef + count - 1) % count;
        ShowSelectedRef();
      }
      ClearEvent(event);
      break;
    case kbEnter:
      // The target is passed by value, so it survives SwitchToTopic replacing the topic it came
      // from.
      if (count > 0)
        SwitchToTopic(
            topic_.CrossRefs[static_cast<std::size_t>(SelectedRef)].Ref);
      ClearEvent(event);
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------- THelpWindow

THelpWindow::THelpWindow(const THelpFile& file, uint16_t context)
    : TWindow(TRect(0, 0, 50, 18), "Help", wnNoNumber) {
  Options |= ofCentered;
  Palette = wpCyanWindow;
  TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
  TRect inside = GetExtent();
  inside.Grow(-1, -1);
  Viewer = Insert(std::make_unique<THelpViewer>(inside, h, v, file, context));
  SelectNext(false);
}

}  // namespace torvel
