/*
 * Checks TreatmentOf by name and runs ScanFileBoard on a file board in a temporary DOS tree. A
 * test writes files and a contents file, calls Scan, and then compares the entries, the totals,
 * the report and the stored board list. The last two tests use a scripted unpacker, which changes
 * shared files in the middle of a scan and so plays the part of another node.
 */
#include "console/reorg/file_board_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/reorg/reorg_test_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::BytesOfAll;
using testing::FileBoardTest;
using testing::kSysopName;
using testing::MakeBoard;
using testing::MakeEntry;

// The names next to the rules matter most: XTVLMRK.001 and 100000.TMP hold a deleted part behind
// other characters, while BATCH.ZIP and TORVEL.BAK come close to ".BAT" without containing it.
TEST(BoardFileTreatment, WorkFilesGoTheBoardsOwnFilesStay) {
  const std::pair<const char*, BoardFileTreatment> cases[] = {
      {"UPLOAD.BAT", BoardFileTreatment::kDelete},
      {"XTVLMRK.001", BoardFileTreatment::kDelete},
      {"100000.TMP", BoardFileTreatment::kDelete},
      {"REPOLL", BoardFileTreatment::kDelete},
      {"FILE_ID.DIZ", BoardFileTreatment::kDelete},
      {"TXMP.TVL", BoardFileTreatment::kDelete},
      {"AUTOREOR.TVL", BoardFileTreatment::kDelete},
      {"TORVEL.TVL", BoardFileTreatment::kKeep},
      {"SCREEN.ANS", BoardFileTreatment::kKeep},
      {"TVLMAIL.TVL", BoardFileTreatment::kKeep},
      {"FILES.TVL", BoardFileTreatment::kKeep},
      {"SPIEL.ZIP", BoardFileTreatment::kScan},
      {"BATCH.ZIP", BoardFileTreatment::kScan},
      {"TORVEL.BAK", BoardFileTreatment::kScan},
  };
  for (const auto& [name, treatment] : cases)
    EXPECT_EQ(TreatmentOf(name), treatment) << name;
}

class FileBoardScan : public FileBoardTest {
 protected:
  FileBoardScan() {
    // A text board stands in front, so the scanned board is at place 1 and a date written to the
    // wrong record can be noticed.
    WriteBoards({MakeBoard(kBoardText, "AAA", "1"), run_.Board});
  }
  // ScanFileBoard works on the current directory, so the change has to come first. The report is
  // closed to make its lines readable.
  void Scan() {
    ASSERT_TRUE(ChangeDirectory(dir_));
    ScanFileBoard(run_);
    run_.Report.Close();
  }
};

TEST_F(FileBoardScan, AFileWithoutEntryIsEnteredAtTheEnd) {
  WriteFiles({"A.ZIP"});
  // The description lies inside the archive; both of its lines must reach the entry and the
  // report.
  tree_.WriteFile(dir_ + "\\B.ZIP",
                  Archive("FILE_ID.DIZ", {"Das Spiel B", "zweite Zeile"}));
  WriteContents(dir_, {MakeEntry("A.ZIP", "Hans Meier", "01.02.2024", "1500")});
  Scan();
  std::vector<TFileEntry> entries = Contents(dir_);
  ASSERT_EQ(entries.size(), 2u);
  // Built up from zero and compared byte for byte, so leftovers in unused fields would fail the
  // test as well.
  TFileEntry expected = ZeroRecord<TFileEntry>();
  expected.FileName = "B.ZIP";
  // The name remains SYSTEM because B.ZIP is the last file: no later lookup passes over the new
  // entry and repairs it.
  expected.Uploader = "SYSTEM";
  expected.Downloads = "0";
  expected.UploadDate = "15.03.2024";
  expected.UploadTime = "10:00:00";
  expected.SizeText = std::to_string(tree_.ReadFile(dir_ + "\\B.ZIP").size());
  expected.Description[0] = "Keine Beschreibung vorhanden";
  expected.Description[0] = "Das Spiel B";  // over the first text
  expected.Description[1] = "zweite Zeile";
  EXPECT_EQ(RecordToBytes(entries[1]), RecordToBytes(expected));
  // A file entered in this run counts from the next one on.
  EXPECT_EQ(run_.Totals.Files, 1);
  // The 1500 comes from the size text of A.ZIP's entry, not from the file on disk.
  EXPECT_EQ(run_.Totals.FileBytes, 1500.0);
  EXPECT_EQ(
      ReportLines(),
      (std::vector<std::string>{
          "* BIN: DATEIEN/SPIELE",
          "- Datei: B.ZIP        wurde gefunden und eingefügt..."_cp, "",
          "B.ZIP    wird nach FILE_ID.DIZ durchsucht... -> FILE_ID.DIZ wurde "
          "gefunden und übernommen."_cp,
          "----> Das Spiel B", "----> zweite Zeile", std::string(76, '\xC4')}));
  // The board's last entry is now.
  std::vector<TBoardRecord> boards = StoredBoards();
  EXPECT_EQ(boards[1].LastDate.Get(), "15.03.2024");
  EXPECT_EQ(boards[1].LastTime.Get(), "10:00:00");
  EXPECT_EQ(boards[0].LastDate.Get(), "01.03.2024");
}

