/*
 * Implements the base view and the group of views for a text-mode window framework, together with
 * the geometry, event, command, colour and line-buffer helpers they use. A view fills a
 * TDrawBuffer and hands it to WriteLine, and CellVisible then decides cell by cell what reaches
 * the screen, so overlapping views need not be painted in a special order. Groups keep their
 * subviews from bottom to top in subviews_, and drawing, shadows, focus and event delivery all
 * read that one order. Events climb the owner chain through GetEvent and come down again through
 * HandleEvent, and ExecView runs a nested event loop for one view. The clip area, the enabled
 * commands, the modal top view and the screen root are shared by all views, so code that narrows
 * or replaces them for a while must put them back.
 */
#include "ui/views.h"

#include <algorithm>
#include <array>

#include "platform/keyboard/key_pair.h"
#include "ui/application_palette.h"

namespace torvel {

// ---------------------------------------------------------------- geometry

void TRect::Move(int dx, int dy) {
  A.X += dx;
  A.Y += dy;
  B.X += dx;
  B.Y += dy;
}

// Moves both corners outwards, so the width changes by 2 * dx. Negative values shrink the
// rectangle and can turn it inside out.
void TRect::Grow(int dx, int dy) {
  A.X -= dx;
  A.Y -= dy;
  B.X += dx;
  B.Y += dy;
}

// Rectangles that do not meet give a result whose A lies at or beyond B on some axis. Contains is
// then false for every point, which lets such a result serve as a clip area that blocks all
// drawing.
void TRect::Intersect(const TRect& other) {
  A.X = std::max(A.X, other.A.X);
  A.Y = std::max(A.Y, other.A.Y);
  B.X = std::min(B.X, other.B.X);
  B.Y = std::min(B.Y, other.B.Y);
}

// Gives the bounding box of both, so it may cover cells that lie in neither rectangle.
void TRect::Union(const TRect& other) {
  A.X = std::min(A.X, other.A.X);
  A.Y = std::min(A.Y, other.A.Y);
  B.X = std::max(B.X, other.B.X);
  B.Y = std::max(B.Y, other.B.Y);
}

bool TRect::Contains(TPoint p) const {
  // A is inside and B is outside: a rectangle from 0 to 10 holds columns 0 to 9. Neighbours that
  // share an edge value therefore do not overlap.
  return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y;
}

// ------------------------------------------------------------------ events

TEvent KeyDownEvent(uint16_t keyCode, uint8_t shiftState) {
  TEvent event;
  event.What = evKeyDown;
  event.KeyCode = keyCode;
  event.ShiftState = shiftState;
  return event;
}

TEvent CommandEvent(uint16_t command, void* info) {
  TEvent event;
  event.What = evCommand;
  event.Command = command;
  event.InfoPtr = info;
  return event;
}

uint8_t HotKeyUpper(uint8_t c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<uint8_t>(c - 'a' + 'A');
  // The umlauts are CP437 codes, which the ASCII offset above cannot convert. Any other byte comes
  // back unchanged.
  switch (c) {
    case 0x84:  // ä
      return 0x8E;
    case 0x94:  // ö
      return 0x99;
    case 0x81:  // ü
      return 0x9A;
    default:
      return c;
  }
}

uint16_t GetAltCode(uint8_t c) {
  // Capitals are folded to small letters before the lookup, so both cases give the same Alt code.
  // A character without an Alt key gives 0.
  const auto key =
      AltKey(static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  return key ? key->Code() : 0;
}

uint8_t GetAltChar(uint16_t keyCode) {
  // A code with anything in its low byte is turned away before the search.
  if ((keyCode & 0xFF) != 0)
    return 0;
  // Inverts GetAltCode by trying each letter and digit, so the two functions cannot drift apart.
  // The result is always a capital or a digit, ready to compare with HotKey.
  for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
    if (GetAltCode(static_cast<uint8_t>(c)) == keyCode)
      return static_cast<uint8_t>(c);
  return 0;
}

uint8_t HotKey(std::string_view text) {
  // Only the first tilde counts: "~F~enster" gives 'F'. Text without a tilde, or with its only one
  // at the very end, has no hot key and gives 0.
  const std::size_t at = text.find('~');
  if (at == std::string_view::npos || at + 1 >= text.size())
    return 0;
  return HotKeyUpper(static_cast<uint8_t>(text[at + 1]));
}

std::string StripTildes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '~')
      out += c;
  return out;
}

// Counts the columns MoveCStr will fill: "~D~atei" has 7 bytes but takes 5 columns.
int CStrLen(std::string_view text) {
  return static_cast<int>(StripTildes(text).size());
}

// ------------------------------------------------------------- command set

void TCommandSet::Enable(uint16_t command) {
  // The set covers commands 0 to 255. A higher number is ignored here and in Disable, so it cannot
  // be switched on or off.
  if (command <= 255)
    bits_.set(command);
}

void TCommandSet::Disable(uint16_t command) {
  if (command <= 255)
    bits_.reset(command);
}

TCommandSet StandardCommandSet() {
  TCommandSet set;
  // These commands act on windows, so they start disabled until something enables them.
  for (uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev})
    set.Disable(c);
  return set;
}

// ----------------------------------------------------------------- colours

