// Everything a program shows to a caller: bytes to the modem and, through
// the local ANSI interpreter, to the sysop's screen, which so mirrors the
// caller's.  Colours come from the caller palette (TColourNumber) and,
// inside texts, from the markup bytes of ColourByteTable.  All texts are
// CP437; x is the column 1..80, y the row 1..25 of the caller's screen.
// Modem commands go out raw, past the mirror, through the serial driver's
// SendToModem (base/serial_driver.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// A caller colour, 1..16 (see SetForeground).
using TColourNumber = uint8_t;

inline constexpr TColourNumber kBlack = 1;
inline constexpr TColourNumber kGrey = 2;
inline constexpr TColourNumber kBlue = 3;
inline constexpr TColourNumber kBrightBlue = 4;
inline constexpr TColourNumber kGreen = 5;
inline constexpr TColourNumber kBrightGreen = 6;
inline constexpr TColourNumber kCyan = 7;
inline constexpr TColourNumber kBrightCyan = 8;
inline constexpr TColourNumber kRed = 9;
inline constexpr TColourNumber kBrightRed = 10;
inline constexpr TColourNumber kMagenta = 11;
inline constexpr TColourNumber kBrightMagenta = 12;
inline constexpr TColourNumber kBrown = 13;
inline constexpr TColourNumber kYellow = 14;
inline constexpr TColourNumber kWhite = 15;
inline constexpr TColourNumber kDarkGrey = 16;

struct ColourByte {
  uint8_t Byte;
  TColourNumber Colour;
};

// The markup bytes of WriteText: each selects a foreground colour and is
// never shown.
inline constexpr ColourByte ColourByteTable[] = {
    {0xFC, kGreen},       {0xFD, kBlue},  {0x7C, kGrey},
    {0xE6, kYellow},      {0x7E, kCyan},  {0xF0, kBrightCyan},
    {0xF5, kBrightRed},   {0x7F, kWhite}, {0x80, kBrightBlue},
    {0x82, kBrightGreen},
};

struct PipeColour {
  char Letter;
  TColourNumber Colour;
};

// The pipe codes of WritePipeText: '|' and one of these letters.
inline constexpr PipeColour PipeColourTable[] = {
    {'g', 5},  {'b', 3}, {'r', 4},  {'y', 13}, {'w', 2}, {'K', 16},
    {'M', 12}, {'k', 1}, {'Y', 14}, {'m', 7},  {'p', 7}, {'c', 3},
    {'C', 8},  {'P', 8}, {'R', 10}, {'W', 15}, {'B', 4}, {'G', 6},
};

// The colour a markup byte or a pipe letter selects.
std::optional<TColourNumber> MarkupColourOf(uint8_t byte);
std::optional<TColourNumber> PipeColourOf(char letter);

// The text byte by byte; markup bytes switch the colour.  Unless the call
// is local, a lost carrier ends the call (HangUp) before the next byte.
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
// One row down and to column 1, without CR, LF or scrolling.
void NewLine();
void SetForeground(TColourNumber colour);
void SetBackground(TColourNumber colour);
void MoveCursor(int x, int y);
void ClearToLineEnd();
void ClearScreen();
void ClearScreenWithStatusLine();
void RubOut();
void SetBlink();
void ResetAttributes();
// The text with pipe codes acting and markup bytes shown as they are.
void WritePipeText(std::string_view text);

// One byte to the caller as it is, with the carrier watch of WriteText:
// to the modem unless the call is local, and to the local mirror.
void SendCallerByte(uint8_t byte);
// A byte of the caller's own typing sent back: to the modem unless the
// call is local, and to the local mirror, without the carrier watch.
void EchoCallerByte(uint8_t byte);

// Small texts of the caller screens.
std::string CentreText(std::string_view text);
std::string ExtractArguments(std::string_view command);
bool IsPrintable(uint8_t byte);

// Frames and labels from block and line characters.
void DrawBlockBox(int x1, int y1, int x2, int y2, TColourNumber background);
void DrawDoubleFrame(int x1, int y1, int x2, int y2, TColourNumber foreground,
                     TColourNumber background);
void DrawTitleLabel(int x, int y, std::string_view text);
void ShowFramedMessage(std::string_view text);

}  // namespace torvel
