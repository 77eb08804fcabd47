#include "call/caller_output.h"

#include "base/ansi_view.h"
#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/time_limits.h"
#include "platform/screen/screen.h"

namespace torvel {

namespace {

constexpr std::string_view kReset = "\x1b[0m";

// The sequences behind ESC[0m for the colours 1..16.
constexpr std::string_view kForegroundSequences[16] = {
    "\x1b[30m", "\x1b[37m",        "\x1b[34m",        "\x1b[1m\x1b[34m",
    "\x1b[32m", "\x1b[1m\x1b[32m", "\x1b[36m",        "\x1b[1m\x1b[36m",
    "\x1b[31m", "\x1b[1m\x1b[31m", "\x1b[35m",        "\x1b[1m\x1b[35m",
    "\x1b[33m", "\x1b[1m\x1b[33m", "\x1b[1m\x1b[37m", "\x1b[1m\x1b[30m",
};

struct BackgroundSequence {
  TColourNumber Colour;
  std::string_view Sequence;
};

// Yellow (14) gives blue as well: callers' screens have always been drawn
// with it, so it stays.
constexpr BackgroundSequence kBackgroundSequences[] = {
    {1, "\x1b[40m"},  {9, "\x1b[41m"},  {5, "\x1b[42m"}, {3, "\x1b[44m"},
    {14, "\x1b[44m"}, {11, "\x1b[45m"}, {7, "\x1b[46m"}, {15, "\x1b[47m"},
};

// Sequences hold no markup byte, so they go out byte by byte as they are.
void SendSequence(std::string_view bytes) {
  for (char c : bytes)
    SendCallerByte(static_cast<uint8_t>(c));
}

void EndCallForLostCarrier() {
  if (CallState().OutputCarrierLoss == CarrierLossEnd::kLogoff)
    Logoff();
  HangUp();
}

}  // namespace

std::optional<TColourNumber> MarkupColourOf(uint8_t byte) {
  for (const ColourByte& entry : ColourByteTable)
    if (entry.Byte == byte)
      return entry.Colour;
  return std::nullopt;
}

std::optional<TColourNumber> PipeColourOf(char letter) {
  for (const PipeColour& entry : PipeColourTable)
    if (entry.Letter == letter)
      return entry.Colour;
  return std::nullopt;
}

void SendCallerByte(uint8_t byte) {
  TCallState& state = CallState();
  if (!state.LocalCall) {
    if (HasCarrier())
      SendSerialByte(byte);
    else if (!state.Ending)
      EndCallForLostCarrier();
  }
  WriteAnsiChar(byte);
}

void EchoCallerByte(uint8_t byte) {
  if (!CallState().LocalCall)
    SendSerialByte(byte);
  WriteAnsiChar(byte);
}

void WriteText(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (auto colour = MarkupColourOf(byte))
      SetForeground(*colour);
    else
      SendCallerByte(byte);
  }
}

void WriteLine(std::string_view text) {
  WriteText(text);
  NewLine();
}

void NewLine() {
  SendSequence("\x1b[1B");
  MoveCursor(1, GetScreen().WhereY());
}

void SetForeground(TColourNumber colour) {
  CallState().Foreground = colour;
  SendSequence(kReset);
  if (colour >= 1 && colour <= 16)
    SendSequence(kForegroundSequences[colour - 1]);
}

void SetBackground(TColourNumber colour) {
  for (const BackgroundSequence& entry : kBackgroundSequences)
    if (entry.Colour == colour)
      SendSequence(entry.Sequence);
}

void MoveCursor(int x, int y) {
  SendSequence("\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H");
}

void ClearToLineEnd() {
  SendSequence("\x1b[K");
}

void ClearScreen() {
  SetForeground(kGrey);
  SetBackground(kBlack);
  if (IsLocalCall())
    GetScreen().ClrScr();
  else
    SendSequence("\x1b[2J");
}

