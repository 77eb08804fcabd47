/*
 * Runs the application: it lays out the screen, feeds events to the views and keeps the text
 * cursor in step with the focus. GetEvent delivers a posted event first, then a key, and calls
 * Idle when neither is there; key events pass the status line before a view sees them. HandleEvent
 * then offers the event to the subviews, and the desktop, program and application classes act on
 * commands that are left over. The global pointers tie these parts together, so they must be set
 * before the loop starts and are reset when the program object goes.
 */
#include "ui/program.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/keyboard/keyboard.h"
#include "platform/screen/screen.h"
#include "ui/dialogs.h"

namespace torvel {

// These pointers own nothing. The program group owns the three views, and a derived Init method
// that builds its own view has to set the matching pointer as well.
TProgram* Application = nullptr;
TDeskTop* DeskTop = nullptr;
TMenuBar* MenuBar = nullptr;
TStatusLine* StatusLine = nullptr;

namespace {

constexpr uint8_t kDesktopPattern = 0xB0;  // ░
constexpr CursorShape kHiddenCursor{0x20, 0};
constexpr CursorShape kNormalCursor{6, 7};
constexpr CursorShape kBlockCursor{0, 7};

}  // namespace

// ------------------------------------------------------------- TBackground

TBackground::TBackground(const TRect& bounds, uint8_t pattern)
    : TView(bounds), Pattern(pattern) {
  GrowModeFlags = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
  TDrawBuffer b(Size.X);
  b.MoveChar(0, Pattern, GetColour(ColourRole::kDesktop), Size.X);
  WriteLine(0, 0, Size.X, Size.Y, b);
}

// ---------------------------------------------------------------- TDeskTop

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  GrowModeFlags = gfGrowHiX | gfGrowHiY;
  Options |= ofSelectable;
  Background =
      Insert(std::make_unique<TBackground>(GetExtent(), kDesktopPattern));
}

// Subviews are kept bottom first, so walking them backwards gives the top window first. Hidden
// windows are left out and keep their bounds.
std::vector<TView*> TDeskTop::TileableViews() const {
  std::vector<TView*> views;
  const auto& subs = Subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (((*it)->Options & ofTileable) && ((*it)->State & sfVisible))
      views.push_back(*it);
  return views;
}

void TDeskTop::Tile(const TRect& area) {
  const std::vector<TView*> views = TileableViews();
  const int n = static_cast<int>(views.size());
  if (n == 0)
    return;
  // The grid is as square as possible, and the last columns take the extra windows. Five windows
  // give 3 columns with 1, 2 and 2 rows. There are never more columns than windows, so no column
  // has zero rows to divide by.
  const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
  const int baseRows = n / columns;
  const int extra = n % columns;
  const TPoint size = area.Size();
  int index = 0;
  for (int c = 0; c < columns; ++c) {
    const int rows = baseRows + (c >= columns - extra ? 1 : 0);
    // Multiplying before dividing makes each column end exactly where the next begins, so rounding
    // leaves no gap. With 23 rows split in two, the windows take rows 0 to 11 and 11 to 23.
    const int x1 = area.A.X + c * size.X / columns;
    const int x2 = area.A.X + (c + 1) * size.X / columns;
    for (int r = 0; r < rows && index < n; ++r, ++index) {
      const int y1 = area.A.Y + r * size.Y / rows;
      const int y2 = area.A.Y + (r + 1) * size.Y / rows;
      views[static_cast<std::size_t>(index)]->Locate(TRect(x1, y1, x2, y2));
    }
  }
}

void TDeskTop::Cascade(const TRect& area) {
  std::vector<TView*> views = TileableViews();
  // The top window must get the largest offset; otherwise it would cover the titles of those below
  // it.
  std::reverse(views.begin(), views.end());  // bottom first
  for (std::size_t i = 0; i < views.size(); ++i) {
    const int step = static_cast<int>(i);
    TRect r(area.A.X + step, area.A.Y + step, area.B.X, area.B.Y);
    // Windows from here on keep their old bounds. On an 80 x 23 area the step of 18 would leave 5
    // rows, so 18 windows are arranged.
    if (r.Size().X < 16 || r.Size().Y < 6)
      break;
    views[i]->Locate(r);
  }
}

