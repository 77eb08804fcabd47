// "Schalter & Optionen:" over a real SCHALTER.TVL.
#include <gtest/gtest.h>

#include "base/switches.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"

namespace torvel::testing {
namespace {

using SwitchesDialog = DialogTest;

TEST_F(SwitchesDialog, MissingFileGivesClearBoxesAndTwoZeroLines) {
  TSwitches switches;
  LoadSwitchSettings(switches);
  // Loading alone already creates the file, with a single line; the second line appears only when
  // the dialog writes both words.
  EXPECT_EQ(Program("SCHALTER.TVL"), "0\r\n");
  Keys("CTRL-PRTSC ESC");
  EditSwitches(switches);
  EXPECT_EQ(Program("SCHALTER.TVL"), "0\r\n0\r\n");
  EXPECT_FALSE(Shot(0, "[X]"));
  EXPECT_TRUE(Shot(0, "Schalter & Optionen:"));
}

// One way of leaving the dialog: Name becomes the suffix of the test name, Keys is appended to the
// common key sequence.
struct EndCase {
  const char* Name;
  const char* Keys;
};

class SwitchesEnd : public SwitchesDialog,
                    public ::testing::WithParamInterface<EndCase> {};

// The first box of group 1 and the third of group 2 are set however the
// dialog is left.
TEST_P(SwitchesEnd, SavesTheChangedBoxes) {
  WriteProgram("SCHALTER.TVL", "0\r\n0\r\n");
  TSwitches switches;
  LoadSwitchSettings(switches);
  // SPACE sets box 1 of the first group, which is bit 0 and value 1. TAB changes to the second
  // group and two DOWN reach its third box, which is bit 2 and value 4.
  Keys(std::string("SPACE TAB DOWN DOWN SPACE ") + GetParam().Keys);
  EditSwitches(switches);
  EXPECT_EQ(Program("SCHALTER.TVL"), "1\r\n4\r\n");
  EXPECT_TRUE(switches.Get(SwitchName::SignalTones));
  EXPECT_TRUE(switches.Get(SwitchName::SysopLoginLocalOnly));
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchesEnd,
                         ::testing::Values(EndCase{"Esc", "ESC"},
                                           EndCase{"OkButton", "ALT-O"}),
                         [](const auto& p) {
                           // GoogleTest accepts only letters, digits and underscores here, hence
                           // "OkButton" without a blank.
                           return std::string(p.param.Name);
                         });

// 512 is bit 9, so the tenth box of the first group must be marked and no other one in that group.
TEST_F(SwitchesDialog, SysopAtConsoleIsTheOnlyBoxOf512) {
  WriteProgram("SCHALTER.TVL", "512\r\n0\r\n");
  TSwitches switches;
  LoadSwitchSettings(switches);
  Keys("CTRL-PRTSC ESC");
  EditSwitches(switches);
  ASSERT_EQ(app_->Snapshots.size(), 1u);
  int marked = 0;
  for (int y = 0; y < 25; ++y) {
    const std::string row = ShotText(0, 0, y, 80);
    // A screen row holds boxes of both groups side by side; the first 40 columns limit the search
    // to group 1.
    if (row.substr(0, 40).find("[X]") != std::string::npos) {
      ++marked;
      EXPECT_NE(row.find("Sysop an der Konsole"), std::string::npos) << row;
    }
  }
  EXPECT_EQ(marked, 1);
}

TEST_F(SwitchesDialog, BitsWithoutABoxAreWrittenAsZero) {
  WriteProgram("SCHALTER.TVL", "65535\r\n65535\r\n");
  TSwitches switches;
  LoadSwitchSettings(switches);
  Keys("ESC");
  EditSwitches(switches);
  // The first word keeps its low 15 bits and the second its low 10, and the masked values must
  // also reach the caller's switches.
  EXPECT_EQ(Program("SCHALTER.TVL"), "32767\r\n1023\r\n");
  EXPECT_EQ(switches.SwitchWords[0], 0x7FFF);
  EXPECT_EQ(switches.SwitchWords[1], 0x03FF);
}

TEST_F(SwitchesDialog, WithoutAnApplicationTheFileIsStillWritten) {
  // Without the application no dialog can open, so the words 3 and 5 set in memory have to go to
  // the file as they are.
  app_.reset();
  TSwitches switches;
  switches.SwitchWords = {3, 5};
  EditSwitches(switches);
  EXPECT_EQ(Program("SCHALTER.TVL"), "3\r\n5\r\n");
}

}  // namespace
}  // namespace torvel::testing
