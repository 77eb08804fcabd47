// The setup dialogs: each settings file read into its dialog and written
// back whole on OK, untouched on Esc.
#include "console/systems/setup_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "base/config_file.h"
#include "base/net_board_defaults.h"
#include "base/poll_settings.h"
#include "base/protocols.h"
#include "console/systems/systems_test_fixture.h"
#include "platform/dos/dos_result.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel::testing {
namespace {

using SetupDialogs = SystemsTest;

// Each test queues keystrokes with Keys, runs one dialog to its end and then checks the stored
// bytes, so expectations rest on the file and not on the dialog's own state. Keys must be queued
// before the call, because the dialog consumes them while it runs. Where a dialog also keeps its
// record in node_, the copy in memory is checked beside the file, as with the sysop name here.
TEST_F(SetupDialogs, BoxSetupIsWrittenWholeOnOkOnly) {
  Keys("\"Testbox\" ESC");
  EXPECT_FALSE(EditBoxSetup(node_));
  EXPECT_FALSE(ProgramHas("TVL_SETUP.CFG"));
  Keys("\"Testbox\" TAB \"Sysop Sam\" ALT-N \"meinbox\" ENTER");
  EXPECT_TRUE(EditBoxSetup(node_));
  const std::string bytes = Program("TVL_SETUP.CFG");
  ASSERT_EQ(bytes.size(), 364u);
  const auto setup = RecordFromBytes<TSetupRecord>(bytes);
  EXPECT_EQ(setup.BoxName.Get(), "Testbox");
  EXPECT_EQ(setup.SysopName.Get(), "Sysop Sam");
  EXPECT_EQ(setup.IdNode.Get(), "meinbox");
  EXPECT_EQ(node_.Setup.SysopName.Get(), "Sysop Sam");
}

TEST_F(SetupDialogs, ModemDialogKeepsTheSetupBytesItDoesNotShow) {
  // The fields at 76, 97 and 118 take 21 bytes each, a length byte and 20 characters, so the
  // switches start at 118 + 21 = 139 and the record ends at 141.
  RecordFixture r(141);
  r.Integer(0, 2, 0).Integer(2, 2, 6);
  r.String(76, 20, "ATZ").String(97, 20, "ATH").String(118, 20, "ATH1");
  r.Integer(139, 2, 1);
  const std::string before = r.Bytes();
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.001", before);
  // COM2, busy command ATM0, FOSSIL allowed too.
  Keys("DOWN ALT-E CTRL-Y \"ATM0\" ALT-O DOWN SPACE ENTER");
  EXPECT_TRUE(EditModemSetup(node_));
  const std::string after = Program("TVLMODEM.001");
  ASSERT_EQ(after.size(), 141u);
  // Bytes 4 to 75 lie between the baud index and the reset command. The dialog has no field for
  // them, so they must come back exactly as they were read.
  EXPECT_EQ(after.substr(4, 72), before.substr(4, 72));
  const auto modem = RecordFromBytes<TModemSettings>(after);
  EXPECT_EQ(modem.ComIndex.Get(), 1);
  EXPECT_EQ(modem.BaudIndex.Get(), 6);
  EXPECT_EQ(modem.ResetCommand.Get(), "ATZ");
  EXPECT_EQ(modem.BusyCommand.Get(), "ATM0");
  // The file started with switches 1. DOWN and SPACE set the second box, which is bit 1, and 1 + 2
  // gives 3.
  EXPECT_EQ(modem.Switches.Get(), 3);
  EXPECT_EQ(node_.Modem.BusyCommand.Get(), "ATM0");
}

TEST_F(SetupDialogs, NetSettingsHideThePasswordAndKeepTheFilePrivate) {
  Keys(
      "\"HAUPT\" TAB \"SERVER\" ALT-W \"geheim\" CTRL-PRTSC ALT-O SPACE "
      "ENTER");
  EXPECT_TRUE(EditNetStandardSettings(node_));
  const auto poll = RecordFromBytes<TPollSettings>(Program("POLL.TVL"));
  EXPECT_EQ(poll.MainServer.Get(), "HAUPT");
  EXPECT_EQ(poll.PollServer.Get(), "SERVER");
  // The password is stored as typed, in small letters, so the snapshot check below looks for
  // exactly the text that a visible field would have shown.
  EXPECT_EQ(poll.Password.Get(), "geheim");
  EXPECT_EQ(poll.Switches.Get(), 1);
  EXPECT_FALSE(SnapshotShows("geheim"));
  EXPECT_EQ(Permissions("C:\\TORVEL\\PROGRAMM\\POLL.TVL") &
                std::filesystem::perms::others_read,
            std::filesystem::perms::none);
}

TEST_F(SetupDialogs, NetBoardDefaultsAreTheElevenByteRecord) {
  Keys("\"30\" TAB \"2\" TAB \"3\" TAB \"4\" TAB \"D\" ENTER");
  EXPECT_TRUE(EditNetBoardDefaults(node_));
  const auto defaults =
      ReadNetBoardDefaults("C:\\TORVEL\\PROGRAMM\\NET_STAND.TVL");
  EXPECT_EQ(Program("NET_STAND.TVL").size(), 11u);
  EXPECT_EQ(defaults.DeleteDays.Get(), "30");
  // The record holds the levels as typed text, and DefaultLevel turns them into numbers: "2" gives
  // 2 and "4" gives 4.
  EXPECT_EQ(DefaultLevel(defaults.ContentLevel), 2);
  EXPECT_EQ(DefaultLevel(defaults.ReadLevel), 4);
  EXPECT_EQ(defaults.Drive.Get(), "D");
}

TEST_F(SetupDialogs, ExternalProgramsKeepWhatWasNotTypedOver) {
  // The file is given an editor but no scanner. Typing the scanner alone then shows that the
  // dialog starts from the stored record and not from an empty one.
  auto record = ZeroRecord<TExternalsRecord>();
  record.UserEditor = "EDIT.COM";
  ASSERT_EQ(WriteExternalsRecord("C:\\TORVEL\\PROGRAMM\\EXT.TVL", record),
            kDosOk);
  Keys("\"SCAN.EXE\" ENTER");
  EXPECT_TRUE(EditExternalPrograms(node_));
  const auto stored = ReadExternalsRecord("C:\\TORVEL\\PROGRAMM\\EXT.TVL");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->VirusScanner.Get(), "SCAN.EXE");
  EXPECT_EQ(stored->UserEditor.Get(), "EDIT.COM");
}

TEST_F(SetupDialogs, ProtocolListStartsWithZmodemAndTakesNewOnes) {
  // Insert (second button) KERMIT, then delete ZMODEM after the question.
  Keys(
      "TAB TAB SPACE \"KERMIT\" TAB \"KERMIT -s $dateiname\" ENTER "
      "TAB TAB TAB SPACE CTRL-PRTSC ENTER ESC");
  EditTransferProtocols(node_);
  EXPECT_TRUE(SnapshotShows("Protokoll ZMODEM wirklich löschen ?"));
  // The dialog returns nothing, so the result is read back from the file. One entry left proves
  // both steps: KERMIT was added and ZMODEM removed. The placeholder $dateiname is stored
  // literally.
  const auto protocols = LoadProtocols(node_);
  ASSERT_EQ(protocols.size(), 1u);
  EXPECT_EQ(protocols[0].ProtocolName.Get(), "KERMIT");
  EXPECT_EQ(protocols[0].SendCommand.Get(), "KERMIT -s $dateiname");
}

}  // namespace
}  // namespace torvel::testing
