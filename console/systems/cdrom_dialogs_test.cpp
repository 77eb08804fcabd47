// The CD-ROM management: the CD-ROM boards with their drive and entries,
// and the import reports kept in CDROM.TVL.
#include "console/systems/cdrom_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "console/systems/systems_test_fixture.h"
#include "mail/board_contents.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel::testing {
namespace {

constexpr const char* kBoards = "C:\\TORVEL\\PROGRAMM\\bretter.TVL";
constexpr const char* kImports = "C:\\TORVEL\\PROGRAMM\\CDROM.TVL";

// Writes one 479-byte board record by bare offsets instead of through TBoardRecord, so a field
// that moves in the struct makes these tests fail.
std::string BoardImage(uint8_t kind, std::string_view name,
                       std::string_view directory, std::string_view drive,
                       uint8_t skip) {
  RecordFixture r(479);
  r.Byte(0, kind).String(8, 60, name).String(69, 8, directory);
  r.Byte(185, skip).String(311, 1, drive);
  return r.Bytes();
}

// The lines are untidy on purpose: blanks behind "SIMTEL", a small drive letter and a blank before
// the 3. ReportImage holds the same values trimmed and with "E" in capitals.
const std::vector<std::string> kReport = {"SIMTEL  ",
                                          "Shareware-Sammlung",
                                          "e",
                                          "SIM9501",
                                          "B",
                                          "1",
                                          "Walnut Creek",
                                          " 3",
                                          "AA",
                                          "AC",
                                          "FILES.BBS",
                                          "4"};

// The report's record as written by hand, field by field.
std::string ReportImage() {
  RecordFixture r(121);
  r.Raw(0, std::string(121, '\0'));  // a new record has no slack bytes
  r.String(0, 20, "SIMTEL").String(21, 40, "Shareware-Sammlung");
  r.String(62, 1, "E").String(64, 8, "SIM9501").String(73, 1, "B");
  r.String(75, 1, "1").String(77, 20, "Walnut Creek").Integer(98, 2, 3);
  r.String(100, 2, "AA").String(103, 2, "AC").String(106, 12, "FILES.BBS");
  r.Integer(119, 2, 4);
  return r.Bytes();
}

class CdromManagement : public SystemsTest {
 protected:
  // Of the four boards the first and the last qualify: the second has its skip flag at 0, and the
  // third has the flag but is a text board.
  void SetUp() override {
    SystemsTest::SetUp();
    tree_.WriteFile(kBoards,
                    BoardImage(kBoardFiles, "/CD/SIMTEL", "1", "C", 1) +
                        BoardImage(kBoardFiles, "/DATEIEN", "2", "C", 0) +
                        BoardImage(kBoardText, "/TEXTE", "3", "C", 1) +
                        BoardImage(kBoardNetFiles, "/CD/NETZ", "4", "D", 1));
    // Board 1 alone gets a contents file, exactly three entries long. The bytes in it do not
    // matter, because the count comes from the size.
    tree_.WriteFile("C:\\TORVEL\\BRETTER\\1\\TORVEL.TVL",
                    std::string(3 * sizeof(TFileEntry), 'x'));
  }
};

TEST_F(CdromManagement, OnlyFileBoardsLeftUncheckedAreCdromBoards) {
  // The result keeps file order, so the fourth board of the file is expected at index 1.
  const std::vector<CdromBoard> boards = ReadCdromBoards(node_);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0].Board.Name.Get(), "/CD/SIMTEL");
  EXPECT_EQ(boards[0].Drive, 'C');
  EXPECT_EQ(boards[0].Entries, std::optional<std::size_t>(3));
  EXPECT_EQ(boards[1].Board.Name.Get(), "/CD/NETZ");
  EXPECT_EQ(boards[1].Drive, 'D');
  EXPECT_EQ(boards[1].Entries, std::nullopt);  // no drive D: here
}

TEST_F(CdromManagement, OtherNodesReachTheBoardsThroughTheirDriveMap) {
  node_.Port = "002";
  // The map is indexed from A as 0, so index 3 stands for D.
  node_.NodeRecord.DriveMap[3] = "C";  // node 001's D: is C: here
  // The ten extra bytes are a cut-off second entry, which the size division must drop to give 1.
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\4\\TORVEL.TVL",
                  std::string(sizeof(TFileEntry) + 10, 'x'));
  const std::vector<CdromBoard> boards = ReadCdromBoards(node_);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[1].Drive, 'C');
  EXPECT_EQ(boards[1].Entries, std::optional<std::size_t>(1));
}

