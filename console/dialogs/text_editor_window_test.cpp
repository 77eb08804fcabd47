// The configuration text editor over real files.
#include <gtest/gtest.h>

#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel::testing {
namespace {

using TextEditor = DialogTest;

TEST_F(TextEditor, UnchangedSaveKeepsEveryByte) {
  // Mixed line ends, a tab, all bytes from 0x80 to 0xFF and a final 0x1A: a memo that normalised
  // line ends or stopped at the end-of-file character would change the file.
  std::string bytes = "Zeile 1\r\n\tTab\r\nlone LF\nCR\r";
  for (int c = 0x80; c <= 0xFF; ++c)
    bytes += static_cast<char>(c);
  bytes += "\r\n\x1A";
  WriteProgram("BOX.INI", bytes);
  Keys("ALT-S");
  EXPECT_TRUE(EditTextFileWindow("BOX.INI", "Einrichten", 125));
  EXPECT_EQ(Program("BOX.INI"), bytes);
}

TEST_F(TextEditor, MissingFileOpensEmptyAndSavingCreatesIt) {
  Keys("CTRL-PRTSC \"neu\" ALT-S");
  EXPECT_TRUE(EditTextFileWindow("NEWS.TXT", "", 42));
  // The saved text is exactly what was typed, with no line end added.
  EXPECT_EQ(Program("NEWS.TXT"), "neu");
  // An empty title gives the editor's own.
  EXPECT_TRUE(Shot(0, "Text-Editor"));
}

TEST_F(TextEditor, EmptyMemoSavesZeroBytes) {
  // The file exists but is empty. Saving must neither remove it nor write a lone line end.
  WriteProgram("LOGIN.INI", "");
  Keys("ALT-S");
  EXPECT_TRUE(
      EditTextFileWindow("LOGIN.INI", "EXTERNE PROGRAMME beim LOGIN", 39));
  EXPECT_TRUE(ProgramExists("LOGIN.INI"));
  EXPECT_EQ(Program("LOGIN.INI"), "");
}

// Name is the suffix of the test name; Keys is the whole input of the case.
struct EndCase {
  const char* Name;
  const char* Keys;
};

class TextEditorEnds : public TextEditor,
                       public ::testing::WithParamInterface<EndCase> {};

// Every case types an x first, so the memo differs from the file and an unwanted save would show.
TEST_P(TextEditorEnds, WithoutSavingLeaveTheFile) {
  WriteProgram("CONFIG.TVL", "ALT\r\n");
  Keys(GetParam().Keys);
  EXPECT_FALSE(EditTextFileWindow("CONFIG.TVL", "Script", 43));
  EXPECT_EQ(Program("CONFIG.TVL"), "ALT\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextEditorEnds,
    ::testing::Values(EndCase{"Esc", "\"x\" ESC"},
                      EndCase{"Abbrechen", "\"x\" ALT-A"},
                      // Cancel in the load box drops the edited text.
                      EndCase{"LoadCancelled", "\"x\" ALT-E ESC"}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(TextEditor, LoadedTextIsSavedIntoTheFileOpened) {
  // The two texts differ, which shows which file was read and which was written: the opened file
  // takes the other's text, and the other stays as it was.
  WriteProgram("SERIENB.TVL", "Vorlage\r\n");
  WriteProgram("ANDERE.TXT", "anderer Text\r\n");
  Keys("ALT-E \"ANDERE.TXT\" ENTER ALT-S");
  EXPECT_TRUE(EditTextFileWindow("SERIENB.TVL", "Vorlage", 0));
  EXPECT_EQ(Program("SERIENB.TVL"), "anderer Text\r\n");
  EXPECT_EQ(Program("ANDERE.TXT"), "anderer Text\r\n");
}

TEST_F(TextEditor, LoadingAMissingFileEmptiesTheText) {
  WriteProgram("WERBUNG.!!!", "Werbung\r\n");
  // The snapshot is taken after the load, so it shows the second window, built anew by the editor
  // loop. ALT-S then saves the empty text over the old one.
  Keys("ALT-E \"FEHLT.TXT\" ENTER CTRL-PRTSC ALT-S");
  EXPECT_TRUE(EditTextFileWindow("WERBUNG.!!!", "Werbung", 52));
  EXPECT_EQ(Program("WERBUNG.!!!"), "");
  // The window came back with its title.
  EXPECT_TRUE(Shot(0, "Werbung"));
}

TEST_F(TextEditor, HelpButtonKeepsTheWindowOpen) {
  WriteProgram("TVLSUFIX.TVL", "a");
  // The b typed after the help button still reaches the memo. The cursor stands at the start of
  // the text, so "a" becomes "ba".
  Keys("ALT-H \"b\" ALT-S");
  EXPECT_TRUE(EditTextFileWindow("TVLSUFIX.TVL", "Viewer", 47));
  EXPECT_EQ(Program("TVLSUFIX.TVL"), "ba");
  // The unchanged window alone would not prove that the button did anything, so the command must
  // also have been seen by the application.
  EXPECT_NE(std::find(app_->Seen.begin(), app_->Seen.end(), cmHelp),
            app_->Seen.end());
}

TEST_F(TextEditor, FileTooLongForTheBufferIsRefusedUntouched) {
  // One byte over the limit. ENTER closes the error box, and no editor window follows.
  const std::string big(30001, 'x');
  WriteProgram("GROSS.TXT", big);
  Keys("CTRL-PRTSC ENTER");
  EXPECT_FALSE(EditTextFileWindow("GROSS.TXT", "Gross", 0));
  EXPECT_TRUE(ShotShows("GROSS.TXT ist zu groß für den Editor !!"));
  EXPECT_EQ(Program("GROSS.TXT"), big);
}

TEST_F(TextEditor, FullBufferStillOpens) {
  // Exactly the limit, which the loader accepts because it refuses only larger files.
  const std::string full(30000, 'y');
  WriteProgram("VOLL.TXT", full);
  Keys("\"z\" ALT-S");
  EXPECT_TRUE(EditTextFileWindow("VOLL.TXT", "Voll", 0));
  // The key that would overfill the buffer is refused.
  EXPECT_EQ(Program("VOLL.TXT"), full);
}

TEST_F(TextEditor, ConnectionInfoEditsZusatzTxtOfTheNode) {
  Keys("CTRL-PRTSC \"Info\" ALT-S");
  // The fixture's node decides the directory, so the text must arrive in the program directory of
  // that node.
  EXPECT_TRUE(EditConnectionInfo(node_));
  EXPECT_EQ(Program("ZUSATZ.TXT"), "Info");
  EXPECT_TRUE(Shot(0, "Informationen zur Verbindung: ZUSATZ.TXT"));
}

}  // namespace
}  // namespace torvel::testing
