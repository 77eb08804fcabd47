/*
 * Creates dialog controls, places them and hands their ownership to the dialog, so the returned
 * pointers last no longer than the dialog does. The insertion order matters to callers, since it
 * is also the order in which the dialog's data is laid out and the focus moves. FirstLineOfFile
 * stands apart and reads a text file.
 */
#include "console/systems/dialog_parts.h"

#include <algorithm>
#include <cstddef>

#include "platform/dos/text_file.h"
#include "ui/window.h"

namespace torvel {
namespace {

// Tildes enclose the hot key and are not drawn: "~S~peichern" has 11 characters, shows 9 and so
// gets a button 13 cells wide.
int ShownLength(std::string_view title) {
  return static_cast<int>(title.size() - static_cast<std::size_t>(std::count(
                                             title.begin(), title.end(), '~')));
}

}  // namespace

TInputLine* AddInputLine(TDialog& dialog, int x, int y, int maxLen, int width,
                         int labelX, std::string label) {
  auto* line = dialog.Insert(
      std::make_unique<TInputLine>(TRect(x, y, x + width, y + 1), maxLen));
  dialog.Insert(std::make_unique<TLabel>(TRect(labelX, y, x, y + 1),
                                         std::move(label), line));
  return line;
}

TListBox* AddListBox(TDialog& dialog, const TRect& bounds,
                     std::vector<std::string> lines, int32_t focused) {
  auto* bar = dialog.Insert(std::make_unique<TScrollBar>(
      TRect(bounds.B.X, bounds.A.Y, bounds.B.X + 1, bounds.B.Y)));
  auto* list = dialog.Insert(std::make_unique<TListBox>(bounds, bar));
  list->NewList(std::move(lines));
  // The lines must be in place first, since the focus is held inside the list.
  list->FocusItemNum(focused);
  return list;
}

void AddButtons(TDialog& dialog, const ButtonRow& layout,
                const std::vector<std::pair<std::string, uint16_t>>& buttons) {
  bool first = layout.WithDefault;
  int column = layout.Column;
  for (const auto& [title, command] : buttons) {
    const int w = layout.Width > 0 ? layout.Width : ShownLength(title) + 4;
    dialog.Insert(std::make_unique<TButton>(
        TRect(column, layout.Row, column + w, layout.Row + 2), title, command,
        first ? bfDefault : bfNormal));
    first = false;
    column += w + layout.Gap;
  }
}

std::optional<std::string> FirstLineOfFile(std::string_view dosPath) {
  auto reader = TextReader::Open(dosPath);
  if (!reader)
    return std::nullopt;
  std::string line;
  // An empty file gives an empty string, which callers can tell from a file that did not open.
  if (!reader->ReadLine(line))
    return std::string();
  return line;
}

}  // namespace torvel
