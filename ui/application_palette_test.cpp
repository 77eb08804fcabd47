// The black-and-white and monochrome forms of the view colours.
#include "ui/application_palette.h"

#include <gtest/gtest.h>

namespace torvel::testing {
namespace {

TEST(ApplicationPalette, LightStaysLightAndDarkStaysDark) {
  struct Case {
    uint8_t Colour;
    uint8_t BlackWhite;
    uint8_t Monochrome;
  } const cases[] = {
      {0x70, 0x70, 0x70},  // gray dialog text
      {0x7E, 0x7F, 0x7F},  // yellow shortcut on gray
      {0x2F, 0x7F, 0x7F},  // white on a green button
      {0x30, 0x70, 0x70},  // cyan window
      {0x1F, 0x0F, 0x0F},  // blue viewer, bright text
      {0x17, 0x07, 0x07},  // blue viewer, normal text
      {0x4E, 0x0F, 0x0F},  // red error box
      {0x08, 0x08, 0x07},  // dark gray shadow
      {0xF4, 0xF0, 0xF0},  // blink kept
  };
  for (const Case& c : cases) {
    SetApplicationPalette(apColor);
    EXPECT_EQ(ApplyApplicationPalette(c.Colour), c.Colour);
    SetApplicationPalette(apBlackWhite);
    EXPECT_EQ(ApplyApplicationPalette(c.Colour), c.BlackWhite) << int{c.Colour};
    SetApplicationPalette(apMonochrome);
    EXPECT_EQ(ApplyApplicationPalette(c.Colour), c.Monochrome) << int{c.Colour};
  }
  SetApplicationPalette(static_cast<ApplicationPalette>(7));
  EXPECT_EQ(GetApplicationPalette(), apColor);
}

}  // namespace
}  // namespace torvel::testing
