/*
 * Reads what the caller and the sysop type, from the modem and the local keyboard at once, as
 * whole lines, single keys, list picks or yes/no answers. Both basic loops, the line reader and
 * ReadCallerKey, poll the two sources, check the time limit and the carrier, and sleep briefly
 * when nothing came. The pick list and the questions are built on ReadCallerKey. A lost carrier
 * does not return to the asking code: it ends the program from inside the loop.
 */
#include "call/caller_input.h"

#include <algorithm>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_output.h"
#include "call/sysop_keys.h"
#include "call/time_limits.h"
#include "call/user_panel.h"
#include "platform/dos/text_file.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Marks a pass without a key. 0 cannot serve, because it announces an extended key; a typed byte 1
// is therefore passed over like no key at all.
constexpr uint8_t kNoKey = 1;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kBell = 7;

bool IsRemote() {
  return !IsLocalCall();
}

// The time limit holds in every wait of a remote call, not only where the
// sysop keys are on: an idle caller at any prompt is ended in time.
void CheckTimeInLoop(bool sysopKeys) {
  if (sysopKeys || IsRemote())
    CheckTime();
}

// The one-line message that someone left for the caller in TVLNET.<port>,
// shown once.
void ShowPendingNetMessage() {
  // The message borrows the rest of the current line: the column is noted, the text stands for a
  // second, then the line is wiped from that column so the prompt can follow there.
  const std::string file = NodePortFile("TVLNET");
  if (!FileExists(file))
    return;
  Screen& screen = GetScreen();
  const int column = screen.WhereX();
  SetForeground(kYellow);
  ClearToLineEnd();
  std::string message;
  if (auto reader = TextReader::Open(file))
    reader->ReadLine(message);
  // Deleted before it is shown, and also when it could not be opened, so it does not come up again
  // at the next prompt.
  DeleteFileIfExists(file);
  WriteText(message + static_cast<char>(kBell));
  SleepMilliseconds(1000);
  MoveCursor(column, screen.WhereY());
  ClearToLineEnd();
  SetForeground(kYellow);
}

std::string Shown(std::string_view line, bool password) {
  return password ? std::string(line.size(), '*') : std::string(line);
}

// One line of input from prompt to result. It keeps only a view of the prompt and a reference to
// the options, so an object must not outlive the call that made it; ReadCallerLine builds and runs
// it in a single expression.
class LineInput {
 public:
  LineInput(std::string_view prompt, const LineInputOptions& options)
      : prompt_(prompt), options_(options), line_(options.Default) {}

  std::string Run() {
    ShowUserPanel();
    DrawPrompt();
    while (!done_) {
      if (IsRemote() && !HasCarrier())
        LoseCarrier();
      CheckTimeInLoop(options_.SysopKeys);
      bool active = TakeModemByte();
      // Once the caller's Enter has finished the line, a waiting console key is left for the next
      // input.
      if (!done_)
        active = TakeConsoleKey() || active;
      // A chat has overwritten the prompt's place, so the input is given up with an empty line,
      // without redraw or line feed.
      if (chatRan_)
        return {};
      // Sleeping only after an idle pass lets a burst of bytes be taken without pauses.
      if (!active)
        WaitForCallerInput();
    }
    if (options_.FieldMode)
      RedrawFinishedField();
    if (options_.NewLineAfter)
      NewLine();
    return line_;
  }

 private:
  bool NoPrompt() const { return prompt_ == kNoPrompt; }

