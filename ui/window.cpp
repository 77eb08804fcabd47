/*
 * Builds windows out of a frame, scroll bars and scrolling views. A window puts its frame in first
 * as the bottom subview and keeps the shared window commands in step with its selection. It
 * answers those commands after its subviews have seen the event. A scroll bar holds the scroll
 * position; when its value moves it broadcasts to its owner, and a scroller that knows the bar
 * copies the value into Delta and redraws. Zooming, dragging and restoring all go through Locate,
 * while closing destroys the window.
 */
#include "ui/window.h"

#include <algorithm>

namespace torvel {

namespace {

// CP437 pieces of frames and scroll bars.
struct FrameChars {
  uint8_t TopLeft, Top, TopRight, Side, BottomLeft, BottomRight;
};
constexpr FrameChars kDoubleFrame{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr FrameChars kSingleFrame{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr uint8_t kCloseIcon = 0xFE;   // ■
constexpr uint8_t kZoomIcon = 0x18;    // ↑
constexpr uint8_t kUnzoomIcon = 0x12;  // ↕

constexpr uint8_t kArrowUp = 0x1E;
constexpr uint8_t kArrowDown = 0x1F;
constexpr uint8_t kArrowLeft = 0x11;
constexpr uint8_t kArrowRight = 0x10;
constexpr uint8_t kScrollPage = 0xB1;   // ▒
constexpr uint8_t kScrollThumb = 0xFE;  // ■

}  // namespace

// ------------------------------------------------------------------ TFrame

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  // Only the lower right corner follows the owner, so a frame that starts at (0, 0) keeps covering
  // the whole window.
  GrowModeFlags = gfGrowHiX | gfGrowHiY;
}

void TFrame::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfActive | sfDragging))
    DrawView();
}

// The title is centred between `left` and `right`, which the icons and the number narrow first.
// With w = 40, both icons and a number, left is 6, right goes 34 then 32, and the digit stands at
// column 33. "Files" with its blanks is 7 wide in a room of 26, so it starts at 6 + 19 / 2 = 15.
void TFrame::Draw() {
  // Null when the frame has no owner or lies in a group that is no window; a plain border is drawn
  // then.
  const auto* window = dynamic_cast<const TWindow*>(Owner);
  const bool active = State & sfActive;
  const bool dragging = State & sfDragging;
  const FrameChars& f = active ? kDoubleFrame : kSingleFrame;
  const uint8_t frameColour =
      dragging ? GetColour(ColourRole::kFrameIcon)
               : GetColour(active ? ColourRole::kFrameActive
                                  : ColourRole::kFramePassive);
  const uint8_t iconColour = GetColour(ColourRole::kFrameIcon);
  const int w = Size.X;

  TDrawBuffer b(w);
  b.MoveChar(0, f.Top, frameColour, w);
  b.PutChar(0, f.TopLeft);
  b.PutChar(w - 1, f.TopRight);
  int left = 2;
  int right = w - 2;
  const uint8_t flags = window ? window->Flags : 0;
  // A passive or dragged window shows no icons, and its title may use their columns.
  if (active && window && !dragging) {
    if (flags & wfClose) {
      b.MoveStr(2, "[ ]", frameColour);
      b.MoveChar(3, kCloseIcon, iconColour, 1);
      left = 6;
    }
    if (flags & wfZoom) {
      b.MoveStr(w - 5, "[ ]", frameColour);
      b.MoveChar(w - 4, window->Zoomed() ? kUnzoomIcon : kZoomIcon, iconColour,
                 1);
      right = w - 6;
    }
  }
  // One cell is kept for the number, so windows numbered above 9 show none.
  if (window && window->Number >= 1 && window->Number <= 9) {
    right -= 2;
    b.MoveChar(right + 1, static_cast<uint8_t>('0' + window->Number),
               frameColour, 1);
  }
  // Three columns are the least that hold one character between two blanks.
  if (window && !window->Title.empty() && right - left >= 3) {
    std::string title = " " + window->Title + " ";
    const int room = right - left;
    if (static_cast<int>(title.size()) > room)
      title = title.substr(0, static_cast<std::size_t>(room));
    const int at = left + (room - static_cast<int>(title.size())) / 2;
    b.MoveStr(at, title, frameColour);
  }
  WriteLine(0, 0, w, 1, b);

  // This blanks the whole interior, so the frame has to lie below the other subviews.
  TDrawBuffer middle(w);
  middle.MoveChar(0, ' ', frameColour, w);
  middle.PutChar(0, f.Side);
  middle.PutChar(w - 1, f.Side);
  WriteLine(0, 1, w, Size.Y - 2, middle);

  TDrawBuffer bottom(w);
  bottom.MoveChar(0, f.Top, frameColour, w);
  bottom.PutChar(0, f.BottomLeft);
  bottom.PutChar(w - 1, f.BottomRight);
  WriteLine(0, Size.Y - 1, w, 1, bottom);
}

