// The application's palette as the sysop chooses it: the colours of the
// views, or the same views in black and white or for a monochrome screen.
// The black-and-white forms keep light backgrounds light and dark ones
// dark, so a dialog still stands out from the desktop and a highlight from
// its line.
#pragma once

#include <cstdint>

namespace torvel {

enum ApplicationPalette : uint8_t {
  apColor = 0,
  apBlackWhite = 1,
  apMonochrome = 2,
};

void SetApplicationPalette(ApplicationPalette palette);
ApplicationPalette GetApplicationPalette();

// A view attribute of the colour palette as the current palette shows it.
uint8_t ApplyApplicationPalette(uint8_t colourAttribute);

}  // namespace torvel
