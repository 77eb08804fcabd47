// The single-line and the line-pair list editors over real list files.
#include <gtest/gtest.h>

#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"
#include "console/dialogs/list_file.h"
#include "platform/text/cp_literal.h"

namespace torvel::testing {
namespace {

class ListEditors : public DialogTest {
 protected:
  void Sayings(std::string_view keys) {
    Keys(keys);
    EditTextList("SPRÜCHE.TVL"_cp, "Der Spruch des Tages...", "~S~pruch:", 48);
  }
  void Redirects(std::string_view keys) {
    Keys(keys);
    EditTwoColumnList("CHANGE.TVL", "Mails umleiten...", "",
                      "Alter Empfänger:"_cp, "Neuer Empfänger:"_cp, 85);
  }
  std::string SayingsFile() const { return Program("SPRÜCHE.TVL"_cp); }
};

TEST_F(ListEditors, InsertCreatesTheMissingFile) {
  Sayings("ALT-E \"  Carpe diem \" ENTER CTRL-PRTSC ESC");
  EXPECT_EQ(SayingsFile(), "Carpe diem\r\n");
  EXPECT_TRUE(Shot(0, "Carpe diem"));
}

TEST_F(ListEditors, BlankAnswerClosesTheEditorWithoutWriting) {
  Sayings("ALT-E \"   \" ENTER");
  EXPECT_FALSE(ProgramExists("SPRÜCHE.TVL"_cp));
}

TEST_F(ListEditors, CancelledAnswerClosesTheEditorToo) {
  WriteProgram("SPRÜCHE.TVL"_cp, "eins\r\n");
  Sayings("ALT-E \"zwei\" ESC");
  EXPECT_EQ(SayingsFile(), "eins\r\n");
}

TEST_F(ListEditors, DeleteRemovesExactlyTheShownEntryAndKeepsEmptyLines) {
  WriteProgram("SPRÜCHE.TVL"_cp, "A\r\n\r\nB\r\n\r\nC\r\nD\r\n");
  Sayings("DOWN DOWN ALT-L ESC");
  EXPECT_EQ(SayingsFile(), "A\r\n\r\nB\r\n\r\nD\r\n");
}

TEST_F(ListEditors, DeletingTheLastEntryLeavesAnEmptyFile) {
  WriteProgram("SPRÜCHE.TVL"_cp, "einzig\r\n");
  Sayings("ALT-L ESC");
  EXPECT_TRUE(ProgramExists("SPRÜCHE.TVL"_cp));
  EXPECT_EQ(SayingsFile(), "");
}

TEST_F(ListEditors, DeleteInAnEmptyListChangesNothing) {
  WriteProgram("SPRÜCHE.TVL"_cp, "\r\n\r\n");
  Sayings("ALT-L ESC");
  EXPECT_EQ(SayingsFile(), "\r\n\r\n");
}

TEST_F(ListEditors, DeleteKeepsLongLinesWhole) {
  const std::string longLine(300, 'L');
  WriteProgram("SPRÜCHE.TVL"_cp, "weg\r\n" + longLine + "\r\n");
  Sayings("ALT-L ESC");
  EXPECT_EQ(SayingsFile(), longLine + "\r\n");
}

TEST_F(ListEditors, AppendAfterAnUnendedLastLineKeepsLinesApart) {
  WriteProgram("SPRÜCHE.TVL"_cp, "alt");
  Sayings("ALT-E \"neu\" ENTER ESC");
  EXPECT_EQ(SayingsFile(), "alt\r\nneu\r\n");
}

TEST_F(ListEditors, SecondPassShowsTheNewEntry) {
  Sayings("ALT-E \"erster\" ENTER ALT-E \"zweiter\" ENTER CTRL-PRTSC ESC");
  EXPECT_EQ(SayingsFile(), "erster\r\nzweiter\r\n");
  EXPECT_TRUE(Shot(0, "zweiter"));
}

TEST_F(ListEditors, PairListShowsBothColumns) {
  WriteProgram("CHANGE.TVL", "MEIER\r\nSCHULZE\r\n");
  Redirects("CTRL-PRTSC ESC");
  EXPECT_TRUE(Shot(0, "MEIER" + std::string(25, ' ') + " │ SCHULZE"));
}

TEST_F(ListEditors, PairNeedsBothAnswers) {
  WriteProgram("CHANGE.TVL", "A\r\nB\r\n");
  Redirects("ALT-E \"nur eins\" ENTER ESC CTRL-PRTSC ESC");
  EXPECT_EQ(Program("CHANGE.TVL"), "A\r\nB\r\n");
  // The list came back after the two boxes.
  ASSERT_EQ(app_->Snapshots.size(), 1u);
  EXPECT_TRUE(Shot(0, "Mails umleiten..."));
}

TEST_F(ListEditors, PairInsertAppendsBothLines) {
  Redirects("ALT-E \"ALT\" ENTER \"NEU \" ENTER ESC");
  // Answers are taken as typed.
  EXPECT_EQ(Program("CHANGE.TVL"), "ALT\r\nNEU \r\n");
}

TEST_F(ListEditors, OddLastLineIsListedAndAPairAppendedInStep) {
  WriteProgram("CHANGE.TVL", "A\r\nB\r\nC\r\n");
  Redirects("CTRL-PRTSC ALT-E \"X\" ENTER \"Y\" ENTER ESC");
  EXPECT_TRUE(Shot(0, "C" + std::string(29, ' ') + " │"));
  EXPECT_EQ(Program("CHANGE.TVL"), "A\r\nB\r\nC\r\n\r\nX\r\nY\r\n");
}

TEST_F(ListEditors, PairDeleteSkipsEmptyFirstLinesAndKeepsThem) {
  WriteProgram("CHANGE.TVL", "\r\nbleibt\r\nA\r\nB\r\nC\r\nD\r\n");
  Redirects("DOWN ALT-L ESC");
  EXPECT_EQ(Program("CHANGE.TVL"), "\r\nbleibt\r\nA\r\nB\r\n");
}

TEST_F(ListEditors, HelpButtonKeepsTheListOpen) {
  WriteProgram("SPRÜCHE.TVL"_cp, "eins\r\nzwei\r\n");
  Sayings("ALT-F DOWN ALT-L ESC");
  EXPECT_NE(std::find(app_->Seen.begin(), app_->Seen.end(), cmHelp),
            app_->Seen.end());
  EXPECT_EQ(SayingsFile(), "eins\r\n");
}

TEST_F(ListEditors, GatewayListWithItsLabels) {
  Keys("ALT-E CTRL-PRTSC \".de\" ENTER CTRL-PRTSC \"@UUCP\" ENTER ESC");
  EditTwoColumnList("EGATES.TVL", "eMail GATES", "",
                    "Zeichen (z. B. .de):", "GATE-Adresse (z. B. @UUCP):", 86);
  EXPECT_EQ(Program("EGATES.TVL"), ".de\r\n@UUCP\r\n");
  EXPECT_TRUE(Shot(0, "Zeichen (z. B. .de):"));
  EXPECT_TRUE(Shot(1, "GATE-Adresse (z. B. @UUCP):"));
}

TEST(ListFile, ParseAndBytesRoundTrip) {
  for (const char* bytes :
       {"", "a", "a\r\n", "a\nb\rc\r\n", "\r\n\r\n", "a\r\n\x1A", "x\x1Ay"}) {
    EXPECT_EQ(ListFile::Parse(bytes).Bytes(), bytes) << bytes;
  }
  const ListFile file = ListFile::Parse("a\r\nb\x1A\r\nc\r\n");
  ASSERT_EQ(file.Lines.size(), 2u);  // the text ends at Ctrl-Z
  EXPECT_EQ(file.Lines[1].Text, "b");
}

}  // namespace
}  // namespace torvel::testing
