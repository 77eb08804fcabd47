// The console's full-screen list window: a title, a column header, one
// line per item and a row of buttons; optionally the lines can be marked
// with Space (the marking list of the board orders).
#pragma once

#include <string>
#include <vector>

namespace torvel {

struct ListWindowButton {
  std::string Title;
  int Column = 0;  // on the button row
  int Number = 0;  // what the window gives back for it
};

struct ListWindowLayout {
  int X = 2;  // the list's place and size on the screen
  int Y = 5;
  int Width = 74;
  int Rows = 10;
  int ButtonRow = 17;
  bool Marking = false;
  std::vector<bool> StartMarks{};  // marking lists: one per item, or none
  int StartFocus = 0;              // the line focused first
};

struct ListWindowResult {
  int Button = 0;     // 0 when left with Esc
  int Selected = -1;  // the focused line, -1 for an empty list
  bool Escaped = false;
  std::vector<bool> Marked;  // one per item (marking lists)
};

ListWindowResult RunListWindow(const std::string& title,
                               const std::string& header,
                               const std::vector<std::string>& items,
                               const std::vector<ListWindowButton>& buttons,
                               const ListWindowLayout& layout = {});

// The marked items, in list order.
std::vector<std::string> MarkedItems(const std::vector<std::string>& items,
                                     const ListWindowResult& result);

}  // namespace torvel
