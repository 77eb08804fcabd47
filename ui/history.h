// History lists: the texts last entered in input lines, kept per list id
// for the run of the program, and the small ↓ button beside an input line
// that offers them (Down in the line opens the list too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/window.h"

namespace torvel {

// At most this many texts per list; the oldest goes first.
inline constexpr std::size_t kHistoryLimit = 20;

// Adds a text as the newest of its list; an equal older entry is dropped,
// an empty text is not kept.
void HistoryAdd(uint8_t id, std::string_view text);
// The texts of a list, newest first.
std::vector<std::string> HistoryEntries(uint8_t id);
void ClearHistory();

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* link, uint8_t historyId);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Shows the list below the line; the chosen text goes into the line.
  void ShowHistory();

  TInputLine* Link;
  uint8_t HistoryId;
};

// The list window of THistory, run modally in the dialog; it ends with
// cmOK (Enter) or cmCancel.
class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, std::vector<std::string> entries);
  void HandleEvent(TEvent& event) override;
  std::string Selection() const;

  TListBox* List;
};

}  // namespace torvel
