#include "base/switches.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

TEST(Switches, TableNamesEveryBitOnce) {
  std::set<std::pair<int, int>> places;
  int index = 0;
  for (const SwitchInfo& info : SwitchTable()) {
    EXPECT_EQ(static_cast<int>(info.Name), index++);
    EXPECT_TRUE(places.insert({info.Word, info.Bit}).second);
    EXPECT_LT(info.Bit, info.Word == 1 ? 15 : 10);
  }
  EXPECT_EQ(places.size(), 25u);
  EXPECT_EQ(SwitchTable()[9].Label, "Sysop an der Konsole");
  EXPECT_EQ(SwitchTable()[21].Label,
            "Befehlsoberfl\x84"
            "che   sperren");
}

TEST(Switches, NamedSwitchesAreBitsOfTheirWord) {
  TSwitches switches;
  switches.SwitchWords = {512, 0};
  for (const SwitchInfo& info : SwitchTable())
    EXPECT_EQ(switches.Get(info.Name), info.Name == SwitchName::SysopAtConsole)
        << info.Label;

  switches.Set(SwitchName::SysopAtConsole, false);
  switches.Set(SwitchName::SignalTones, true);
  switches.Set(SwitchName::OneKeyInterfaceLocked, true);
  switches.Set(SwitchName::BirthdaysAtLogin, true);
  EXPECT_EQ(switches.SwitchWords[0], 1);
  EXPECT_EQ(switches.SwitchWords[1], (1 << 7) | (1 << 9));
}

TEST(Switches, ParseLinesOfAFile) {
  struct Case {
    std::vector<std::string> lines;
    uint16_t word1;
    uint16_t word2;
    int problemLine;
  };
  const Case cases[] = {
      {{"512", "3"}, 512, 3, 0},
      {{"512"}, 512, 0, 0},  // one line: word 2 = 0
      {{}, 0, 0, 0},         // an empty file reads as zeros
      {{" 7 ", ""}, 7, 0, 0},
      {{"65535", "65535"}, 65535, 65535, 0},
      {{"abc", "4"}, 11, 4, 1},  // a bad line keeps its word
      {{"1", "65536"}, 1, 22, 2},
      {{"-1", "x"}, 11, 22, 1},
  };
  for (const Case& c : cases) {
    TSwitches switches;
    switches.SwitchWords = {11, 22};
    SwitchFileProblem problem;
    ParseSwitchLines(c.lines, switches, problem);
    EXPECT_EQ(switches.SwitchWords[0], c.word1);
    EXPECT_EQ(switches.SwitchWords[1], c.word2);
    EXPECT_EQ(problem.Line, c.problemLine);
  }
}

TEST(Switches, FileTextHasTwoLinesWithoutTheUnusedBits) {
  TSwitches switches;
  EXPECT_EQ(FormatSwitchFile(switches), "0\r\n0\r\n");
  switches.SwitchWords = {0xFFFF, 0xFFFF};
  EXPECT_EQ(FormatSwitchFile(switches), "32767\r\n1023\r\n");
}

}  // namespace
}  // namespace torvel
