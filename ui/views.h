// The core of the console's window framework: rectangles, events, the
// command set, and the view and group objects every screen object is made
// of.  Views draw straight into the process screen (GetScreen), each one
// only where no view above it lies, so a modal dialog can run over a screen
// image that the console put back itself.
//
// Coordinates are 0-based and owner-relative; a rectangle holds its A
// corner and stops before its B corner.  The whole screen is the
// application's extent: (0, 0, 80, 25).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"

namespace torvel {

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
  TPoint operator+(TPoint other) const { return {X + other.X, Y + other.Y}; }
  TPoint operator-(TPoint other) const { return {X - other.X, Y - other.Y}; }
};

struct TRect {
  TPoint A;
  TPoint B;

  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
  TRect(TPoint a, TPoint b) : A(a), B(b) {}

  void Move(int dx, int dy);
  void Grow(int dx, int dy);
  void Intersect(const TRect& other);
  void Union(const TRect& other);
  bool Contains(TPoint p) const;
  bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
  TPoint Size() const { return B - A; }
  bool operator==(const TRect&) const = default;
};

// What happened.
enum EventKind : uint16_t {
  evNothing = 0x0000,
  evMouseDown = 0x0001,
  evMouseUp = 0x0002,
  evMouse = 0x000F,
  evKeyDown = 0x0010,
  evCommand = 0x0100,
  evBroadcast = 0x0200,
  evMessage = 0xFF00,
};

struct TEvent {
  uint16_t What = evNothing;
  // evKeyDown: the BIOS key word (scan code high, character low) and the
  // shift keys that were held.
  uint16_t KeyCode = 0;
  uint8_t ShiftState = 0;
  // evCommand and evBroadcast: the command and who sent it.
  uint16_t Command = 0;
  void* InfoPtr = nullptr;
  int32_t InfoInt = 0;
  // evMouseDown: the button mask and the screen position.
  uint8_t Buttons = 0;
  TPoint Where;

  uint8_t CharCode() const { return static_cast<uint8_t>(KeyCode & 0xFF); }
  uint8_t ScanCode() const { return static_cast<uint8_t>(KeyCode >> 8); }
};

TEvent KeyDownEvent(uint16_t keyCode, uint8_t shiftState = 0);
TEvent CommandEvent(uint16_t command, void* info = nullptr);

// Commands.  The numbers are the ones the console's tables use.
enum StandardCommand : uint16_t {
  cmValid = 0,
  cmQuit = 1,
  cmError = 2,
  cmMenu = 3,
  cmClose = 4,
  cmZoom = 5,
  cmResize = 6,
  cmNext = 7,
  cmPrev = 8,
  cmHelp = 9,
  cmOK = 10,
  cmCancel = 11,
  cmYes = 12,
  cmNo = 13,
  cmDefault = 14,
  cmTile = 25,
  cmCascade = 26,
  // Broadcasts between views; never in the command set, never disabled.
  cmReceivedFocus = 50,
  cmReleasedFocus = 51,
  cmCommandSetChanged = 52,
  cmScrollBarChanged = 53,
  cmScrollBarClicked = 54,
  cmSelectWindowNum = 55,
  cmListItemSelected = 56,
  cmRecordHistory = 60,
  cmGrabDefault = 61,
  cmReleaseDefault = 62,
  cmFileFocused = 63,
};

