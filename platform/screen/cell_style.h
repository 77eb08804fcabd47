// How a DOS attribute is shown on a terminal with the colours it has.
#pragma once

#include <cstdint>

namespace torvel {

// What the terminal can show.
struct TerminalColourSupport {
  int Colours = 8;     // 8 or at least 16
  bool Blink = false;  // the terminal has a blink mode
};

// Colours in terminal numbering (0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white; +8 the bright ones).
struct CellStyle {
  int Foreground = 7;
  int Background = 0;
  bool Bold = false;   // bright foreground on an 8-colour terminal
  bool Blink = false;  // the blink bit, where the terminal blinks
  bool operator==(const CellStyle&) const = default;
};

// The terminal colour of a DOS colour 0..15 (DOS counts blue as 1 and red
// as 4, terminals the other way round).
int TerminalColourOfDosColour(int dosColour);

// Bright foregrounds are bright colours, or bold with only 8 colours; the
// blink bit blinks where the terminal can, else it brightens the
// background where 16 colours allow it.
CellStyle StyleOfAttribute(uint8_t attribute,
                           const TerminalColourSupport& support);

}  // namespace torvel