  void DrawPrompt() {
    ShowPendingNetMessage();
    if (!NoPrompt())
      WriteText(prompt_);
    if (!options_.Default.empty()) {
      SetForeground(kWhite);
      SetBackground(kBlue);
      WriteText(options_.Default);
    }
    // What the caller typed before the prompt was out is discarded here, once, and not during the
    // input.
    if (IsRemote())
      PurgeInput();
    Screen& screen = GetScreen();
    const int inputColumn = screen.WhereX();
    if (options_.FieldMode) {
      SetBackground(kBlue);
      // The blue field is filled up behind the default: length 8 with a default of 3 leaves 5
      // blanks. The comparison keeps the unsigned difference from wrapping when the default is
      // longer than the field.
      const std::size_t room =
          options_.MaxLength > options_.Default.size()
              ? options_.MaxLength - options_.Default.size()
              : 0;
      WriteText(std::string(room, ' '));
      SetForeground(kWhite);
      SetBackground(kBlue);
    }
    if (!NoPrompt())
      MoveCursor(inputColumn, screen.WhereY());
    if (!NoPrompt() && !options_.FieldMode)
      SetForeground(kGrey);
  }

  // Ends through HangUp, so neither the time nor the record is stored, unlike a carrier lost in
  // ReadCallerKey.
  [[noreturn]] void LoseCarrier() {
    Screen& screen = GetScreen();
    screen.TextMode(kTextModeCo80);
    screen.TextColor(7);
    screen.TextBackground(0);
    WriteLocalLine("* * Verbindung verloren (EINGABE) * *");
    HangUp();
  }

  bool TakeModemByte() {
    if (!IsRemote() || !HasCarrier() || !IsInputAvailable())
      return false;
    uint8_t byte = ReadSerialByte();
    // At the login prompt '#' has always been the caller's backspace.
    if (byte == '#' && prompt_ == "Username: ")
      byte = kBackspace;
    HandleByte(byte, /*fromModem=*/true);
    return true;
  }

  bool TakeConsoleKey() {
    if (!KeyPressed())
      return false;
    const uint8_t key = ReadKey();
    if (key != 0) {
      HandleByte(key, /*fromModem=*/false);
      return true;
    }
    // The second half of an extended key must be fetched even with the sysop keys off, or the next
    // pass would take the scan code for a typed character.
    const uint8_t scan = ReadKey();
    if (options_.SysopKeys &&
        ActOnSysopKey(scan, SysopKeyInput::kLine) == SysopKeyResult::kChatEnded)
      chatRan_ = true;
    return true;
  }

  void HandleByte(uint8_t byte, bool fromModem) {
    if (byte == kEnter) {
      done_ = true;
      return;
    }
    if (byte == kBackspace) {
      // Nothing is rubbed out on an empty line, which protects the prompt.
      if (!line_.empty()) {
        RubOut();
        line_.pop_back();
      }
      return;
    }
    // Enter and backspace are handled above, so they still work when the line is full; further
    // characters are dropped without an echo.
    if (!IsPrintable(byte) || line_.size() >= options_.MaxLength)
      return;
    if (options_.UpperCase)
      byte = UpperCaseCallerChar(byte);
    line_.push_back(static_cast<char>(byte));
    const uint8_t echo = options_.Password ? '*' : byte;
    // The caller's own bytes come back as typed; the sysop's go through
    // the markup like every local text.
    if (fromModem)
      EchoCallerByte(echo);
    else
      WriteText(std::string(1, static_cast<char>(echo)));
  }

  void RedrawFinishedField() {
    SetForeground(kGrey);
    MoveCursor(1, GetScreen().WhereY());
    WriteText(std::string(prompt_) + Shown(line_, options_.Password));
    // One blank more than the field's rest: length 3 with the answer "2" gives 3 blanks.
    const std::size_t blanks = options_.MaxLength + 1 > line_.size()
                                   ? options_.MaxLength + 1 - line_.size()
                                   : 0;
    WriteText(std::string(blanks, ' '));
  }

  std::string_view prompt_;
  const LineInputOptions& options_;
  std::string line_;
  bool done_ = false;
  bool chatRan_ = false;
};

