// Windows with their frame, scroll bars and the scroller that views such as
// the console's text viewer build on.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/views.h"

namespace torvel {

enum WindowFlag : uint8_t {
  wfMove = 0x01,
  wfGrow = 0x02,
  wfClose = 0x04,
  wfZoom = 0x08,
};

// Window numbers 1..9 are shown in the frame and selected with Alt-1..9.
inline constexpr int wnNoNumber = 0;

// The border of a window: title, number, close and zoom icons; the
// interior is filled in the window's colour.  Double lines while the window
// is active, single lines otherwise.
class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);
  void Draw() override;
  void SetState(uint16_t state, bool enable) override;
};

class TScrollBar : public TView {
 public:
  // Vertical when one column wide, else horizontal.
  explicit TScrollBar(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetParams(int value, int min, int max, int pageStep, int arrowStep);
  void SetValue(int value);
  void SetRange(int min, int max);
  void SetStep(int pageStep, int arrowStep);
  bool Vertical() const { return Size.X == 1; }
  // Tells the owner that the value changed.
  virtual void ScrollDraw();

  int Value = 0;
  int MinVal = 0;
  int MaxVal = 0;
  int PgStep = 1;
  int ArStep = 1;

 private:
  int ThumbPosition() const;
};

// Options of TWindow::StandardScrollBar.
enum ScrollBarOption : uint16_t {
  sbHorizontal = 0x0000,
  sbVertical = 0x0001,
  sbHandleKeyboard = 0x0002,
};

// A window run modally ends with cancel on Esc and on its close box.
class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string title, int number);

  std::optional<WindowPalette> OwnPalette() const override { return Palette; }
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  // Closes a window that agrees (Valid(cmClose)): it leaves its owner and
  // is destroyed.  Nothing may touch the window afterwards.
  virtual void Close();
  // Between the owner's whole area and the size it had before.
  virtual void Zoom();
  bool Zoomed() const;
  // A scroll bar on the frame: vertical on the right, horizontal at the
  // bottom; with sbHandleKeyboard it takes the cursor keys the focused
  // view leaves.
  TScrollBar* StandardScrollBar(uint16_t options);
  // Moving with the arrows, resizing with Shift and the arrows; Enter keeps
  // the change, Esc takes it back.
  void DragView();
  virtual TPoint MinimumSize() const { return TPoint{16, 6}; }

  std::string Title;
  int Number = wnNoNumber;
  uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
  WindowPalette Palette = wpBlueWindow;
  TRect ZoomRect;
  TFrame* Frame = nullptr;

 private:
  void DisableWindowCommands();
};

// A view that shows a part of something larger: Delta is the top-left
// position shown, Limit the size of the whole; linked scroll bars follow.
class TScroller : public TView {
 public:
  TScroller(const TRect& bounds, TScrollBar* hScrollBar,
            TScrollBar* vScrollBar);

  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;
  void ScrollTo(int x, int y);
  void SetLimit(int x, int y);
  // Takes the position from the scroll bars and redraws when it moved.
  virtual void ScrollDraw();

  TPoint Delta;
  TPoint Limit;
  TScrollBar* HScrollBar;
  TScrollBar* VScrollBar;
};

}  // namespace torvel