namespace {

// The look of the classic framework: gray menus, a blue-dotted desktop,
// gray dialogs with green buttons, blue viewer windows.  The attributes of
// each role in a blue, a cyan and a gray window.
struct RoleColours {
  ColourRole Role;
  uint8_t Blue, Cyan, Gray;
};

using R = ColourRole;
// PaletteAttribute uses the role's number as the index into this table, so the rows must stand in
// the order of the ColourRole enumerators. A new role needs its row at the same position.
constexpr RoleColours kRoleColours[] = {
    {R::kDesktop, 0x71, 0x71, 0x71},
    {R::kMenuNormal, 0x70, 0x70, 0x70},
    {R::kMenuDisabled, 0x78, 0x78, 0x78},
    {R::kMenuShortcut, 0x74, 0x74, 0x74},
    {R::kMenuSelected, 0x20, 0x20, 0x20},
    {R::kMenuSelectedDisabled, 0x28, 0x28, 0x28},
    {R::kMenuSelectedShortcut, 0x24, 0x24, 0x24},
    {R::kFramePassive, 0x17, 0x37, 0x70},
    {R::kFrameActive, 0x1F, 0x3F, 0x7F},
    {R::kFrameIcon, 0x1A, 0x3A, 0x7A},
    {R::kScrollBarPage, 0x31, 0x13, 0x13},
    {R::kScrollBarControls, 0x31, 0x13, 0x13},
    {R::kScrollerNormal, 0x1E, 0x3E, 0x70},
    {R::kScrollerSelected, 0x71, 0x21, 0x7F},
    {R::kStaticText, 0x1E, 0x3E, 0x70},
    {R::kLabelNormal, 0x17, 0x30, 0x70},
    {R::kLabelSelected, 0x1F, 0x3F, 0x7F},
    {R::kLabelShortcut, 0x1E, 0x3E, 0x7E},
    {R::kButtonNormal, 0x20, 0x20, 0x20},
    {R::kButtonDefault, 0x2B, 0x2B, 0x2B},
    {R::kButtonSelected, 0x2F, 0x2F, 0x2F},
    {R::kButtonDisabled, 0x78, 0x78, 0x78},
    {R::kButtonShortcut, 0x2E, 0x2E, 0x2E},
    {R::kButtonShadow, 0x10, 0x30, 0x70},
    {R::kClusterNormal, 0x30, 0x70, 0x30},
    {R::kClusterSelected, 0x3F, 0x7F, 0x3F},
    {R::kClusterShortcut, 0x3E, 0x7E, 0x3E},
    {R::kClusterDisabled, 0x38, 0x78, 0x38},
    {R::kInputNormal, 0x70, 0x1F, 0x1F},
    {R::kInputSelected, 0x2F, 0x2F, 0x2F},
    {R::kInputArrows, 0x7A, 0x1A, 0x1A},
    {R::kHistoryArrow, 0x20, 0x20, 0x20},
    {R::kHistorySides, 0x12, 0x32, 0x72},
    {R::kListNormal, 0x30, 0x70, 0x30},
    {R::kListFocused, 0x2F, 0x2F, 0x2F},
    {R::kListSelected, 0x3E, 0x7E, 0x3E},
    {R::kListDivider, 0x31, 0x71, 0x31},
    {R::kInfoPane, 0x13, 0x13, 0x13},
    {R::kMemoNormal, 0x70, 0x1F, 0x1F},
    {R::kMemoSelected, 0x2F, 0x2F, 0x2F},
    {R::kHelpNormal, 0x30, 0x30, 0x30},
    {R::kHelpKeyword, 0x3E, 0x3E, 0x3E},
    {R::kHelpSelectedKeyword, 0x1E, 0x1E, 0x1E},
};

constexpr std::size_t kRoleCount = static_cast<std::size_t>(ColourRole::kCount);
// A role added without a row, or the reverse, stops the build here instead of reading past the
// table.
static_assert(std::size(kRoleColours) == kRoleCount);

// Catches two rows that were swapped, which the size check alone would let through.
constexpr bool RolesInOrder() {
  for (std::size_t i = 0; i < kRoleCount; ++i)
    if (static_cast<std::size_t>(kRoleColours[i].Role) != i)
      return false;
  return true;
}
static_assert(RolesInOrder());

}  // namespace

// Picks the column by window palette and passes the attribute through the application palette. The
// active frame in a cyan window, for example, looks up 0x3F. Every palette other than blue and
// cyan uses the gray column.
uint8_t PaletteAttribute(WindowPalette palette, ColourRole role) {
  const RoleColours& colours = kRoleColours[static_cast<std::size_t>(role)];
  switch (palette) {
    case wpBlueWindow:
      return ApplyApplicationPalette(colours.Blue);
    case wpCyanWindow:
      return ApplyApplicationPalette(colours.Cyan);
    default:
      return ApplyApplicationPalette(colours.Gray);
  }
}

// ------------------------------------------------------------- draw buffer

TDrawBuffer::TDrawBuffer(int width)
    : cells_(static_cast<std::size_t>(std::max(width, 0)), Cell{' ', 0x07}) {}

void TDrawBuffer::MoveChar(int indent, uint8_t c, uint8_t attribute,
                           int count) {
  // Cells left of the buffer are skipped and the loop ends at its right edge, so indent and count
  // may reach beyond either side.
  for (int i = 0; i < count && indent + i < Width(); ++i) {
    if (indent + i < 0)
      continue;
    Cell& cell = cells_[static_cast<std::size_t>(indent + i)];
    // Character 0 recolours the cells and keeps the text already there.
    if (c != 0)
      cell.Char = c;
    cell.Attribute = attribute;
  }
}

