/*
 * Translates DOS attribute bytes into terminal colours, bold and blink, according to what the
 * terminal supports.
 */
#include "platform/screen/cell_style.h"

namespace torvel {

int TerminalColourOfDosColour(int dosColour) {
  // Swaps the blue and red bits: DOS 1 becomes 4 and DOS 3 becomes 6, while 2 and 5 stay.
  static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kBase[dosColour & 7] + ((dosColour & 8) ? 8 : 0);
}

CellStyle StyleOfAttribute(uint8_t attribute,
                           const TerminalColourSupport& support) {
  const int foreground = attribute & 0x0F;
  // For 0x9C the foreground is 12, the background 1, and the blink bit is set.
  const int background = (attribute >> 4) & 0x07;
  const bool blinkBit = (attribute & 0x80) != 0;
  const bool sixteen = support.Colours >= 16;

  CellStyle style;
  if (sixteen) {
    style.Foreground = TerminalColourOfDosColour(foreground);
  } else {
    style.Foreground = TerminalColourOfDosColour(foreground & 7);
    style.Bold = (foreground & 8) != 0;
  }
  style.Background = TerminalColourOfDosColour(background);
  if (blinkBit) {
    if (support.Blink)
      style.Blink = true;
    else if (sixteen)
      style.Background = TerminalColourOfDosColour(background | 8);
  }
  return style;
}

}  // namespace torvel
