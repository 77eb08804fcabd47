/*
 * Checks the compile-time _cp literals against known CP437 bytes, and the run-time converters by
 * round trips, known names and input they must refuse.
 */
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

// Some expected strings are split because a hex escape swallows every hex digit after it: in
// "\xE1" "erdem" the e would otherwise join the escape.
TEST(CpLiteral, GermanTextsBecomeTheirCp437Bytes) {
  EXPECT_EQ("März"_cp, "M\x84rz");
  EXPECT_EQ("Außerdem   : "_cp,
            "Au\xE1"
            "erdem   : ");
  EXPECT_EQ("Möglicher Fehler"_cp, "M\x94glicher Fehler");
  EXPECT_EQ("EMPFÄNGER: "_cp, "EMPF\x8ENGER: ");
  EXPECT_EQ("Größe"_cp,
            "Gr\x94\xE1"
            "e");
  EXPECT_EQ("Übersicht"_cp,
            "\x9A"
            "bersicht");
  EXPECT_EQ("╔═╗║╚╝"_cp, "\xC9\xCD\xBB\xBA\xC8\xBC");
  EXPECT_EQ(""_cp, "");
}

TEST(Cp437, EveryByteSurvivesTheTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all.push_back(static_cast<char>(b));
  auto back = Utf8ToCp437(Cp437ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
  // Byte 0 is left out here, so the glyph round trip is checked for 1 to 255 only.
  auto glyphsBack = Utf8ToCp437(Cp437GlyphsToUtf8(all.substr(1)));
  ASSERT_TRUE(glyphsBack.has_value());
  EXPECT_EQ(*glyphsBack, all.substr(1));
}

TEST(Cp437, FileNamesWithUmlautsTurnIntoUtf8) {
  EXPECT_EQ(Cp437ToUtf8("SPR\x9A"
                        "CHE.TVL"),
            "SPRÜCHE.TVL");
  EXPECT_EQ(Utf8ToCp437("SPRÜCHE.TVL"),
            "SPR\x9A"
            "CHE.TVL");
}

TEST(Cp437, RefusesWhatCp437LacksAndBrokenUtf8) {
  // Well-formed UTF-8, so it is the CP437 lookup that fails; the next two fail in decoding.
  EXPECT_FALSE(Utf8ToCp437("\xE2\x82\xAC").has_value());  // euro sign
  EXPECT_FALSE(Utf8ToCp437("\xC3").has_value());          // cut sequence
  EXPECT_FALSE(Utf8ToCp437("\x80").has_value());          // stray byte
}

}  // namespace
}  // namespace torvel
