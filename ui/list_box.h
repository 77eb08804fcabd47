// Lists of items in one column, with a linked vertical scroll bar.
// Positions are 32-bit, so lists of any length keep their focus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/views.h"
#include "ui/window.h"

namespace torvel {

class TListViewer : public TView {
 public:
  TListViewer(const TRect& bounds, TScrollBar* vScrollBar);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;

  // The text of an item, cut to `maxLen`.
  virtual std::string GetText(int32_t item, int maxLen) const;
  virtual bool IsSelected(int32_t item) const { return item == Focused; }
  virtual void FocusItem(int32_t item);
  // FocusItem with the item kept inside the list.
  void FocusItemNum(int32_t item);
  // Space on an item: tells the owner (cmListItemSelected).
  virtual void SelectItem(int32_t item);
  void SetRange(int32_t range);

  TScrollBar* VScrollBar;
  int32_t Range = 0;
  int32_t Focused = 0;
  int32_t TopItem = 0;

 private:
  void UpdateScrollBar();
};

// A list viewer over a list of texts.  Its data is the 32-bit position of
// the focused item; the texts are given with NewList.
class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, TScrollBar* vScrollBar);

  std::string GetText(int32_t item, int maxLen) const override;
  void NewList(std::vector<std::string> items);
  const std::vector<std::string>& List() const { return items_; }

  std::size_t DataSize() const override { return 4; }
  void GetData(std::span<uint8_t> record) override;
  void SetData(std::span<const uint8_t> record) override;

 private:
  std::vector<std::string> items_;
};

}  // namespace torvel