void TDrawBuffer::MoveStr(int indent, std::string_view text,
                          uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Text that starts left of the buffer loses its head and keeps its columns: "Hallo" at indent
    // -2 leaves "llo" from column 0.
    const int x = indent + static_cast<int>(i);
    if (x >= Width())
      break;
    if (x < 0)
      continue;
    cells_[static_cast<std::size_t>(x)] =
        Cell{static_cast<uint8_t>(text[i]), attribute};
  }
}

void TDrawBuffer::MoveCStr(int indent, std::string_view text, uint8_t normal,
                           uint8_t highlight) {
  bool high = false;
  int x = indent;
  for (char c : text) {
    // A tilde toggles the highlight and takes no column. "~F~enster" puts F at indent in the
    // highlight attribute and "enster" right after it in the normal one.
    if (c == '~') {
      high = !high;
      continue;
    }
    if (x >= 0 && x < Width())
      cells_[static_cast<std::size_t>(x)] =
          Cell{static_cast<uint8_t>(c), high ? highlight : normal};
    ++x;
  }
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attribute) {
  if (indent >= 0 && indent < Width())
    cells_[static_cast<std::size_t>(indent)].Attribute = attribute;
}

void TDrawBuffer::PutChar(int indent, uint8_t c) {
  if (indent >= 0 && indent < Width())
    cells_[static_cast<std::size_t>(indent)].Char = c;
}

// ------------------------------------------------------------ draw helpers

namespace {

// A shadow reaches two columns to the right and one row down. ShadowedBounds and ShadowStrips must
// both use this size, or moved windows would leave traces.
constexpr TPoint kShadowSize{2, 1};

// Where drawing may go (absolute); narrowed while a group redraws a part.
TRect g_clip(0, 0, 1000, 1000);

// Narrows the clip area for one scope and restores it on every way out, exceptions included.
// Because it intersects with the current area, a nested scope can only make it smaller.
class ScopedClip {
 public:
  explicit ScopedClip(const TRect& area) : saved_(g_clip) {
    g_clip.Intersect(area);
  }
  ~ScopedClip() { g_clip = saved_; }
  ScopedClip(const ScopedClip&) = delete;
  ScopedClip& operator=(const ScopedClip&) = delete;

 private:
  TRect saved_;
};

// One set for the whole program. ExecView saves it and puts it back, so changes made during a
// modal run end with that run.
TCommandSet g_commands = StandardCommandSet();

// The view ExecView is running, or null outside a modal run. TopView prefers it to a search up the
// owner chain.
TView* g_theTopView = nullptr;

}  // namespace

namespace {
// Only views whose owner chain ends at this group count as exposed, so nothing is drawn while it
// is null.
TGroup* g_screenRoot = nullptr;
}  // namespace

void SetScreenRoot(TGroup* root) {
  g_screenRoot = root;
}

TGroup* ScreenRoot() {
  return g_screenRoot;
}

// Raised by the command methods below only when the set really changes, so enabling an enabled
// command does not trigger an update.
bool TView::CommandSetChanged = false;

// ------------------------------------------------------------------- TView

TView::TView(const TRect& bounds) {
  Origin = bounds.A;
  Size = bounds.Size();
}

TView::~TView() {
  // A view its owner does not own (one run modally) leaves the owner
  // before it goes, so the owner keeps no pointer to it.
  if (Owner)
    (void)Owner->Remove(this).release();
}

TRect TView::GetBounds() const {
  return TRect(Origin, Origin + Size);
}

// Changes the numbers and draws nothing. Locate adds the redraw, and TGroup's override also
// adjusts the subviews.
void TView::ChangeBounds(const TRect& bounds) {
  Origin = bounds.A;
  Size = bounds.Size();
}

void TView::Locate(const TRect& bounds) {
  // Must be read before ChangeBounds, since the old place has to be repainted too. A 10 x 5 view
  // with a shadow moving from column 0 to 3 covers columns 0 to 11 before and 3 to 14 after, so
  // columns 0 to 14 are redrawn.
  const TRect before = ShadowedBounds();
  ChangeBounds(bounds);
  if (Owner && (State & sfVisible)) {
    TRect area = before;
    area.Union(ShadowedBounds());
    Owner->RedrawArea(area);
  }
}

void TView::MoveTo(int x, int y) {
  Locate(TRect(x, y, x + Size.X, y + Size.Y));
}

// Here x and y are the new width and height, not a position. The origin stays.
void TView::GrowTo(int x, int y) {
  Locate(TRect(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y));
}

TRect TView::ScreenBounds() const {
  TPoint a = MakeGlobal(TPoint{0, 0});
  return TRect(a, a + Size);
}

// Each origin is relative to its owner, so adding them up to the root gives the 0-based screen
// position.
TPoint TView::MakeGlobal(TPoint local) const {
  TPoint p = local + Origin;
  for (const TGroup* g = Owner; g; g = g->Owner)
    p = p + g->Origin;
  return p;
}

TPoint TView::MakeLocal(TPoint global) const {
  return global - MakeGlobal(TPoint{0, 0});
}

// This is the bounding box, which includes two corners the shadow does not touch. ShadowStrips
// gives the exact cells.
TRect TView::ShadowedBounds() const {
  TRect r = GetBounds();
  if (State & sfShadow) {
    r.B.X += kShadowSize.X;
    r.B.Y += kShadowSize.Y;
  }
  return r;
}

