/*
 * Draws and runs the controls of a dialog and exchanges their values with byte records. Keys go to
 * the views first; Enter or Esc that no view takes becomes a cmDefault broadcast or a cmCancel
 * command in TDialog, and a pressed button sends a command that may end the modal dialog. Buttons,
 * labels and clusters also listen before and after the focused view, which is how hot keys reach
 * them without the focus. Input lines and clusters take their value through SetData and give it
 * back through GetData in the same layout.
 */
#include "ui/dialogs.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;
constexpr uint8_t kCentreMark = 3;

// A plain letter counts only after the focused view has had its turn, or when this view has the
// focus itself; otherwise a letter typed into an input line could press a button. Zero means no
// hot key or no character, and two zeros must not match.
bool IsPlainKeyOf(const TGroup* owner, const TView& view, uint8_t hot,
                  uint8_t typed) {
  return hot != 0 && typed != 0 && owner &&
         (owner->CurrentPhase == TGroup::Phase::kPostProcess ||
          (view.State & sfFocused)) &&
         HotKeyUpper(typed) == hot;
}

}  // namespace

// ----------------------------------------------------------------- TDialog

TDialog::TDialog(const TRect& bounds, std::string title)
    : TWindow(bounds, std::move(title), wnNoNumber) {
  Flags = wfMove | wfClose;
  Palette = wpGrayWindow;
}

void TDialog::HandleEvent(TEvent& event) {
  // The subviews come first, so Enter and Esc are handled below only when none of them used the
  // key. Neither ends the dialog directly: Esc comes back as a cmCancel command, and Enter as a
  // broadcast for the default button.
  TWindow::HandleEvent(event);
  if (event.What == evKeyDown) {
    if (event.KeyCode == kbEsc) {
      ClearEvent(event);
      PutEvent(CommandEvent(cmCancel));
    } else if (event.KeyCode == kbEnter) {
      ClearEvent(event);
      TEvent def;
      def.What = evBroadcast;
      def.Command = cmDefault;
      PutEvent(def);
    }
  } else if (event.What == evCommand && (State & sfModal)) {
    switch (event.Command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // EndModal takes the command out of the event, so it has to come before ClearEvent.
        EndModal(event.Command);
        ClearEvent(event);
        return;
      default:
        break;
    }
    // Press puts the button's address into InfoPtr, and from here on only a button of this very
    // dialog can end it. The address is compared and never followed, as another sender may have
    // put something else there.
    if (!EndsOnAnyButton || event.Command == cmHelp || !event.InfoPtr)
      return;
    for (TView* v : Subviews()) {
      auto* button = dynamic_cast<TButton*>(v);
      if (button && static_cast<void*>(button) == event.InfoPtr) {
        const uint16_t command = event.Command;
        ClearEvent(event);
        EndModal(command);
        return;
      }
    }
  }
}

bool TDialog::Valid(uint16_t command) {
  // Cancel skips the question to the subviews, so an invalid entry cannot keep the dialog open.
  return command == cmCancel || TGroup::Valid(command);
}

// ----------------------------------------------------------------- TButton

TButton::TButton(const TRect& bounds, std::string title, uint16_t command,
                 uint8_t flags)
    : TView(bounds),
      Title(std::move(title)),
      Command(command),
      Flags(flags),
      AmDefault(flags & bfDefault) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  if (!CommandEnabled(command))
    State |= sfDisabled;
}

void TButton::Draw() {
  using R = ColourRole;
  const bool disabled = State & sfDisabled;
  const uint8_t face = GetColour(disabled ? R::kButtonDisabled
                                 : (State & sfSelected) && (State & sfActive)
                                     ? R::kButtonSelected
                                 : AmDefault ? R::kButtonDefault
                                             : R::kButtonNormal);
  const uint8_t shortcut = disabled ? face : GetColour(R::kButtonShortcut);
  const uint8_t shadow = GetColour(R::kButtonShadow);
  // The shadow costs one column and one row: a button of 10 by 2 has a face of 9 by 1. With only
  // one row or column there is no room for it.
  const bool hasShadow = Size.Y >= 2 && Size.X >= 2;
  const int faceWidth = hasShadow ? Size.X - 1 : Size.X;
  const int faceRows = hasShadow ? Size.Y - 1 : Size.Y;
  const int titleRow = std::max(0, (Size.Y - 1) / 2 - (hasShadow ? 0 : 0));
  for (int y = 0; y < faceRows; ++y) {
    TDrawBuffer b(Size.X);
    b.MoveChar(0, ' ', face, faceWidth);
    if (y == std::min(titleRow, faceRows - 1)) {
      const int length = CStrLen(Title);
      const int at = (Flags & bfLeftJust) ? 1 : (faceWidth - length) / 2;
      b.MoveCStr(std::max(0, at), Title, face, shortcut);
    }
    if (hasShadow)
      b.MoveChar(faceWidth, y == 0 ? 0xDC : 0xDB, shadow, 1);
    WriteLine(0, y, Size.X, 1, b);
  }
  if (hasShadow) {
    TDrawBuffer b(Size.X);
    b.MoveChar(0, ' ', shadow, 1);
    b.MoveChar(1, 0xDF, shadow, Size.X - 1);
    WriteLine(0, Size.Y - 1, Size.X, 1, b);
  }
}

