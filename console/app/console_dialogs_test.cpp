/*
 * Drives the file-entry dialog with scripted keys and checks what comes back in the caller's data:
 * the edited fields after Enter, the old ones after Esc.
 */
#include "console/app/console_dialogs.h"

#include <gtest/gtest.h>

#include "ui/ui_test_fixture.h"

namespace torvel {
namespace {

using testing::UiTest;

class ConsoleDialogTest : public UiTest {
 protected:
  TFileEntryDialogData Data() {
    TFileEntryDialogData data;
    data.RequestName = "SPIEL.ZIP";
    data.Uploader = "SYSOP";
    data.ImportTag = "0.00";
    data.Descriptions[0] = "Ein Spiel";
    return data;
  }
};

TEST_F(ConsoleDialogTest, TheFileEntryIsEditedAndTakenBackOnOk) {
  // Typing into the first field replaces its old text, while END in the description goes behind
  // it, so the typing there is appended.
  TFileEntryDialogData data = Data();
  // Request name, uploader, tag, then the first description line.
  Keys("\"SPIEL\" TAB TAB TAB END \" mit Grafik\" ENTER");
  bool confirmed = false;
  // This exception leaves confirmed false, so the test goes on and fails at the check below.
  try {
    confirmed = EditFileEntry(data);
  } catch (const KeyInputEnded&) {
  }
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(data.RequestName, "SPIEL");
  EXPECT_EQ(data.Uploader, "SYSOP");
  EXPECT_EQ(data.ImportTag, "0.00");
  EXPECT_EQ(data.Descriptions[0], "Ein Spiel mit Grafik");
  EXPECT_EQ(data.Descriptions[1], "");
}

TEST_F(ConsoleDialogTest, EscLeavesTheEntryAsItWas) {
  TFileEntryDialogData data = Data();
  Keys("\"ANDERS\" ESC");
  EXPECT_FALSE(EditFileEntry(data));
  EXPECT_EQ(data.RequestName, "SPIEL.ZIP");
}

}  // namespace
}  // namespace torvel
