/*
 * Runs the chat on one screen that two writers share. SplitChat asks the caller, sets up the
 * screen and hands over to ChatLoop, which takes bytes from the line and keys from the console in
 * turn. Both end in TypeInHalf with the ChatHalf of their side, and greeting and macros go the
 * same way. Each half remembers its own position, because the real cursor may have been left in
 * the other half; PlaceCursor therefore has to come before anything is written.
 */
#include "call/split_chat.h"

#include "base/config_file.h"
#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/serial_driver.h"
#include "base/switches.h"
#include "base/text_routines.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/sysop_keys.h"
#include "call/time_limits.h"
#include "call/user_panel.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr uint8_t kBell = 7;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEndChat = 0x18;    // Ctrl-X
constexpr uint8_t kClearHalf = 0x19;  // Ctrl-Y
// From here on these are scan codes, valid only behind a 0 from ReadKey. kAltO has the same number
// as kEndChat, so the two kinds must not be compared with each other.
constexpr uint8_t kAltO = 24;
constexpr uint8_t kAltG = 34;
constexpr uint8_t kF1 = 59;
constexpr uint8_t kF10 = 68;
constexpr uint8_t kCtrlF1 = 94;
constexpr int kColumns = kScreenColumns;

bool IsRemote() {
  return !IsLocalCall();
}

// The caller may decline; false then.
bool CallerAgrees() {
  const TCallState& state = CallState();
  if (state.ChatWithoutAsking ||
      !state.Switches.Get(SwitchName::AskUserBeforeChat))
    return true;
  SetForeground(kBrightCyan);
  const int row = GetScreen().WhereY();
  // Clears the cursor's row and up to two above it: from row 10 the rows 8, 9 and 10, from row 1
  // only that one. The loop ends on the cursor's row, so the question starts there in column 1.
  for (int y = std::max(row - 2, 1); y <= row; ++y) {
    MoveCursor(1, y);
    ClearToLineEnd();
  }
  WriteText(
      "Der Sysop würde gerne mit Dir chatten. Hast Du Lust (Ja/Nein) ? "_cp);
  // There is no default answer; every key but J and N is ignored.
  for (;;) {
    const uint8_t key = UpperCaseCallerChar(ReadCallerKey(true, false));
    if (key == 'J') {
      WriteLine("Ja");
      return true;
    }
    if (key == 'N') {
      WriteLine("Nein");
      return false;
    }
  }
}

void WriteBar(int row, TColourNumber foreground, TColourNumber background,
              std::string_view text) {
  MoveCursor(1, row);
  SetForeground(foreground);
  SetBackground(background);
  // Padding to the full width carries the background colour to column 80. The colours stay set
  // afterwards.
  WriteText(PadRight(text, kColumns));
}

void WriteBarName(int x, int row, std::string_view name) {
  MoveCursor(x, row);
  SetForeground(kWhite);
  SetBackground(kRed);
  WriteText(name);
}

void DrawChatScreen() {
  const TCallState& state = CallState();
  WriteBar(1, kWhite, kCyan, " SPLIT-CHAT V1.0");
  WriteBar(2, kGrey, kRed, " SYSOP:");
  // The bar is drawn first and the name over it: " SYSOP:" takes seven columns and a blank
  // follows, so the name starts in column 9. " USER:" is one shorter, hence 8 below.
  WriteBarName(9, 2, state.Node.Setup.SysopName.Get());
  WriteBar(13, kGrey, kRed, " USER:");
  WriteBarName(8, 13, state.User.UserName.Get());
  WriteBar(24, kWhite, kBlue,
           " <CTRL-X> Chat beenden · <CTRL-Y> Bereich löschen"_cp);
  {
    // The bar text is 49 characters long, so this hint follows after one blank. The console's
    // cursor is then apart from the caller's, but in row 24, where no half ever stands, so the
    // next PlaceCursor is sure to send a move.
    ScopedLocalOnly consoleOnly;
    MoveCursor(51, 24);
    SetForeground(kWhite);
    SetBackground(kBlue);
    WriteText("· <CTRL-F1> SYSOP-NAME"_cp);
  }
  SetForeground(kBrightCyan);
}

// Both screens' cursors stand where the mirror's does, so a move is sent
// only when the other side wrote meanwhile.
void PlaceCursor(const ChatHalf& half) {
  const Screen& screen = GetScreen();
  if (screen.WhereX() != half.X || screen.WhereY() != half.Y)
    MoveCursor(half.X, half.Y);
}

void ClearRow(int y) {
  MoveCursor(1, y);
  ClearToLineEnd();
}