void TButton::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.What) {
    case evKeyDown: {
      const uint8_t hot = HotKey(Title);
      // Alt with the hot letter works in any phase, the plain letter only after the focused view,
      // and the blank only on the focused button itself.
      if ((hot != 0 && event.KeyCode == GetAltCode(hot)) ||
          (Owner && Owner->CurrentPhase == TGroup::Phase::kPostProcess &&
           IsPlainKeyOf(Owner, *this, hot, event.CharCode())) ||
          ((State & sfFocused) && event.CharCode() == ' ')) {
        ClearEvent(event);
        Press();
      }
      break;
    }
    case evBroadcast:
      switch (event.Command) {
        case cmDefault:
          if (AmDefault && !(State & sfDisabled)) {
            ClearEvent(event);
            Press();
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          // The button marked bfDefault gives way while another button has the focus and takes the
          // role back when that one lets go.
          if (Flags & bfDefault) {
            AmDefault = event.Command == cmReleaseDefault;
            DrawView();
          }
          break;
        case cmCommandSetChanged: {
          const bool disabled = !CommandEnabled(Command);
          // The redraw is called here because SetState draws only for sfSelected and sfActive.
          if (disabled != static_cast<bool>(State & sfDisabled)) {
            SetState(sfDisabled, disabled);
            DrawView();
          }
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void TButton::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfSelected | sfActive))
    DrawView();
  if (state & sfFocused)
    MakeDefault(enable);
}

void TButton::MakeDefault(bool enable) {
  if (Flags & bfDefault)
    return;
  // The button with bfDefault must hear this to give up its role, so that Enter presses the
  // focused button and not the other.
  Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  AmDefault = enable;
  DrawView();
}

void TButton::Press() {
  Message(Owner, evBroadcast, cmRecordHistory, nullptr);
  if (Flags & bfBroadcast)
    Message(Owner, evBroadcast, Command, this);
  else
    PutEvent(CommandEvent(Command, this));
}

// ------------------------------------------------------------- TStaticText

TStaticText::TStaticText(const TRect& bounds, std::string text)
    : TView(bounds), Text(std::move(text)) {}

uint8_t TStaticText::TextColour() const {
  return GetColour(ColourRole::kStaticText);
}

void TStaticText::Draw() {
  const uint8_t colour = TextColour();
  const std::vector<TWrappedLine> lines = WrapStaticText(GetText(), Size.X);
  for (int y = 0; y < Size.Y; ++y) {
    TDrawBuffer b(Size.X);
    b.MoveChar(0, ' ', colour, Size.X);
    if (static_cast<std::size_t>(y) < lines.size()) {
      const TWrappedLine& line = lines[static_cast<std::size_t>(y)];
      const int at =
          line.Centred ? (Size.X - static_cast<int>(line.Text.size())) / 2 : 0;
      b.MoveStr(std::max(0, at), line.Text, colour);
    }
    WriteLine(0, y, Size.X, 1, b);
  }
}

std::vector<TWrappedLine> WrapStaticText(std::string_view s, int width) {
  std::vector<TWrappedLine> lines;
  const std::size_t length = s.size();
  // A width of 0 would take no characters and the loop would never end.
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  std::size_t p = 0;
  bool centre = false;
  while (p < length) {
    if (static_cast<uint8_t>(s[p]) == kCentreMark) {
      // Centring lasts until the next carriage return, so the wrapped parts of one paragraph are
      // all centred.
      centre = true;
      ++p;
    }
    std::size_t end = p;
    while (end < length && s[end] != '\r' && end - p < w)
      ++end;
    std::size_t next = end;
    bool lineBreak = false;
    if (end < length && s[end] == '\r') {
      lineBreak = true;
      next = end + 1;
      if (next < length && s[next] == '\n')
        ++next;
    } else if (end < length) {
      // Too long: break at the last blank that fits.
      std::size_t blank = end;
      // The search starts on the character after the full line, so a blank just there is a break
      // as well. With width 5, "abc def" stops at 'e', goes back to the blank and gives "abc" and
      // "def"; the blank belongs to neither. A word longer than the width is cut at the width.
      while (blank > p && s[blank] != ' ')
        --blank;
      if (blank > p) {
        end = blank;
        next = blank + 1;
      }
    }
    lines.push_back(TWrappedLine{std::string(s.substr(p, end - p)), centre});
    if (lineBreak)
      centre = false;
    p = next;
  }
  return lines;
}

// ------------------------------------------------------------------ TLabel

TLabel::TLabel(const TRect& bounds, std::string text, TView* link)
    : TStaticText(bounds, std::move(text)), Link(link) {
  Options |= ofPreProcess | ofPostProcess;
}

void TLabel::Draw() {
  using R = ColourRole;
  const uint8_t colour = GetColour(Light ? R::kLabelSelected : R::kLabelNormal);
  TDrawBuffer b(Size.X);
  b.MoveChar(0, ' ', colour, Size.X);
  b.MoveCStr(1, Text, colour, GetColour(R::kLabelShortcut));
  WriteLine(0, 0, Size.X, 1, b);
}

void TLabel::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  if (event.What == evKeyDown) {
    const uint8_t hot = HotKey(Text);
    if ((hot != 0 && event.KeyCode == GetAltCode(hot)) ||
        (Owner && Owner->CurrentPhase == TGroup::Phase::kPostProcess &&
         IsPlainKeyOf(Owner, *this, hot, event.CharCode()))) {
      ClearEvent(event);
      if (Link && (Link->Options & ofSelectable))
        Link->Focus();
    }
  } else if (event.What == evBroadcast &&
             (event.Command == cmReceivedFocus ||
              event.Command == cmReleasedFocus) &&
             Link) {
    // Asks the linked view for its state instead of looking at who sent the message, so focus
    // changes elsewhere leave the label as it is, without a redraw.
    const bool light = Link->State & sfFocused;
    if (light != Light) {
      Light = light;
      DrawView();
    }
  }
}