// An empty contents file shows that neither SCREEN.ANS nor the contents file itself is entered.
// The deletions leave no line in the report.
TEST_F(FileBoardScan, WorkFilesAreDeletedAndTheBoardsOwnLeftAlone) {
  WriteFiles({"UPLOAD.BAT", "REPOLL", "SCREEN.ANS", "00000.TMP"});
  WriteContents(dir_, {});
  Scan();
  EXPECT_EQ(tree_.HostNames(dir_),
            (std::vector<std::string>{"SCREEN.ANS", "TORVEL.TVL"}));
  EXPECT_TRUE(Contents(dir_).empty());
  EXPECT_EQ(run_.Totals.Files, 0);
  EXPECT_EQ(Report(), "");
}

// D.ZIP is the one file, so a single lookup reads the entries up to the fourth. The fifth has the
// same wrong uploader as the first and shows where reading stops.
TEST_F(FileBoardScan, EntriesReadOnTheWayAreRepaired) {
  WriteFiles({"D.ZIP"});
  TFileEntry system = MakeEntry("A.ZIP", "SYSTEM");
  TFileEntry blank = MakeEntry("B.ZIP", "Eva", "1.1.1997  ");
  // One day after the test's today, 15.03.2024, and so the nearest date that counts as being in
  // the future.
  TFileEntry future = MakeEntry("C.ZIP", "Eva", "16.03.2024");
  TFileEntry old = MakeEntry("D.ZIP", "Eva", "24.12.1999");
  TFileEntry after = MakeEntry("E.ZIP", "SYSTEM");
  WriteContents(dir_, {system, blank, future, old, after});
  Scan();
  std::vector<TFileEntry> entries = Contents(dir_);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].Uploader.Get(), kSysopName);
  EXPECT_EQ(entries[1].UploadDate.Get(), "15.03.2024");
  EXPECT_EQ(entries[1].UploadTime.Get(), "10:00:00");
  EXPECT_EQ(entries[2].UploadDate.Get(), "15.03.2024");
  // A date of the last century is no date to come.
  EXPECT_EQ(RecordToBytes(entries[3]), RecordToBytes(old));
  // Entries behind the match are not read.
  EXPECT_EQ(RecordToBytes(entries[4]), RecordToBytes(after));
  EXPECT_EQ(
      ReportLines(),
      (std::vector<std::string>{
          "- A.ZIP       " +
              PadRight(" UPLOADER=SYSTEM. Jetzt -> Olaf Sysop", 60),
          // Cut to 60 characters: the closing " !" is lost.
          "- B.ZIP        hat besitzt ein falsches Upload-Datum. Auf HEUTE "
          "korregiert",
          "- C.ZIP        hat besitzt ein falsches Upload-Datum. Eintrag "
          "korregiert !"}));
}

// F0 to F3 have no files of their own. Z.ZIP is entered last so that its lookup has to read all
// four on the way.
TEST_F(FileBoardScan, DatesThatReadAsNoDateAreSetToToday) {
  WriteFiles({"Z.ZIP"});
  const char* const dates[] = {"", "1.1.97", "xx.yy.zzzz", "24.12.97"};
  std::vector<TFileEntry> entries;
  for (const char* date : dates)
    entries.push_back(
        MakeEntry(std::string("F") + std::to_string(entries.size()) + ".ZIP",
                  "Eva", date));
  entries.push_back(MakeEntry("Z.ZIP"));
  WriteContents(dir_, entries);
  Scan();
  entries = Contents(dir_);
  EXPECT_EQ(entries[0].UploadDate.Get(), "15.03.2024");
  EXPECT_EQ(entries[1].UploadDate.Get(), "15.03.2024");
  EXPECT_EQ(entries[2].UploadDate.Get(), "15.03.2024");
  EXPECT_EQ(entries[3].UploadDate.Get(), "24.12.97");  // two digits: 1997
}

