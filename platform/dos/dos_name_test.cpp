/*
 * Runs tables of names through the functions that convert, check and match DOS names and compares
 * the results byte for byte. An empty expected string stands for a refused name, so refusals run
 * in the same loop as conversions. The loops use EXPECT and print the input, so one wrong row does
 * not hide the rows after it.
 */
#include "platform/dos/dos_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

struct NameCase {
  std::string given;
  std::string canonical;  // "" when DOS refuses the name
};

// Trimming must also follow the cut: ABCDEFG XY cut to eight characters ends in a blank and is
// stored as ABCDEFG. A dot at the very end does not count as a second dot. The literals are split
// behind \x81 and \x01 because a hex escape would swallow the letter that follows.
TEST(CanonicalDosName, TakesTheFormDosStores) {
  const NameCase cases[] = {
      {"tvlmail.tvl", "TVLMAIL.TVL"},
      {"AUTOREORG.TVL", "AUTOREOR.TVL"},
      {"TVL_SETUP.CFG", "TVL_SETU.CFG"},
      {"NET_STAND.TVL", "NET_STAN.TVL"},
      {"PUFFER.", "PUFFER"},
      {"PUFFER", "PUFFER"},
      {"0507421 .PKT", "0507421.PKT"},  // blank padding of a made-up name
      {"050742  .PKT", "050742.PKT"},
      {"ABC.T  ", "ABC.T"},
      {"ABC. ", "ABC"},
      {"ABC.TEXT", "ABC.TEX"},
      {"ABCDEFGH.TX.", "ABCDEFGH.TX"},
      {"ABCDEFG XY.TXT", "ABCDEFG.TXT"},  // the cut falls on a blank
      {"ADR&IRQ.TVL", "ADR&IRQ.TVL"},
      {"spr\x81"
       "che.tvl",
       "SPR\x9A"
       "CHE.TVL"},
      {"\x84\x94\x81\x82\x86\x91\xA4\x87", "\x8E\x99\x9A\x90\x8F\x92\xA5\x80"},
      {"\xE1", "\xE1"},  // ß has no capital
      {".TVL", ""},
      {".", ""},
      {"..", ""},
      {"", ""},
      {"A.B.C", ""},
      {"A*.TXT", ""},
      {"A?.TXT", ""},
      {"A:B", ""},
      {"A\\B", ""},
      {"A/B", ""},
      {"A+B", ""},
      {"A;B", ""},
      {" A", ""},
      {"   ", ""},
      {std::string("A\x01"
                   "B"),
       ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CanonicalDosName(c.given), c.canonical) << c.given;
}

TEST(CanonicalDosName, UpperCasesTheGermanLetters) {
  EXPECT_EQ(CanonicalDosName("sprüche.tvl"_cp), "SPRÜCHE.TVL"_cp);
  EXPECT_EQ(CanonicalDosName("Straße"_cp), "STRAßE"_cp);
}

// The input is UTF-8 and the result CP437. What CanonicalDosName refuses is repaired here:
// archive.tar.gz loses its .gz, and the euro sign, three bytes in UTF-8, becomes one underscore.
TEST(DosNameOfHostName, SeesHostNamesInTheirDosForm) {
  const NameCase cases[] = {
      {"tvlmail.tvl", "TVLMAIL.TVL"},
      {"SPRÜCHE.TVL", "SPRÜCHE.TVL"_cp},
      {"sprüche.tvl", "SPRÜCHE.TVL"_cp},
      {"archive.tar.gz", "ARCHIVE.TAR"},
      {"a long name.text", "A LONG N.TEX"},
      {"price€.txt", "PRICE_.TXT"},
      {"a+b;c.txt", "A_B_C.TXT"},
      {".hidden", ""},
      {"..", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DosNameOfHostName(c.given), c.canonical) << c.given;
}

// The name is judged as it stands, so "A." fails although CanonicalDosName would trim it. The 13
// symbols do not fit one name, so the next two symbol rows share them out.
TEST(IsPlainDosFileName, AcceptsOnlyPlainEightThreeNames) {
  const std::pair<std::string, bool> cases[] = {
      {"X.TVL", true},
      {"abc.pkt", true},
      {"12345678.123", true},
      {"A", true},
      {"ADR&IRQ.TVL", true},
      {"_-!#&'()@^{}~", false},  // too long
      {"_-!#&'(.)@^", true},
      {"{}~", true},
      {"SPR\x9A"
       "CHE.TVL",
       true},
      {"123456789.TXT", false},
      {"A.TEXT", false},
      {"A.", false},
      {".TVL", false},
      {"", false},
      {".", false},
      {"..", false},
      {"..\\X", false},
      {"\\X", false},
      {"C:X", false},
      {"A/B", false},
      {"A\\B", false},
      {"A B", false},
      {"A$.TXT", false},
      {"A%.TXT", false},
      {"A;B", false},
      {"A.B.C", false},
      {"*.*", false},
      {"CON", false},
      {"con", false},
      {"NUL.TXT", false},
      {"PRN.X", false},
      {"AUX", false},
      {"COM1", false},
      {"LPT9.DAT", false},
      {"COM0", true},
      {"COM10", true},
      {"CONSOLE", true},
  };
  for (const auto& [name, plain] : cases)
    EXPECT_EQ(IsPlainDosFileName(name), plain) << name;
}

struct WildcardCase {
  std::string pattern;
  std::string name;
  bool matches;
};

TEST(MatchesDosWildcard, MatchesAsDosDoes) {
  const WildcardCase cases[] = {
      {"*.*", "TVLMAIL.TVL", true},
      {"*.*", "PUFFER", true},
      {"*", "TVLMAIL.TVL", true},
      {"*", "PUFFER", true},
      {"*.PKT", "0507421.PKT", true},
      {"*.pkt", "0507421.PKT", true},
      {"*.PKT", "0507421.PK", false},
      {"*.PKT", "PKT", false},
      {"POLLDAT.*", "POLLDAT", true},
      {"POLLDAT.*", "POLLDAT.001", true},
      {"POLLDAT.*", "POLLDATX.001", false},
      {"*.", "PUFFER", true},
      {"*.", "PUFFER.PKT", false},
      {"PUFFER.", "PUFFER", true},
      {"PUFFER", "PUFFER", true},
      {"PUFFER", "PUFFER.PKT", false},
      {"?.TXT", "A.TXT", true},
      {"?.TXT", "AB.TXT", false},
      {"??.TXT", "A.TXT", true},  // '?' matches nothing at the end
      {"A?C.*", "ABC.X", true},
      {"A?C.*", "AC.X", false},
      {"A*C.TXT", "AXXX.TXT", true},  // what follows '*' is ignored
      {"TVL*.TVL", "TVLMAIL.TVL", true},
      {"TVL*.TVL", "TVLUSER.TVL", true},
      {"TVL*.TVL", "BRETTER.TVL", false},
      {"*.?", "A.B", true},
      {"*.?", "A", true},
      {"*.?", "A.BC", false},
      {"SYSOP.*", "SYSOP.001", true},
      {"CHAT*", "CHAT.001", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesDosWildcard(c.pattern, c.name), c.matches)
        << c.pattern << " vs " << c.name;
}

}  // namespace
}  // namespace torvel