[[noreturn]] void LoseCarrierInKeyInput() {
  GetScreen().TextMode(kTextModeCo80);
  WriteLocalLine("(TORVEL) READKEY: Verbindung verloren !!");
  ChangeToProgramDir(ProgramDirectoryOf(CallState().Node));
  // Logoff saves the record, with the stored time and the rule that an
  // applicant's record is never written back; no save of its own here.
  Logoff();
}

}  // namespace

// Brings both kinds of arrow keys to one form. A caller's terminal sends ESC [ A to D, while a
// local arrow arrives as its scan code, and 'H', 'P', 'M' and 'K' are those codes for up, down,
// right and left. A typed capital H thus also counts as up. The reads do not purge, since that
// could swallow the rest of a sequence. After a lone ESC the next key is returned in its place.
uint8_t ReadPickKey() {
  uint8_t key = ReadCallerKey(true, true);
  if (key == kEscape) {
    key = ReadCallerKey(true, true);
    if (key == '[') {
      key = ReadCallerKey(true, true);
      switch (key) {
        case 'A':
          return 'H';
        case 'B':
          return 'P';
        case 'C':
          return 'M';
        case 'D':
          return 'K';
        default:
          return key;
      }
    }
  }
  // A zero byte from the modem is no key; reading goes on until something else comes.
  while (key == 0)
    key = ReadCallerKey(true, true);
  return key;
}

namespace {

// The index counts from 1, so item 1 lies on the row below the frame's top. Two blanks on either
// side make the bar width + 4 columns, which fills the box between x and x + width + 5.
void DrawPickItem(int x, int y, const std::vector<std::string>& items,
                  int width, int index, bool highlighted) {
  if (highlighted) {
    SetForeground(kWhite);
    SetBackground(kBlue);
  } else {
    SetForeground(kBlack);
    SetBackground(7);
  }
  MoveCursor(x + 1, y + index);
  WriteText("  " +
            PadRight(items[static_cast<std::size_t>(index - 1)],
                     static_cast<std::size_t>(std::max(width, 0))) +
            "  ");
}

}  // namespace