// -------------------------------------------------------------- TScrollBar

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  // Moving both X edges keeps a vertical bar on the right border at its old width, while the low Y
  // edge stays put so that it lengthens. A horizontal bar does the same along the bottom.
  if (Vertical())
    GrowModeFlags = gfGrowLoX | gfGrowHiX | gfGrowHiY;
  else
    GrowModeFlags = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

// Cells 0 and length + 1 are the arrows, so the thumb runs from 1 to length. Adding half the span
// rounds to the nearest cell: 12 cells give length 10, and value 45 in 0..90 gives (45 * 9 + 45) /
// 90 = 5, hence cell 6. An empty range or a track of one cell or less gives 1.
int TScrollBar::ThumbPosition() const {
  const int length = (Vertical() ? Size.Y : Size.X) - 2;
  if (length <= 1 || MaxVal <= MinVal)
    return 1;
  const long span = MaxVal - MinVal;
  return 1 + static_cast<int>(
                 (static_cast<long>(Value - MinVal) * (length - 1) + span / 2) /
                 span);
}

void TScrollBar::Draw() {
  const uint8_t page = GetColour(ColourRole::kScrollBarPage);
  const uint8_t controls = GetColour(ColourRole::kScrollBarControls);
  const int length = Vertical() ? Size.Y : Size.X;
  TDrawBuffer b(length);
  b.MoveChar(0, kScrollPage, page, length);
  b.MoveChar(0, Vertical() ? kArrowUp : kArrowLeft, controls, 1);
  b.MoveChar(length - 1, Vertical() ? kArrowDown : kArrowRight, controls, 1);
  if (length > 2)
    b.MoveChar(ThumbPosition(), kScrollThumb, controls, 1);
  if (Vertical()) {
    // A draw buffer is a row, so a column has to go out one cell at a time.
    for (int y = 0; y < length; ++y) {
      TDrawBuffer cell(1);
      cell.MoveChar(0, b.At(y).Char, b.At(y).Attribute, 1);
      WriteLine(0, y, 1, 1, cell);
    }
  } else {
    WriteLine(0, 0, length, 1, b);
  }
}

// Every change of value, range or step comes through here. The fields are stored before the redraw
// and the broadcast because receivers read Value back from the bar. Narrowing the range can move
// the value too: 50 in 0..90 becomes 40 when the maximum drops to 40, and that is broadcast as
// well.
void TScrollBar::SetParams(int value, int min, int max, int pageStep,
                           int arrowStep) {
  // std::clamp needs its upper bound not below the lower one.
  max = std::max(max, min);
  value = std::clamp(value, min, max);
  const bool moved = value != Value;
  const bool changed = moved || min != MinVal || max != MaxVal;
  Value = value;
  MinVal = min;
  MaxVal = max;
  PgStep = pageStep;
  ArStep = arrowStep;
  if (changed)
    DrawView();
  if (moved)
    ScrollDraw();
}

void TScrollBar::SetValue(int value) {
  SetParams(value, MinVal, MaxVal, PgStep, ArStep);
}

void TScrollBar::SetRange(int min, int max) {
  SetParams(Value, min, max, PgStep, ArStep);
}

void TScrollBar::SetStep(int pageStep, int arrowStep) {
  SetParams(Value, MinVal, MaxVal, pageStep, arrowStep);
}

void TScrollBar::ScrollDraw() {
  Message(Owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What != evKeyDown || !(State & sfVisible))
    return;
  // The steps may run past either end; SetParams clamps the result. Keys that belong to the other
  // direction return uncleared, so another view can still use them.
  int value = Value;
  if (Vertical()) {
    switch (event.KeyCode) {
      case kbUp:
        value -= ArStep;
        break;
      case kbDown:
        value += ArStep;
        break;
      case kbPgUp:
        value -= PgStep;
        break;
      case kbPgDn:
        value += PgStep;
        break;
      case kbCtrlPgUp:
        value = MinVal;
        break;
      case kbCtrlPgDn:
        value = MaxVal;
        break;
      default:
        return;
    }
  } else {
    switch (event.KeyCode) {
      case kbLeft:
        value -= ArStep;
        break;
      case kbRight:
        value += ArStep;
        break;
      case kbCtrlLeft:
        value -= PgStep;
        break;
      case kbCtrlRight:
        value += PgStep;
        break;
      case kbHome:
        value = MinVal;
        break;
      case kbEnd:
        value = MaxVal;
        break;
      default:
        return;
    }
  }
  // Sent before the value changes, and also when the bar is already at its end and nothing will
  // move.
  Message(Owner, evBroadcast, cmScrollBarClicked, this);
  SetValue(value);
  ClearEvent(event);
}