std::vector<TRect> TView::ShadowStrips() const {
  if (!(State & sfShadow))
    return {};
  // The strips are in the owner's coordinates. For bounds (0,0)-(10,5) the right one is
  // (10,1)-(12,6) and the lower one (2,5)-(10,6). They do not overlap, and the shadow starts one
  // row down and two columns in.
  const TRect b = GetBounds();
  return {TRect(b.B.X, b.A.Y + kShadowSize.Y, b.B.X + kShadowSize.X,
                b.B.Y + kShadowSize.Y),
          TRect(b.A.X + kShadowSize.X, b.B.Y, b.B.X, b.B.Y + kShadowSize.Y)};
}

void TView::Draw() {
  TDrawBuffer b(Size.X);
  b.MoveChar(0, ' ', GetColour(ColourRole::kStaticText), Size.X);
  WriteLine(0, 0, Size.X, Size.Y, b);
}

void TView::DrawView() {
  if (Exposed())
    Draw();
}

// A single hidden view in the owner chain hides everything below it, and a chain that ends
// anywhere but at the screen root is not on the screen.
bool TView::Exposed() const {
  const TView* v = this;
  for (; v; v = v->Owner) {
    if (!(v->State & sfVisible))
      return false;
    if (!v->Owner)
      break;
  }
  return v != nullptr && v == g_screenRoot;
}

// Decides whether this view may write the absolute cell (ax, ay). At each level it looks at the
// siblings above, then climbs to the owner. shadowed is only ever set to true, so the caller must
// start it at false.
bool TView::CellVisible(int ax, int ay, bool& shadowed) const {
  const TPoint p{ax, ay};
  if (!g_clip.Contains(p) || !ScreenBounds().Contains(p))
    return false;
  const TView* v = this;
  while (v->Owner) {
    const TGroup* g = v->Owner;
    if (!g->ScreenBounds().Contains(p))
      return false;
    // Sibling bounds and shadow strips are relative to their group, so the point is converted
    // afresh on every level.
    const TPoint local = g->MakeLocal(p);
    const auto& subs = g->subviews_;
    const auto at = std::find(subs.begin(), subs.end(), v);
    // Later entries lie on top, so only those after v can cover it or throw a shadow on it.
    for (auto it = at == subs.end() ? at : at + 1; it != subs.end(); ++it) {
      const TView* above = *it;
      if (!(above->State & sfVisible))
        continue;
      if (above->GetBounds().Contains(local))
        return false;
      for (const TRect& strip : above->ShadowStrips())
        if (strip.Contains(local))
          shadowed = true;
    }
    v = g;
  }
  return true;
}

void TView::WriteCell(int ax, int ay, Cell cell) const {
  bool shadowed = false;
  if (!CellVisible(ax, ay, shadowed))
    return;
  // The shadow replaces the whole attribute and keeps the character, so text under a shadow stays
  // readable.
  if (shadowed)
    cell.Attribute = kShadowAttribute;
  // Screen cells count from 1 and view coordinates from 0, hence the + 1. A cell that already has
  // the wanted content is not written again.
  Screen& screen = GetScreen();
  if (screen.CellAt(ax + 1, ay + 1) != cell)
    screen.PutCell(ax + 1, ay + 1, cell);
}

// Writes the same buffer row into h successive rows, which lets Draw fill a whole view from one
// line. Columns and rows outside the view are dropped, and the buffer index stays tied to x, so a
// negative x cuts off the left part.
void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
  if (!Exposed())
    return;
  const TPoint origin = MakeGlobal(TPoint{0, 0});
  for (int row = y; row < y + h; ++row) {
    if (row < 0 || row >= Size.Y)
      continue;
    for (int i = 0; i < w && i < buffer.Width(); ++i) {
      const int col = x + i;
      if (col < 0 || col >= Size.X)
        continue;
      WriteCell(origin.X + col, origin.Y + row, buffer.At(i));
    }
  }
}

void TView::WriteChar(int x, int y, uint8_t c, uint8_t attribute, int count) {
  TDrawBuffer b(count);
  b.MoveChar(0, c, attribute, count);
  WriteLine(x, y, count, 1, b);
}

void TView::WriteStr(int x, int y, std::string_view text, uint8_t attribute) {
  TDrawBuffer b(static_cast<int>(text.size()));
  b.MoveStr(0, text, attribute);
  WriteLine(x, y, b.Width(), 1, b);
}

// The nearest view with a palette of its own wins, beginning with this one, so controls take on
// the colours of the window they stand in.
WindowPalette TView::OwnerPalette() const {
  for (const TView* v = this; v; v = v->Owner)
    if (auto palette = v->OwnPalette())
      return *palette;
  return wpGrayWindow;
}

std::optional<WindowPalette> TView::OwnPalette() const {
  return std::nullopt;
}

uint8_t TView::GetColour(ColourRole role) const {
  return PaletteAttribute(OwnerPalette(), role);
}

void TView::SetCursor(int x, int y) {
  Cursor = TPoint{x, y};
}

void TView::HandleEvent(TEvent&) {}

// The request climbs to the outermost owner, where an override supplies the events. A view without
// an owner reports that there is nothing.
void TView::GetEvent(TEvent& event) {
  if (Owner)
    Owner->GetEvent(event);
  else
    event.What = evNothing;
}

void TView::PutEvent(const TEvent& event) {
  if (Owner)
    Owner->PutEvent(event);
}

void TView::ClearEvent(TEvent& event) {
  event.What = evNothing;
  // Leaves the handling view's address in the event. Message relies on this to tell its caller who
  // answered.
  event.InfoPtr = this;
}

uint16_t TView::Execute() {
  return cmCancel;
}

