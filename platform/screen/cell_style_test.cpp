/*
 * Checks the colour table for all sixteen DOS colours, then whole attributes on terminals with 8
 * or 16 colours, with and without blink.
 */
#include "platform/screen/cell_style.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(CellStyle, DosColoursBecomeTerminalColours) {
  // DOS: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 grey.
  const int expected[16] = {0, 4,  2,  6,  1, 5,  3,  7,
                            8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos)
    EXPECT_EQ(TerminalColourOfDosColour(dos), expected[dos]) << dos;
}

TEST(CellStyle, AttributesOnTerminalsOfEachKind) {
  const TerminalColourSupport sixteen{16, false};
  const TerminalColourSupport sixteenBlinking{16, true};
  const TerminalColourSupport eight{8, false};
  const TerminalColourSupport eightBlinking{8, true};
  struct Case {
    uint8_t attribute;
    TerminalColourSupport support;
    // The values in braces below are foreground, background, bold and blink.
    CellStyle style;
  };
  // 0x9C runs on all four terminals. With 16 colours and no blink, its background 1 becomes 1 | 8
  // = 9, which is terminal colour 12; with 8 colours and no blink it stays 4.
  for (const Case& c : {
           Case{0x07, sixteen, {7, 0, false, false}},
           Case{0x1E, sixteen, {11, 4, false, false}},  // yellow on blue
           Case{0x4F, sixteen, {15, 1, false, false}},  // white on red
           Case{0x1E, eight, {3, 4, true, false}},      // bold brown
           Case{0x08, eight, {0, 0, true, false}},      // dark grey
           Case{0x9C, sixteenBlinking, {9, 4, false, true}},
           Case{0x9C, sixteen, {9, 12, false, false}},  // bright background
           Case{0x9C, eightBlinking, {1, 4, true, true}},
           Case{0x9C, eight, {1, 4, true, false}},  // blink lost
       }) {
    // The attribute is printed through int, since a uint8_t would appear as a character.
    EXPECT_EQ(StyleOfAttribute(c.attribute, c.support), c.style)
        << std::hex << int(c.attribute) << " colours " << c.support.Colours
        << " blink " << c.support.Blink;
  }
}

}  // namespace
}  // namespace torvel
