/*
 * Turns a byte stream holding ANSI escape sequences into calls on the local screen. WriteAnsiChar
 * runs a three-state machine: plain bytes go to WriteNormal, ESC and '[' open a sequence, and
 * TakeSequenceByte gathers parameter text until a final byte lets RunFinal act on it. RunFinal and
 * its helpers eat that text from the front through NextAnsiParam. State, parameter text and saved
 * cursor stay in the interpreter between calls, so a sequence may arrive split over several
 * writes.
 */
#include "base/ansi_view.h"

#include <algorithm>

#include "platform/screen/screen.h"

namespace torvel {

namespace {

constexpr uint8_t kEsc = 27;
constexpr std::size_t kMaxParameterText = 255;
// The ANSI colour order (black, red, green, yellow, blue, magenta, cyan,
// white) as DOS colour bits.
constexpr uint8_t kDosColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

// Private markers of a sequence (ESC [ ? 7 h and the like, which painted
// pictures carry): taken as part of the sequence so that what follows
// them is not shown as text; such a sequence has no action here.
bool IsPrivateMarker(uint8_t c) {
  return c >= 0x3C && c <= 0x3F;
}

}  // namespace

int NextAnsiParam(std::string& parameters) {
  std::size_t end = 0;
  int value = 0;
  while (end < parameters.size() &&
         IsDigit(static_cast<uint8_t>(parameters[end]))) {
    // Capped at each digit so the product stays within int: 99999999 ends as 32767.
    value = std::min(value * 10 + (parameters[end] - '0'), 32767);
    ++end;
  }
  // The separator goes with the number: "12;5" leaves "5", while "5" leaves nothing.
  parameters.erase(0, std::min(end + 1, parameters.size()));
  return value;
}

void TAnsiInterpreter::WriteAnsiChar(uint8_t byte) {
  switch (state_) {
    case TState::kNormal:
      WriteNormal(byte);
      return;
    case TState::kAfterEscape:
      if (byte == '[') {
        state_ = TState::kInSequence;
        parameters_.clear();
      } else {
        // The byte after ESC is swallowed together with the ESC.
        state_ = TState::kNormal;
      }
      return;
    case TState::kInSequence:
      TakeSequenceByte(byte);
      return;
  }
  Reset();
}

void TAnsiInterpreter::WriteNormal(uint8_t byte) {
  Screen& screen = GetScreen();
  switch (byte) {
    case kEsc:
      state_ = TState::kAfterEscape;
      return;
    case 9: {
      // Stops are columns 8, 16 and so on to 80: from 7, (0 + 1) * 8 gives 8, and from 8 it gives
      // 16. From 80 the result is 88, so the cursor stays.
      const int column = (screen.WhereX() / 8 + 1) * 8;
      if (column <= kScreenColumns)
        screen.GotoXY(column, screen.WhereY());
      return;
    }
    case 12:
      screen.ClrScr();
      return;
    default:
      break;
  }
  const bool controlByte = byte == 7 || byte == 8 || byte == 10 || byte == 13;
  // CursorX and CursorY count from the screen's corner, unlike the window-relative WhereX and
  // WhereY.
  if (!controlByte && screen.CursorX() == kScreenColumns &&
      screen.CursorY() == 25) {
    // The last cell of the screen: written without scrolling, the cursor
    // stays on it.
    screen.PutCell(kScreenColumns, 25, Cell{byte, screen.TextAttr()});
    return;
  }
  screen.WriteChar(byte);
}

void TAnsiInterpreter::TakeSequenceByte(uint8_t byte) {
  if (IsDigit(byte) || byte == ';' || IsPrivateMarker(byte)) {
    // Bytes past the cap are dropped, but the sequence stays open until its final byte.
    if (parameters_.size() < kMaxParameterText)
      parameters_.push_back(static_cast<char>(byte));
    return;
  }
  const bool isPrivate = std::any_of(
      parameters_.begin(), parameters_.end(),
      [](char c) { return IsPrivateMarker(static_cast<uint8_t>(c)); });
  if (!isPrivate)
    RunFinal(static_cast<char>(byte));
  // Also drops what RunFinal left unread, such as the 2 of ESC [ 2 J.
  Reset();
}

void TAnsiInterpreter::RunFinal(char final) {
  Screen& screen = GetScreen();
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      MoveCursor(final, std::max(NextAnsiParam(parameters_), 1));
      return;
    case 'H':
    case 'f': {
      // The row comes first in the sequence, the reverse of GotoXY's arguments. A missing or zero
      // part becomes 1.
      const int row = std::clamp(NextAnsiParam(parameters_), 1, 25);
      const int column =
          std::clamp(NextAnsiParam(parameters_), 1, kScreenColumns);
      screen.GotoXY(column, row);
      return;
    }
    case 'J':
      screen.ClrScr();
      return;
    case 'K':
      screen.ClrEol();
      return;
    case 'm':
      SelectGraphicRendition();
      return;
    case 's':
      savedX_ = screen.WhereX();
      savedY_ = screen.WhereY();
      return;
    case 'u':
      screen.GotoXY(savedX_, savedY_);
      return;
    default:
      return;
  }
}

void TAnsiInterpreter::MoveCursor(char final, int count) {
  // The moves stop at the screen's edges; the cursor is then placed like
  // GotoXY places it, relative to the window.
  Screen& screen = GetScreen();
  int x = screen.WhereX();
  int y = screen.WhereY();
  switch (final) {
    case 'A':
      y = std::max(y - count, 1);
      break;
    case 'B':
      y = std::min(y + count, 25);
      break;
    case 'C':
      x = std::min(x + count, kScreenColumns);
      break;
    default:
      x = std::max(x - count, 1);
      break;
  }
  screen.GotoXY(x, y);
}

void TAnsiInterpreter::SelectGraphicRendition() {
  Screen& screen = GetScreen();
  // The loop runs only on non-empty text, so a bare ESC [ m needs the 0 to act as a reset.
  if (parameters_.empty())
    parameters_ = "0";
  while (!parameters_.empty()) {
    const int parameter = NextAnsiParam(parameters_);
    // Read anew for each parameter, so they build on each other: from 0x07, 1;44;33 gives 0x0F,
    // 0x1F, 0x1E.
    uint8_t attribute = screen.TextAttr();
    if (parameter == 0) {
      attribute = 0x07;
    } else if (parameter == 1) {
      attribute |= 0x08;
    } else if (parameter == 5) {
      attribute |= 0x80;
    } else if (parameter == 7) {
      // Intensity is cleared, blink is kept and the two 3-bit colours change places: 0x1E becomes
      // 0x16, then 0x61.
      attribute &= 0xF7;
      attribute =
          static_cast<uint8_t>((attribute & 0x88) | ((attribute & 0x07) << 4) |
                               ((attribute >> 4) & 0x07));
    } else if (parameter >= 30 && parameter <= 37) {
      attribute = static_cast<uint8_t>((attribute & 0xF8) |
                                       kDosColourOfAnsi[parameter - 30]);
    } else if (parameter >= 40 && parameter <= 47) {
      attribute = static_cast<uint8_t>((attribute & 0x8F) |
                                       (kDosColourOfAnsi[parameter - 40] << 4));
    }
    screen.SetTextAttr(attribute);
  }
}

void TAnsiInterpreter::Reset() {
  state_ = TState::kNormal;
  parameters_.clear();
}

TAnsiInterpreter& LocalAnsiInterpreter() {
  static TAnsiInterpreter interpreter;
  return interpreter;
}

}  // namespace torvel