// Besides a to z, only the three umlauts change, by their code page 437 values; all other bytes
// pass through.
uint8_t UpperCaseCallerChar(uint8_t c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<uint8_t>(c - 'a' + 'A');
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

void WaitForCallerInput() {
  SleepFor(kCallerPollStep);
}

// An empty result means a bare Enter or an input broken off by a chat; the caller of this function
// cannot tell them apart.
std::string ReadCallerLine(std::string_view prompt,
                           const LineInputOptions& options) {
  return LineInput(prompt, options).Run();
}

// Returns 1 (kNoKey) when a chat has run, so that the asking code gets control back. Without
// `noPurge`, anything the caller typed ahead is thrown away first.
uint8_t ReadCallerKey(bool sysopKeys, bool noPurge) {
  ShowUserPanel();
  if (IsRemote() && !noPurge)
    PurgeInput();
  for (;;) {
    uint8_t key = kNoKey;
    if (sysopKeys)
      FillUserPanel();
    CheckTimeInLoop(sysopKeys);
    // The console first; a byte of the caller that came meanwhile stays
    // waiting for the next pass instead of being lost.
    if (KeyPressed()) {
      key = ReadKey();
      // Without the sysop keys the 0 itself is returned, and the scan code comes with the next
      // call.
      if (key == 0 && sysopKeys) {
        const uint8_t scan = ReadKey();
        switch (ActOnSysopKey(scan, SysopKeyInput::kKey)) {
          case SysopKeyResult::kNotSysopKey:
            key = scan;
            break;
          case SysopKeyResult::kActed:
            key = kNoKey;
            break;
          case SysopKeyResult::kChatEnded:
            return kNoKey;
        }
      }
    } else if (IsRemote() && IsInputAvailable()) {
      key = ReadSerialByte();
    } else {
      WaitForCallerInput();
    }
    // Tested after the read, so a key taken in the pass that finds the carrier gone is not
    // returned.
    if (IsRemote() && !HasCarrier())
      LoseCarrierInKeyInput();
    if (key != kNoKey)
      return key;
  }
}

// Returns the chosen item counted from 1, or 0 for an empty list. Only Enter ends the choice;
// there is no key to abort it.
int PickFromList(int x, int y, const std::vector<std::string>& items,
                 int width) {
  const int count = static_cast<int>(items.size());
  if (count == 0)
    return 0;
  DrawBlockBox(x, y, x + width + 5, y + count + 1, 7);
  SetForeground(kBlack);
  SetBackground(7);
  for (int i = 1; i <= count; ++i) {
    MoveCursor(x + 3, y + i);
    WriteText(items[static_cast<std::size_t>(i - 1)]);
  }
  int current = 1;
  DrawPickItem(x, y, items, width, current, true);
  // Purged once, after the list is drawn; ReadPickKey keeps later keys, so quick arrow presses are
  // not lost.
  if (IsRemote())
    PurgeInput();
  for (;;) {
    const uint8_t key = ReadPickKey();
    if (key == kEnter)
      return current;
    int next = current;
    if (key == 'H' && current > 1)
      next = current - 1;
    else if (key == 'P' && current < count)
      next = current + 1;
    // At either end of the list, or on another key, nothing is redrawn and nothing needs to be
    // sent.
    if (next == current)
      continue;
    DrawPickItem(x, y, items, width, current, false);
    current = next;
    DrawPickItem(x, y, items, width, current, true);
  }
}

bool AskYesNo(std::string_view question, bool defaultYes) {
  SetForeground(kGrey);
  WriteText(std::string(question) +
            (defaultYes ? "(≡J|a/~N|ein) ? "_cp : "(~J|a/≡N|ein) ? "_cp));
  bool yes = defaultYes;
  for (;;) {
    // The purge before each read keeps typed-ahead keys from answering the question. Other keys,
    // and the 1 after a chat, just ask for the next key.
    const uint8_t key = UpperCaseCallerChar(ReadCallerKey(true, false));
    if (key == 'J' || key == 'N') {
      yes = key == 'J';
      break;
    }
    if (key == kEnter)
      break;
  }
  WriteLine(yes ? "Ja" : "Nein");
  return yes;
}

bool AskContinue(bool withAbort) {
  ShowUserPanel();
  SetForeground(kGrey);
  Screen& screen = GetScreen();
  // Down to row 20 the prompt goes on a new line; below that it goes to row 24, over whatever
  // stands there.
  if (screen.WhereY() <= 20)
    NewLine();
  else
    MoveCursor(1, 24);
  // Noted after the move, so that the prompt's own row is the one cleared afterwards.
  const int row = screen.WhereY();
  ClearToLineEnd();
  WriteText(withAbort ? "[~\x11\xD9|] Weiter, [~A|]bbrechen"
                      : "[~\x11\xD9|] Weiter");
  uint8_t key = 0;
  do {
    key = UpperCaseCallerChar(ReadCallerKey(true, false));
  } while (key != kEnter && key != 'A');
  MoveCursor(1, row);
  ClearToLineEnd();
  MoveCursor(1, row);
  // 'A' ends the wait even where no abort is offered, but then counts as going on.
  return !withAbort || key == kEnter;
}

// A level equal to the required one is enough. With `tell`, a refusal clears the screen and waits
// for a key, except for the GEONET interface, which gets the message without the pause.
bool CheckCommandLevel(int required, bool tell) {
  const TCallState& state = CallState();
  if (state.User.Level >= required)
    return true;
  if (tell) {
    ClearScreenWithStatusLine();
    NewLine();
    SetForeground(kBrightGreen);
    WriteLine("Ihr Userlevel reicht für diesen Befehl nicht aus !!"_cp);
    NewLine();
    if (!(state.User.Interface == "GEONET"))
      AskContinue(false);
  }
  return false;
}

}  // namespace torvel
