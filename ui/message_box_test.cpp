// Message boxes and input boxes on the desktop.
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include "platform/text/cp_literal.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

// One run of the parameterised test. Name becomes part of the test's name, so it must be unique
// among the cases and hold only letters, digits and underscores.
struct BoxCase {
  const char* Name;
  uint16_t Options;
  const char* Keys;
  uint16_t Expected;
};

class MessageBoxButtons : public UiTest,
                          public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxButtons, GiveTheirCommand) {
  const BoxCase& c = GetParam();
  // The keys are set up beforehand because MessageBox does not return until one of them has ended
  // the box.
  Keys(c.Keys);
  EXPECT_EQ(MessageBox("Datei wirklich löschen ?"_cp, c.Options), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxButtons,
    ::testing::Values(
        BoxCase{"EnterIsTheFirstButton", mfInformation | mfOKCancel, "ENTER",
                cmOK},
        BoxCase{"TabToCancel", mfInformation | mfOKCancel, "TAB ENTER",
                cmCancel},
        BoxCase{"EscCancels", mfError | mfOKButton, "ESC", cmCancel},
        BoxCase{"HotKeyNo", mfConfirmation | mfYesNoCancel, "ALT-N", cmNo},
        BoxCase{"HotKeyYes", mfConfirmation | mfYesNoCancel, "ALT-Y", cmYes},
        BoxCase{"YesIsTheDefault", mfConfirmation | mfYesNoCancel, "ENTER",
                cmYes}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UiTest, ErrorBoxShowsItsTitleAndTheCentredText) {
  Keys("CTRL-PRTSC ENTER");
  EXPECT_EQ(
      MessageBox("\x03TORVEL.HLP nicht gefunden !!", mfError | mfOKButton),
      cmOK);
  // 40 x 9, centred on the desktop: screen columns 20..59, rows 8..16.
  const std::string top = RowOf(app_->Snapshots[0], 8);
  EXPECT_NE(top.find("═ Error ═"), std::string::npos) << top;
  // 0xC9, 0xBB and 0xC8 are double-line corners in code page 437; together they pin down the left,
  // right, top and bottom edges.
  EXPECT_EQ(ShotText(0, 20, 8, 1), "\xC9");
  EXPECT_EQ(ShotText(0, 59, 8, 1), "\xBB");
  EXPECT_EQ(ShotText(0, 20, 16, 1), "\xC8");
  // The text starts three columns and two rows inside the box. Its 28 characters in 34 columns
  // leave three blanks on each side.
  EXPECT_EQ(ShotText(0, 23, 10, 34), "   TORVEL.HLP nicht gefunden !!   ");
  // The button, 10 wide with its shadow, centred on the row above the
  // frame.
  EXPECT_EQ(ShotText(0, 35, 14, 10), "   OK    \xDC");
  EXPECT_EQ(ShotCell(0, 39, 14), (Cell{'K', 0x2E}));  // hot key of O~K~
}

TEST_F(UiTest, MessageBoxGrowsWithALongTextAndShowsItAsItStands) {
  // Longer than the 70 text columns of the widest box, so it has to wrap. The checks look for
  // single words because a line break may fall between any two.
  const std::string text =
      "Der SYSTEM-Name und der NODE-NAME sind unterschiedlich: TVLBOX/"
      "ANDERE (siehe ALLG. SETUP & NET410-MAILER-EINSTELLUNGEN) 100% %s %d";
  Keys("CTRL-PRTSC ENTER");
  MessageBox(text, mfWarning | mfOKButton);
  const std::string& shot = app_->Snapshots[0];
  EXPECT_NE(shot.find("Warning"), std::string::npos);
  // Every word is shown; nothing is cut or formatted.
  for (const char* word : {"SYSTEM-Name", "TVLBOX/ANDERE", "(siehe",
                           "NET410-MAILER-EINSTELLUNGEN)", "100%", "%s", "%d"})
    EXPECT_NE(shot.find(word), std::string::npos) << word;
}

TEST_F(UiTest, InputBoxGivesTheTextOnlyOnOk) {
  std::string text = "\\TORVEL\\TEXT.TXT";
  // END moves behind the start text, so the X is appended instead of replacing it.
  Keys("CTRL-PRTSC END \"X\" ENTER");
  EXPECT_EQ(
      InputBox("Exportieren eines Textes", "Pfad+Ziel-Dateiname:", text, 78),
      cmOK);
  EXPECT_EQ(text, "\\TORVEL\\TEXT.TXTX");
  const std::string& shot = app_->Snapshots[0];
  EXPECT_NE(shot.find("Exportieren eines Textes"), std::string::npos);
  EXPECT_NE(shot.find("Pfad+Ziel-Dateiname:  \\TORVEL\\TEXT.TXT"),
            std::string::npos);

  std::string kept = "alt";
  // Typing changes only the line inside the dialog; the caller's string is written after the box
  // has ended, and not on cancel.
  Keys("\"neu\" ESC");
  EXPECT_EQ(InputBox("Mail-Zähler"_cp, "Nummer:", kept, 10), cmCancel);
  EXPECT_EQ(kept, "alt");

  // The start text replaced by typing; the limit holds.
  std::string server = "ALT";
  // Eleven characters are typed without END before them: ALT goes, and the first eight stay.
  Keys("\"SERVERNAME1\" ENTER");
  EXPECT_EQ(InputBox("FIDO-Poll", "Server-Name:", server, 8), cmOK);
  EXPECT_EQ(server, "SERVERNA");
}

// A plain TEST without the fixture, so there is no application and both calls return at once, with
// no keys needed.
TEST(MessageBoxWithoutApplication, IsCancelled) {
  std::string text = "x";
  EXPECT_EQ(MessageBox("kein Desktop", mfError | mfOKButton), cmCancel);
  EXPECT_EQ(InputBox("Titel", "Text:", text, 10), cmCancel);
  EXPECT_EQ(text, "x");
}

}  // namespace
}  // namespace torvel::testing