TEST_F(CdromManagement, DamagedOrMissingBoardFilesShowWhatIsWhole) {
  const std::string whole = BoardImage(kBoardFiles, "/CD/A", "1", "C", 1);
  // 479 + 100 bytes: one whole record and a tail that must not become a board.
  const std::string cut = whole + whole.substr(0, 100);
  tree_.WriteFile(kBoards, cut);
  EXPECT_EQ(ReadCdromBoards(node_).size(), 1u);
  // The keys are queued before the window opens, because OpenCdromManagement returns only after
  // the window has been left.
  Keys("ESC");
  OpenCdromManagement(node_);
  // Looking at the list must leave the damaged file as it was, tail included.
  EXPECT_EQ(tree_.ReadFile(kBoards), cut);
  std::filesystem::remove(tree_.HostPath(kBoards));
  EXPECT_TRUE(ReadCdromBoards(node_).empty());
}

TEST_F(CdromManagement, TheWindowListsTheBoardsAndTheImports) {
  tree_.WriteFile(kImports, ReportImage());
  const std::string boards = tree_.ReadFile(kBoards);
  // The first snapshot takes the board list, Enter presses its default button "Importe", the
  // second snapshot takes the import list, and the two Esc close the import list and then the
  // board list.
  Keys("CTRL-PRTSC ENTER CTRL-PRTSC ESC ESC");
  OpenCdromManagement(node_);
  EXPECT_TRUE(SnapshotShows("CD-ROM-VERWALTUNG:"));
  EXPECT_TRUE(SnapshotShows(
      "/CD/SIMTEL                                C:  1                3"));
  EXPECT_TRUE(SnapshotShows("fehlt"));
  EXPECT_FALSE(SnapshotShows("/DATEIEN"));
  EXPECT_TRUE(SnapshotShows("CD-ROM-IMPORTE:"));
  EXPECT_TRUE(SnapshotShows(
      "SIMTEL                E:  SIM9501          3           4"));
  // Both files must be byte for byte the same after viewing.
  EXPECT_EQ(tree_.ReadFile(kBoards), boards);
  EXPECT_EQ(tree_.ReadFile(kImports), ReportImage());
}

TEST_F(CdromManagement, AReportIsAppendedAsItsRecord) {
  CdromImported(node_, kReport);
  EXPECT_EQ(tree_.ReadFile(kImports), ReportImage());
  // The same report again is a second import, not a duplicate to be merged, so the file grows to
  // two records of 121 bytes.
  CdromImported(node_, kReport);
  EXPECT_EQ(tree_.ReadFile(kImports), ReportImage() + ReportImage());
}

TEST_F(CdromManagement, OddReportsAreCutToTheirFields) {
  struct Case {
    std::vector<std::string> fields;
    std::string name;
    uint16_t boards;
    uint16_t imports;
  };
  // The cases cover a report without lines, a name of 30 characters cut to 20, a word in place of
  // a number, a count above 65535 and a negative count.
  const std::vector<Case> cases = {
      {{}, "", 0, 0},
      {{std::string(30, 'N'), "", "", "", "", "", "", "kein", "", "", "",
        "70000"},
       std::string(20, 'N'),
       0,
       65535},
      {{"X", "", "", "", "", "", "", "-5", "", "", "", "12"}, "X", 0, 12},
  };
  for (const Case& c : cases) {
    const TCdromImportRecord record = CdromRecordOf(c.fields);
    EXPECT_EQ(record.Name.Get(), c.name);
    EXPECT_EQ(record.Boards.Get(), c.boards);
    EXPECT_EQ(record.Imports.Get(), c.imports);
  }
}

TEST_F(CdromManagement, AReportBehindACutOffRecordStartsOnItsBoundary) {
  // Three stray bytes follow the first record; were they kept, the new record would start at
  // offset 124 and the reader would see it shifted.
  tree_.WriteFile(kImports, ReportImage() + "abc");
  CdromImported(node_, kReport);
  EXPECT_EQ(tree_.ReadFile(kImports), ReportImage() + ReportImage());
}

}  // namespace
}  // namespace torvel::testing