// Key words of the keys the framework itself reacts to.
enum KeyWord : uint16_t {
  kbNoKey = 0x0000,
  kbEsc = 0x011B,
  kbBack = 0x0E08,
  kbTab = 0x0F09,
  kbShiftTab = 0x0F00,
  kbEnter = 0x1C0D,
  kbCtrlY = 0x1519,
  kbF1 = 0x3B00,
  kbF2 = 0x3C00,
  kbF3 = 0x3D00,
  kbF4 = 0x3E00,
  kbF5 = 0x3F00,
  kbF6 = 0x4000,
  kbF7 = 0x4100,
  kbF8 = 0x4200,
  kbF9 = 0x4300,
  kbF10 = 0x4400,
  kbShiftF6 = 0x5900,
  kbCtrlF1 = 0x5E00,
  kbCtrlF5 = 0x6200,
  kbCtrlF6 = 0x6300,
  kbCtrlF7 = 0x6400,
  kbCtrlF8 = 0x6500,
  kbCtrlF9 = 0x6600,
  kbHome = 0x4700,
  kbUp = 0x4800,
  kbPgUp = 0x4900,
  kbLeft = 0x4B00,
  kbRight = 0x4D00,
  kbEnd = 0x4F00,
  kbDown = 0x5000,
  kbPgDn = 0x5100,
  kbIns = 0x5200,
  kbDel = 0x5300,
  kbCtrlLeft = 0x7300,
  kbCtrlRight = 0x7400,
  kbCtrlEnd = 0x7500,
  kbCtrlPgDn = 0x7600,
  kbCtrlHome = 0x7700,
  kbCtrlPgUp = 0x8400,
  kbAltX = 0x2D00,
  kbAlt1 = 0x7800,  // .. Alt-9 = 0x8000
};

inline constexpr uint8_t kbShiftMask = 0x01;  // KeyModifier kModShift

// The Alt key word of a hot-key character (0 when it has none), and the
// upper-cased character of an Alt key word (0 when it is none).
uint16_t GetAltCode(uint8_t c);
uint8_t GetAltChar(uint16_t keyCode);
// Upper case for hot keys: ASCII and the German umlauts of CP437.
uint8_t HotKeyUpper(uint8_t c);
// The upper-cased character behind the first '~' of a text; 0 for none.
uint8_t HotKey(std::string_view text);
// The text without its '~' marks, and its width on the screen.
std::string StripTildes(std::string_view text);
int CStrLen(std::string_view text);

// Commands 0..255 can be disabled; higher ones are always enabled.
class TCommandSet {
 public:
  TCommandSet() { bits_.set(); }
  bool Has(uint16_t command) const {
    return command > 255 || bits_.test(command);
  }
  void Enable(uint16_t command);
  void Disable(uint16_t command);
  bool operator==(const TCommandSet&) const = default;

 private:
  std::bitset<256> bits_;
};

// The command set an application starts with: everything enabled but the
// window commands, which a selected window enables.
TCommandSet StandardCommandSet();

// Colour roles.  A view asks for a role; the window it lies in decides the
// attribute by its palette (blue, cyan or gray).
enum class ColourRole : uint8_t {
  // Roles outside any window.
  kDesktop,
  kMenuNormal,
  kMenuDisabled,
  kMenuShortcut,
  kMenuSelected,
  kMenuSelectedDisabled,
  kMenuSelectedShortcut,
  // Roles inside a window.
  kFramePassive,
  kFrameActive,
  kFrameIcon,
  kScrollBarPage,
  kScrollBarControls,
  kScrollerNormal,
  kScrollerSelected,
  kStaticText,
  kLabelNormal,
  kLabelSelected,
  kLabelShortcut,
  kButtonNormal,
  kButtonDefault,
  kButtonSelected,
  kButtonDisabled,
  kButtonShortcut,
  kButtonShadow,
  kClusterNormal,
  kClusterSelected,
  kClusterShortcut,
  kClusterDisabled,
  kInputNormal,
  kInputSelected,
  kInputArrows,
  kHistoryArrow,
  kHistorySides,
  kListNormal,
  kListFocused,
  kListSelected,
  kListDivider,
  kInfoPane,
  kMemoNormal,
  kMemoSelected,
  kHelpNormal,
  kHelpKeyword,
  kHelpSelectedKeyword,
  kCount
};

enum WindowPalette : uint8_t {
  wpBlueWindow = 0,
  wpCyanWindow = 1,
  wpGrayWindow = 2,
};

uint8_t PaletteAttribute(WindowPalette palette, ColourRole role);
// The attribute of a cell in the shadow of a window.
inline constexpr uint8_t kShadowAttribute = 0x08;

