/*
 * Holds menus as nested lists of TMenuItem and shows them as a bar, as boxes dropped from it and
 * as a status line. TMenuBar::HandleEvent either posts the command of a hot key at once or runs
 * the bar modally, where a Session reads keys until a command is chosen or the menus are left. The
 * chosen command is posted only after the boxes are gone. While the session runs, selected_ and
 * sessionHelpCtx_ on the bar tell which entry is highlighted and which help context it has. The
 * status line picks its items by the help context of the top view.
 */
#include "ui/menus.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/screen/terminal.h"

namespace torvel {

namespace {

constexpr uint8_t kSubMenuMark = 0x10;  // ►
constexpr uint8_t kStatusSeparator = 0xB3;

struct BoxChars {
  uint8_t Left, Fill, Right;
};
constexpr BoxChars kBoxTop{0xDA, 0xC4, 0xBF};
constexpr BoxChars kBoxSeparator{0xC3, 0xC4, 0xB4};
constexpr BoxChars kBoxBottom{0xC0, 0xC4, 0xD9};

// Searches depth first and returns the first match, as a pointer into the given lists. Entries
// without a key are skipped, or kbNoKey would match them. Whether the command is enabled is left
// to the caller.
const TMenuItem* FindHotKeyIn(const std::vector<TMenuItem>& items,
                              uint16_t keyCode) {
  for (const TMenuItem& item : items) {
    if (item.IsSubMenu) {
      if (const TMenuItem* found = FindHotKeyIn(item.SubMenu, keyCode))
        return found;
    } else if (!item.IsLine() && item.KeyCode != kbNoKey &&
               item.KeyCode == keyCode) {
      return &item;
    }
  }
  return nullptr;
}

// Zero stands for no character and finds nothing, so callers can pass on the result of GetAltChar
// without testing it. The result is -1 when no entry matches.
int FindByHotChar(const std::vector<TMenuItem>& items, uint8_t c) {
  if (c == 0)
    return -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].IsLine() && HotKey(items[i].Name) == HotKeyUpper(c))
      return static_cast<int>(i);
  return -1;
}

// The text and hot-key attributes of a menu entry.
std::pair<uint8_t, uint8_t> MenuColours(const TView& view, bool selected,
                                        bool disabled) {
  using R = ColourRole;
  const uint8_t text = view.GetColour(
      selected ? (disabled ? R::kMenuSelectedDisabled : R::kMenuSelected)
               : (disabled ? R::kMenuDisabled : R::kMenuNormal));
  // A disabled entry gets one colour throughout, so that its hot letter does not stand out.
  const uint8_t shortcut =
      disabled ? text
               : view.GetColour(selected ? R::kMenuSelectedShortcut
                                         : R::kMenuShortcut);
  return {text, shortcut};
}

// Moves by step with wrap-around, passing over separators. From -1 a step of 1 finds the first
// entry; from 0 a step of -1 among five entries starts at index 4. If there are only separators,
// from comes back unchanged, which may be -1.
int StepSelection(const std::vector<TMenuItem>& items, int from, int step) {
  const int n = static_cast<int>(items.size());
  for (int i = 1; i <= n; ++i) {
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder: -1 with n = 5 becomes 4.
    const int at = ((from + i * step) % n + n) % n;
    if (!items[static_cast<std::size_t>(at)].IsLine())
      return at;
  }
  return from;
}

}  // namespace

TMenuItem NewItem(std::string name, std::string param, uint16_t keyCode,
                  uint16_t command, uint16_t helpCtx) {
  TMenuItem item;
  item.Name = std::move(name);
  item.Param = std::move(param);
  item.KeyCode = keyCode;
  item.Command = command;
  item.HelpCtx = helpCtx;
  return item;
}

// KeyCode, Command and Param keep their defaults, since choosing such an entry opens its list
// instead of giving a command.
TMenuItem NewSubMenu(std::string name, uint16_t helpCtx,
                     std::vector<TMenuItem> items) {
  TMenuItem item;
  item.Name = std::move(name);
  item.HelpCtx = helpCtx;
  item.IsSubMenu = true;
  item.SubMenu = std::move(items);
  return item;
}

// Being inline, the namespace lets callers write NewLine() as if it stood directly in torvel.
inline namespace menu_items {
TMenuItem NewLine() {
  return TMenuItem{};
}
}  // namespace menu_items

// ----------------------------------------------------------------- TMenuBox

TMenuBox::TMenuBox(const TRect& bounds, const std::vector<TMenuItem>& items)
    : TView(bounds), Items(items) {
  State |= sfShadow;
}

