/*
 * Runs the content check on a board directory built by the fixture and compares the contents file,
 * the report and the recorded unpacker calls with what is expected. Most tests write files and
 * entries, call Check and then read the results back. Two groups of cases call TakeFileDescription
 * directly, without a contents file, to look at the fallback texts.
 */
#include "console/reorg/contents_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/reorg/reorg_test_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::FileBoardTest;
using testing::MakeBoard;
using testing::MakeEntry;

class ContentsCheck : public FileBoardTest {
 protected:
  // Changes into the board directory first, since the check works on the current one, and closes
  // the report so that ReportLines can be compared afterwards.
  void Check() {
    ASSERT_TRUE(ChangeDirectory(dir_));
    CheckBoardEntries(run_);
    run_.Report.Close();
  }
  // Emptying the first line is enough for the entry to count as undescribed.
  TFileEntry Undescribed(const std::string& name) const {
    TFileEntry entry = MakeEntry(name);
    entry.Description[0] = "";
    return entry;
  }
};

TEST_F(ContentsCheck, EntriesOfFilesThatAreGoneAreReportedAndRemoved) {
  WriteFiles({"B.ZIP"});
  // A.ZIP stands here twice without a file, so it must be reported and removed twice.
  WriteContents(dir_, {MakeEntry("A.ZIP"), MakeEntry("B.ZIP"),
                       MakeEntry("A.ZIP"), MakeEntry("..\\X.ZIP")});
  // The file does exist, but one directory up: an entry name with a path in it must count as gone
  // all the same.
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\X.ZIP", "liegt daneben");
  Check();
  EXPECT_EQ(ContentNames(dir_), std::vector<std::string>{"B.ZIP"});
  const std::string gone = " existiert nicht mehr. Wurde Datei gelöscht."_cp;
  EXPECT_EQ(ReportLines(), (std::vector<std::string>{
                               "- " + PadRight("A.ZIP", 50) + gone,
                               "- " + PadRight("A.ZIP", 50) + gone,
                               "- " + PadRight("..\\X.ZIP", 50) + gone}));
}

TEST_F(ContentsCheck, ANameEnteredTwiceLosesItsFirstEntry) {
  WriteFiles({"A.ZIP", "B.ZIP", "C.ZIP"});
  TFileEntry first = MakeEntry("A.ZIP", "Erster");
  TFileEntry second = MakeEntry("A.ZIP", "Zweiter");
  // The two A.ZIP entries differ in their uploader, which shows below that the first one went and
  // the second stayed.
  WriteContents(dir_, {first, MakeEntry("B.ZIP"), second, MakeEntry("C.ZIP"),
                       MakeEntry("C.ZIP"), MakeEntry("C.ZIP")});
  Check();
  std::vector<TFileEntry> entries = Contents(dir_);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].FileName.Get(), "B.ZIP");
  EXPECT_EQ(entries[1].Uploader.Get(), "Zweiter");
  // Three entries of one name all stay: only a pair is a duplicate.
  EXPECT_EQ(
      ContentNames(dir_),
      (std::vector<std::string>{"B.ZIP", "A.ZIP", "C.ZIP", "C.ZIP", "C.ZIP"}));
  EXPECT_EQ(ReportLines(), std::vector<std::string>{
                               "Doppelter Eintrag im Brett für Datei: A.ZIP - "
                               "ein Eintrag wurde gelöscht!"_cp});
}

// TXMP.TVL exists as a file here, so the entry goes because of its name and not because its file
// is missing.
TEST_F(ContentsCheck, AnEntryNamedAfterTheWorkFileIsAlwaysRemoved) {
  WriteFiles({"TXMP.TVL", "A.ZIP"});
  WriteContents(dir_, {MakeEntry("TXMP.TVL"), MakeEntry("A.ZIP")});
  Check();
  EXPECT_EQ(ContentNames(dir_), std::vector<std::string>{"A.ZIP"});
}