// A row of cells to be written by a view.
class TDrawBuffer {
 public:
  explicit TDrawBuffer(int width = kScreenColumns);
  int Width() const { return static_cast<int>(cells_.size()); }
  void MoveChar(int indent, uint8_t c, uint8_t attribute, int count);
  void MoveStr(int indent, std::string_view text, uint8_t attribute);
  // Text with '~' marks: the marked parts in the second attribute.
  void MoveCStr(int indent, std::string_view text, uint8_t normal,
                uint8_t highlight);
  void PutAttribute(int indent, uint8_t attribute);
  void PutChar(int indent, uint8_t c);
  const Cell& At(int x) const { return cells_[static_cast<std::size_t>(x)]; }

 private:
  std::vector<Cell> cells_;
};

// View state bits.
enum ViewState : uint16_t {
  sfVisible = 0x0001,
  sfCursorVis = 0x0002,
  sfCursorIns = 0x0004,  // the block cursor: typing overwrites
  sfShadow = 0x0008,
  sfActive = 0x0010,
  sfSelected = 0x0020,
  sfFocused = 0x0040,
  sfDragging = 0x0080,
  sfDisabled = 0x0100,
  sfModal = 0x0200,
};

// View option bits.
enum ViewOption : uint16_t {
  ofSelectable = 0x0001,
  ofTopSelect = 0x0002,
  ofFirstClick = 0x0004,
  ofFramed = 0x0008,
  ofPreProcess = 0x0010,
  ofPostProcess = 0x0020,
  ofTileable = 0x0800,
  ofCenterX = 0x0100,
  ofCenterY = 0x0200,
  ofCentered = 0x0300,
  ofValidate = 0x0400,
};

// How a view follows a change of its owner's size.
enum GrowMode : uint8_t {
  gfGrowLoX = 0x01,
  gfGrowLoY = 0x02,
  gfGrowHiX = 0x04,
  gfGrowHiY = 0x08,
  gfGrowAll = 0x0F,
};

inline constexpr uint16_t hcNoContext = 0;

class TGroup;

class TView {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // Geometry.
  TRect GetBounds() const;
  TRect GetExtent() const { return TRect(0, 0, Size.X, Size.Y); }
  virtual void ChangeBounds(const TRect& bounds);
  void Locate(const TRect& bounds);
  void MoveTo(int x, int y);
  void GrowTo(int x, int y);
  // Bounds of the view on the screen, and a point made absolute/relative.
  TRect ScreenBounds() const;
  TPoint MakeGlobal(TPoint local) const;
  TPoint MakeLocal(TPoint global) const;

  // Drawing.
  virtual void Draw();
  void DrawView();
  // True when the view is in a shown tree: all owners visible up to the
  // application.
  bool Exposed() const;
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
  void WriteChar(int x, int y, uint8_t c, uint8_t attribute, int count);
  void WriteStr(int x, int y, std::string_view text, uint8_t attribute);
  uint8_t GetColour(ColourRole role) const;
  // The palette of the nearest window around the view (gray without one).
  WindowPalette OwnerPalette() const;
  // A window's own palette; views that are no window have none.
  virtual std::optional<WindowPalette> OwnPalette() const;

  // Cursor.
  void SetCursor(int x, int y);
  void ShowCursor() { SetState(sfCursorVis, true); }
  void HideCursor() { SetState(sfCursorVis, false); }
  void BlockCursor() { SetState(sfCursorIns, true); }
  void NormalCursor() { SetState(sfCursorIns, false); }
  TPoint Cursor;

  // Events.
  virtual void HandleEvent(TEvent& event);
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  void ClearEvent(TEvent& event);
  virtual uint16_t Execute();
  virtual void EndModal(uint16_t command);
  virtual bool Valid(uint16_t command);
  virtual uint16_t GetHelpCtx() const;

  // State.
  virtual void SetState(uint16_t state, bool enable);
  bool GetState(uint16_t state) const { return (State & state) == state; }
  void Select();
  bool Focus();
  void Show();
  void Hide();
  void MakeFirst();
  bool Selectable() const;
  TView* TopView();

  // Data exchange: each view's share of a dialog's data record.
  virtual std::size_t DataSize() const { return 0; }
  virtual void GetData(std::span<uint8_t> record);
  virtual void SetData(std::span<const uint8_t> record);

