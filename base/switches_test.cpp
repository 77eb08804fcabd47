/*
 * Checks the switch table, the bit access, the parser and the formatter in memory, then the
 * loaders and the writer on a real file in a temporary tree. The words are mostly preset to values
 * that differ from the expected ones, so a word that was kept can be told from one that was read
 * or zeroed. The file tests also compare the bytes on disk, because loading must not alter an
 * existing file.
 */
#include "base/switches.h"

#include <gtest/gtest.h>

#include <set>

#include "base/settings_test_fixture.h"
#include "platform/dos/dos_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

TEST(Switches, TableNamesEveryBitOnce) {
  std::set<std::pair<int, int>> places;
  int index = 0;
  for (const SwitchInfo& info : SwitchTable()) {
    // Guards the rule that a row's position equals its enum value, on which the lookup by name
    // depends.
    EXPECT_EQ(static_cast<int>(info.Name), index++);
    // The insert reports false when a word and bit pair is already taken.
    EXPECT_TRUE(places.insert({info.Word, info.Bit}).second);
    EXPECT_LT(info.Bit, info.Word == 1 ? 15 : 10);
  }
  EXPECT_EQ(places.size(), 25u);
  EXPECT_EQ(SwitchTable()[9].Label, "Sysop an der Konsole");
  // The literal is split after \x84 because the 'c' that follows would otherwise be read as
  // another hex digit.
  EXPECT_EQ(SwitchTable()[21].Label,
            "Befehlsoberfl\x84"
            "che   sperren");
}

TEST(Switches, NamedSwitchesAreBitsOfTheirWord) {
  TSwitches switches;
  // 512 is bit 9 of word 1, so exactly one of the switches may read as on.
  switches.SwitchWords = {512, 0};
  for (const SwitchInfo& info : SwitchTable())
    EXPECT_EQ(switches.Get(info.Name), info.Name == SwitchName::SysopAtConsole)
        << info.Label;

  switches.Set(SwitchName::SysopAtConsole, false);
  switches.Set(SwitchName::SignalTones, true);
  switches.Set(SwitchName::OneKeyInterfaceLocked, true);
  switches.Set(SwitchName::BirthdaysAtLogin, true);
  EXPECT_EQ(switches.SwitchWords[0], 1);
  // 128 + 512: setting the second switch must leave the first one standing.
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
    // The presets 11 and 22 show up wherever a bad line keeps its word. Good values come through
    // unmasked here, even 65535, and with two bad lines the first is the one reported.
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
  // 0xFFFF cut to 15 bits is 32767, and cut to 10 bits is 1023.
  EXPECT_EQ(FormatSwitchFile(switches), "32767\r\n1023\r\n");
}

using testing::TempTree;

constexpr const char* kFile = "C:\\TORVEL\\PROGRAMM\\SCHALTER.TVL";

class SwitchFile : public testing::SettingsTest {};

TEST_F(SwitchFile, ModulesLoadTheNamedSwitches) {
  tree_.WriteFile(kFile, "33280\r\n129\r\n");  // 512 + bit 15; bits 0 and 7
  TSwitches switches;
  // Bit 0 is set beforehand in both words: the file must clear it in word 1 and set it again in
  // word 2.
  switches.SwitchWords = {1, 1};
  LoadSwitches(switches);
  EXPECT_EQ(switches.SwitchWords[0], 512);  // bit 15 has no switch
  EXPECT_EQ(switches.SwitchWords[1], 129);
  EXPECT_TRUE(switches.Get(SwitchName::SysopAtConsole));
  EXPECT_FALSE(switches.Get(SwitchName::SignalTones));
  EXPECT_TRUE(switches.Get(SwitchName::GeonetNewFilesOnly));
  EXPECT_TRUE(switches.Get(SwitchName::OneKeyInterfaceLocked));
  // Dropping bit 15 happens in memory only.
  EXPECT_EQ(tree_.ReadFile(kFile), "33280\r\n129\r\n");
}

TEST_F(SwitchFile, ModulesWithoutTheFileKeepTheirSwitches) {
  TSwitches switches;
  switches.SwitchWords = {5, 6};
  LoadSwitches(switches);
  EXPECT_EQ(switches.SwitchWords, (std::array<uint16_t, 2>{5, 6}));
  // This loader must not create the file, unlike the console's.
  EXPECT_FALSE(tree_.Exists(kFile));
}

TEST_F(SwitchFile, TheConsoleCreatesAMissingFile) {
  TSwitches switches;
  switches.SwitchWords = {5, 6};
  LoadSwitchSettings(switches);
  EXPECT_EQ(switches.SwitchWords, (std::array<uint16_t, 2>{0, 0}));
  EXPECT_EQ(tree_.ReadFile(kFile), "0\r\n");
  // Read again, the one line gives word 1 and word 2 = 0.
  switches.SwitchWords = {5, 6};
  LoadSwitchSettings(switches);
  EXPECT_EQ(switches.SwitchWords, (std::array<uint16_t, 2>{0, 0}));
  // Writing replaces the single line by the full two.
  WriteSwitchSettings(switches);
  EXPECT_EQ(tree_.ReadFile(kFile), "0\r\n0\r\n");
}

TEST_F(SwitchFile, EmptyAndBadFilesNeverCrashAndAreNotChanged) {
  struct Case {
    std::string bytes;
    std::array<uint16_t, 2> words;
    bool told;
  };
  const Case cases[] = {
      {"", {0, 0}, false},
      {"\r\n", {0, 0}, false},
      {"512", {512, 0}, false},
      {"17\n3\n", {17, 3}, false},
      {"x\r\n3\r\n", {9, 3}, true},
      {"4\r\n70000\r\n", {4, 9}, true},
      {"\x1A"
       "5\r\n",
       {0, 0},
       false},  // Ctrl-Z ends a text file
  };
  for (const Case& c : cases) {
    tree_.WriteFile(kFile, c.bytes);
    // Clears the message of the case before, which would otherwise still stand on row 1.
    screen_.ClrScr();
    TSwitches switches;
    // 9 marks a word that was kept: "x" leaves it, 70000 exceeds 65535 and leaves it too, while an
    // empty line gives 0.
    switches.SwitchWords = {9, 9};
    LoadSwitchSettings(switches);
    EXPECT_EQ(switches.SwitchWords, c.words) << c.bytes;
    // The screen must speak up for bad lines and stay silent for empty or short files.
    EXPECT_EQ(!Row(1).empty(), c.told) << c.bytes;
    EXPECT_EQ(tree_.ReadFile(kFile), c.bytes);
  }
}

TEST_F(SwitchFile, WritingKeepsOnlyTheBitsOfTheCheckBoxes) {
  TSwitches switches;
  switches.SwitchWords = {0xFFFF, 0xFFFF};
  WriteSwitchSettings(switches);
  EXPECT_EQ(tree_.ReadFile(kFile), "32767\r\n1023\r\n");
  switches.SwitchWords = {512, 64};
  WriteSwitchSettings(switches);
  TSwitches read;
  LoadSwitches(read);
  // 512 and 64 lie inside the masks, so they come back unchanged.
  EXPECT_EQ(read.SwitchWords, (std::array<uint16_t, 2>{512, 64}));
  // The switch file must be alone in the directory, so the replacing write left no temporary file
  // behind.
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\PROGRAMM"),
            std::vector<std::string>{"SCHALTER.TVL"});
}

}  // namespace
}  // namespace torvel
