// The file-open dialog on a real installation tree, and the history of
// its name line.
#include "ui/file_dialog.h"

#include <gtest/gtest.h>

#include "tests/support/temp_tree.h"
#include "ui/history.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

class FileDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The history outlives a dialog, so names left by another test would show up here.
    ClearHistory();
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\KATALOG", "Katalog\r\n");
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\LISTE.TVL", "x\r\n");
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ALT\\ALTKAT", "alt\r\n");
  }
  void TearDown() override {
    ClearHistory();
    UiTest::TearDown();
  }

  // The catalogue command's dialog: names without extension, history 100.
  std::unique_ptr<TFileDialog> Catalogue() {
    // The empty input name makes the name line start with the wildcard.
    return std::make_unique<TFileDialog>("*.", "Katalog", "", fdOpenButton,
                                         100);
  }

  TempTree tree_;
};

TEST_F(FileDialogTest, ListsMatchingFilesDirectoriesAndDrives) {
  auto dialog = Catalogue();
  EXPECT_EQ(dialog->Directory, "C:\\TORVEL\\PROGRAMM");
  EXPECT_EQ(dialog->FileName->Data, "*.");
  // The tree's standard directories come with ALT; the file with an
  // extension is not listed.
  const std::vector<std::string>& list = dialog->FileList->List();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), "KATALOG");
  EXPECT_NE(std::find(list.begin(), list.end(), "ALT\\"), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), "LISTE.TVL"), list.end());
  // Other drives would be added after the parent entry, so this also expects the fixture to know
  // no drive but the current one.
  EXPECT_EQ(list.back(), "..\\");
  EXPECT_EQ(dialog->Info->Text, "C:\\TORVEL\\PROGRAMM\\*.");
}

TEST_F(FileDialogTest, EnterOnAFileGivesItsFullName) {
  auto dialog = Catalogue();
  // TAB moves the focus to the list, which puts KATALOG into the name line; ENTER then accepts
  // that line.
  Keys("TAB ENTER");  // the list's first entry: KATALOG
  EXPECT_EQ(app_->ExecView(*dialog), cmOK);
  EXPECT_EQ(dialog->GetFileName(), "C:\\TORVEL\\PROGRAMM\\KATALOG");
}

TEST_F(FileDialogTest, DirectoriesAndParentsAreEnteredNotChosen) {
  auto dialog = Catalogue();
  // The first ENTER only enters ALT. The snapshot shows the new path, then TAB and ENTER choose
  // the first file there.
  Keys("\"ALT\" ENTER CTRL-PRTSC TAB ENTER");
  EXPECT_EQ(app_->ExecView(*dialog), cmOK);
  EXPECT_EQ(dialog->GetFileName(), "C:\\TORVEL\\PROGRAMM\\ALT\\ALTKAT");
  EXPECT_NE(app_->Snapshots[0].find("C:\\TORVEL\\PROGRAMM\\ALT\\*."),
            std::string::npos);

  // The new dialog starts in PROGRAMM again, because entering ALT changed only the first dialog's
  // Directory.
  auto second = Catalogue();
  Keys("\"..\\\\..\" ENTER \"TORVEL\\\\PROGRAMM\\\\LISTE.TVL\" ENTER");
  EXPECT_EQ(app_->ExecView(*second), cmOK);
  // Two steps up from "C:\TORVEL\PROGRAMM" give the root. The file name typed next is resolved
  // against it, and choosing a file leaves Directory alone.
  EXPECT_EQ(second->Directory, "C:\\");
  EXPECT_EQ(second->GetFileName(), "C:\\TORVEL\\PROGRAMM\\LISTE.TVL");
}

TEST_F(FileDialogTest, AWildcardChangesTheListAndCancelChoosesNothing) {
  auto dialog = Catalogue();
  Keys("\"*.TVL\" ENTER ESC");
  EXPECT_EQ(app_->ExecView(*dialog), cmCancel);
  EXPECT_EQ(dialog->WildCard, "*.TVL");
  EXPECT_EQ(dialog->FileList->List().front(), "LISTE.TVL");
  // ESC never reaches the assignment of the chosen name, although the wildcard typed before it
  // stays in force.
  EXPECT_EQ(dialog->GetFileName(), "");
}

TEST_F(FileDialogTest, AMissingDirectoryIsReportedAndTheDialogStays) {
  auto dialog = Catalogue();
  // The snapshot catches the message box, the second ENTER closes it, and ESC ends the dialog.
  Keys("\"NIRGENDS\\\\*.*\" ENTER CTRL-PRTSC ENTER ESC");
  EXPECT_EQ(app_->ExecView(*dialog), cmCancel);
  EXPECT_NE(app_->Snapshots[0].find("Invalid drive or directory."),
            std::string::npos);
  EXPECT_EQ(dialog->Directory, "C:\\TORVEL\\PROGRAMM");
}

TEST_F(FileDialogTest, TheNameLineOffersItsHistory) {
  {
    auto dialog = Catalogue();
    Keys("\"KATALOG\" ENTER");
    EXPECT_EQ(app_->ExecView(*dialog), cmOK);
  }
  EXPECT_EQ(HistoryEntries(100), std::vector<std::string>{"KATALOG"});
  auto dialog = Catalogue();
  // The first DOWN opens the history list, the second moves from "*." to "KATALOG", one ENTER
  // takes it into the line and the last accepts it.
  Keys("DOWN CTRL-PRTSC DOWN ENTER ENTER");
  EXPECT_EQ(app_->ExecView(*dialog), cmOK);
  EXPECT_EQ(dialog->GetFileName(), "C:\\TORVEL\\PROGRAMM\\KATALOG");
  // The list opens over the name line with the remembered names, the
  // newest first: "*." of this run, then "KATALOG".  The dialog stands at
  // screen column 10, row 3; the list window from column 12, row 4.
  EXPECT_EQ(ShotText(0, 13, 5, 8), " *.     ");
  EXPECT_EQ(ShotText(0, 13, 6, 8), " KATALOG");
  // Accepting KATALOG again moves it ahead of "*.", which was the newest while the list was open.
  EXPECT_EQ(HistoryEntries(100), (std::vector<std::string>{"KATALOG", "*."}));
}

TEST(History, KeepsTheNewestFirstWithoutRepeats) {
  ClearHistory();
  // The list grows as A, then B A, then A B; the empty text is ignored, and C goes in front.
  for (const char* text : {"A", "B", "A", "", "C"})
    HistoryAdd(7, text);
  EXPECT_EQ(HistoryEntries(7), (std::vector<std::string>{"C", "A", "B"}));
  for (int i = 0; i < 30; ++i)
    HistoryAdd(7, std::to_string(i));
  const std::vector<std::string> entries = HistoryEntries(7);
  ASSERT_EQ(entries.size(), kHistoryLimit);
  EXPECT_EQ(entries.front(), "29");
  // Of 0 to 29 the newest twenty remain, 29 down to 10, so the older letters are gone too.
  EXPECT_EQ(entries.back(), "10");
  // Each history number has its own list.
  EXPECT_TRUE(HistoryEntries(8).empty());
  ClearHistory();
}

}  // namespace
}  // namespace torvel::testing
