// The ANSI screens dialog: the pictures of \TORVEL\TEXTE, the painter's
// hand-over and the date rules.
#include <gtest/gtest.h>

#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"
#include "platform/runtime/program_exit.h"

namespace torvel::testing {
namespace {

class AnsiScreens : public DialogTest {
 protected:
  void Picture(std::string_view name) const {
    tree_.WriteFile("C:\\TORVEL\\TEXTE\\" + std::string(name), "\x1B[0m");
  }
};

TEST_F(AnsiScreens, MissingEditorFileIsCreatedAndNamedInTheTitle) {
  Keys("CTRL-PRTSC ESC");
  EditAnsiScreens(node_);
  EXPECT_EQ(Program("ANSIEDIT.TVL"), "A3E.EXE\r\n");
  EXPECT_TRUE(Shot(0, "ANSIs der Mailbox -> Editor: A3E.EXE"));
}

TEST_F(AnsiScreens, WorkListHoldsThePicturesOnly) {
  Picture("LOGO.ANS");
  Picture("bye.ans");
  Picture("README.TXT");
  tree_.MakeDirectories("C:\\TORVEL\\TEXTE\\X.ANS");
  Keys("CTRL-PRTSC ESC");
  EditAnsiScreens(node_);
  EXPECT_EQ(Program("ANSIS"), "BYE.ANS\r\nLOGO.ANS\r\n");
  EXPECT_TRUE(Shot(0, "LOGO.ANS"));
}

TEST_F(AnsiScreens, EditHandsThePainterToTheBatchFile) {
  Picture("A.ANS");
  Picture("LOGO.ANS");
  node_.Port = "002";
  Keys("DOWN ALT-B");
  int code = -1;
  try {
    EditAnsiScreens(node_);
  } catch (const ProgramExit& exit) {
    code = exit.Code;
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Program("TVLT.002"), "5\r\n");
  EXPECT_EQ(Program("002.BAT"),
            "@echo off\r\n"
            "C:\\TORVEL\\ANSPAINT\\A3E.EXE C:\\TORVEL\\TEXTE\\LOGO.ANS\r\n");
}

TEST_F(AnsiScreens, EditWithoutPicturesHandsNothingOver) {
  Keys("ALT-B ENTER ESC");
  EditAnsiScreens(node_);
  EXPECT_FALSE(ProgramExists("001.BAT"));
  EXPECT_FALSE(ProgramExists("TVLT.001"));
}

TEST_F(AnsiScreens, EditorSettingsSetThePainter) {
  Keys("ALT-E CTRL-Y \"PAINT.EXE\" ENTER CTRL-PRTSC ESC");
  EditAnsiScreens(node_);
  EXPECT_EQ(Program("ANSIEDIT.TVL"), "PAINT.EXE\r\n");
  EXPECT_TRUE(Shot(0, "Editor: PAINT.EXE"));
}

TEST_F(AnsiScreens, EditorNameWithAPathIsRefused) {
  Keys("ALT-E CTRL-Y \"..\\X.BAT\" ENTER ENTER ESC");
  EditAnsiScreens(node_);
  EXPECT_EQ(Program("ANSIEDIT.TVL"), "A3E.EXE\r\n");
}

TEST_F(AnsiScreens, EditorSettingsCancelKeepsTheFile) {
  WriteProgram("ANSIEDIT.TVL", "ALT.EXE\r\n");
  Keys("ALT-E CTRL-Y \"NEU.EXE\" ESC ESC");
  EditAnsiScreens(node_);
  EXPECT_EQ(Program("ANSIEDIT.TVL"), "ALT.EXE\r\n");
}

TEST_F(AnsiScreens, EmptyRulesFileGetsTheTemplate) {
  WriteProgram("LOGINs.TVL", "");
  Keys("ALT-Z CTRL-PRTSC ALT-A ESC");
  EditAnsiScreens(node_);
  EXPECT_EQ(Program("LOGINS.TVL"),
            "; Ansi-Bilder beim LOGIN anzeigen an bestimmten Tagen oder\r\n"
            "; zu bestimmten Zeitspannen. Beispiel: Ostern ...\r\n"
            ";\r\n"
            "; Aufbau: TT.MM.JJJJ=Ansi-Datei mit Pfad\r\n"
            ";         TT.MM.JJJJ-TT.MM.JJJJ=Ansi-Datei mit Pfad\r\n");
  EXPECT_TRUE(Shot(0, "ANSIs beim LOGIN"));
}

TEST_F(AnsiScreens, LogoffRulesAreCreatedWhenMissing) {
  Keys("ALT-I ALT-A ESC");
  EditAnsiScreens(node_);
  EXPECT_EQ(TextLinesOf(Program("LOGOFFS.TVL")).at(0),
            "; Ansi-Bilder beim LOGOFF anzeigen an bestimmten Tagen oder");
}

TEST_F(AnsiScreens, RulesWithContentAreOpenedUnchanged) {
  WriteProgram("LOGINs.TVL", "24.12.2024=C:\\TORVEL\\TEXTE\\XMAS.ANS\r\n");
  Keys("ALT-Z CTRL-PRTSC ALT-S ESC");
  EditAnsiScreens(node_);
  EXPECT_EQ(Program("LOGINS.TVL"),
            "24.12.2024=C:\\TORVEL\\TEXTE\\XMAS.ANS\r\n");
  EXPECT_TRUE(Shot(0, "XMAS.ANS"));
}

}  // namespace
}  // namespace torvel::testing