// The next line of a half, which restarts at its top when it is full;
// the new line and the one after it are cleared, so the side always
// writes into an empty line with an empty one below it.
void AdvanceLine(ChatHalf& half) {
  half.Y = half.Y >= half.Bottom ? half.Top : half.Y + 1;
  half.X = 1;
  ClearRow(half.Y);
  // In the last row the line after it is the top one: the caller's half going from 22 to 23 clears
  // 23 and 14.
  ClearRow(half.Y >= half.Bottom ? half.Top : half.Y + 1);
  // Clearing the second row has left the cursor there.
  MoveCursor(half.X, half.Y);
}

void EndLine(ChatHalf& half) {
  // A word kept from the finished line would be moved along at the next wrap.
  half.Word.clear();
  AdvanceLine(half);
}

void RubOutInHalf(ChatHalf& half) {
  if (!half.Word.empty())
    half.Word.pop_back();
  // Column 1 is the limit; rubbing out does not go back to the line above. Word may be empty while
  // X is further right, just after a blank for instance, so X alone decides.
  if (half.X <= 1)
    return;
  PlaceCursor(half);
  RubOut();
  --half.X;
}

// The one way into a half for both sides. Only a byte that takes a column changes X and Word,
// which keeps X equal to the column where the side writes next.
void TypeInHalf(ChatHalf& half, uint8_t byte) {
  switch (byte) {
    case kClearHalf:
      ClearChatHalf(half);
      return;
    case kEnter:
      EndLine(half);
      return;
    case kBackspace:
      RubOutInHalf(half);
      return;
    default:
      break;
  }
  // Line feeds and other control bytes would move one screen's cursor and
  // not the other's; only what shows is written (the bell too).
  if (!IsPrintable(byte) && byte != kBell)
    return;
  PlaceCursor(half);
  WriteText(std::string(1, static_cast<char>(byte)));
  if (byte == kBell)
    return;
  if (MarkupColourOf(byte))
    return;  // a colour switch takes no column
  // The byte has to be in Word and counted in X before the wrap is checked, since WrapChatWord
  // looks at both.
  half.Word.push_back(static_cast<char>(byte));
  ++half.X;
  WrapChatWord(half);
}

void TypeText(ChatHalf& half, std::string_view text) {
  for (char c : text)
    TypeInHalf(half, static_cast<uint8_t>(c));
}

// F1 .. F10: the sysop's macro texts, typed like the sysop's own keys so
// that a long one wraps within its half.
void TypeMacro(ChatHalf& sysop, int number) {
  const std::string value =
      ReadConfigValue(CallState().Node, "CHAT" + std::to_string(number));
  // "0" stands for a key without a text. The added blank ends the last word, so what is typed next
  // does not join it.
  if (value != "0")
    TypeText(sysop, value + " ");
}

// Holds both halves and the end flag for one chat; a new object starts with both sides at the top
// of their rows.
class ChatLoop {
 public:
  void Run() {
    WriteGreeting();
    PurgeInput();
    SetForeground(kBrightCyan);
    while (!ended_) {
      if (IsRemote())
        CheckTime();
      bool active = TakeCallerByte();
      // TakeSysopKey stands on the left so that it is called even after a caller byte. The other
      // way round, || would skip it and the console would have to wait as long as the caller keeps
      // sending.
      if (!ended_)
        active = TakeSysopKey() || active;
      if (IsRemote() && !HasCarrier())
        Logoff();
      // Waits only when neither side had anything, and not once the chat has ended.
      if (!active && !ended_)
        WaitForCallerInput();
    }
  }

 private:
  void WriteGreeting() {
    const std::string greeting =
        ReadConfigValue(CallState().Node, "CHAT_GRUSS");
    if (greeting == "0")
      return;
    PlaceCursor(sysop_);
    SetForeground(kBrightCyan);
    TypeText(sysop_, greeting);
    // Runs for an empty greeting as well, which then leaves an empty line.
    EndLine(sysop_);
  }

  bool TakeCallerByte() {
    // The local check comes first, so a local call never looks at the line.
    if (!IsRemote() || !IsInputAvailable())
      return false;
    const uint8_t byte = ReadSerialByte();
    if (byte == kEndChat)
      ended_ = true;
    else if (byte != 0 && byte != 27 && byte != kLineFeed)
      TypeInHalf(caller_, byte);
    // A dropped byte counts as activity too, as more may be waiting behind it.
    return true;
  }

