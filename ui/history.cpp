/*
 * Remembers the texts entered in input lines and offers them again in a modal list. THistory
 * watches its line's events: Down opens the list, while leaving the line stores its text. The
 * lists are shared by the whole program through Lists(), with the oldest text in front;
 * HistoryEntries turns that order round for display.
 */
#include "ui/history.h"

#include <algorithm>
#include <map>
#include <memory>

namespace torvel {

namespace {

std::map<uint8_t, std::vector<std::string>>& Lists() {
  static std::map<uint8_t, std::vector<std::string>> lists;
  return lists;
}

constexpr uint8_t kHistoryIcon[] = {0xDE, 0x19, 0xDD};  // ▐↓▌

}  // namespace

void HistoryAdd(uint8_t id, std::string_view text) {
  if (text.empty())
    return;
  std::vector<std::string>& list = Lists()[id];
  // An equal entry moves to the end instead of appearing twice: a, b, c plus a becomes b, c, a. A
  // call adds one text at most, so dropping one from the front keeps the limit.
  std::erase(list, std::string(text));
  list.emplace_back(text);
  if (list.size() > kHistoryLimit)
    list.erase(list.begin());
}

std::vector<std::string> HistoryEntries(uint8_t id) {
  const auto at = Lists().find(id);
  if (at == Lists().end())
    return {};
  return std::vector<std::string>(at->second.rbegin(), at->second.rend());
}

void ClearHistory() {
  Lists().clear();
}

// ----------------------------------------------------------------- THistory

THistory::THistory(const TRect& bounds, TInputLine* link, uint8_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
  // Post-processing lets this view see the Down key that the focused input line left unused.
  Options |= ofPostProcess;
}

void THistory::Draw() {
  TDrawBuffer b(Size.X);
  const uint8_t sides = GetColour(ColourRole::kHistorySides);
  b.MoveChar(0, ' ', sides, Size.X);
  for (int i = 0; i < 3 && i < Size.X; ++i)
    b.MoveChar(i, kHistoryIcon[i],
               i == 1 ? GetColour(ColourRole::kHistoryArrow) : sides, 1);
  WriteLine(0, 0, Size.X, Size.Y, b);
}

void THistory::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!Link)
    return;
  if (event.What == evKeyDown && event.KeyCode == kbDown &&
      (Link->State & sfFocused)) {
    ClearEvent(event);
    ShowHistory();
  } else if (event.What == evBroadcast &&
             ((event.Command == cmReleasedFocus && event.InfoPtr == Link) ||
              event.Command == cmRecordHistory)) {
    // Reached when this line, not another, loses the focus, and on cmRecordHistory whatever its
    // InfoPtr.
    HistoryAdd(HistoryId, Link->Data);
  }
}

void THistory::ShowHistory() {
  if (!Owner || !Link->Focus())
    return;
  HistoryAdd(HistoryId, Link->Data);
  TRect r = Link->GetBounds();
  // In a large enough owner, a line at (10,5)-(30,6) gives (9,4)-(31,12): the frame surrounds the
  // line, and the first of six rows falls on the line's own. Taking a row off after the clipping
  // keeps the owner's bottom row free.
  r.A.X -= 1;
  r.B.X += 1;
  r.A.Y -= 1;
  r.B.Y += 7;
  r.Intersect(Owner->GetExtent());
  r.B.Y -= 1;
  THistoryWindow window(r, HistoryEntries(HistoryId));
  if (Owner->ExecView(window) == cmOK) {
    Link->Data = window.Selection();
    Link->SelectAll(true);
    Link->DrawView();
  }
}

// ----------------------------------------------------------- THistoryWindow

THistoryWindow::THistoryWindow(const TRect& bounds,
                               std::vector<std::string> entries)
    : TWindow(bounds, "", wnNoNumber) {
  Flags = wfClose;
  TScrollBar* bar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  TRect inside = GetExtent();
  inside.Grow(-1, -1);
  List = Insert(std::make_unique<TListBox>(inside, bar));
  List->NewList(std::move(entries));
  SelectNext(false);
}

std::string THistoryWindow::Selection() const {
  return List->GetText(List->Focused, 255);
}

void THistoryWindow::HandleEvent(TEvent& event) {
  // With an empty list Enter does not end the window with cmOK, so an empty selection cannot
  // overwrite the line.
  if (event.What == evKeyDown && event.KeyCode == kbEnter && List->Range > 0) {
    ClearEvent(event);
    EndModal(cmOK);
    return;
  }
  TWindow::HandleEvent(event);
}

}  // namespace torvel