void TView::EndModal(uint16_t command) {
  // Hands the command to the view that is running modally. The comparison with this stops an
  // endless call chain, because TGroup::EndModal comes back here when the group itself is not
  // modal.
  TView* top = TopView();
  if (top && top != this)
    top->EndModal(command);
}

bool TView::Valid(uint16_t) {
  return true;
}

uint16_t TView::GetHelpCtx() const {
  return HelpCtx;
}

// Sets or clears the bits and carries out what follows from them. Without an owner only the bits
// change, which is why ExecView can set sfModal on a view before inserting it.
void TView::SetState(uint16_t state, bool enable) {
  const uint16_t before = State;
  if (enable)
    State |= state;
  else
    State &= static_cast<uint16_t>(~state);
  if (!Owner)
    return;
  // Comparing with the former state avoids a redraw when the bit already had the wanted value.
  if ((state & sfVisible) && ((before ^ State) & sfVisible)) {
    if (enable)
      Owner->ShowView(*this);
    else
      Owner->RedrawPlaceOf(*this);
    // The visible bit is already cleared at this point, so TopmostSelectable cannot pick this view
    // again.
    if (!enable && Owner->Current == this)
      Owner->SetCurrent(Owner->TopmostSelectable());
  }
  if ((state & sfShadow) && ((before ^ State) & sfShadow))
    Owner->RedrawArea(ShadowedBounds());
  // Focus follows selection only while the owner itself has the focus. A view selected in a window
  // without focus gets it later, through TGroup::SetState.
  if (state & sfSelected) {
    if (Owner->State & sfFocused)
      SetState(sfFocused, enable);
  }
  // Tells the owner and, through its broadcast, all its subviews. It is sent only on a real
  // change, so each gain or loss is announced once.
  if ((state & sfFocused) && ((before ^ State) & sfFocused))
    Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus,
            this);
}

bool TView::Selectable() const {
  return (Options & ofSelectable) && (State & sfVisible) &&
         !(State & sfDisabled);
}

void TView::Select() {
  if (!(Options & ofSelectable))
    return;
  // MakeFirst makes the view current as well, so a view with ofTopSelect is raised and selected in
  // one step.
  if (Options & ofTopSelect)
    MakeFirst();
  else if (Owner)
    Owner->SetCurrent(this);
}

// Unlike Select, this can be refused. The owners are focused first, from the outside in, and then
// the current view may veto through Valid if it has ofValidate. On false this view has not been
// selected.
bool TView::Focus() {
  if (State & (sfSelected | sfModal))
    return true;
  if (!Owner)
    return true;
  if (!Owner->Focus())
    return false;
  TView* current = Owner->Current;
  if (current && (current->Options & ofValidate) &&
      !current->Valid(cmReleasedFocus))
    return false;
  Select();
  return true;
}

void TView::Show() {
  if (!(State & sfVisible))
    SetState(sfVisible, true);
  // A group left without a current view takes the first selectable one that is shown.
  if (Owner && !Owner->Current && Selectable())
    Owner->SetCurrent(this);
}

void TView::Hide() {
  if (State & sfVisible)
    SetState(sfVisible, false);
}

void TView::MakeFirst() {
  if (!Owner)
    return;
  Owner->BringToTop(this);
  if (Options & ofSelectable)
    Owner->SetCurrent(this);
}

TView* TView::TopView() {
  if (g_theTopView)
    return g_theTopView;
  for (TView* v = this; v; v = v->Owner)
    if (v->State & sfModal)
      return v;
  return nullptr;
}

void TView::GetData(std::span<uint8_t>) {}

void TView::SetData(std::span<const uint8_t>) {}

bool TView::CommandEnabled(uint16_t command) {
  return g_commands.Has(command);
}

void TView::EnableCommand(uint16_t command) {
  // The check keeps CommandSetChanged untouched when nothing changes.
  if (!g_commands.Has(command)) {
    g_commands.Enable(command);
    CommandSetChanged = true;
  }
}

void TView::DisableCommand(uint16_t command) {
  if (g_commands.Has(command)) {
    g_commands.Disable(command);
    CommandSetChanged = true;
  }
}

void TView::EnableCommands(std::initializer_list<uint16_t> commands) {
  for (uint16_t c : commands)
    EnableCommand(c);
}

void TView::DisableCommands(std::initializer_list<uint16_t> commands) {
  for (uint16_t c : commands)
    DisableCommand(c);
}

TCommandSet TView::GetCommands() {
  return g_commands;
}

void TView::SetCommands(const TCommandSet& commands) {
  if (!(g_commands == commands)) {
    g_commands = commands;
    CommandSetChanged = true;
  }
}

// ------------------------------------------------------------------ TGroup

TGroup::TGroup(const TRect& bounds) : TView(bounds) {}

TGroup::~TGroup() {
  // Owned subviews go first, the topmost first, so none outlives the group
  // it draws into.
  Current = nullptr;
  // Without an owner, ~TView skips its call of Remove, which would otherwise search and redraw a
  // group that is being torn down. Views the group does not own lose their pointer to it here too.
  for (TView* v : subviews_)
    v->Owner = nullptr;
  subviews_.clear();
  // Goes from the back of owned_, so the view inserted last is destroyed first. BringToTop changes
  // subviews_ but not this order.
  while (!owned_.empty())
    owned_.pop_back();
}

// The group takes ownership, and the returned pointer stays valid until the view is removed or the
// group is destroyed.
TView* TGroup::Insert(std::unique_ptr<TView> view) {
  TView* v = view.get();
  owned_.push_back(std::move(view));
  InsertView(v);
  return v;
}