// -------------------------------------------------------------- TValidator

bool TValidator::IsValidInput(std::string&, bool) {
  // The base class accepts everything and reports nothing; a derived validator replaces
  // IsValidInput for text still being typed, IsValid for the finished text and Error for the
  // message.
  return true;
}

bool TValidator::IsValid(const std::string&) {
  return true;
}

void TValidator::Error() {}

bool TValidator::Validate(const std::string& text) {
  if (IsValid(text))
    return true;
  Error();
  return false;
}

// -------------------------------------------------------------- TInputLine

TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::clamp(maxLen, 0, 255)) {
  State |= sfCursorVis;
  Options |= ofSelectable | ofFirstClick;
}

std::size_t TInputLine::DataSize() const {
  // One byte for the length stands in front of the characters, which is why MaxLen is held to 255.
  return static_cast<std::size_t>(MaxLen) + 1;
}

void TInputLine::GetData(std::span<uint8_t> record) {
  if (record.empty())
    return;
  // Untouched text gives back the record as it came, including the bytes behind the text, so an
  // unedited field does not change its record. A changed text is written into zeroed bytes
  // instead.
  if (Data == originalText_ && original_.size() == record.size()) {
    std::copy(original_.begin(), original_.end(), record.begin());
    return;
  }
  std::fill(record.begin(), record.end(), uint8_t{0});
  const std::size_t n = std::min(Data.size(), record.size() - 1);
  record[0] = static_cast<uint8_t>(n);
  std::copy_n(Data.begin(), n, record.begin() + 1);
}

void TInputLine::SetData(std::span<const uint8_t> record) {
  if (record.empty())
    return;
  original_.assign(record.begin(), record.end());
  // Three limits apply: the length byte, MaxLen and the bytes present. A length byte of 200 with
  // MaxLen 40 and a record of 41 bytes reads 40 characters.
  const std::size_t n = std::min<std::size_t>(
      {record[0], static_cast<std::size_t>(MaxLen), record.size() - 1});
  Data.assign(record.begin() + 1,
              record.begin() + 1 + static_cast<std::ptrdiff_t>(n));
  originalText_ = Data;
  SelectAll(true);
}