TEST_F(ContentsCheck, AnEmptyRequestNameGetsTheFileName) {
  WriteFiles({"A.ZIP"});
  TFileEntry entry = MakeEntry("A.ZIP");
  entry.RequestName = "";
  WriteContents(dir_, {entry});
  Check();
  EXPECT_EQ(Contents(dir_)[0].RequestName.Get(), "A.ZIP");
  // Comparing the whole record shows that nothing but the request name was changed.
  entry.RequestName = "A.ZIP";
  EXPECT_EQ(RecordToBytes(Contents(dir_)[0]), RecordToBytes(entry));
}

TEST_F(ContentsCheck, AnEntryWithoutTheFirstThreeLinesIsDescribedAnew) {
  std::vector<std::string> diz;
  for (int i = 1; i <= 20; ++i)
    diz.push_back("Zeile " + std::to_string(i));
  // Longer than the 40 characters of a description line, to show the cut.
  diz[1] = std::string(60, 'x');
  tree_.WriteFile(dir_ + "\\SPIEL.ZIP", Archive("FILE_ID.DIZ", diz));
  TFileEntry entry = Undescribed("SPIEL.ZIP");
  // Text in the fourth line does not save the entry from being described anew.
  entry.Description[3] = "nur Zeile vier";
  WriteContents(dir_, {entry});
  Check();
  TFileEntry described = Contents(dir_)[0];
  EXPECT_EQ(described.Description[0].Get(), "Zeile 1");
  EXPECT_EQ(described.Description[1].Get(), std::string(40, 'x'));
  EXPECT_EQ(described.Description[14].Get(), "Zeile 15");
  EXPECT_FALSE(tree_.Exists(dir_ + "\\FILE_ID.DIZ"));
  EXPECT_EQ(UnpackerRuns(), std::vector<std::string>{"SPIEL.ZIP FILE_ID.DIZ"});
  const std::string block = "█"_cp;
  EXPECT_EQ(
      ReportLines(),
      (std::vector<std::string>{
          block + std::string(72, '\xDF') + block,
          block + " " + PadRight("DATEIEN/SPIELE", 70) + " " + block,
          block + std::string(72, '\xDC') + block,
          "-- SPIEL.ZIP    hat keine Beschreibung !",
          // The name is cut to 8 characters, as it always was.
          "SPIEL.ZI wird nach FILE_ID.DIZ durchsucht... -> FILE_ID.DIZ wurde "
          "gefunden und übernommen."_cp,
          std::string(75, '\xC4')}));
}

TEST_F(ContentsCheck, FilesWithoutDizDescribeThemselves) {
  struct Case {
    std::string name;
    std::string content;
    std::string line1;
    std::string line2;
  };
  // In SONG.MOD "rest" lies behind the first 20 bytes, and the control bytes before it do not
  // reach the title. TUNE.MOD is given its length of 20, as the string would otherwise end at the
  // first NUL. TEXT.TXT keeps its second line, because the general text replaces only the first.
  const Case cases[] = {
      {"SONG.MOD", "my song            \x01\x02rest", "SONG.MOD:", "MY SONG"},
      {"TUNE.MOD", std::string("tune\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20),
       "TUNE.MOD:", "TUNE"},
      {"NET.RUL", "Regeln", "NET.RUL: fidokompatibles Netz",
       "RULES/REGELN für dieses Brett"_cp},
      {"TEXT.TXT", "kein Archiv", "Keine DIZ vorhanden !!", "Zeile 2"},
  };
  for (const Case& c : cases) {
    tree_.WriteFile(dir_ + "\\" + c.name, c.content);
    TFileEntry entry = Undescribed(c.name);
    entry.Description[1] = "Zeile 2";
    ASSERT_TRUE(ChangeDirectory(dir_));
    TakeFileDescription(run_, entry, c.name);
    EXPECT_EQ(entry.Description[0].Get(), c.line1) << c.name;
    EXPECT_EQ(entry.Description[1].Get(), c.line2) << c.name;
  }
  run_.Report.Close();
  std::vector<std::string> lines = ReportLines();
  // Two lines each for SONG.MOD, TUNE.MOD and NET.RUL, one for TEXT.TXT. The second line of
  // NET.RUL is therefore at index 5.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0],
            "SONG.MOD wird nach FILE_ID.DIZ durchsucht... -> Beschreibung "
            "nicht vorhanden. (FILE_ID.DIZ)");
  EXPECT_EQ(lines[1], "Dateibeschreibung aus SONG.MOD übernommen."_cp);
  EXPECT_EQ(lines[5], "Dateibeschreibung aus NET.RUL übernommen."_cp);
}