// Links a view without owning it, as ExecView does for a modal view of its caller.
void TGroup::InsertView(TView* v) {
  v->Owner = this;
  // Centring is done once, at insertion: a view 40 wide in a group 80 wide starts at column 20.
  if (v->Options & ofCenterX)
    v->Origin.X = (Size.X - v->Size.X) / 2;
  if (v->Options & ofCenterY)
    v->Origin.Y = (Size.Y - v->Size.Y) / 2;
  // The back of the list is the top, so a new view covers the older ones. It has to be in the list
  // before ShowView and SetCurrent look for it.
  subviews_.push_back(v);
  if (v->State & sfVisible) {
    ShowView(*v);
    if (v->Selectable())
      SetCurrent(v);
  }
}

std::unique_ptr<TView> TGroup::Remove(TView* view) {
  const auto at = std::find(subviews_.begin(), subviews_.end(), view);
  if (at == subviews_.end())
    return nullptr;
  const bool wasVisible = view->State & sfVisible;
  // Done while the view is still in the list, because SetCurrent clears the selected state only of
  // views it can still find there.
  if (Current == view)
    SetCurrent(nullptr);
  // The view must leave the list before the redraw, or it would be painted again and hide what
  // lies beneath.
  subviews_.erase(at);
  if (wasVisible)
    RedrawPlaceOf(*view);
  view->Owner = nullptr;
  if (!Current)
    SetCurrent(TopmostSelectable());
  // Stays null for a view the group did not own, so a null result does not mean that nothing was
  // removed.
  std::unique_ptr<TView> result;
  const auto own =
      std::find_if(owned_.begin(), owned_.end(),
                   [view](const auto& owned) { return owned.get() == view; });
  if (own != owned_.end()) {
    result = std::move(*own);
    owned_.erase(own);
  }
  return result;
}

void TGroup::Delete(TView* view) {
  // Dropping the returned pointer destroys an owned view. One that is not owned is only taken out.
  Remove(view);
}

int TGroup::IndexOf(const TView* view) const {
  const auto at = std::find(subviews_.begin(), subviews_.end(), view);
  return at == subviews_.end() ? -1 : static_cast<int>(at - subviews_.begin());
}

TView* TGroup::TopmostSelectable() const {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
    if ((*it)->Selectable())
      return *it;
  return nullptr;
}

void TGroup::BringToTop(TView* view) {
  const auto at = std::find(subviews_.begin(), subviews_.end(), view);
  if (at == subviews_.end() || at + 1 == subviews_.end())
    return;
  // Raising a view uncovers nothing, so drawing this view and its shadow is enough.
  subviews_.erase(at);
  subviews_.push_back(view);
  if (view->State & sfVisible)
    ShowView(*view);
}

void TGroup::PutInFrontOf(TView* view, TView* target) {
  const auto at = std::find(subviews_.begin(), subviews_.end(), view);
  if (at == subviews_.end() || view == target)
    return;
  subviews_.erase(at);
  // Searched again because the erase moved the positions. With A, B, C in the list, putting C in
  // front of A gives A, C, B. An unknown or null target sends the view to the bottom.
  const auto where = std::find(subviews_.begin(), subviews_.end(), target);
  subviews_.insert(where == subviews_.end() ? subviews_.begin() : where + 1,
                   view);
  if (view->State & sfVisible) {
    RedrawArea(view->GetBounds());
    for (const TRect& strip : view->ShadowStrips())
      RedrawArea(strip);
  }
}

void TGroup::RedrawPlaceOf(const TView& view) {
  // Bounds and strips are redrawn one by one, which leaves out the corners of the shadow box that
  // never changed.
  RedrawArea(view.GetBounds());
  for (const TRect& strip : view.ShadowStrips())
    RedrawArea(strip);
}

// Draws the view, then darkens the cells under its shadow directly on the screen. Only attributes
// change, so the views below need not be drawn again.
void TGroup::ShowView(TView& view) {
  view.DrawView();
  if (!Exposed())
    return;
  const TPoint origin = MakeGlobal(TPoint{0, 0});
  Screen& screen = GetScreen();
  for (const TRect& strip : view.ShadowStrips()) {
    for (int y = strip.A.Y; y < strip.B.Y; ++y) {
      for (int x = strip.A.X; x < strip.B.X; ++x) {
        const TPoint local{x, y};
        bool covered = false;
        // Siblings above the view hide its shadow. The call of CellVisible below is made for the
        // group, so it checks only the clip area, the group's bounds and what covers the group
        // itself.
        for (auto it = subviews_.rbegin();
             it != subviews_.rend() && *it != &view; ++it)
          if (((*it)->State & sfVisible) && (*it)->GetBounds().Contains(local))
            covered = true;
        // The result is not needed, since a cell under another shadow gets the same attribute
        // anyway.
        bool ignored = false;
        const int ax = origin.X + x;
        const int ay = origin.Y + y;
        if (covered || !g_clip.Contains(TPoint{ax, ay}) ||
            !CellVisible(ax, ay, ignored))
          continue;
        Cell cell = screen.CellAt(ax + 1, ay + 1);
        if (cell.Attribute != kShadowAttribute) {
          cell.Attribute = kShadowAttribute;
          screen.PutCell(ax + 1, ay + 1, cell);
        }
      }
    }
  }
}