// ----------------------------------------------------------------- TWindow

TWindow::TWindow(const TRect& bounds, std::string title, int number)
    : TGroup(bounds), Title(std::move(title)), Number(number) {
  State |= sfShadow;
  Options |= ofSelectable | ofTopSelect;
  // Gives Zoom a place to return to if the window fills its owner before it was ever zoomed.
  ZoomRect = GetBounds();
  Frame = Insert(std::make_unique<TFrame>(GetExtent()));
}

// Worked out from the size rather than kept as a flag, so a window dragged to its owner's full
// size counts as zoomed too.
bool TWindow::Zoomed() const {
  return Owner && Size == Owner->Size;
}

void TWindow::Zoom() {
  if (!Owner)
    return;
  if (!Zoomed()) {
    ZoomRect = GetBounds();
    Locate(Owner->GetExtent());
  } else {
    Locate(ZoomRect);
  }
}

// Delete destroys this object, so neither this method nor its caller may touch a member
// afterwards. Valid can refuse, and the window then stays open.
void TWindow::Close() {
  if (!Valid(cmClose))
    return;
  if (Owner)
    Owner->Delete(this);
}

// The bar lies on the frame and leaves the corners free: in a 40 by 12 window the vertical one is
// (39, 1, 40, 11) and the horizontal one (2, 11, 38, 12). The window owns the bar; the returned
// pointer is only for use.
TScrollBar* TWindow::StandardScrollBar(uint16_t options) {
  const TRect extent = GetExtent();
  TRect r =
      (options & sbVertical)
          ? TRect(extent.B.X - 1, extent.A.Y + 1, extent.B.X, extent.B.Y - 1)
          : TRect(extent.A.X + 2, extent.B.Y - 1, extent.B.X - 2, extent.B.Y);
  auto* bar = Insert(std::make_unique<TScrollBar>(r));
  if (options & sbHandleKeyboard)
    bar->Options |= ofPostProcess;
  return bar;
}

void TWindow::DisableWindowCommands() {
  DisableCommands({cmNext, cmPrev, cmResize, cmClose, cmZoom});
}

// The command set is shared by all views, so the old window must be deselected before the new one
// is selected; the other way round, its disabling would take away the new window's commands. The
// nested call for sfActive returns at the sfSelected test.
void TWindow::SetState(uint16_t state, bool enable) {
  TGroup::SetState(state, enable);
  if (!(state & sfSelected))
    return;
  SetState(sfActive, enable);
  if (enable) {
    EnableCommands({cmNext, cmPrev});
    if (Flags & (wfMove | wfGrow))
      EnableCommand(cmResize);
    if (Flags & wfClose)
      EnableCommand(cmClose);
    if (Flags & wfZoom)
      EnableCommand(cmZoom);
  } else {
    DisableWindowCommands();
  }
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.What == evCommand) {
    // A command without a sender is meant for whichever window receives it; otherwise it must name
    // this one.
    const bool forMe = event.InfoPtr == nullptr || event.InfoPtr == this;
    switch (event.Command) {
      case cmResize:
        if ((Flags & (wfMove | wfGrow)) && forMe) {
          ClearEvent(event);
          DragView();
        }
        break;
      case cmClose:
        if ((Flags & wfClose) && forMe) {
          ClearEvent(event);
          if (State & sfModal) {
            // A modal window is still being run by its caller and must not be deleted here. The
            // posted cancel comes back as an event and ends the modal run below.
            PutEvent(CommandEvent(cmCancel, this));
          } else {
            Close();
            return;  // the window is gone
          }
        }
        break;
      case cmZoom:
        if ((Flags & wfZoom) && forMe) {
          ClearEvent(event);
          Zoom();
        }
        break;
      case cmCancel:
        // A window run modally ends on cancel, as a dialog does.
        if (State & sfModal) {
          ClearEvent(event);
          EndModal(cmCancel);
        }
        break;
      default:
        break;
    }
  } else if (event.What == evKeyDown) {
    if (event.KeyCode == kbEsc && (State & sfModal)) {
      ClearEvent(event);
      EndModal(cmCancel);
    } else if (event.KeyCode == kbTab) {
      FocusNext(false);
      ClearEvent(event);
    } else if (event.KeyCode == kbShiftTab) {
      FocusNext(true);
      ClearEvent(event);
    }
  } else if (event.What == evBroadcast && event.Command == cmSelectWindowNum &&
             event.InfoInt == Number && Number != wnNoNumber &&
             (Options & ofSelectable)) {
    Select();
    ClearEvent(event);
  }
}