TPoint TMenuBox::SizeFor(const std::vector<TMenuItem>& items) {
  int nameWidth = 0;
  int paramWidth = 0;
  for (const TMenuItem& item : items) {
    nameWidth = std::max(nameWidth, CStrLen(item.Name));
    if (item.IsSubMenu)
      paramWidth = std::max(paramWidth, 1);
    else
      paramWidth = std::max(paramWidth, CStrLen(item.Param));
  }
  // Border and blank on each side, the widest name, and two blanks before the right column if
  // there is one. A name of 10 and a Param of 5 give 2 + 10 + 2 + 5 + 2 = 21. Draw places its text
  // by the same sums.
  const int width = 2 + nameWidth + (paramWidth > 0 ? 2 + paramWidth : 0) + 2;
  return TPoint{width, static_cast<int>(items.size()) + 2};
}

void TMenuBox::Draw() {
  const uint8_t normal = GetColour(ColourRole::kMenuNormal);
  const int w = Size.X;
  auto border = [&](int y, const BoxChars& chars) {
    TDrawBuffer b(w);
    b.MoveChar(0, chars.Fill, normal, w);
    b.PutChar(0, chars.Left);
    b.PutChar(w - 1, chars.Right);
    WriteLine(0, y, w, 1, b);
  };
  border(0, kBoxTop);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const TMenuItem& item = Items[i];
    const int y = static_cast<int>(i) + 1;
    if (item.IsLine()) {
      border(y, kBoxSeparator);
      continue;
    }
    const auto [text, shortcut] =
        MenuColours(*this, static_cast<int>(i) == Selected, item.Disabled());
    TDrawBuffer b(w);
    b.MoveChar(0, ' ', normal, w);
    b.PutChar(0, 0xB3);
    b.PutChar(w - 1, 0xB3);
    // The whole row between the borders takes the entry's colour first, so the highlight is a full
    // bar and not just the text.
    b.MoveChar(1, ' ', text, w - 2);
    b.MoveCStr(2, item.Name, text, shortcut);
    if (item.IsSubMenu) {
      b.MoveChar(w - 3, kSubMenuMark, text, 1);
    } else if (!item.Param.empty()) {
      // Right-aligned with one blank before the border: at width 21 a Param of 5 covers columns 14
      // to 18, and a submenu mark would stand on 18.
      b.MoveStr(w - 2 - CStrLen(item.Param), StripTildes(item.Param), text);
    }
    WriteLine(0, y, w, 1, b);
  }
  border(Size.Y - 1, kBoxBottom);
}

// ----------------------------------------------------------------- TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, std::vector<TMenuItem> menus)
    : TView(bounds), menus_(std::move(menus)) {
  Options |= ofPreProcess;
  GrowModeFlags = gfGrowHiX;
}

// Each menu takes its name and a blank on either side: two names of 4 letters start their cells at
// columns 1 and 7. OpenTopBox uses the same column, so a box hangs under its menu.
int TMenuBar::MenuColumn(std::size_t index) const {
  int x = 1;
  for (std::size_t i = 0; i < index && i < menus_.size(); ++i)
    x += CStrLen(menus_[i].Name) + 2;
  return x;
}

void TMenuBar::Draw() {
  using R = ColourRole;
  TDrawBuffer b(Size.X);
  b.MoveChar(0, ' ', GetColour(R::kMenuNormal), Size.X);
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    const TMenuItem& menu = menus_[i];
    const int x = MenuColumn(i);
    const int length = CStrLen(menu.Name) + 2;
    // A menu that does not fit whole is left out together with those behind it; the keys still
    // reach them.
    if (x + length > Size.X)
      break;
    const auto [text, shortcut] =
        MenuColours(*this, static_cast<int>(i) == selected_, menu.Disabled());
    b.MoveChar(x, ' ', text, length);
    b.MoveCStr(x + 1, menu.Name, text, shortcut);
  }
  WriteLine(0, 0, Size.X, 1, b);
}

const TMenuItem* TMenuBar::FindHotKey(uint16_t keyCode) const {
  return FindHotKeyIn(menus_, keyCode);
}

// During a session this follows the highlighted entry, which lets the status line change with it.
uint16_t TMenuBar::GetHelpCtx() const {
  return selected_ >= 0 ? sessionHelpCtx_ : HelpCtx;
}

void TMenuBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto runSession = [&](int openWith) {
    // The key or command is used up before the modal run begins. An openWith of -1 starts on the
    // bar with no box open.
    ClearEvent(event);
    openWith_ = openWith;
    if (!Owner)
      return;
    const uint16_t command = Owner->ExecView(*this);
    // Tested again after the session, as the menu entry alone decided what could be chosen in it.
    if (command != 0 && CommandEnabled(command))
      PutEvent(CommandEvent(command));
  };
  switch (event.What) {
    case evKeyDown: {
      // Alt with the letter of a top menu goes before the hot keys of the entries.
      const int menu = FindByHotChar(menus_, GetAltChar(event.KeyCode));
      if (menu >= 0) {
        runSession(menu);
        return;
      }
      const TMenuItem* item = FindHotKey(event.KeyCode);
      if (item && CommandEnabled(item->Command)) {
        const uint16_t command = item->Command;
        ClearEvent(event);
        PutEvent(CommandEvent(command));
      }
      break;
    }
    case evCommand:
      if (event.Command == cmMenu)
        runSession(-1);
      break;
    case evBroadcast:
      if (event.Command == cmCommandSetChanged)
        DrawView();
      break;
    default:
      break;
  }
}

// One run of the menus: the highlighted top menu and the stack of open
// boxes, the last one taking the keys.
class TMenuBar::Session {
 public:
  explicit Session(TMenuBar& bar) : bar_(bar) {}
  // Takes the open boxes out of the owner however the session ends, also when an exception leaves
  // Run.
  ~Session() { CloseAll(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  uint16_t Run() {
    // SelectTop divides by the number of menus, so an empty bar must stop here.
    if (bar_.menus_.empty())
      return 0;
    SelectTop(bar_.openWith_ >= 0 ? bar_.openWith_ : 0);
    if (bar_.openWith_ >= 0)
      OpenTopBox();
    for (;;) {
      TEvent event;
      bar_.GetEvent(event);
      if (event.What == evCommand) {
        if (event.Command == cmClose)
          event = KeyDownEvent(kbEsc);
        else if (event.Command == cmMenu)
          continue;
        else {
          // Another key of the status line (Alt-X, ...): it acts after the
          // menus are closed.
          bar_.PutEvent(event);
          return 0;
        }
      }
      // Other events are dropped while the menus are open.
      if (event.What != evKeyDown)
        continue;
      if (auto result = HandleKey(event))
        return *result;
    }
  }

 private:
  // Items points into the bar's menu tree, which must not change during a session. Box belongs to
  // the owner group; the pointer holds until CloseTop deletes it.
  struct Level {
    const std::vector<TMenuItem>* Items;
    TMenuBox* Box;
  };

  // nullopt: go on; otherwise the session ends with that command (0: none).
  std::optional<uint16_t> HandleKey(const TEvent& event) {
    const uint16_t key = event.KeyCode;
    if (levels_.empty())
      return HandleBarKey(event);
    Level& top = levels_.back();
    TMenuBox* box = top.Box;
    switch (key) {
      case kbUp:
        Highlight(StepSelection(*top.Items, box->Selected, -1));
        return std::nullopt;
      case kbDown:
        Highlight(StepSelection(*top.Items, box->Selected, 1));
        return std::nullopt;
      case kbHome:
        Highlight(StepSelection(*top.Items, -1, 1));
        return std::nullopt;
      case kbEnd:
        Highlight(StepSelection(*top.Items, 0, -1));
        return std::nullopt;
      case kbEnter:
        return Choose(box->Selected);
      case kbEsc:
        CloseTop();
        return std::nullopt;
      case kbLeft:
        // In a nested box Left goes back one level; in the first box it moves to the neighbouring
        // top menu and opens that.
        if (levels_.size() > 1) {
          CloseTop();
        } else {
          CloseAll();
          SelectTop(bar_.selected_ - 1);
          OpenTopBox();
        }
        return std::nullopt;
      case kbRight: {
        const int sel = box->Selected;
        // Right opens a submenu if one is highlighted; from any other entry it leaves all boxes,
        // nested ones too, for the next top menu.
        if (sel >= 0 && (*top.Items)[static_cast<std::size_t>(sel)].IsSubMenu)
          return Choose(sel);
        CloseAll();
        SelectTop(bar_.selected_ + 1);
        OpenTopBox();
        return std::nullopt;
      }
      default:
        break;
    }
    // The plain letter is tried first, then the Alt letter in the same box, and only then the Alt
    // letter on the bar. An entry of the open box thus wins over a top menu with the same letter.
    int at = FindByHotChar(*top.Items, event.CharCode());
    if (at < 0)
      at = FindByHotChar(*top.Items, GetAltChar(key));
    if (at >= 0) {
      Highlight(at);
      return Choose(at);
    }
    const int menu = FindByHotChar(bar_.menus_, GetAltChar(key));
    if (menu >= 0) {
      CloseAll();
      SelectTop(menu);
      OpenTopBox();
    }
    return std::nullopt;
  }

  std::optional<uint16_t> HandleBarKey(const TEvent& event) {
    switch (event.KeyCode) {
      case kbLeft:
        SelectTop(bar_.selected_ - 1);
        return std::nullopt;
      case kbRight:
        SelectTop(bar_.selected_ + 1);
        return std::nullopt;
      case kbEsc:
        // Zero is a result and ends the session without a command, whereas nullopt would go on.
        return uint16_t{0};
      case kbEnter:
      case kbDown:
        return OpenOrChooseTop();
      default:
        break;
    }
    int menu = FindByHotChar(bar_.menus_, event.CharCode());
    if (menu < 0)
      menu = FindByHotChar(bar_.menus_, GetAltChar(event.KeyCode));
    if (menu >= 0) {
      SelectTop(menu);
      return OpenOrChooseTop();
    }
    return std::nullopt;
  }

  // Relies on selected_ being a valid index, which Run ensures by calling SelectTop before it
  // reads the first key.
  std::optional<uint16_t> OpenOrChooseTop() {
    const TMenuItem& menu =
        bar_.menus_[static_cast<std::size_t>(bar_.selected_)];
    if (!menu.IsSubMenu)
      return menu.Disabled() ? std::nullopt : std::optional(menu.Command);
    OpenTopBox();
    return std::nullopt;
  }

  std::optional<uint16_t> Choose(int index) {
    if (index < 0 || levels_.empty())
      return std::nullopt;
    const TMenuItem& item =
        (*levels_.back().Items)[static_cast<std::size_t>(index)];
    if (item.IsLine())
      return std::nullopt;
    if (item.IsSubMenu) {
      const TMenuBox* parent = levels_.back().Box;
      const TPoint size = TMenuBox::SizeFor(item.SubMenu);
      // The submenu overlaps the right edge of its parent by three columns, with its top border
      // level with the chosen entry. A parent at column 10 with width 21 puts it at column 28.
      TPoint at{parent->Origin.X + parent->Size.X - 3,
                parent->Origin.Y + index + 1};
      Open(item.SubMenu, at, size);
      return std::nullopt;
    }
    if (item.Disabled())
      return std::nullopt;
    return item.Command;
  }

  void SelectTop(int index) {
    const int n = static_cast<int>(bar_.menus_.size());
    // Wraps at both ends, so callers may pass selected_ - 1 or selected_ + 1 unchecked: with five
    // menus -1 gives 4 and 5 gives 0.
    bar_.selected_ = ((index % n) + n) % n;
    UpdateHelpCtx();
    bar_.DrawView();
  }

  void OpenTopBox() {
    const TMenuItem& menu =
        bar_.menus_[static_cast<std::size_t>(bar_.selected_)];
    // A plain entry or an empty list opens no box, and the keys then stay with the bar.
    if (!menu.IsSubMenu || menu.SubMenu.empty())
      return;
    const TPoint size = TMenuBox::SizeFor(menu.SubMenu);
    Open(menu.SubMenu,
         TPoint{bar_.MenuColumn(static_cast<std::size_t>(bar_.selected_)),
                bar_.Origin.Y + 1},
         size);
  }

  // The address of items is kept in the level, so it must be a list in the menu tree and not a
  // temporary.
  void Open(const std::vector<TMenuItem>& items, TPoint at, TPoint size) {
    TGroup* owner = bar_.Owner;
    if (!owner || items.empty())
      return;
    // Shifts the box to fit into the owner: 21 columns wide at column 70 of 80, it moves to 59.
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
    at.X = std::clamp(at.X, 0, std::max(0, owner->Size.X - size.X));
    at.Y = std::clamp(at.Y, 0, std::max(0, owner->Size.Y - size.Y));
    auto box = std::make_unique<TMenuBox>(TRect(at, at + size), items);
    box->Selected = StepSelection(items, -1, 1);
    TMenuBox* raw = owner->Insert(std::move(box));
    levels_.push_back(Level{&items, raw});
    UpdateHelpCtx();
  }

  void Highlight(int index) {
    TMenuBox* box = levels_.back().Box;
    box->Selected = index;
    UpdateHelpCtx();
    box->DrawView();
  }

  void CloseTop() {
    if (levels_.empty())
      return;
    TMenuBox* box = levels_.back().Box;
    // The level goes first, so levels_ holds no deleted box and UpdateHelpCtx below reads the box
    // underneath or the bar.
    levels_.pop_back();
    if (bar_.Owner)
      bar_.Owner->Delete(box);
    UpdateHelpCtx();
  }

  void CloseAll() {
    while (!levels_.empty())
      CloseTop();
  }

  // Has to run after each change of the level stack or of a highlight. The innermost box decides;
  // without a box it is the top menu.
  void UpdateHelpCtx() {
    if (!levels_.empty()) {
      const Level& top = levels_.back();
      const int sel = top.Box->Selected;
      bar_.sessionHelpCtx_ =
          sel >= 0 ? (*top.Items)[static_cast<std::size_t>(sel)].HelpCtx : 0;
    } else if (bar_.selected_ >= 0) {
      bar_.sessionHelpCtx_ =
          bar_.menus_[static_cast<std::size_t>(bar_.selected_)].HelpCtx;
    }
  }

  TMenuBar& bar_;
  std::vector<Level> levels_;
};

uint16_t TMenuBar::Execute() {
  uint16_t command = 0;
  {
    // The inner block ends the session, and with it the boxes, before selected_ is reset and the
    // bar is redrawn without a highlight.
    Session session(*this);
    try {
      command = session.Run();
    } catch (...) {
      selected_ = -1;
      throw;
    }
  }
  selected_ = -1;
  openWith_ = -1;
  DrawView();
  return command;
}

// -------------------------------------------------------------- TStatusLine

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), defs_(std::move(defs)) {
  GrowModeFlags = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

// The first range that holds the context wins, so a narrow range must stand before a wide one that
// covers it. Otherwise the first definition starting at 0 serves as the fallback, and without one
// the result is null.
const TStatusDef* TStatusLine::CurrentDef() const {
  for (const TStatusDef& def : defs_)
    if (shownContext_ >= def.Min && shownContext_ <= def.Max)
      return &def;
  for (const TStatusDef& def : defs_)
    if (def.Min == 0)
      return &def;
  return nullptr;
}

// Gives no text here, so Draw shows the items alone.
std::string TStatusLine::Hint(uint16_t) {
  return {};
}

void TStatusLine::DrawWith(std::string_view extra) {
  using R = ColourRole;
  const uint8_t normal = GetColour(R::kMenuNormal);
  TDrawBuffer b(Size.X);
  b.MoveChar(0, ' ', normal, Size.X);
  int x = 0;
  if (const TStatusDef* def = CurrentDef()) {
    for (const TStatusItem& item : def->Items) {
      // An item without text takes no room, but HandleEvent still answers to its key.
      if (item.Text.empty())
        continue;
      const int length = CStrLen(item.Text);
      if (x + length + 2 > Size.X)
        break;
      const bool enabled = CommandEnabled(item.Command);
      const uint8_t text =
          GetColour(enabled ? R::kMenuNormal : R::kMenuDisabled);
      const uint8_t shortcut = enabled ? GetColour(R::kMenuShortcut) : text;
      b.MoveCStr(x + 1, item.Text, text, shortcut);
      x += length + 2;
    }
  }
  // There must be room for the separator, a blank and at least one character of the text.
  if (!extra.empty() && x + 2 < Size.X) {
    b.MoveChar(x, kStatusSeparator, normal, 1);
    b.MoveStr(x + 2, extra, normal);
  }
  WriteLine(0, 0, Size.X, 1, b);
}

void TStatusLine::Draw() {
  DrawWith(Hint(shownContext_));
}

// Brings the text to the screen at once. It is not stored, so the next Draw puts the hint back in
// its place.
void TStatusLine::ShowNotice(std::string_view text) {
  if (Exposed()) {
    DrawWith(text);
    PresentScreen();
  }
}

void TStatusLine::Update() {
  TView* top = TopView();
  const uint16_t context = top ? top->GetHelpCtx() : hcNoContext;
  // Redraws only when the context has changed, so repeated calls cost little. shownContext_ is set
  // first because Draw chooses the items by it.
  if (context != shownContext_) {
    shownContext_ = context;
    DrawView();
  }
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evKeyDown) {
    if (const TStatusDef* def = CurrentDef()) {
      for (const TStatusItem& item : def->Items) {
        if (item.KeyCode != kbNoKey && item.KeyCode == event.KeyCode &&
            CommandEnabled(item.Command)) {
          // The key event is turned into the command in place, not posted as a new one, so whoever
          // handles the event next sees the command. A key whose command is disabled stays a key.
          event.What = evCommand;
          event.Command = item.Command;
          event.InfoPtr = nullptr;
          return;
        }
      }
    }
  } else if (event.What == evBroadcast &&
             event.Command == cmCommandSetChanged) {
    DrawView();
  }
}

}  // namespace torvel