  bool TakeSysopKey() {
    // While the output is not ready the key stays in the keyboard buffer and is not lost.
    if (!KeyPressed() || !IsOutputReady())
      return false;
    const uint8_t key = ReadKey();
    if (key == 0)
      ActOnExtendedKey(ReadKey());
    else if (key == kEndChat)
      ended_ = true;
    else
      TypeInHalf(sysop_, key);
    return true;
  }

  void ActOnExtendedKey(uint8_t scan) {
    if (scan == kAltO) {
      ended_ = true;
    } else if (scan == kAltG) {
      PlaceCursor(sysop_);
      SendLineNoise();
      // The noise is not counted in the half's position, so the cursor is put back to where typing
      // goes on.
      PlaceCursor(sysop_);
    } else if (scan >= kF1 && scan <= kF10) {
      // F1 gives 1 and F10 (68 - 59 + 1) gives 10, the numbers of CHAT1 to CHAT10.
      TypeMacro(sysop_, scan - kF1 + 1);
    } else if (scan == kCtrlF1) {
      EditSysopName();
      PlaceCursor(sysop_);
    }
  }

  ChatHalf sysop_{3, 12};
  ChatHalf caller_{14, 23};
  bool ended_ = false;
};

}  // namespace

// X is 81 once column 80 is filled. With "Wortend" in columns 74 to 80, the seven letters are
// erased from column 80 - 7 + 1 = 74, written again at the start of the next line, and X becomes
// 8. A blank in column 80 empties Word, so only the line changes.
bool WrapChatWord(ChatHalf& half) {
  if (!half.Word.empty() && half.Word.back() == ' ')
    half.Word.clear();
  if (half.X <= kColumns)
    return false;
  // A word as long as the line itself cannot move; it is broken there.
  std::string word = half.Word.size() < static_cast<std::size_t>(kColumns)
                         ? half.Word
                         : std::string();
  if (!word.empty()) {
    MoveCursor(kColumns - static_cast<int>(word.size()) + 1, half.Y);
    ClearToLineEnd();
  }
  AdvanceLine(half);
  WriteText(word);
  half.X = 1 + static_cast<int>(word.size());
  // The moved word is still unfinished; it was written past TypeInHalf, so X and Word are set by
  // hand.
  half.Word = word;
  return true;
}

void ClearChatHalf(ChatHalf& half) {
  for (int y = half.Top; y <= half.Bottom; ++y)
    ClearRow(y);
  // The position must be reset before PlaceCursor, which reads it.
  half.X = 1;
  half.Y = half.Top;
  half.Word.clear();
  PlaceCursor(half);
}

void EditSysopName() {
  Screen& screen = GetScreen();
  SaveScreen();
  DrawShadowBox(10, 5, 70, 9, 0, 7, true);
  // Declared outside the console-only block, because the name itself is then written for both
  // sides.
  std::string name;
  {
    ScopedLocalOnly consoleOnly;
    screen.GotoXY(12, 7);
    name =
        ReadCallerLine("SYSOP-NAME: ",
                       {.UpperCase = true, .MaxLength = 45, .FieldMode = true});
  }
  RestoreScreen();
  MoveCursor(9, 2);
  SetForeground(kBrightGreen);
  SetBackground(kRed);
  WriteText(UpperCaseText(name));
  // Removes the rest of a longer name while the background is still red. An empty entry leaves the
  // bar without a name.
  ClearToLineEnd();
  SetForeground(kBrightCyan);
}

void SplitChat() {
  TCallState& state = CallState();
  // Set before the question, so that the sysop's keys cannot start a second chat during it, and
  // reset on every return.
  ScopedFlag inChat(state.InChat);
  PurgeInput();
  PurgeOutput();
  // Removed before the question, so the file is gone even if the caller declines.
  DeleteFileIfExists(NodePortFile("CHAT"));
  if (!CallerAgrees())
    return;
  Screen& screen = GetScreen();
  // The bars and halves have fixed rows up to 24, so the chat needs the 25-row screen; the large
  // one is entered again afterwards.
  screen.TextMode(kTextModeCo80);
  state.ChatRequested = false;
  screen.Window(1, 1, kScreenColumns, 25);
  FlushKeyboard();
  ClearScreen();
  PurgeInput();
  PurgeOutput();
  DrawChatScreen();
  ChatLoop().Run();
  if (state.LargeScreen)
    EnterLargeScreen();
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightGreen);
  WriteText("Bitte drücken Sie <RETURN> um zur Mailbox zurückzukehren...."_cp);
  // The permission holds for one chat. The early return above needs no reset, since the question
  // is asked only while this flag is off.
  state.ChatWithoutAsking = false;
}

}  // namespace torvel