void ClearScreenWithStatusLine() {
  Screen& screen = GetScreen();
  screen.TextColor(7);
  screen.TextBackground(0);
  if (IsLocalCall()) {
    screen.ClrScr();
  } else {
    SetForeground(kGrey);
    SetBackground(kBlack);
    SendSequence("\x1b[2J");
  }
  ShowStatusLine();
}

void RubOut() {
  WriteText("\b \b");
}

void SetBlink() {
  SendSequence("\x1b[5m");
}

void ResetAttributes() {
  SendSequence(kReset);
}

void WritePipeText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|' && i + 1 < text.size()) {
      if (auto colour = PipeColourOf(text[i + 1])) {
        SetForeground(*colour);
        ++i;
        continue;
      }
    }
    SendCallerByte(static_cast<uint8_t>(text[i]));
  }
}

std::string CentreText(std::string_view text) {
  const std::size_t blanks =
      text.size() >= kScreenColumns ? 0 : (kScreenColumns - text.size()) / 2;
  return std::string(blanks, ' ') + std::string(text);
}

std::string ExtractArguments(std::string_view command) {
  const std::size_t blank = command.find(' ');
  return blank == std::string_view::npos
             ? std::string()
             : std::string(command.substr(blank + 1));
}

bool IsPrintable(uint8_t byte) {
  return byte >= 32 && byte <= 253;
}

void DrawBlockBox(int x1, int y1, int x2, int y2, TColourNumber background) {
  SetForeground(kWhite);
  SetBackground(background);
  const auto inner = static_cast<std::size_t>(std::max(x2 - x1 - 1, 0));
  for (int y = y1; y <= y2; ++y) {
    char fill = ' ';
    if (y == y1)
      fill = '\xDF';
    else if (y == y2)
      fill = '\xDC';
    MoveCursor(x1, y);
    WriteText("\xDB" + std::string(inner, fill) + "\xDB");
  }
}

void DrawDoubleFrame(int x1, int y1, int x2, int y2, TColourNumber foreground,
                     TColourNumber background) {
  SetForeground(foreground);
  SetBackground(background);
  for (int y = y1; y <= y2; ++y) {
    MoveCursor(x1, y);
    WriteText("\xBA");
    MoveCursor(x2, y);
    WriteText("\xBA");
  }
  const auto width = static_cast<std::size_t>(std::max(x2 - x1 + 1, 0));
  for (int y : {y1, y2}) {
    MoveCursor(x1, y);
    WriteText(std::string(width, '\xCD'));
  }
  const auto inner = static_cast<std::size_t>(std::max(x2 - x1 - 1, 0));
  for (int y = y1 + 1; y < y2; ++y) {
    MoveCursor(x1 + 1, y);
    WriteText(std::string(inner, ' '));
  }
  const struct {
    int X, Y;
    char Corner;
  } corners[] = {
      {x1, y1, '\xC9'}, {x2, y1, '\xBB'}, {x1, y2, '\xC8'}, {x2, y2, '\xBC'}};
  for (const auto& corner : corners) {
    MoveCursor(corner.X, corner.Y);
    WriteText(std::string(1, corner.Corner));
  }
}

void DrawTitleLabel(int x, int y, std::string_view text) {
  MoveCursor(x, y);
  SetForeground(kWhite);
  SetBackground(kGreen);
  WriteText(" " + std::string(text.substr(0, 1)));
  SetForeground(kBlack);
  SetBackground(kGreen);
  WriteText(std::string(text.substr(std::min<std::size_t>(1, text.size()))) +
            " ");
  MoveCursor(x + 1, y + 1);
  SetForeground(kBlack);
  SetBackground(kBlue);
  WriteText(std::string(text.size() + 2, '\xDF'));
  MoveCursor(x + static_cast<int>(text.size()) + 2, y);
  WriteText("\xDC");
}

void ShowFramedMessage(std::string_view text) {
  const std::string rule(text.size(), '\xC4');
  WriteText("\xDA\xC4\xC4" + rule);
  WriteLine("\xBF");
  WriteLine("\xB3 " + std::string(text) + " \xB3");
  WriteText("\xC0\xC4\xC4" + rule + "\xD9");
}

}  // namespace torvel
