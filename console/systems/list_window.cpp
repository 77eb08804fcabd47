/*
 * Runs one modal window with a list and buttons and reports how it was left, which line had the
 * focus and which lines are marked. Button numbers travel through the dialog as commands above a
 * fixed base and are turned back afterwards. TMarkingListBox keeps the marks beside the items, and
 * RunListWindow copies them into the result before the dialog is destroyed.
 */
#include "console/systems/list_window.h"

#include <algorithm>
#include <memory>

#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/program.h"

namespace torvel {
namespace {

// The base keeps button numbers apart from the dialog's own commands: button 2 ends the window
// with 1002, and a command below 1000 counts as leaving with Esc.
constexpr uint16_t kFirstButtonCommand = 1000;

// A list box whose items Space marks and unmarks; a marked line shows a
// check mark in front.
class TMarkingListBox : public TListBox {
 public:
  TMarkingListBox(const TRect& bounds, TScrollBar* scrollBar, bool marking)
      : TListBox(bounds, scrollBar), marking_(marking) {}

  std::string GetText(int32_t item, int maxLen) const override {
    std::string text = TListBox::GetText(item, maxLen);
    if (!marking_)
      return text;
    const bool marked = static_cast<std::size_t>(item) < Marks.size() &&
                        Marks[static_cast<std::size_t>(item)];
    // Unmarked lines get two blanks, so the text does not shift when a mark changes. The prefix
    // uses up two of the maxLen characters.
    std::string line = std::string(marked ? "\xFB " : "  ") + text;
    return line.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
  }

  void SelectItem(int32_t item) override {
    // An empty list or an item without a mark must not reach the index below.
    if (!marking_ || item < 0 || static_cast<std::size_t>(item) >= Marks.size())
      return;
    Marks[static_cast<std::size_t>(item)] =
        !Marks[static_cast<std::size_t>(item)];
    DrawView();
  }

  std::vector<bool> Marks;

 private:
  bool marking_;
};

}  // namespace

ListWindowResult RunListWindow(const std::string& title,
                               const std::string& header,
                               const std::vector<std::string>& items,
                               const std::vector<ListWindowButton>& buttons,
                               const ListWindowLayout& layout) {
  ListWindowResult result;
  // Sized before the early return, so callers find one mark per item even when no application is
  // running.
  result.Marked.assign(items.size(), false);
  if (Application == nullptr)
    return result;
  // The window spans the desktop; screen rows are one below desktop rows.
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 80, 23), title);
  dialog->EndsOnAnyButton = true;
  // With the default Y of 5 the list starts at desktop row 4 and the header stands on row 3.
  const int top = layout.Y - 1;
  if (!header.empty())
    dialog->Insert(std::make_unique<TStaticText>(
        TRect(layout.X, top - 1, layout.X + layout.Width, top), header));
  auto* bar = dialog->Insert(std::make_unique<TScrollBar>(
      TRect(layout.X + layout.Width, top, layout.X + layout.Width + 1,
            top + layout.Rows)));
  auto* list = dialog->Insert(std::make_unique<TMarkingListBox>(
      TRect(layout.X, top, layout.X + layout.Width, top + layout.Rows), bar,
      layout.Marking));
  list->NewList(items);
  list->Marks.assign(items.size(), false);
  // Start marks of another length are ignored, which keeps one mark per item.
  if (layout.StartMarks.size() == items.size())
    list->Marks = layout.StartMarks;
  list->FocusItemNum(layout.StartFocus);
  for (const ListWindowButton& button : buttons) {
    // The tildes count here too: "~E~infügen" takes 10 + 4 cells, so the columns callers choose
    // must leave that room.
    const int width = static_cast<int>(button.Title.size()) + 4;
    dialog->Insert(std::make_unique<TButton>(
        TRect(button.Column, layout.ButtonRow - 1, button.Column + width,
              layout.ButtonRow + 1),
        button.Title,
        static_cast<uint16_t>(kFirstButtonCommand + button.Number),
        &button == &buttons.front() ? bfDefault : bfNormal));
  }
  // Selected after the buttons are inserted, so that keys go to the list first.
  list->Select();
  const uint16_t command = Application->ExecView(*dialog);
  if (command >= kFirstButtonCommand)
    result.Button = command - kFirstButtonCommand;
  else
    result.Escaped = true;
  // Filled in after Esc as well; callers must check for -1 before using it as an index.
  result.Selected = items.empty() ? -1 : list->Focused;
  result.Marked = list->Marks;
  return result;
}

std::vector<std::string> MarkedItems(const std::vector<std::string>& items,
                                     const ListWindowResult& result) {
  std::vector<std::string> marked;
  for (std::size_t i = 0; i < items.size() && i < result.Marked.size(); ++i)
    if (result.Marked[i])
      marked.push_back(items[i]);
  return marked;
}

}  // namespace torvel
