// The board administration: new boards with their directory, edited and
// deleted boards in bretter.TVL.
#include "console/systems/board_admin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/record_access.h"
#include "console/systems/systems_test_fixture.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel::testing {
namespace {

constexpr const char* kBoards = "C:\\TORVEL\\PROGRAMM\\bretter.TVL";

// Sets the record by byte offsets instead of through TBoardRecord, so the tests also check the
// layout of the struct against the file. A string takes its length byte plus its maximum: the name
// at 8 with 60 characters ends at 68, and the directory follows at 69.
std::string BoardImage(std::string_view name, std::string_view directory,
                       uint8_t readLevel = 1) {
  RecordFixture r(479);
  r.Byte(0, 0).String(1, 6, "").String(8, 60, name).String(69, 8, directory);
  r.String(78, 20, "SYSOP").Byte(99, readLevel).Byte(100, 1).Byte(101, 0);
  r.String(102, 50, "").String(181, 3, "0").String(208, 78, "");
  r.String(291, 10, "").String(302, 8, "").String(311, 1, "C");
  r.String(315, 80, "alt").String(396, 80, "").String(477, 1, "");
  return r.Bytes();
}

std::vector<TBoardRecord> StoredBoards() {
  return ReadRecordsIfPresent<TBoardRecord>(kBoards);
}

class BoardAdministration : public SystemsTest {
 protected:
  void SetUp() override {
    SystemsTest::SetUp();
    node_.Setup.SysopName = "Sysop Sam";
    tree_.WriteFile(kBoards, BoardImage("/ALT", "1"));
    // The number the next new board gets as its directory; creating one raises it to 8.
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TORVEL.NR", "7\r\n");
  }
  // The keys are queued first because the call returns only when the window is closed. A key
  // sequence must therefore end by leaving the list.
  void Run(std::string_view keys) {
    Keys(std::string(keys));
    OpenBoardManagement(node_);
  }
};

TEST_F(BoardAdministration, NewBoardGetsItsDirectoryAndNumber) {
  // Two tabs and a space press "Einfügen". ALT-L jumps to the read level, CTRL-Y clears its
  // default and ENTER confirms. CTRL-PRTSC takes the snapshot of the list that is checked below.
  Run("TAB TAB SPACE \"/NEU/EINS\" ALT-L CTRL-Y \"2\" ENTER CTRL-PRTSC ESC");
  const auto boards = StoredBoards();
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[1].Name.Get(), "/NEU/EINS");
  EXPECT_EQ(boards[1].Directory.Get(), "7");
  EXPECT_EQ(boards[1].ReadLevel, 2);
  EXPECT_EQ(boards[1].Manager.Get(), "Sysop Sam");
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\BRETTER\\7\\Tvlmail.TVL"));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TORVEL.NR").substr(0, 1),
            "8");
  EXPECT_TRUE(SnapshotShows("/NEU/EINS"));
}

TEST_F(BoardAdministration, NameMustBeNewAndGiven) {
  // The first ENTER sends an empty name, the second attempt an existing one in lower case. Each
  // box is photographed and closed with ENTER; then one ESC leaves the dialog and one the list.
  Run("TAB TAB SPACE CTRL-Y ENTER CTRL-PRTSC ENTER "
      "CTRL-Y \"/alt\" ENTER CTRL-PRTSC ENTER ESC ESC");
  EXPECT_TRUE(SnapshotShows("Brett-Name fehlt !!"));
  EXPECT_TRUE(SnapshotShows("Brett ist bereits vorhanden !!"));
  EXPECT_EQ(StoredBoards().size(), 1u);
}

TEST_F(BoardAdministration, EditedBoardKeepsItsNameAndWhatIsNotShown) {
  // "x" is refused as a level, the dialog comes back, and "9" is accepted on the second try.
  Run("ENTER ALT-L CTRL-Y \"x\" ENTER CTRL-PRTSC ENTER "
      "ALT-L CTRL-Y \"9\" ENTER ESC");
  EXPECT_TRUE(SnapshotShows("Level und Löschtage müssen Zahlen sein !!"));
  const auto boards = StoredBoards();
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].Name.Get(), "/ALT");
  EXPECT_EQ(boards[0].ReadLevel, 9);
  // The directory is not in the dialog and must come through the edit unchanged.
  EXPECT_EQ(boards[0].Directory.Get(), "1");
}

TEST_F(BoardAdministration, DeleteAsksFirst) {
  // The question is first left with ESC, which leads back to the list, then asked again and
  // confirmed with ENTER.
  Run("TAB TAB TAB SPACE CTRL-PRTSC ESC TAB TAB TAB SPACE ENTER ESC");
  EXPECT_TRUE(SnapshotShows("Brett /ALT wirklich löschen ?"));
  EXPECT_TRUE(StoredBoards().empty());
}

}  // namespace
}  // namespace torvel::testing
