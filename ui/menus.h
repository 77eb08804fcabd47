// The menu bar with its pull-down and cascading menu boxes, and the status
// line that turns keys into commands for every view, modal ones included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/views.h"

namespace torvel {

// One entry of a menu: a command item, a submenu, or a separator line.
struct TMenuItem {
  std::string Name;  // hot key between '~'; empty for a separator line
  uint16_t Command = 0;
  uint16_t KeyCode = kbNoKey;  // the key that runs it from anywhere
  uint16_t HelpCtx = hcNoContext;
  std::string Param;  // the key text shown on the right ("F6")
  bool IsSubMenu = false;
  std::vector<TMenuItem> SubMenu;

  bool IsLine() const { return Name.empty() && !IsSubMenu; }
  // A command item whose command is disabled.
  bool Disabled() const {
    return !IsSubMenu && !TView::CommandEnabled(Command);
  }
};

TMenuItem NewItem(std::string name, std::string param, uint16_t keyCode,
                  uint16_t command, uint16_t helpCtx);
TMenuItem NewSubMenu(std::string name, uint16_t helpCtx,
                     std::vector<TMenuItem> items);
// The separator line of a menu.  It lives in its own inline namespace: the
// caller output has a NewLine of its own, and programs that link the
// window framework and the caller I/O together must not get one symbol
// for both.
inline namespace menu_items {
TMenuItem NewLine();
}  // namespace menu_items

// The row of top menus.  F10 (the menu command) or Alt with a top menu's
// hot key opens it; the item's command is then put into the event queue.
// The item key codes (F2, Ctrl-F7, ...) act while the application itself
// takes the events, that is while no modal dialog runs.
class TMenuBar : public TView {
 public:
  TMenuBar(const TRect& bounds, std::vector<TMenuItem> menus);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // The menu session: runs modally, gives back the chosen command or 0.
  uint16_t Execute() override;
  uint16_t GetHelpCtx() const override;

  const std::vector<TMenuItem>& Menus() const { return menus_; }
  // The item with this key code anywhere in the tree; nullptr for none.
  const TMenuItem* FindHotKey(uint16_t keyCode) const;
  // Column where top menu i starts on the bar.
  int MenuColumn(std::size_t index) const;

 private:
  friend class TMenuBox;
  class Session;
  std::vector<TMenuItem> menus_;
  int selected_ = -1;            // highlighted top menu while a session runs
  uint16_t sessionHelpCtx_ = 0;  // help context of the highlighted item
  int openWith_ = -1;            // top menu to open when the session starts
};

// One open pull-down or cascading menu.
class TMenuBox : public TView {
 public:
  TMenuBox(const TRect& bounds, const std::vector<TMenuItem>& items);
  void Draw() override;
  // The size a box needs for these items, frame included.
  static TPoint SizeFor(const std::vector<TMenuItem>& items);

  const std::vector<TMenuItem>& Items;
  int Selected = -1;
};

struct TStatusItem {
  std::string Text;  // empty: the key acts but is not shown
  uint16_t KeyCode = kbNoKey;
  uint16_t Command = 0;
};

// The keys of one range of help contexts.
struct TStatusDef {
  uint16_t Min = 0;
  uint16_t Max = 0xFFFF;
  std::vector<TStatusItem> Items;
};

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

  void Draw() override;
  // Key events become the item's command when the command is enabled.
  void HandleEvent(TEvent& event) override;
  // Picks the keys for the help context of the top view; called from Idle.
  void Update();
  // A hint shown behind the keys for a help context.
  virtual std::string Hint(uint16_t helpCtx);
  // A notice drawn at once behind the keys; it stays until the line is
  // drawn again.
  void ShowNotice(std::string_view text);

 private:
  void DrawWith(std::string_view extra);
  const TStatusDef* CurrentDef() const;

  std::vector<TStatusDef> defs_;
  uint16_t shownContext_ = 0xFFFF;
};

}  // namespace torvel
