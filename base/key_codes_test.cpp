#include "base/key_codes.h"

#include <gtest/gtest.h>

#include <map>

#include "base/screen_test_fixture.h"

namespace torvel {
namespace {

// The key codes written out range by range, as the keyboard gives them.
std::map<int, int> ExpectedCodes() {
  std::map<int, int> codes;
  auto range = [&](int firstScan, int lastScan, int firstCode) {
    for (int scan = firstScan; scan <= lastScan; ++scan)
      codes[scan] = firstCode - (scan - firstScan);
  };
  range(59, 68, 250);    // F1 .. F10
  range(84, 93, 240);    // Shift-F1 .. Shift-F10
  range(94, 98, 230);    // Ctrl-F1 .. Ctrl-F5
  range(99, 103, 224);   // Ctrl-F6 .. Ctrl-F10
  range(104, 113, 219);  // Alt-F1 .. Alt-F10
  range(16, 25, 209);    // Alt-Q .. Alt-P
  range(30, 38, 199);    // Alt-A .. Alt-L
  range(44, 50, 190);    // Alt-Z .. Alt-M
  range(120, 129, 183);  // Alt-1 .. Alt-0
  for (auto [scan, code] : {std::pair{71, 173},
                            {73, 172},
                            {79, 171},
                            {81, 170},
                            {115, 169},
                            {116, 168},
                            {117, 167},
                            {118, 166},
                            {114, 165},
                            {82, 163},
                            {83, 162},
                            {72, 161},
                            {80, 160},
                            {77, 159},
                            {75, 158},
                            {119, 157}})
    codes[scan] = code;
  return codes;
}

TEST(KeyCodes, EveryScanCodeMapsAsTheTableSays) {
  const std::map<int, int> expected = ExpectedCodes();
  for (int scan = 0; scan < 256; ++scan) {
    auto found = expected.find(scan);
    const int want = found == expected.end() ? 0 : found->second;
    EXPECT_EQ(MapExtendedKey(static_cast<uint8_t>(scan)), want)
        << "scan " << scan;
  }
}

TEST(KeyCodes, NoKeyGivesTheGapsOrEscape) {
  for (const KeyCodeEntry& entry : KeyCodeTable) {
    EXPECT_NE(entry.Code, 225);
    EXPECT_NE(entry.Code, 164);
    EXPECT_GE(entry.Code, 157);
    EXPECT_LE(entry.Code, 250);
  }
  EXPECT_EQ(MapExtendedKey(130), 0);  // Alt-minus
}

class ReadKeyCodeTest : public testing::LocalScreenTest {};

TEST_F(ReadKeyCodeTest, CharactersStayExtendedKeysBecomeCodes) {
  PushKeys(
      "\"A\" ENTER BS ESC F1 F10 CTRL-F6 ALT-X ALT-- \"ä\" HOME CTRL-PRTSC");
  for (int expected : {65, 13, 8, 164, 250, 241, 224, 189, 0, 0x84, 173, 165})
    EXPECT_EQ(ReadKeyCode(), expected);
}

}  // namespace
}  // namespace torvel