void TGroup::Draw() {
  // Works on a copy, so a Draw that changes the list does not disturb the loop. The same pattern
  // returns in the other loops that call into subviews.
  for (TView* v : std::vector<TView*>(subviews_))
    if (v->State & sfVisible)
      v->Draw();
}

// The area is in the group's coordinates. Whatever the subviews draw is clipped to it, so a whole
// view can be asked to draw while only the cells in question change.
void TGroup::RedrawArea(const TRect& area) {
  if (!Exposed())
    return;
  TRect absolute = area;
  const TPoint origin = MakeGlobal(TPoint{0, 0});
  absolute.Move(origin.X, origin.Y);
  ScopedClip clip(absolute);
  for (TView* v : std::vector<TView*>(subviews_)) {
    if (!(v->State & sfVisible))
      continue;
    TRect r = v->GetBounds();
    // A view that meets the area only with its shadow need not draw, because the views beneath
    // pick up the shadow in WriteCell.
    r.Intersect(area);
    if (!r.Empty())
      v->Draw();
  }
}

void TGroup::ChangeBounds(const TRect& bounds) {
  const TPoint delta = bounds.Size() - Size;
  TView::ChangeBounds(bounds);
  // Subview bounds are relative to the group, so a mere move leaves them as they are.
  if (delta == TPoint{0, 0})
    return;
  for (TView* v : subviews_) {
    TRect r = v->GetBounds();
    // Each flag ties one edge to the group's far side. If the group grows by 10 columns, gfGrowHiX
    // alone widens the view by 10, and together with gfGrowLoX it moves the view by 10 at the same
    // width.
    if (v->GrowModeFlags & gfGrowLoX)
      r.A.X += delta.X;
    if (v->GrowModeFlags & gfGrowHiX)
      r.B.X += delta.X;
    if (v->GrowModeFlags & gfGrowLoY)
      r.A.Y += delta.Y;
    if (v->GrowModeFlags & gfGrowHiY)
      r.B.Y += delta.Y;
    // Being virtual, this call carries the resize down into nested groups. Nothing is drawn on the
    // way.
    v->ChangeBounds(r);
  }
}

namespace {

bool StillIn(const std::vector<TView*>& views, const TView* v) {
  return std::find(views.begin(), views.end(), v) != views.end();
}

}  // namespace

// Keys and commands go to the ofPreProcess views, then the current view, then the ofPostProcess
// views. Broadcasts go to every subview, and other events to none. Delivery stops as soon as
// someone clears the event.
void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto deliver = [&](TView* v, Phase phase) {
    // The walk uses a copy of the list, but this looks in the live one, so a view removed by an
    // earlier handler is passed over.
    if (!v || event.What == evNothing || !StillIn(subviews_, v))
      return;
    // Disabled views miss keys and commands but still get broadcasts.
    if ((v->State & sfDisabled) && (event.What & (evKeyDown | evCommand)))
      return;
    if (phase == Phase::kPreProcess && !(v->Options & ofPreProcess))
      return;
    if (phase == Phase::kPostProcess && !(v->Options & ofPostProcess))
      return;
    // Lets a view see which pass it is called in. A current view with ofPreProcess can get the
    // same event in both passes if it does not clear it the first time.
    CurrentPhase = phase;
    v->HandleEvent(event);
  };
  const std::vector<TView*> views(subviews_);
  if (event.What & (evKeyDown | evCommand)) {
    for (TView* v : views)
      deliver(v, Phase::kPreProcess);
    // Current is read only now, so a change made during the first pass already counts.
    deliver(Current, Phase::kFocused);
    for (TView* v : views)
      deliver(v, Phase::kPostProcess);
  } else if (event.What & evBroadcast) {
    for (TView* v : views)
      deliver(v, Phase::kFocused);
  }
  CurrentPhase = Phase::kFocused;
}

// The inner loop runs until EndModal stores a command other than 0. If Valid refuses that command,
// EndState is reset and the loop carries on, which is how a dialog stays open on bad input.
uint16_t TGroup::Execute() {
  do {
    EndState = 0;
    do {
      TEvent event;
      GetEvent(event);
      HandleEvent(event);
    } while (EndState == 0);
  } while (!Valid(EndState));
  return EndState;
}

void TGroup::EndModal(uint16_t command) {
  if (State & sfModal)
    EndState = command;
  else
    TView::EndModal(command);
}

bool TGroup::Valid(uint16_t command) {
  // A loss of focus concerns only the current view, and only if it asks for validation. Every
  // other command is put to all subviews, and the first refusal settles it.
  if (command == cmReleasedFocus)
    return !Current || !(Current->Options & ofValidate) ||
           Current->Valid(command);
  for (TView* v : std::vector<TView*>(subviews_))
    if (StillIn(subviews_, v) && !v->Valid(command))
      return false;
  return true;
}

uint16_t TGroup::GetHelpCtx() const {
  // The innermost current view with a context of its own decides. The group's own context is only
  // the fallback.
  uint16_t context = Current ? Current->GetHelpCtx() : hcNoContext;
  if (context == hcNoContext)
    context = TView::GetHelpCtx();
  return context;
}

void TGroup::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Active and dragging states apply to all subviews, while the focus goes down only to the
  // current one. Repeated on each level, this leaves a single focused path through the tree.
  if (state & (sfActive | sfDragging))
    for (TView* v : std::vector<TView*>(subviews_))
      v->SetState(state & (sfActive | sfDragging), enable);
  if ((state & sfFocused) && Current)
    Current->SetState(sfFocused, enable);
}

