/*
 * Maps colour attributes to black-and-white ones according to one palette setting that the whole
 * program shares and that stays in effect until it is set again.
 */
#include "ui/application_palette.h"

namespace torvel {
namespace {

ApplicationPalette g_palette = apColor;

// Green, cyan, brown and gray read as light backgrounds; black, blue, red
// and magenta as dark ones.
bool IsLightBackground(unsigned background) {
  return background == 2 || background == 3 || background == 6 ||
         background == 7;
}

}  // namespace

void SetApplicationPalette(ApplicationPalette palette) {
  g_palette = palette <= apMonochrome ? palette : apColor;
}

ApplicationPalette GetApplicationPalette() {
  return g_palette;
}

uint8_t ApplyApplicationPalette(uint8_t colourAttribute) {
  if (g_palette == apColor)
    return colourAttribute;
  const unsigned foreground = colourAttribute & 0x0Fu;
  const unsigned background = (colourAttribute >> 4) & 0x07u;
  const unsigned blink = colourAttribute & 0x80u;
  const bool bright = (foreground & 0x08u) != 0;
  // On a dark background only the foreground counts: 0x4E is bright on red and becomes 0x0F.
  // Foreground 8 is tested before brightness, since it carries the bright bit too and would turn
  // white.
  unsigned shown;
  if (IsLightBackground(background))
    shown = 0x70u | (bright ? 0x0Fu : 0x00u);
  else if (foreground == 0x08u)
    shown = g_palette == apMonochrome ? 0x07u : 0x08u;
  else
    shown = bright ? 0x0Fu : 0x07u;
  return static_cast<uint8_t>(shown | blink);
}

}  // namespace torvel