void TInputLine::Draw() {
  using R = ColourRole;
  const uint8_t normal = GetColour(R::kInputNormal);
  const uint8_t selected = GetColour(R::kInputSelected);
  const uint8_t arrows = GetColour(R::kInputArrows);
  const int shown = Size.X - 2;
  TDrawBuffer b(Size.X);
  b.MoveChar(0, ' ', normal, Size.X);
  std::string visible =
      FirstPos < static_cast<int>(Data.size())
          ? Data.substr(static_cast<std::size_t>(FirstPos),
                        static_cast<std::size_t>(std::max(shown, 0)))
          : std::string();
  if (Masked)
    visible.assign(visible.size(), '*');
  b.MoveStr(1, visible, normal);
  if ((State & sfFocused) && SelStart < SelEnd) {
    // Text positions become columns behind the left arrow: a selection from 2 to 8 with FirstPos 5
    // marks cells 0 to 2, which are columns 1 to 3.
    const int from = std::max(SelStart - FirstPos, 0);
    const int to = std::min(SelEnd - FirstPos, shown);
    for (int x = from; x < to; ++x)
      b.PutAttribute(x + 1, selected);
  }
  if (CanScroll(1))
    b.MoveChar(Size.X - 1, kRightArrow, arrows, 1);
  if (CanScroll(-1))
    b.MoveChar(0, kLeftArrow, arrows, 1);
  WriteLine(0, 0, Size.X, Size.Y, b);
  SetCursor(CurPos - FirstPos + 1, 0);
}

bool TInputLine::CanScroll(int delta) const {
  if (delta < 0)
    return FirstPos > 0;
  return static_cast<int>(Data.size()) - FirstPos > Size.X - 2;
}

void TInputLine::AdjustFirstPos() {
  const int length = static_cast<int>(Data.size());
  CurPos = std::clamp(CurPos, 0, length);
  if (CurPos < FirstPos)
    FirstPos = CurPos;
  const int shown = std::max(Size.X - 2, 1);
  // Scrolls just far enough: with 12 columns, 10 characters show, and a cursor at 10 moves
  // FirstPos from 0 to 1.
  if (CurPos - FirstPos >= shown)
    FirstPos = CurPos - shown + 1;
  FirstPos = std::clamp(FirstPos, 0, std::max(0, length));
}

void TInputLine::SelectAll(bool enable) {
  SelStart = 0;
  SelEnd = enable ? static_cast<int>(Data.size()) : 0;
  CurPos = SelEnd;
  FirstPos = std::max(0, CurPos - Size.X + 2);
  DrawView();
}

void TInputLine::SetValidator(std::unique_ptr<TValidator> validator) {
  validator_ = std::move(validator);
}

void TInputLine::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Arriving in the field marks the whole text, so that the next character typed replaces it;
  // leaving it removes the marking.
  if (state == sfSelected || (state == sfActive && (State & sfSelected)))
    SelectAll(enable);
  else if (state & sfFocused)
    DrawView();
}

bool TInputLine::Valid(uint16_t command) {
  if (!validator_)
    return true;
  if (command == cmValid)
    return true;
  // Cancel is not checked. A refused text selects this line again, which brings the user back to
  // the entry.
  if (command != cmCancel && !validator_->Validate(Data)) {
    Select();
    return false;
  }
  return true;
}

void TInputLine::DeleteSelection() {
  if (SelStart < SelEnd) {
    Data.erase(static_cast<std::size_t>(SelStart),
               static_cast<std::size_t>(SelEnd - SelStart));
    CurPos = SelStart;
  }
  SelStart = SelEnd = 0;
}

bool TInputLine::InsertChar(uint8_t c) {
  // sfCursorIns stands for overwriting here. At the end of the text there is nothing to overwrite,
  // so the character is added as far as MaxLen allows.
  const bool overwrite = State & sfCursorIns;
  const auto at = static_cast<std::size_t>(CurPos);
  if (overwrite && at < Data.size()) {
    Data[at] = static_cast<char>(c);
  } else {
    if (static_cast<int>(Data.size()) >= MaxLen)
      return false;
    Data.insert(at, 1, static_cast<char>(c));
  }
  ++CurPos;
  return true;
}

