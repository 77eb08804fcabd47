// Building blocks of the administration dialogs: labelled input lines and
// groups, a list box with its scroll bar, a row of buttons, and the first
// line of a side file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/dialogs.h"
#include "ui/list_box.h"

namespace torvel {

// An input line of `maxLen` characters shown `width` cells wide at x, y,
// its label from `labelX` up to the line.
TInputLine* AddInputLine(TDialog& dialog, int x, int y, int maxLen, int width,
                         int labelX, std::string label);

// A group with its label on the row above.
template <typename Cluster>
Cluster* AddCluster(TDialog& dialog, const TRect& bounds, std::string label,
                    std::vector<std::string> items) {
  auto* cluster =
      dialog.Insert(std::make_unique<Cluster>(bounds, std::move(items)));
  dialog.Insert(std::make_unique<TLabel>(
      TRect(bounds.A.X, bounds.A.Y - 1, bounds.B.X, bounds.A.Y),
      std::move(label), cluster));
  return cluster;
}

// A one-column list box over `lines` with its scroll bar to the right,
// focused on `focused` (kept inside the list).
TListBox* AddListBox(TDialog& dialog, const TRect& bounds,
                     std::vector<std::string> lines, int32_t focused);

// Buttons side by side from `column` on the rows `row` and `row` + 1,
// each `width` wide (0: as wide as its title wants), `gap` apart; the
// first is the default button when `withDefault`.
struct ButtonRow {
  int Row = 0;
  int Column = 2;
  int Width = 0;
  int Gap = 1;
  bool WithDefault = false;
};
void AddButtons(TDialog& dialog, const ButtonRow& layout,
                const std::vector<std::pair<std::string, uint16_t>>& buttons);

// The first line of a text file; nothing when the file is missing or
// cannot be read.
std::optional<std::string> FirstLineOfFile(std::string_view dosPath);

}  // namespace torvel