// The entries carry faults that a normal scan would repair, and the directory holds a work file
// and a file without entry. All of it must stay as it is, and the report stays empty.
TEST_F(FileBoardScan, ABoardWithoutFileCheckCountsItsContentsFileOnly) {
  run_.Board.SkipFileCheck = 1;
  WriteFiles({"UPLOAD.BAT", "NEU.ZIP"});
  std::vector<TFileEntry> entries = {MakeEntry("A.ZIP", "SYSTEM", "", "100"),
                                     MakeEntry("B.ZIP", "Eva", "x", "200"),
                                     MakeEntry("C.ZIP", "Eva", "x", "x")};
  WriteContents(dir_, entries);
  Scan();
  EXPECT_EQ(run_.Totals.Files, 3);
  // 100 + 200, and nothing for the size "x", although its entry is among the three files.
  EXPECT_EQ(run_.Totals.FileBytes, 300.0);
  EXPECT_EQ(tree_.ReadFile(dir_ + "\\TORVEL.TVL"), BytesOfAll(entries));
  EXPECT_TRUE(tree_.Exists(dir_ + "\\UPLOAD.BAT"));
  EXPECT_EQ(Report(), "");
}

TEST_F(FileBoardScan, AMissingContentsFileIsCreatedAndFilled) {
  WriteFiles({"A.ZIP"});
  Scan();
  EXPECT_EQ(ContentNames(dir_), std::vector<std::string>{"A.ZIP"});
  // The file holds no description, so this text has taken the place of the one the new entry
  // starts with.
  EXPECT_EQ(Contents(dir_)[0].Description[0].Get(), "Keine DIZ vorhanden !!");
}

TEST_F(FileBoardScan, ACutOffEntryDoesNotCostTheOthers) {
  // A write that died left half an entry behind two whole ones; they and
  // their descriptions must stay, and no file is entered a second time.
  WriteFiles({"A.ZIP", "B.ZIP"});
  std::string bytes = BytesOfAll(
      std::vector<TFileEntry>{MakeEntry("A.ZIP"), MakeEntry("B.ZIP")});
  // The 300 extra bytes are too few for an entry. If they upset the reading, A.ZIP and B.ZIP would
  // seem to be missing and would be entered again.
  tree_.WriteFile(dir_ + "\\TORVEL.TVL", bytes + std::string(300, 'x'));
  Scan();
  EXPECT_EQ(ContentNames(dir_), (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
  EXPECT_EQ(run_.Totals.Files, 2);
}

TEST_F(FileBoardScan, TheBoardsDateIsWrittenByNameWhileTheListChanges) {
  // While the unpacker runs, another node puts a new board in front of
  // this one: the date must reach this board, not the one at its old place.
  std::vector<TBoardRecord> changed = {MakeBoard(kBoardText, "AAA", "1"),
                                       MakeBoard(kBoardText, "ABC", "3"),
                                       run_.Board};
  tree_.WriteFile("C:\\TORVEL\\NEU.TVL", BytesOfAll(changed));
  // The script replaces the board list while the description of A.ZIP is being fetched, which is
  // before the scan writes the board's date.
  InstallUnpacker("cp '" + tree_.HostPath("C:\\TORVEL\\NEU.TVL").string() +
                  "' '" + tree_.HostPath(Program("bretter.TVL")).string() +
                  "'\n");
  WriteFiles({"A.ZIP"});
  Scan();
  std::vector<TBoardRecord> boards = StoredBoards();
  ASSERT_EQ(boards.size(), 3u);
  // ABC now has place 1, where the scanned board stood before. A write by place would have changed
  // its date.
  EXPECT_EQ(RecordToBytes(boards[1]), RecordToBytes(changed[1]));
  EXPECT_EQ(boards[2].Name.Get(), "DATEIEN/SPIELE");
  EXPECT_EQ(boards[2].LastDate.Get(), "15.03.2024");
}

TEST_F(FileBoardScan, AnUploadEnteredDuringTheScanIsNotEnteredTwice) {
  // The online mailbox of another node enters C.ZIP while the scan works
  // on A.ZIP (here: while the unpacker runs).
  tree_.WriteFile("C:\\TORVEL\\C.ENT", RecordToBytes(MakeEntry("C.ZIP")));
  // The script appends to TORVEL.TVL by its bare name, so it relies on running in the board's
  // directory.
  InstallUnpacker("cat '" + tree_.HostPath("C:\\TORVEL\\C.ENT").string() +
                  "' >> TORVEL.TVL\n");
  WriteFiles({"A.ZIP", "C.ZIP"});
  WriteContents(dir_, {});
  Scan();
  // A.ZIP's entry is appended behind the foreign one. The scan then expects one entry's size but
  // finds two, reads the file again and meets C.ZIP there; without that second reading C.ZIP would
  // be listed twice.
  EXPECT_EQ(ContentNames(dir_), (std::vector<std::string>{"C.ZIP", "A.ZIP"}));
}

}  // namespace
}  // namespace torvel