  // Commands.
  static bool CommandEnabled(uint16_t command);
  static void EnableCommand(uint16_t command);
  static void DisableCommand(uint16_t command);
  static void EnableCommands(std::initializer_list<uint16_t> commands);
  static void DisableCommands(std::initializer_list<uint16_t> commands);
  static TCommandSet GetCommands();
  static void SetCommands(const TCommandSet& commands);
  // Set when the command set changed; the application broadcasts it from
  // its Idle.
  static bool CommandSetChanged;

  TGroup* Owner = nullptr;
  TPoint Origin;
  TPoint Size;
  uint16_t State = sfVisible;
  uint16_t Options = 0;
  uint8_t GrowModeFlags = 0;
  uint16_t HelpCtx = hcNoContext;

 protected:
  // The bounds with the shadow, and the two strips of the shadow alone
  // (owner coordinates).
  TRect ShadowedBounds() const;
  std::vector<TRect> ShadowStrips() const;

 private:
  friend class TGroup;
  bool CellVisible(int ax, int ay, bool& shadowed) const;
  void WriteCell(int ax, int ay, Cell cell) const;
};

// A view of views.  Subviews are kept bottom to top; insertion order is the
// focus (Tab) order and the order of the data record.
class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;

  // Takes the view; it is drawn on top of the others.
  TView* Insert(std::unique_ptr<TView> view);
  template <typename V>
  V* Insert(std::unique_ptr<V> view) {
    V* raw = view.get();
    Insert(std::unique_ptr<TView>(std::move(view)));
    return raw;
  }
  // Gives the view back to the caller.
  std::unique_ptr<TView> Remove(TView* view);
  // Removes and destroys.
  void Delete(TView* view);
  const std::vector<TView*>& Subviews() const { return subviews_; }
  // Moves a view in the drawing order to just above `target` (nullptr: to
  // the bottom).
  void PutInFrontOf(TView* view, TView* target);
  int IndexOf(const TView* view) const;

  void Draw() override;
  void ChangeBounds(const TRect& bounds) override;
  void HandleEvent(TEvent& event) override;
  uint16_t Execute() override;
  void EndModal(uint16_t command) override;
  bool Valid(uint16_t command) override;
  uint16_t GetHelpCtx() const override;
  void SetState(uint16_t state, bool enable) override;

  std::size_t DataSize() const override;
  void GetData(std::span<uint8_t> record) override;
  void SetData(std::span<const uint8_t> record) override;

  // Runs a view modally inside this group (inserting it for the time when
  // it has no owner) and gives back the command that ended it.
  uint16_t ExecView(TView& view);

  void SetCurrent(TView* view);
  TView* Current = nullptr;
  // Moves the focus to the next or previous selectable view, after the
  // current one agreed to lose it.
  bool FocusNext(bool backwards);
  void SelectNext(bool backwards);
  TView* FindNext(bool backwards) const;
  TView* TopmostSelectable() const;

  // Which pass of the focused-event routing runs.
  enum class Phase { kFocused, kPreProcess, kPostProcess };
  Phase CurrentPhase = Phase::kFocused;

  // Redraws the part of this group's area that lies in `area` (owner
  // coordinates of the subviews, i.e. this group's local coordinates).
  void RedrawArea(const TRect& area);
  // Redraws where a view stood: its bounds and its shadow.
  void RedrawPlaceOf(const TView& view);
  // Draws a view that came up, and its shadow as a darkening of what the
  // screen shows there, so a screen image put back by full-screen work
  // stays as it is around it.
  void ShowView(TView& view);

 protected:
  uint16_t EndState = 0;

 private:
  friend class TView;
  // Puts a view in without taking it (modal runs of a caller's view).
  void InsertView(TView* view);
  void BringToTop(TView* view);
  std::vector<TView*> subviews_;
  std::vector<std::unique_ptr<TView>> owned_;
};

// The group that stands for the whole screen (the application): only
// views in its tree draw.
void SetScreenRoot(TGroup* root);
TGroup* ScreenRoot();

// Sends an event straight to a view; the view that took it (InfoPtr of a
// cleared broadcast answer) or nullptr.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* info);

}  // namespace torvel