bool TInputLine::ApplyValidator(const std::string& before) {
  if (!validator_)
    return true;
  // The validator may rewrite what it is given, so it works on a copy, and the result is cut to
  // MaxLen before it is taken over.
  std::string text = Data;
  if (!validator_->IsValidInput(text, false)) {
    Data = before;
    return false;
  }
  if (static_cast<int>(text.size()) > MaxLen)
    text.resize(static_cast<std::size_t>(MaxLen));
  Data = text;
  return true;
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What != evKeyDown || !(State & sfSelected))
    return;
  const std::string before = Data;
  const int beforePos = CurPos;
  const bool shift = event.ShiftState & kbShiftMask;
  // The anchor is the end of the selection that the cursor is not on. With 2 to 5 marked and the
  // cursor at 2, Shift and Right keep 5 and give 3 to 5.
  const int anchor =
      SelStart < SelEnd ? (CurPos == SelStart ? SelEnd : SelStart) : CurPos;
  auto moveTo = [&](int pos) {
    CurPos = std::clamp(pos, 0, static_cast<int>(Data.size()));
    if (shift) {
      SelStart = std::min(anchor, CurPos);
      SelEnd = std::max(anchor, CurPos);
    } else {
      SelStart = SelEnd = 0;
    }
  };
  switch (event.KeyCode) {
    case kbLeft:
      moveTo(CurPos - 1);
      break;
    case kbRight:
      moveTo(CurPos + 1);
      break;
    case kbHome:
      moveTo(0);
      break;
    case kbEnd:
      moveTo(static_cast<int>(Data.size()));
      break;
    case kbBack:
      if (SelStart < SelEnd)
        DeleteSelection();
      else if (CurPos > 0) {
        Data.erase(static_cast<std::size_t>(CurPos - 1), 1);
        --CurPos;
      }
      break;
    case kbDel:
      if (SelStart < SelEnd)
        DeleteSelection();
      else if (CurPos < static_cast<int>(Data.size()))
        Data.erase(static_cast<std::size_t>(CurPos), 1);
      break;
    case kbIns:
      SetState(sfCursorIns, !(State & sfCursorIns));
      break;
    case kbCtrlY:
      Data.clear();
      CurPos = 0;
      SelStart = SelEnd = 0;
      break;
    default: {
      const uint8_t c = event.CharCode();
      if (c < ' ')
        return;  // not ours: Enter, Tab, Esc and the like go on
      DeleteSelection();
      if (!InsertChar(c)) {
        if (Data == before)
          CurPos = std::min(CurPos, static_cast<int>(Data.size()));
      }
      break;
    }
  }
  // ApplyValidator has put the old text back, so the cursor goes back with it. If the text was
  // accepted, AdjustFirstPos still keeps the cursor inside it, as the validator may have shortened
  // it.
  if (Data != before && !ApplyValidator(before))
    CurPos = beforePos;
  AdjustFirstPos();
  DrawView();
  ClearEvent(event);
}

// ---------------------------------------------------------------- TCluster

TCluster::TCluster(const TRect& bounds, std::vector<std::string> strings)
    : TView(bounds), Strings(std::move(strings)) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  State |= sfCursorVis;
}

int TCluster::Row(int item) const {
  return Size.Y > 0 ? item % Size.Y : 0;
}

int TCluster::Column(int item) const {
  if (Size.Y <= 0 || item < Size.Y)
    return 0;
  int column = 0;
  int width = 0;
  for (int i = 0; i <= item; ++i) {
    // Each new column starts 6 beyond the widest text of the one before. With two rows and texts
    // of 3, 5 and 4 characters, item 2 starts at 0 + 5 + 6 = 11.
    if (i % Size.Y == 0 && i > 0) {
      column += width + 6;
      width = 0;
    }
    width = std::max(width, CStrLen(Strings[static_cast<std::size_t>(i)]));
  }
  return column;
}

void TCluster::Draw() {
  using R = ColourRole;
  const bool disabled = State & sfDisabled;
  const uint8_t normal =
      GetColour(disabled ? R::kClusterDisabled : R::kClusterNormal);
  const uint8_t selected = GetColour(R::kClusterSelected);
  const uint8_t shortcut = GetColour(R::kClusterShortcut);
  for (int y = 0; y < Size.Y; ++y) {
    TDrawBuffer b(Size.X);
    b.MoveChar(0, ' ', normal, Size.X);
    for (int item = y; item < ItemCount(); item += std::max(Size.Y, 1)) {
      const int x = Column(item);
      const bool focused = (State & sfFocused) && item == Sel;
      const uint8_t colour = focused ? selected : normal;
      const std::string_view icon = Icon();
      b.MoveStr(x, icon, colour);
      // The mark goes over the icon's third character, so the icon must be drawn first; the cursor
      // below uses the same column.
      if (Mark(item))
        b.PutChar(x + 2, MarkChar());
      b.MoveCStr(x + static_cast<int>(icon.size()),
                 Strings[static_cast<std::size_t>(item)], colour,
                 disabled ? colour : shortcut);
    }
    WriteLine(0, y, Size.X, 1, b);
  }
  SetCursor(Column(Sel) + 2, Row(Sel));
}

