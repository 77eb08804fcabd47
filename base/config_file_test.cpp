/*
 * Checks line splitting and key lookup on plain strings first, then the same lookup through a
 * CONFIG.TVL in a temporary tree, and last the EXT.TVL record. The file tests set the node drive
 * to C so that the path built from the node is the one in kConfig. Files are compared byte for
 * byte after use, to show that reading leaves them alone.
 */
#include "base/config_file.h"

#include <gtest/gtest.h>

#include "base/port_settings.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

TEST(ConfigLines, KeyAndValueOfALine) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"DEL_TAGE = 30", "DEL_TAGE", "30"},
      {"del_tage = 30   ", "del_tage", "30"},
      {"CHAT1 = Hallo Welt", "CHAT1", "Hallo Welt"},
      // Without the blank after '=' the value loses its first character.
      {"EDITOR=1", "EDITOR", ""},
      {"EDITOR=12", "EDITOR", "2"},
      {"  LEAD = x", "  LEAD", "x"},
      {"NOEQUALS", "", "OEQUALS"},
      {"=", "", ""},
      {"", "", ""},
      {"A = b = c", "A", "b = c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConfigKeyOf(c.line), c.key) << c.line;
    EXPECT_EQ(ConfigValueOf(c.line), c.value) << c.line;
  }
}

TEST(ConfigLines, FindValueTakesTheLastMatchAndSkipsComments) {
  std::vector<std::string> lines = {
      "; Einstellungen", ";EDITOR = 1",
      "CHAT1 = A",       "chat1 = B",
      "DEL_TAGE = 30",   "EDITOR=1",
      "  EINTASTEN = 1", "kein gleichheitszeichen",
  };
  EXPECT_EQ(FindConfigValue(lines, "CHAT1"), "B");
  EXPECT_EQ(FindConfigValue(lines, "del_tage"), "30");
  // "EDITOR=1" does set the key, but its only character is lost for want of the blank, so the
  // result is "" and not the "0" of an unset key.
  EXPECT_EQ(FindConfigValue(lines, "EDITOR"), "");
  // A leading blank is part of the key, so this key never matches.
  EXPECT_EQ(FindConfigValue(lines, "EINTASTEN"), "0");
  EXPECT_EQ(FindConfigValue(lines, "CHAT_GRUSS"), "0");
  EXPECT_EQ(FindConfigValue({";EDITOR = 1"}, "EDITOR"), "0");
  EXPECT_EQ(FindConfigValue({}, "EDITOR"), "0");
}

using testing::RecordFixture;
using testing::TempTree;

constexpr const char* kConfig = "C:\\TORVEL\\PROGRAMM\\CONFIG.TVL";
constexpr const char* kExternals = "C:\\TORVEL\\PROGRAMM\\EXT.TVL";

TEST(ConfigFile, MissingFileReadsEmptyPresentFileReadsZero) {
  TempTree tree;
  NodeSettings node;
  node.NodeDrive = "C";
  // "" stands for a missing file, while a file that lacks the key gives "0", so a caller can tell
  // the two apart.
  EXPECT_EQ(ReadConfigValue(node, "EDITOR"), "");
  tree.WriteFile(kConfig, "; nur Kommentar\r\n");
  EXPECT_EQ(ReadConfigValue(node, "EDITOR"), "0");
  tree.WriteFile(kConfig, "del_tage = 30\r\nCHAT1 = A\r\nCHAT1 = B\r\n");
  EXPECT_EQ(ReadConfigValue(node, "DEL_TAGE"), "30");
  EXPECT_EQ(ReadConfigValue(node, "chat1"), "B");
}

TEST(ConfigFile, OddLinesNeverCrashAndTheFileIsNotChanged) {
  TempTree tree;
  NodeSettings node;
  node.NodeDrive = "C";
  // The length 6 keeps the two leading NULs, at which a plain C string would end. The literal is
  // split after \x1A because the D and E of DEL_TAGE would otherwise be read as further hex
  // digits.
  std::string odd = std::string("\0\0=\xFF\r\n", 6) + std::string(600, 'K') +
                    " = lang\r\n" + "EDITOR\r\n=\r\n = \r\nEDITOR = 1\n" +
                    "DEL_TAGE = 7\x1A" + "DEL_TAGE = 9\r\n";
  tree.WriteFile(kConfig, odd);
  EXPECT_EQ(ReadConfigValue(node, "EDITOR"), "1");
  EXPECT_EQ(ReadConfigValue(node, "DEL_TAGE"), "7");  // Ctrl-Z ends the text
  // Lines without a key match the empty key: "EDITOR" alone would give "DITOR", but "=" and " = "
  // come later and both have an empty value.
  EXPECT_EQ(ReadConfigValue(node, ""), "");
  EXPECT_EQ(tree.ReadFile(kConfig), odd);
}

TEST(ExternalsFile, RecordRoundTripAndShortFile) {
  TempTree tree;
  RecordFixture f(459);
  const char* fields[] = {"SCAN.EXE", "DOS.EXE", "UED.EXE", "",         "",
                          "",         "",        "frei",    "F9.EXE -x"};
  // A string[50] takes a length byte and 50 characters, so the fields lie 51 bytes apart; i = 8
  // gives 408, the offset of Free6.
  for (std::size_t i = 0; i < 9; ++i)
    f.String(51 * i, 50, fields[i]);
  tree.WriteFile(kExternals, f.Bytes());
  std::optional<TExternalsRecord> record = ReadExternalsRecord(kExternals);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->VirusScanner.Get(), "SCAN.EXE");
  EXPECT_EQ(record->SysopShellProgram.Get(), "DOS.EXE");
  EXPECT_EQ(record->UserEditor.Get(), "UED.EXE");
  EXPECT_EQ(record->Free5.Get(), "frei");
  EXPECT_EQ(record->Free6.Get(), "F9.EXE -x");
  ASSERT_EQ(WriteExternalsRecord(kExternals, *record), 0);
  EXPECT_EQ(tree.ReadFile(kExternals), f.Bytes());

  // One byte short of the 459-byte record is enough to be refused.
  tree.WriteFile(kExternals, f.Bytes().substr(0, 458));
  EXPECT_THROW(ReadExternalsRecord(kExternals), RunTimeError);
  EXPECT_EQ(tree.ReadFile(kExternals), f.Bytes().substr(0, 458));
  EXPECT_FALSE(ReadExternalsRecord("C:\\TORVEL\\PROGRAMM\\NONE.TVL"));
}

}  // namespace
}  // namespace torvel