// Runs its own event loop until Enter keeps the new bounds or Esc brings back the saved ones.
// Arrows move the window, and with Shift they resize it if wfGrow is set. Events other than keys
// are dropped meanwhile.
void TWindow::DragView() {
  if (!Owner)
    return;
  const TRect saved = GetBounds();
  const TRect limits = Owner->GetExtent();
  const TPoint minimum = MinimumSize();
  SetState(sfDragging, true);
  bool done = false;
  while (!done) {
    TEvent event;
    GetEvent(event);
    // The status line turns Esc into the close command before it arrives.
    if (event.What == evCommand && event.Command == cmClose)
      event = KeyDownEvent(kbEsc);
    if (event.What != evKeyDown)
      continue;
    TRect r = GetBounds();
    const bool grow = (event.ShiftState & kbShiftMask) && (Flags & wfGrow);
    int dx = 0;
    int dy = 0;
    switch (event.KeyCode) {
      case kbLeft:
        dx = -1;
        break;
      case kbRight:
        dx = 1;
        break;
      case kbUp:
        dy = -1;
        break;
      case kbDown:
        dy = 1;
        break;
      case kbEnter:
        done = true;
        break;
      case kbEsc:
        r = saved;
        done = true;
        break;
      default:
        break;
    }
    if (grow) {
      r.B.X = std::clamp(r.B.X + dx, r.A.X + minimum.X, limits.B.X);
      r.B.Y = std::clamp(r.B.Y + dy, r.A.Y + minimum.Y, limits.B.Y);
    } else if (Flags & wfMove) {
      // Clamping the corner and then adding the size keeps the size unchanged at the edges: a
      // window 20 wide at column 60 of 80 stays there on Right. The inner max pins a window larger
      // than its owner to the low edge.
      const TPoint size = r.Size();
      r.A.X = std::clamp(r.A.X + dx, limits.A.X,
                         std::max(limits.A.X, limits.B.X - size.X));
      r.A.Y = std::clamp(r.A.Y + dy, limits.A.Y,
                         std::max(limits.A.Y, limits.B.Y - size.Y));
      r.B = r.A + size;
    }
    if (!(r == GetBounds()))
      Locate(r);
  }
  SetState(sfDragging, false);
}

// --------------------------------------------------------------- TScroller

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar,
                     TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {
  Options |= ofSelectable;
}

void TScroller::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // The null test keeps a broadcast without a sender from matching a bar the scroller does not
  // have.
  if (event.What == evBroadcast && event.Command == cmScrollBarChanged &&
      event.InfoPtr != nullptr &&
      (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar))
    ScrollDraw();
}

void TScroller::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  // Must follow the base call, since the ranges and page steps are computed from the new Size.
  SetLimit(Limit.X, Limit.Y);
}

void TScroller::ScrollDraw() {
  const TPoint d{HScrollBar ? HScrollBar->Value : 0,
                 VScrollBar ? VScrollBar->Value : 0};
  if (!(d == Delta)) {
    Delta = d;
    DrawView();
  }
}

// With a bar present, Delta is not set here: the bar clamps the value and its broadcast leads back
// to ScrollDraw. A direction without a bar then stays at 0. With no bars at all, the position is
// taken as given, without a limit.
void TScroller::ScrollTo(int x, int y) {
  if (HScrollBar)
    HScrollBar->SetValue(x);
  if (VScrollBar)
    VScrollBar->SetValue(y);
  if (!HScrollBar && !VScrollBar) {
    Delta = TPoint{x, y};
    DrawView();
  }
}

// A bar's maximum is the last offset that still fills the view: 100 lines in a height of 20 give
// 0..80 and a page of 19, which keeps one line in sight. If the height grows to 30, a value of 80
// is clamped to 70, and the bar's broadcast updates Delta.
void TScroller::SetLimit(int x, int y) {
  Limit = TPoint{x, y};
  if (HScrollBar)
    HScrollBar->SetParams(HScrollBar->Value, 0, std::max(0, x - Size.X),
                          std::max(1, Size.X - 1), 1);
  if (VScrollBar)
    VScrollBar->SetParams(VScrollBar->Value, 0, std::max(0, y - Size.Y),
                          std::max(1, Size.Y - 1), 1);
}

}  // namespace torvel
