#include "base/config_file.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(FindConfigValue(lines, "EDITOR"), "");
  // A leading blank is part of the key, so this key never matches.
  EXPECT_EQ(FindConfigValue(lines, "EINTASTEN"), "0");
  EXPECT_EQ(FindConfigValue(lines, "CHAT_GRUSS"), "0");
  EXPECT_EQ(FindConfigValue({";EDITOR = 1"}, "EDITOR"), "0");
  EXPECT_EQ(FindConfigValue({}, "EDITOR"), "0");
}

}  // namespace
}  // namespace torvel
