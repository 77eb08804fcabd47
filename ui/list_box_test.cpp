// List boxes with their scroll bar, and a scroller in a window whose
// keyboard-handling scroll bars move it.
#include "ui/list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

std::vector<std::string> Entries(int count) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(i);
    entries.push_back(
        "Eintrag " +
        std::string(3 - std::min<std::size_t>(3, number.size()), '0') + number);
  }
  return entries;
}

struct ListDialog {
  std::unique_ptr<TDialog> Dialog;
  TScrollBar* Bar;
  TListBox* List;
};

// As the sysop mailbox builds it: bar (78,2,79,12), list (1,2,78,12).
ListDialog MakeListDialog(std::vector<std::string> entries) {
  ListDialog d;
  d.Dialog = std::make_unique<TDialog>(TRect(0, 2, 80, 17), "Post:");
  d.Bar = d.Dialog->Insert(std::make_unique<TScrollBar>(TRect(78, 2, 79, 12)));
  d.List =
      d.Dialog->Insert(std::make_unique<TListBox>(TRect(1, 2, 78, 12), d.Bar));
  d.List->NewList(std::move(entries));
  d.Dialog->Insert(std::make_unique<TButton>(TRect(1, 12, 12, 14), "~L~esen",
                                             cmOK, bfNormal));
  d.Dialog->SelectNext(false);
  return d;
}

int32_t SelectionOf(TListBox& list) {
  uint8_t data[4] = {};
  list.GetData(data);
  return static_cast<int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) |
                              (data[3] << 24));
}

TEST_F(UiTest, ListBoxKeepsPositionsPastTwoHundredFiftyFive) {
  ListDialog d = MakeListDialog(Entries(300));
  ASSERT_EQ(d.List->DataSize(), 4u);
  const uint8_t remembered[4] = {0x2B, 0x01, 0, 0};  // 299
  d.List->SetData(remembered);
  EXPECT_EQ(d.List->Focused, 299);
  EXPECT_EQ(d.List->TopItem, 290);
  EXPECT_EQ(d.Bar->Value, 299);

  Keys(
      "CTRL-PRTSC UP CTRL-PRTSC PGUP CTRL-PRTSC CTRL-PGUP CTRL-PRTSC "
      "CTRL-PGDN DOWN CTRL-PRTSC ESC");
  app_->ExecView(*d.Dialog);
  // The list starts on screen row 5 (desktop row 2 + dialog row 2 + 1),
  // its texts one column in.
  EXPECT_EQ(ShotText(0, 1, 5, 12), " Eintrag 290");
  EXPECT_EQ(ShotText(0, 1, 14, 12), " Eintrag 299");
  EXPECT_EQ(ShotCell(0, 3, 14).Attribute, 0x2F);  // focused
  EXPECT_EQ(ShotCell(0, 3, 13).Attribute, 0x30);
  EXPECT_EQ(ShotCell(1, 3, 13).Attribute, 0x2F);  // 298
  EXPECT_EQ(ShotText(2, 1, 5, 12), " Eintrag 288");
  EXPECT_EQ(ShotText(3, 1, 5, 12), " Eintrag 000");
  // The scroll bar's thumb sits at the end, then at the top.
  EXPECT_EQ(ShotCell(0, 78, 13).Char, 0xFE);
  EXPECT_EQ(ShotCell(3, 78, 6).Char, 0xFE);
  EXPECT_EQ(ShotText(4, 1, 14, 12), " Eintrag 299");
  EXPECT_EQ(SelectionOf(*d.List), 299);

  // A remembered position beyond the list stays inside it.
  const uint8_t far[4] = {0xFF, 0xFF, 0, 0};
  d.List->SetData(far);
  EXPECT_EQ(SelectionOf(*d.List), 299);
  const uint8_t place[4] = {0x00, 0x01, 0, 0};  // 256
  d.List->SetData(place);
  EXPECT_EQ(SelectionOf(*d.List), 256);
}

TEST_F(UiTest, AnEmptyListBoxSaysSoAndSelectsNothing) {
  ListDialog d = MakeListDialog({});
  Keys("DOWN CTRL-PRTSC ESC");
  app_->ExecView(*d.Dialog);
  EXPECT_EQ(ShotText(0, 1, 5, 8), " <empty>");
  EXPECT_EQ(SelectionOf(*d.List), 0);
  EXPECT_EQ(d.List->Range, 0);
}

TEST_F(UiTest, MovingTheScrollBarMovesTheFocus) {
  ListDialog d = MakeListDialog(Entries(50));
  d.Bar->SetValue(30);
  EXPECT_EQ(d.List->Focused, 30);
  d.List->FocusItem(12);
  EXPECT_EQ(d.Bar->Value, 12);
}

// Lines "Zeile n" in a scroller, as the text viewer shows a file.
class LineScroller : public TScroller {
 public:
  using TScroller::TScroller;
  void Draw() override {
    for (int y = 0; y < Size.Y; ++y) {
      TDrawBuffer b(Size.X);
      b.MoveChar(0, ' ', GetColour(ColourRole::kScrollerNormal), Size.X);
      const std::string line = "Zeile " + std::to_string(Delta.Y + y);
      if (Delta.X < static_cast<int>(line.size()))
        b.MoveStr(0, line.substr(static_cast<std::size_t>(Delta.X)),
                  GetColour(ColourRole::kScrollerNormal));
      WriteLine(0, y, Size.X, 1, b);
    }
  }
};

TEST_F(UiTest, ScrollBarsWithTheKeyboardMoveTheScrollerAndFollowAZoom) {
  auto window = std::make_unique<TWindow>(TRect(0, 0, 40, 12), "LISTE.TVL", 1);
  window->Options |= ofTileable;
  TScrollBar* h = window->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  TScrollBar* v = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
  TRect inside = window->GetExtent();
  inside.Grow(-1, -1);
  auto* scroller = window->Insert(std::make_unique<LineScroller>(inside, h, v));
  scroller->GrowModeFlags = gfGrowHiX | gfGrowHiY;
  scroller->SetLimit(40, 100);
  app_->InsertWindow(std::move(window));
  EXPECT_EQ(v->MaxVal, 90);  // 100 lines, 10 shown

  Keys(
      "DOWN DOWN PGDN CTRL-PRTSC CTRL-PGDN RIGHT CTRL-PRTSC CTRL-F5 "
      "CTRL-PRTSC");
  RunUntilKeysEnd();
  // Window on screen rows 1..12; the scroller's first row is row 2.
  EXPECT_EQ(ShotText(0, 1, 2, 10), "Zeile 11  ");
  EXPECT_EQ(ShotText(1, 1, 2, 10), "eile 90   ");
  EXPECT_EQ(ShotText(1, 1, 11, 10), "eile 99   ");
  // Zoomed to the whole desktop: 21 rows shown, the bar on column 79; the
  // 40 columns fit, so the view goes back to the first one.
  EXPECT_EQ(scroller->Size, (TPoint{78, 21}));
  EXPECT_EQ(v->Origin, (TPoint{79, 1}));
  EXPECT_EQ(v->MaxVal, 79);
  EXPECT_EQ(h->Value, 0);
  EXPECT_EQ(ShotText(2, 1, 22, 10), "Zeile 99  ");
}

}  // namespace
}  // namespace torvel::testing