void TDeskTop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.What != evCommand)
    return;
  switch (event.Command) {
    case cmNext:
      // The current view may refuse to give up the focus. The command is cleared even then, so it
      // counts as handled.
      if (Valid(cmReleasedFocus))
        SelectNext(false);
      ClearEvent(event);
      break;
    case cmPrev:
      // The current window goes to the bottom; the one under it comes up.
      if (Current && Current != Background && Valid(cmReleasedFocus)) {
        // The lowest place for a window is just above the background, which has to stay at the
        // very bottom.
        PutInFrontOf(Current, Background);
        if (TView* top = TopmostSelectable())
          top->Select();
      }
      ClearEvent(event);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- TProgram

TProgram::TProgram() : TGroup(TRect(0, 0, kScreenColumns, 25)) {
  // The program has no owner to select or focus it, so it starts out in those states itself.
  State = sfVisible | sfSelected | sfFocused | sfModal;
  SetCommands(StandardCommandSet());
  // With the flag cleared, the starting command set alone does not make Idle send a broadcast.
  CommandSetChanged = false;
  Application = this;
  SetScreenRoot(this);
}

TProgram::~TProgram() {
  // Another program object may have registered itself since; its pointers are then left alone. The
  // subviews are destroyed after this body, when the pointers are already null.
  if (Application == this) {
    Application = nullptr;
    DeskTop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
  }
  if (ScreenRoot() == this)
    SetScreenRoot(nullptr);
}

void TProgram::Init() {
  if (GetScreen().Rows() != 25)
    GetScreen().TextMode(kTextModeCo80);
  // Later insertions lie in front, so the status line and the menu bar end up above the desktop.
  InitDeskTop();
  InitStatusLine();
  InitMenuBar();
  DrawView();
}

void TProgram::InitStatusLine() {
  TRect r = GetExtent();
  r.A.Y = r.B.Y - 1;
  StatusLine = Insert(std::make_unique<TStatusLine>(
      r,
      std::vector<TStatusDef>{TStatusDef{
          0,
          0xFFFF,
          {TStatusItem{"~Alt-X~ Exit", kbAltX, cmQuit},
           TStatusItem{"", kbF10, cmMenu}, TStatusItem{"", kbCtrlF5, cmResize},
           TStatusItem{"", kbF6, cmNext}}}}));
}

void TProgram::InitMenuBar() {
  TRect r = GetExtent();
  r.B.Y = r.A.Y + 1;
  MenuBar = Insert(std::make_unique<TMenuBar>(r, std::vector<TMenuItem>{}));
}

void TProgram::InitDeskTop() {
  TRect r = GetExtent();
  r.A.Y += 1;
  r.B.Y -= 1;
  DeskTop = Insert(std::make_unique<TDeskTop>(r));
}

void TProgram::Run() {
  Execute();
}

void TProgram::PutEvent(const TEvent& event) {
  // There is a single slot: a second event posted before the next GetEvent replaces the first.
  pending_ = event;
}

void TProgram::GetEvent(TEvent& event) {
  if (pending_.What != evNothing) {
    event = pending_;
    pending_ = TEvent{};
  } else {
    UpdateScreenCursor();
    Keyboard& keyboard = GetKeyboard();
    bool ready = keyboard.KeyPressed();
    if (!ready) {
      Idle();
      // Idle may have posted an event; it is delivered now instead of after the wait for a key.
      if (pending_.What != evNothing) {
        event = pending_;
        pending_ = TEvent{};
        return;
      }
      // Idle can change what is shown or focused, so the cursor is placed again before the wait.
      UpdateScreenCursor();
      ready = keyboard.WaitForKey(std::chrono::milliseconds(kIdleMillis));
    }
    if (ready) {
      const KeyPair key = keyboard.ReadKeyPair();
      event = KeyDownEvent(key.Code(), key.Modifiers);
    } else {
      // An empty event lets the modal loop take a turn even when no key came within the 50 ms.
      event = TEvent{};
    }
  }
  // The status line may rewrite the key into a command in this same event, so the caller then
  // never sees the key.
  if (StatusLine && event.What == evKeyDown)
    StatusLine->HandleEvent(event);
}

void TProgram::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown) {
    const uint8_t c = GetAltChar(event.KeyCode);
    if (c >= '1' && c <= '9' && DeskTop) {
      // Alt-3 goes out as a broadcast carrying the number 3. A window that takes it clears the
      // broadcast; if none does, the key goes on to the views as usual.
      TEvent select;
      select.What = evBroadcast;
      select.Command = cmSelectWindowNum;
      select.InfoInt = c - '0';
      DeskTop->HandleEvent(select);
      if (select.What == evNothing) {
        ClearEvent(event);
        return;
      }
    }
  }
  TGroup::HandleEvent(event);
  if (event.What == evCommand && event.Command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Idle() {
  if (StatusLine)
    StatusLine->Update();
  if (CommandSetChanged) {
    // Cleared before the broadcast, so a change made by one of its receivers is reported by the
    // next Idle. Several changes between two calls give one broadcast.
    CommandSetChanged = false;
    Message(this, evBroadcast, cmCommandSetChanged, nullptr);
  }
}

void TProgram::OutOfMemory() {}

std::unique_ptr<TView> TProgram::ValidView(std::unique_ptr<TView> view) {
  if (view && !view->Valid(cmValid))
    view.reset();
  return view;
}

TWindow* TProgram::InsertWindow(std::unique_ptr<TWindow> window) {
  // The raw pointer is taken before ownership moves away, and is returned only when the desktop
  // has accepted the window; on the other path the window is already being destroyed.
  TWindow* raw = window.get();
  std::unique_ptr<TView> valid = ValidView(std::move(window));
  if (!valid || !DeskTop)
    return nullptr;
  DeskTop->Insert(std::move(valid));
  return raw;
}

uint16_t TProgram::ExecView(TView& view) {
  return DeskTop ? DeskTop->ExecView(view) : uint16_t{cmCancel};
}

uint16_t TProgram::ExecuteDialog(std::unique_ptr<TDialog> dialog,
                                 std::span<uint8_t> data) {
  std::unique_ptr<TView> view = ValidView(std::move(dialog));
  if (!view)
    return cmCancel;
  // The data goes in only after validation and comes back before the view is destroyed at the end
  // of this method. An empty span skips both steps.
  if (!data.empty())
    view->SetData(data);
  const uint16_t command = ExecView(*view);
  if (command != cmCancel && !data.empty())
    view->GetData(data);
  return command;
}

void TProgram::Redraw() {
  Screen& screen = GetScreen();
  if (screen.Rows() != Size.Y)
    screen.TextMode(kTextModeCo80);
  // Earlier output may have left a smaller text window; this opens it to the full screen again,
  // counted from 1.
  screen.Window(1, 1, kScreenColumns, screen.Rows());
  DrawView();
  UpdateScreenCursor();
}

// ------------------------------------------------------------ TApplication

TRect TApplication::GetTileRect() {
  return DeskTop ? DeskTop->GetExtent() : TRect();
}

void TApplication::Tile() {
  if (DeskTop)
    DeskTop->Tile(GetTileRect());
}

void TApplication::Cascade() {
  if (DeskTop)
    DeskTop->Cascade(GetTileRect());
}

void TApplication::HandleEvent(TEvent& event) {
  // The base class goes first, so Tile and Cascade run only for commands that no view has cleared.
  TProgram::HandleEvent(event);
  if (event.What != evCommand)
    return;
  if (event.Command == cmTile) {
    Tile();
    ClearEvent(event);
  } else if (event.Command == cmCascade) {
    Cascade();
    ClearEvent(event);
  }
}

// ------------------------------------------------------------- free helpers

void ResumeDesktop() {
  if (Application)
    Application->Redraw();
}

void UpdateScreenCursor() {
  Screen& screen = GetScreen();
  if (!Application) {
    return;
  }
  // Follows the current subview down from group to group; the innermost view decides about the
  // cursor.
  const TView* v = Application;
  while (const auto* group = dynamic_cast<const TGroup*>(v)) {
    if (!group->Current)
      break;
    v = group->Current;
  }
  // The cursor shows only if the view asks for it, has the focus, is exposed and has the position
  // inside its own bounds.
  bool show = v && (v->State & sfCursorVis) && (v->State & sfFocused) &&
              v->Exposed() && v->Cursor.X >= 0 && v->Cursor.X < v->Size.X &&
              v->Cursor.Y >= 0 && v->Cursor.Y < v->Size.Y;
  if (show) {
    const TPoint at = v->MakeGlobal(v->Cursor);
    // Views count cells from 0 and the screen from 1, so the top left cell becomes 1, 1.
    screen.SetCursorPosition(at.X + 1, at.Y + 1);
    const CursorShape shape =
        (v->State & sfCursorIns) ? kBlockCursor : kNormalCursor;
    // This runs on every pass of the event loop, so the shape is set only when it differs.
    if (!(screen.GetCursorShape() == shape))
      screen.SetCursorShape(shape);
  } else if (screen.CursorVisible()) {
    screen.SetCursorShape(kHiddenCursor);
  }
}

}  // namespace torvel