void TCluster::MovedTo(int item) {
  Sel = item;
}

void TCluster::MoveSelection(int to) {
  const int n = ItemCount();
  if (n == 0)
    return;
  // Wraps both ways: with three items, -1 becomes 2 and 3 becomes 0. Adding n is needed because %
  // keeps the sign of a negative number. MovedTo then lets a derived cluster react, as radio
  // buttons do by choosing the item.
  to = ((to % n) + n) % n;
  MovedTo(to);
  Sel = to;
  DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What != evKeyDown)
    return;
  if (State & sfFocused) {
    switch (event.KeyCode) {
      case kbUp:
        MoveSelection(Sel - 1);
        ClearEvent(event);
        return;
      case kbDown:
        MoveSelection(Sel + 1);
        ClearEvent(event);
        return;
      case kbLeft:
        MoveSelection(Sel - std::max(Size.Y, 1));
        ClearEvent(event);
        return;
      case kbRight:
        MoveSelection(Sel + std::max(Size.Y, 1));
        ClearEvent(event);
        return;
      default:
        if (event.CharCode() == ' ' && Owner &&
            Owner->CurrentPhase == TGroup::Phase::kFocused) {
          Press(Sel);
          DrawView();
          ClearEvent(event);
          return;
        }
        break;
    }
  }
  for (int i = 0; i < ItemCount(); ++i) {
    const uint8_t hot = HotKey(Strings[static_cast<std::size_t>(i)]);
    if ((hot != 0 && event.KeyCode == GetAltCode(hot)) ||
        IsPlainKeyOf(Owner, *this, hot, event.CharCode())) {
      ClearEvent(event);
      // Focus can be refused, and then nothing is pressed; the key counts as used all the same.
      if (Focus()) {
        Sel = i;
        MovedTo(i);
        Press(i);
        DrawView();
      }
      return;
    }
  }
}

void TCluster::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfSelected | sfFocused | sfDisabled))
    DrawView();
}

void TCluster::GetData(std::span<uint8_t> record) {
  if (record.size() >= 2) {
    record[0] = static_cast<uint8_t>(Value & 0xFF);
    record[1] = static_cast<uint8_t>(Value >> 8);
  }
}

void TCluster::SetData(std::span<const uint8_t> record) {
  if (record.size() >= 2)
    Value = static_cast<uint16_t>(record[0] | (record[1] << 8));
  DrawView();
}

// ------------------------------------------------------------ TCheckBoxes

bool TCheckBoxes::Mark(int item) const {
  return item >= 0 && item < 16 && (Value & (1u << item));
}

void TCheckBoxes::Press(int item) {
  if (item >= 0 && item < 16)
    Value = static_cast<uint16_t>(Value ^ (1u << item));
}

void TCheckBoxes::SetData(std::span<const uint8_t> record) {
  TCluster::SetData(record);
  const auto count = std::min<std::size_t>(Strings.size(), 16);
  // Three boxes give the mask 7, so bits without a box are dropped. Sixteen give 0xFFFF, which
  // needs the shift to be made in more than 16 bits.
  const uint32_t mask = (1u << count) - 1u;
  Value = static_cast<uint16_t>(Value & mask);
  DrawView();
}

// ---------------------------------------------------------- TRadioButtons

bool TRadioButtons::Mark(int item) const {
  return item == Value;
}

void TRadioButtons::Press(int item) {
  Value = static_cast<uint16_t>(item);
}

void TRadioButtons::MovedTo(int item) {
  // For radio buttons moving is choosing, so the arrow keys change Value without Press.
  Value = static_cast<uint16_t>(item);
  Sel = item;
}

void TRadioButtons::SetData(std::span<const uint8_t> record) {
  TCluster::SetData(record);
  // A value without a button stays in Value and puts the cursor on the first item; no item is
  // marked until one is chosen.
  Sel = Value < Strings.size() ? Value : 0;
  DrawView();
}

}  // namespace torvel
