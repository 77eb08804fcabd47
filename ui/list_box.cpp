/*
 * Shows a scrolling column of items and keeps Range, Focused, TopItem and the scroll bar in step.
 * Keys and scroll bar changes both go through FocusItemNum, which clamps the position, to
 * FocusItem, which moves the visible part and the bar. SetRange must follow any change in the
 * number of items. TListBox supplies the texts and passes its position as four bytes.
 */
#include "ui/list_box.h"

#include <algorithm>

namespace torvel {

TListViewer::TListViewer(const TRect& bounds, TScrollBar* vScrollBar)
    : TView(bounds), VScrollBar(vScrollBar) {
  Options |= ofSelectable | ofFirstClick;
  UpdateScrollBar();
}

std::string TListViewer::GetText(int32_t, int) const {
  return {};
}

void TListViewer::UpdateScrollBar() {
  // The bar runs over item positions, not over top lines: 300 items in 10 rows give 0 to 299. The
  // page step of 9 leaves one row of overlap.
  if (VScrollBar)
    VScrollBar->SetParams(Focused, 0, std::max(Range - 1, 0),
                          std::max(Size.Y - 1, 1), 1);
}

void TListViewer::SetRange(int32_t range) {
  Range = std::max(range, 0);
  // The focus is corrected before TopItem, which is then held against it: shrinking to 5 items
  // moves focus 12 to 4.
  if (Focused >= Range)
    Focused = std::max(Range - 1, 0);
  if (TopItem > Focused)
    TopItem = Focused;
  UpdateScrollBar();
  DrawView();
}

// Takes the item unchecked; FocusItemNum is the way in for positions that may lie outside the
// list. With 10 rows, item 299 moves TopItem from 0 to 290.
void TListViewer::FocusItem(int32_t item) {
  Focused = item;
  if (item < TopItem)
    TopItem = item;
  else if (Size.Y > 0 && item >= TopItem + Size.Y)
    TopItem = item - Size.Y + 1;
  TopItem = std::max(TopItem, 0);
  // Focused is already set here, so when the bar reports its change, HandleEvent finds equal
  // values and the exchange ends.
  if (VScrollBar && VScrollBar->Value != item)
    VScrollBar->SetValue(item);
  DrawView();
}

void TListViewer::FocusItemNum(int32_t item) {
  // std::clamp needs a lower bound no greater than the upper, which 0 and Range - 1 break in an
  // empty list.
  if (Range <= 0)
    return;
  FocusItem(std::clamp(item, 0, Range - 1));
}

void TListViewer::SelectItem(int32_t item) {
  Message(Owner, evBroadcast, cmListItemSelected, this);
  (void)item;
}

void TListViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  UpdateScrollBar();
}

void TListViewer::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfSelected | sfActive | sfFocused))
    DrawView();
}

void TListViewer::Draw() {
  using R = ColourRole;
  // Without the active state the focused item still stands out, as IsSelected gives it the
  // selected colour by default.
  const bool active = (State & sfSelected) && (State & sfActive);
  const uint8_t normal = GetColour(R::kListNormal);
  for (int y = 0; y < Size.Y; ++y) {
    const int32_t item = TopItem + y;
    uint8_t colour = normal;
    if (item < Range) {
      if (active && item == Focused)
        colour = GetColour(R::kListFocused);
      else if (IsSelected(item))
        colour = GetColour(R::kListSelected);
    }
    TDrawBuffer b(Size.X);
    b.MoveChar(0, ' ', colour, Size.X);
    if (item < Range)
      b.MoveStr(1, GetText(item, Size.X - 1), colour);
    else if (Range == 0 && y == 0)
      b.MoveStr(1, "<empty>", GetColour(R::kListDivider));
    WriteLine(0, y, Size.X, 1, b);
  }
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evKeyDown && (State & sfFocused)) {
    if (event.CharCode() == ' ' && Focused < Range) {
      SelectItem(Focused);
      ClearEvent(event);
      return;
    }
    const int32_t page = std::max(Size.Y, 1);
    int32_t target = Focused;
    switch (event.KeyCode) {
      case kbUp:
        target = Focused - 1;
        break;
      case kbDown:
        target = Focused + 1;
        break;
      case kbPgUp:
        target = Focused - page;
        break;
      case kbPgDn:
        target = Focused + page;
        break;
      // Home and End stay within the visible rows; Ctrl-PgUp and Ctrl-PgDn go to the ends of the
      // list.
      case kbHome:
        target = TopItem;
        break;
      case kbEnd:
        target = TopItem + page - 1;
        break;
      case kbCtrlPgUp:
        target = 0;
        break;
      case kbCtrlPgDn:
        target = Range - 1;
        break;
      default:
        return;
    }
    FocusItemNum(target);
    ClearEvent(event);
  } else if (event.What == evBroadcast && (Options & ofSelectable) &&
             VScrollBar && event.InfoPtr == VScrollBar) {
    if (event.Command == cmScrollBarChanged && VScrollBar->Value != Focused)
      FocusItemNum(VScrollBar->Value);
    else if (event.Command == cmScrollBarClicked)
      Focus();
  }
}

// ---------------------------------------------------------------- TListBox

TListBox::TListBox(const TRect& bounds, TScrollBar* vScrollBar)
    : TListViewer(bounds, vScrollBar) {}

std::string TListBox::GetText(int32_t item, int maxLen) const {
  if (item < 0 || static_cast<std::size_t>(item) >= items_.size())
    return {};
  const std::string& text = items_[static_cast<std::size_t>(item)];
  return text.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
}

void TListBox::NewList(std::vector<std::string> items) {
  // The texts must be in place before SetRange, whose redraw already asks for them.
  items_ = std::move(items);
  Focused = 0;
  TopItem = 0;
  SetRange(
      static_cast<int32_t>(std::min<std::size_t>(items_.size(), 0x7FFFFFFF)));
  if (Range > 0)
    FocusItem(0);
}

void TListBox::GetData(std::span<uint8_t> record) {
  // Low byte first: 299 is stored as 2B 01 00 00. A shorter record gets only the low bytes.
  const auto value = static_cast<uint32_t>(Focused);
  for (std::size_t i = 0; i < 4 && i < record.size(); ++i)
    record[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Call NewList first, since the position is clamped to the present list: 65535 in a list of 300
// lands on 299. Bytes the record lacks count as zero.
void TListBox::SetData(std::span<const uint8_t> record) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && i < record.size(); ++i)
    value |= static_cast<uint32_t>(record[i]) << (8 * i);
  FocusItemNum(static_cast<int32_t>(value));
}

}  // namespace torvel