TEST_F(ContentsCheck, OnlyAnUpperCaseRuleFileNameCountsAsRules) {
  ASSERT_TRUE(ChangeDirectory(dir_));
  // No such file is written: the rule text depends on the name alone.
  TFileEntry entry = Undescribed("net.rul");
  TakeFileDescription(run_, entry, "net.rul");
  EXPECT_EQ(entry.Description[0].Get(), "Keine DIZ vorhanden !!");
  EXPECT_EQ(entry.Description[1].Get(), "");
  // A missing module gives a text, not a run-time error.
  EXPECT_EQ(ReadModuleTitle("FEHLT.MOD"),
            "(keine Beschreibung im MOD-File gefunden)");
}

TEST_F(ContentsCheck, ADescriptionThatIsALinkIsNotTaken) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\GEHEIM.TVL", "Passwort: geheim");
  // This unpacker leaves a link named FILE_ID.DIZ that points to a file outside the board.
  InstallUnpacker("ln -s '" +
                  tree_.HostPath("C:\\TORVEL\\PROGRAMM\\GEHEIM.TVL").string() +
                  "' FILE_ID.DIZ\n");
  WriteFiles({"A.ZIP"});
  WriteContents(dir_, {Undescribed("A.ZIP")});
  Check();
  EXPECT_EQ(Contents(dir_)[0].Description[0].Get(), "Keine DIZ vorhanden !!");
  // The link itself is deleted, while the file it points to must remain.
  EXPECT_FALSE(tree_.Exists(dir_ + "\\FILE_ID.DIZ"));
  EXPECT_TRUE(std::filesystem::exists(
      tree_.HostPath("C:\\TORVEL\\PROGRAMM\\GEHEIM.TVL")));
}

TEST_F(ContentsCheck, ANameTheUnpackerCouldTakeForAnOptionIsNotPassed) {
  WriteFiles({"-RF.ZIP", "A.ZIP"});
  // Both entries need a description, so the single recorded call proves that only the first name
  // was held back.
  WriteContents(dir_, {Undescribed("-RF.ZIP"), Undescribed("A.ZIP")});
  Check();
  EXPECT_EQ(UnpackerRuns(), std::vector<std::string>{"A.ZIP FILE_ID.DIZ"});
  // The entry that was held back still gets the general text.
  EXPECT_EQ(Contents(dir_)[0].Description[0].Get(), "Keine DIZ vorhanden !!");
}

// A missing program must end in the general text and not stop the check.
TEST_F(ContentsCheck, WithoutTheUnpackerNoDescriptionIsFound) {
  DeleteDosFile("C:\\TORVEL\\PACKER\\GUS.EXE");
  WriteFiles({"A.ZIP"});
  WriteContents(dir_, {Undescribed("A.ZIP")});
  Check();
  EXPECT_EQ(Contents(dir_)[0].Description[0].Get(), "Keine DIZ vorhanden !!");
}

TEST_F(ContentsCheck, EscWhileLookingForDuplicatesLeavesTheDescriptions) {
  WriteFiles({"A.ZIP", "B.ZIP"});
  WriteContents(dir_,
                {Undescribed("A.ZIP"), MakeEntry("B.ZIP"), MakeEntry("B.ZIP")});
  // The key is already waiting when the search for duplicates begins, so it stops before the first
  // name. The pair of B.ZIP stays, and A.ZIP never reaches the unpacker.
  PushKeys("ESC");
  Check();
  EXPECT_EQ(ContentNames(dir_),
            (std::vector<std::string>{"A.ZIP", "B.ZIP", "B.ZIP"}));
  EXPECT_TRUE(UnpackerRuns().empty());
}

}  // namespace
}  // namespace torvel