// Adds up what WalkDataFields hands out, so a record of this size reaches every field.
std::size_t TGroup::DataSize() const {
  std::size_t size = 0;
  for (const TView* v : subviews_)
    size += v->DataSize();
  return size;
}

namespace {

// Each view with data gets its share of the record, in insertion order; a
// record too short for a view ends the walk.
template <typename Byte, typename Exchange>
void WalkDataFields(const std::vector<TView*>& views, std::span<Byte> record,
                    Exchange exchange) {
  std::size_t at = 0;
  for (TView* v : views) {
    const std::size_t n = v->DataSize();
    if (n == 0)
      continue;
    // With three fields of 4 bytes and a record of 10, the first two get bytes 0 to 3 and 4 to 7.
    // The third would need 12, so it is left untouched.
    if (at + n > record.size())
      break;
    exchange(*v, record.subspan(at, n));
    at += n;
  }
}

}  // namespace

void TGroup::GetData(std::span<uint8_t> record) {
  // The walk follows subviews_, and SetData does the same. Raising a subview between the two calls
  // would therefore shift the fields in the record.
  WalkDataFields(subviews_, record,
                 [](TView& v, std::span<uint8_t> field) { v.GetData(field); });
}

void TGroup::SetData(std::span<const uint8_t> record) {
  WalkDataFields(
      subviews_, record,
      [](TView& v, std::span<const uint8_t> field) { v.SetData(field); });
}

void TGroup::SetCurrent(TView* view) {
  if (Current == view)
    return;
  TView* old = Current;
  // Set before the state changes, so handlers of the focus broadcasts already see the new current
  // view. The old view is deselected first, so two views are never selected at once.
  Current = view;
  if (old && StillIn(subviews_, old))
    old->SetState(sfSelected, false);
  if (view)
    view->SetState(sfSelected, true);
}

TView* TGroup::FindNext(bool backwards) const {
  const int n = static_cast<int>(subviews_.size());
  if (n == 0)
    return nullptr;
  // Without a current view the start lies just before the first candidate: n - 1 leads forwards to
  // 0, and 0 leads backwards to n - 1.
  const int start = Current ? IndexOf(Current) : (backwards ? 0 : n - 1);
  for (int step = 1; step <= n; ++step) {
    // The second + n keeps the index from going negative: with n = 3, one step back from 0 gives
    // (-1 + 3) % 3 = 2. The last step returns to the start, so the current view itself may be the
    // result.
    const int i = ((start + (backwards ? -step : step)) % n + n) % n;
    TView* v = subviews_[static_cast<std::size_t>(i)];
    if (v->Selectable())
      return v;
  }
  return nullptr;
}

bool TGroup::FocusNext(bool backwards) {
  TView* next = FindNext(backwards);
  // Having nowhere to go counts as success; false means that a view refused to give up the focus.
  // SelectNext moves on without asking.
  return next ? next->Focus() : true;
}

void TGroup::SelectNext(bool backwards) {
  if (TView* next = FindNext(backwards))
    next->Select();
}

namespace {

// Restores the group after a modal run, also when the run ends with an
// exception (a Halt inside a dialog).
class ModalScope {
 public:
  ModalScope(TGroup& group, TView& view)
      : group_(group),
        view_(view),
        saveOwner_(view.Owner),
        saveOptions_(view.Options),
        saveTopView_(g_theTopView),
        saveCurrent_(group.Current),
        saveCommands_(TView::GetCommands()) {}
  ~ModalScope() {
    // A view that came without an owner was only linked in for the run, so it is unlinked and
    // remains its caller's property.
    if (!saveOwner_)
      (void)group_.Remove(&view_).release();
    view_.SetState(sfModal, false);
    view_.Options = saveOptions_;
    // The former current view may have been removed during the run, so it is looked up before it
    // is selected again.
    if (saveCurrent_ && group_.IndexOf(saveCurrent_) >= 0)
      group_.SetCurrent(saveCurrent_);
    g_theTopView = saveTopView_;
    TView::SetCommands(saveCommands_);
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
  bool HadOwner() const { return saveOwner_ != nullptr; }

 private:
  TGroup& group_;
  TView& view_;
  TGroup* saveOwner_;
  uint16_t saveOptions_;
  TView* saveTopView_;
  TView* saveCurrent_;
  TCommandSet saveCommands_;
};

}  // namespace

uint16_t TGroup::ExecView(TView& view) {
  // Must come first, because it records the options, current view, top view and commands that the
  // next lines change.
  ModalScope scope(*this, view);
  g_theTopView = &view;
  // Keeps InsertView and the focus search from treating the modal view as an ordinary selectable
  // one. SetCurrent below selects it explicitly.
  view.Options &= static_cast<uint16_t>(~ofSelectable);
  view.SetState(sfModal, true);
  if (!scope.HadOwner())
    InsertView(&view);
  SetCurrent(&view);
  // The nested loop hands events to this view only, so the rest of the group gets no keys until it
  // ends. The scope restores everything after the result is known.
  return view.Execute();
}

void* Message(TView* receiver, uint16_t what, uint16_t command, void* info) {
  if (!receiver)
    return nullptr;
  TEvent event;
  event.What = what;
  event.Command = command;
  event.InfoPtr = info;
  receiver->HandleEvent(event);
  // Returns the view that cleared the event, as ClearEvent stored it, or null if nobody did.
  // Callers can thus use a message as a question and take the pointer as the answer.
  return event.What == evNothing ? event.InfoPtr : nullptr;
}

}  // namespace torvel
