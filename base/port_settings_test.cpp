/*
 * Checks the record layouts, the baud and drive lookups and the loading of a node's settings
 * against files in a temporary tree. The image builders write raw bytes at fixed offsets,
 * independently of the record structs, so a shifted field shows up as a mismatch. The fixture puts
 * down a complete, valid set of files, and each test then removes or replaces the ones it is
 * about. Since the loader can end the program, most calls go through a helper that yields the exit
 * code, or -1 when the loader returned.
 */
#include "base/port_settings.h"

#include <gtest/gtest.h>

#include "base/install_tree.h"
#include "base/settings_test_fixture.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/exit_code.h"
#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

// Covers the nine plain rates, the special index 9, and both the first index past it and the
// largest a 16-bit field can hold. Unknown indexes must still carry the default rate of 38400,
// because ApplyModemSettings copies BaudRate without looking at Known.
TEST(PortSettings, BaudIndexTable) {
  struct Case {
    unsigned index;
    bool known;
    int32_t baud;
    bool noModem;
  };
  const Case cases[] = {
      {0, true, 300, false},     {1, true, 1200, false},
      {2, true, 2400, false},    {3, true, 4800, false},
      {4, true, 9600, false},    {5, true, 19200, false},
      {6, true, 38400, false},   {7, true, 57600, false},
      {8, true, 115200, false},  {9, true, 115200, true},
      {10, false, 38400, false}, {65535, false, 38400, false},
  };
  for (const Case& c : cases) {
    BaudChoice choice = BaudIndexTable(c.index);
    EXPECT_EQ(choice.Known, c.known) << c.index;
    EXPECT_EQ(choice.BaudRate, c.baud) << c.index;
    EXPECT_EQ(choice.NoModem, c.noModem) << c.index;
  }
}

// Only D is mapped, so the other letters run into empty entries. The digit and the NUL character
// must come back before the map is indexed, as 'A' subtracted from them gives no valid position.
TEST(PortSettings, MapBoardDriveUsesTheNodesMap) {
  NodeSettings node;
  node.NodeRecord.DriveMap['D' - 'A'] = "F";
  EXPECT_EQ(MapBoardDrive(node, 'd'), 'F');
  EXPECT_EQ(MapBoardDrive(node, 'D'), 'F');
  EXPECT_EQ(MapBoardDrive(node, 'e'), 'E');  // empty entry: the letter
  EXPECT_EQ(MapBoardDrive(node, '1'), '1');
  EXPECT_EQ(MapBoardDrive(node, '\0'), '\0');
}

using testing::DifferingRange;
using testing::RecordFixture;

// Builds one 79-byte node record with an identity drive map, so a map read from it can be told
// from the empty map of an unlisted node.
std::string PortImage(std::string_view port, std::string_view drive) {
  RecordFixture f(79);
  f.String(0, 3, port).String(4, 20, "Testbox").String(25, 1, drive);
  // Each map entry takes two bytes, a length and a letter: A sits at 27, D at 33 and Z at 77,
  // which ends the record at 79.
  for (int i = 0; i < 26; ++i)
    f.String(27 + 2 * static_cast<std::size_t>(i), 1,
             std::string(1, static_cast<char>('A' + i)));
  return f.Bytes();
}

// A string field takes its capacity plus a length byte, so the three commands of 20 characters lie
// 21 bytes apart: 76, 97, 118, and then the switch word at 139.
std::string ModemImage(uint16_t comIndex, uint16_t baudIndex,
                       uint16_t switches) {
  RecordFixture f(141);
  f.Integer(0, 2, comIndex)
      .Integer(2, 2, baudIndex)
      .String(76, 20, "ATZ")
      .String(97, 20, "ATH0")
      .String(118, 20, "ATH1")
      .Integer(139, 2, switches);
  return f.Bytes();
}

// The offsets follow from capacity plus length byte as well: 0 + 21 = 21, 21 + 25 = 46, and so on
// up to 355 + 9 = 364, the record size.
std::string SetupImage() {
  RecordFixture f(364);
  f.String(0, 20, "Testbox")
      .String(21, 24, "Sysop Name")
      .String(46, 2, "T")
      .String(49, 10, "ZMODEM")
      .String(60, 78, "WILLKOMM.TXT")
      .String(139, 80, "BYE.TXT")
      .String(220, 78, "TELIX.EXE")
      .String(299, 4, "3600")
      .String(304, 9, "100000")
      .String(314, 40, "example.org")
      .String(355, 8, "box");
  return f.Bytes();
}

// Reads each image through its struct and, for the three larger records, writes it back; equal
// bytes prove that no field is moved or lost on the way.
TEST(PortSettings, RecordFieldsSitWhereTheLayoutPutsThem) {
  std::string portImage = PortImage("002", "D");
  auto port = RecordFromBytes<TPortRecord>(portImage);
  EXPECT_EQ(port.Port.Get(), "002");
  EXPECT_EQ(port.NodeName.Get(), "Testbox");
  EXPECT_EQ(port.Drive.Get(), "D");
  EXPECT_EQ(port.DriveMap[0].Get(), "A");
  EXPECT_EQ(port.DriveMap[25].Get(), "Z");
  EXPECT_EQ(RecordToBytes(port), portImage);

  std::string modemImage = ModemImage(1, 6, 3);
  auto modem = RecordFromBytes<TModemSettings>(modemImage);
  EXPECT_EQ(modem.ComIndex.Get(), 1);
  EXPECT_EQ(modem.BaudIndex.Get(), 6);
  EXPECT_EQ(modem.ResetCommand.Get(), "ATZ");
  EXPECT_EQ(modem.HangUpCommand.Get(), "ATH0");
  EXPECT_EQ(modem.BusyCommand.Get(), "ATH1");
  EXPECT_EQ(modem.Switches.Get(), 3);
  // Shortening "ATH1" to "ATH" may change the length byte at 118 and nothing else: the old '1'
  // stays in the unused tail of the field.
  modem.BusyCommand = "ATH";
  EXPECT_EQ(DifferingRange(modemImage, RecordToBytes(modem)),
            (std::pair<long, long>{118, 118}));

  std::string setupImage = SetupImage();
  auto setup = RecordFromBytes<TSetupRecord>(setupImage);
  EXPECT_EQ(setup.BoxName.Get(), "Testbox");
  EXPECT_EQ(setup.SysopName.Get(), "Sysop Name");
  EXPECT_EQ(setup.BoardTagDefault.Get(), "T");
  EXPECT_EQ(setup.NetProtocol.Get(), "ZMODEM");
  EXPECT_EQ(setup.WelcomeMailFile.Get(), "WILLKOMM.TXT");
  EXPECT_EQ(setup.LogoffFile.Get(), "BYE.TXT");
  EXPECT_EQ(setup.TerminalProgram.Get(), "TELIX.EXE");
  EXPECT_EQ(setup.StartOnlineTime.Get(), "3600");
  EXPECT_EQ(setup.StartRatio.Get(), "100000");
  EXPECT_EQ(setup.IdDomain.Get(), "example.org");
  EXPECT_EQ(setup.IdNode.Get(), "box");
  EXPECT_EQ(RecordToBytes(setup), setupImage);

  std::string address =
      RecordFixture(3).Integer(0, 2, 0x3F8).Byte(2, 4).Bytes();
  auto uart = RecordFromBytes<TPortAddress>(address);
  EXPECT_EQ(uart.Base.Get(), 0x3F8);
  EXPECT_EQ(uart.Irq, 4);
}

using testing::TempTree;
using testing::TempTreeOptions;

// Gives each UART its own base, 0x10 apart, and alternates the interrupts: record 0 has 0x3F8 and
// 4, record 1 has 0x408 and 3, record 7 has 0x468 and 3. Fewer records make a table that is too
// short.
std::string UartTable(int records = 8) {
  std::string bytes;
  for (int i = 0; i < records; ++i)
    bytes += RecordFixture(3)
                 .Integer(0, 2, static_cast<uint64_t>(0x3F8 + 0x10 * i))
                 .Byte(2, static_cast<uint8_t>(4 - i % 2))
                 .Bytes();
  return bytes;
}

// Sets up node 001 on COM2 with FOSSIL allowed, and a node list in which 002 appears twice with
// different drives, so that the choice between duplicates can be seen.
class PortSettingsFiles : public testing::SettingsTest {
 protected:
  PortSettingsFiles() : SettingsTest(TempTreeOptions{true}) {
    node_ = NodeSettings();
    // The drive letter is program-wide and outlives a test, so it is cleared here and again in the
    // destructor; otherwise the loader would start from the drive of an earlier test.
    SetNodeDriveLetter("");
    tree_.WriteFile(Program("ADR&IRQ.TVL"), UartTable());
    tree_.WriteFile(Program("TVL_SETUP.CFG"), SetupImage());
    tree_.WriteFile(Program("TVLMODEM.001"), ModemImage(1, 6, 2));
    tree_.WriteFile(
        Program("TVLPORTS.TVL"),
        PortImage("001", "C") + PortImage("002", "D") + PortImage("002", "E"));
  }
  ~PortSettingsFiles() override { SetNodeDriveLetter(""); }

  static std::string Program(std::string_view name) {
    return "C:\\TORVEL\\PROGRAMM\\" + std::string(name);
  }

  // The exit code the program would end with; -1 when it goes on.
  int RunLoader(std::string_view port) {
    return testing::ExitCodeOf([&] { LoadPortSettings(node_, port); });
  }
};

TEST_F(PortSettingsFiles, LoadsEverythingForTheNode) {
  // Starts one level above the program directory, so that the check of the current directory below
  // proves the loader changed it.
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL"));
  EXPECT_EQ(RunLoader("001"), -1);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_EQ(node_.Port, "001");
  EXPECT_TRUE(node_.ModemLoaded);
  // The modem image holds ComIndex 1, BaudIndex 6 and switch word 2: COM2, 38400 and FOSSIL
  // without flow control.
  EXPECT_EQ(node_.ComNumber, 2);
  EXPECT_EQ(node_.BaudRate, 38400);
  EXPECT_FALSE(node_.NoModem);
  EXPECT_TRUE(node_.FossilAllowed);
  EXPECT_FALSE(node_.FlowControl);
  EXPECT_EQ(node_.Modem.HangUpCommand.Get(), "ATH0");
  EXPECT_EQ(node_.Setup.SysopName.Get(), "Sysop Name");
  EXPECT_EQ(node_.PortTable[0].Base.Get(), 0x3F8);
  // The last of the eight records: 0x3F8 + 7 * 0x10.
  EXPECT_EQ(node_.PortTable[7].Base.Get(), 0x3F8 + 0x70);
  EXPECT_EQ(node_.PortTable[1].Irq, 3);
  EXPECT_TRUE(node_.NodeRecordFound);
  EXPECT_EQ(RecordToBytes(node_.NodeRecord), PortImage("001", "C"));
  // The program directory cut to ten characters.
  EXPECT_EQ(node_.SavedDirectory, "C:\\TORVEL\\");
  EXPECT_EQ(node_.NodeDrive, "C");
  EXPECT_EQ(NodeDriveLetter(), "C");
  // A load without trouble shows no box.
  EXPECT_TRUE(shown_.Texts.empty());
}

// Port 002 is listed with D and then with E; the search stops at the first. The files themselves
// are on C, so the D in the results can only come from the node list.
TEST_F(PortSettingsFiles, TheFirstRecordOfThePortGivesTheDrive) {
  tree_.WriteFile(Program("TVLMODEM.002"), ModemImage(0, 4, 1));
  EXPECT_EQ(RunLoader("002"), -1);
  EXPECT_EQ(RecordToBytes(node_.NodeRecord), PortImage("002", "D"));
  // The record's drive replaces the first character and leaves the rest of the saved path alone.
  EXPECT_EQ(node_.SavedDirectory, "D:\\TORVEL\\");
  EXPECT_EQ(node_.NodeDrive, "D");
  EXPECT_EQ(node_.ComNumber, 1);
  EXPECT_EQ(node_.BaudRate, 9600);
  EXPECT_TRUE(node_.FlowControl);
  EXPECT_FALSE(node_.FossilAllowed);
}

TEST_F(PortSettingsFiles, ANodeWithoutRecordKeepsNoOtherNodesMap) {
  // "1" is not "001": no record, and no drive map of the last record read.
  EXPECT_EQ(RunLoader("1"), -1);
  EXPECT_FALSE(node_.NodeRecordFound);
  EXPECT_EQ(node_.NodeRecord.Port.Get(), "1");
  EXPECT_EQ(node_.NodeRecord.Drive.Get(), "C");
  // An empty map makes each board drive stand for itself, which the lookup of 'e' below relies on.
  for (const auto& entry : node_.NodeRecord.DriveMap)
    EXPECT_TRUE(entry.Empty());
  EXPECT_EQ(MapBoardDrive(node_, 'e'), 'E');
  EXPECT_EQ(node_.NodeDrive, "C");
  // Without its modem file the node keeps the defaults.
  EXPECT_FALSE(node_.ModemLoaded);
  // No TVLMODEM.1 exists, so the values set before the modem test remain.
  EXPECT_EQ(node_.ComNumber, 3);
  EXPECT_EQ(node_.BaudRate, 38400);
}

// Each row is a modem record followed by the values expected from it. Index 9 sets NoModem on a
// valid port, index 10 falls back to 38400, and ComIndex 8 sets NoModem although its baud index is
// an ordinary one.
TEST_F(PortSettingsFiles, SwitchWordAndBaudIndexOfTheModemRecord) {
  struct Case {
    uint16_t comIndex, baudIndex, switches;
    bool flow, fossil, noModem, comValid;
    int com;
    int32_t baud;
  };
  const Case cases[] = {
      {0, 0, 0, false, false, false, true, 1, 300},
      {2, 5, 1, true, false, false, true, 3, 19200},
      {7, 8, 3, true, true, false, true, 8, 115200},
      {1, 9, 2, false, true, true, true, 2, 115200},
      {1, 10, 0, false, false, false, true, 2, 38400},
      // COM9 is past the eight UARTs: the port is never opened.
      {8, 6, 0, false, false, true, false, 9, 38400},
  };
  for (const Case& c : cases) {
    tree_.WriteFile(Program("TVLMODEM.001"),
                    ModemImage(c.comIndex, c.baudIndex, c.switches));
    // A fresh node for each round, so that no check can pass on a value left by the round before.
    NodeSettings node;
    node_ = node;
    ASSERT_EQ(RunLoader("001"), -1);
    EXPECT_EQ(node_.FlowControl, c.flow) << c.comIndex << "/" << c.baudIndex;
    EXPECT_EQ(node_.FossilAllowed, c.fossil) << c.switches;
    EXPECT_EQ(node_.NoModem, c.noModem) << c.baudIndex;
    EXPECT_EQ(node_.ComPortValid, c.comValid) << c.comIndex;
    EXPECT_EQ(node_.ComNumber, c.com);
    EXPECT_EQ(node_.BaudRate, c.baud) << c.baudIndex;
  }
  // Only the last row is out of range, and the box names the port as ComIndex + 1.
  EXPECT_TRUE(Saw("TVLMODEM.001: COM9 gibt es nicht (nur COM1 bis COM8) !!"));
}

// Runs both stops in turn: with the modem record present the first test of the table ends the
// program with 1, and once that record is gone the later test ends it with 0.
TEST_F(PortSettingsFiles, WithoutTheUartTableTheProgramStops) {
  DeleteDosFile(Program("ADR&IRQ.TVL"));
  EXPECT_EQ(RunLoader("001"), 1);
  EXPECT_TRUE(Saw("ADR&IRQ.TVL nicht gefunden !!"));
  EXPECT_EQ(screen_.BellCount(), 1);
  EXPECT_EQ(clock_.SleptMicros(), 4300000);
  // Without a modem record too, but with exit code 0, and no longer
  // without a word.
  DeleteDosFile(Program("TVLMODEM.001"));
  EXPECT_EQ(RunLoader("001"), 0);
  // The count goes on from the first stop, so 2 means that the second one rang as well.
  EXPECT_EQ(screen_.BellCount(), 2);
}

// Cuts one file at a time: a table of seven records fails at the eighth read, and the modem and
// setup records each lack their last byte.
TEST_F(PortSettingsFiles, ShortRecordsEndWithReadError) {
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"ADR&IRQ.TVL", UartTable(7)},
      {"TVLMODEM.001", ModemImage(1, 6, 2).substr(0, 140)},
      {"TVL_SETUP.CFG", SetupImage().substr(0, 363)},
  };
  for (const Case& c : cases) {
    // The good files are restored first, so that just the file named by the case is short.
    tree_.WriteFile(Program("ADR&IRQ.TVL"), UartTable());
    tree_.WriteFile(Program("TVL_SETUP.CFG"), SetupImage());
    tree_.WriteFile(Program("TVLMODEM.001"), ModemImage(1, 6, 2));
    tree_.WriteFile(Program(c.file), c.bytes);
    try {
      LoadPortSettings(node_, "001");
      // Getting here means the loader accepted a short record.
      ADD_FAILURE() << c.file;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Code(), kDiskReadError) << c.file;
    }
  }
}

TEST_F(PortSettingsFiles, FindPortRecordTakesTheDriveOrStops) {
  NodeSettings node;
  FindPortRecord(node, "002");
  EXPECT_EQ(node.Port, "002");
  EXPECT_EQ(RecordToBytes(node.NodeRecord), PortImage("002", "D"));
  EXPECT_EQ(node.NodeDrive, "D");
  EXPECT_EQ(NodeDriveLetter(), "D");

  NodeSettings other;
  // An unlisted port must get an empty map even when the node already knows its drive.
  other.NodeDrive = "C";
  FindPortRecord(other, "123");
  EXPECT_FALSE(other.NodeRecordFound);
  for (const auto& entry : other.NodeRecord.DriveMap)
    EXPECT_TRUE(entry.Empty());

  NodeSettings letters;
  FindPortRecord(letters, "abc");  // not all digits: taken as 001
  EXPECT_EQ(letters.Port, "001");
  EXPECT_EQ(RecordToBytes(letters.NodeRecord), PortImage("001", "C"));

  DeleteDosFile(Program("TVLPORTS.TVL"));
  NodeSettings missing;
  // "x1" is not all digits, so the message names port 001 rather than the text passed in.
  EXPECT_EQ(testing::ExitCodeOf([&] { FindPortRecord(missing, "x1"); }), 1);
  EXPECT_TRUE(Saw("Einstellungen von Port: 001 nicht gefunden."));
}

// The three rows are a missing modem file, an empty one and a missing setup file. An empty modem
// file has to count as missing, which is why its size is tested and not just its presence.
TEST_F(PortSettingsFiles, AnUnconfiguredNodeHandsOverToTheSetup) {
  struct Case {
    bool modem;
    bool emptyModem;
    bool setup;
  };
  const Case cases[] = {
      {false, false, true}, {true, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    // Removes what the previous round wrote, so that SYSOP.TVL can only come from the current
    // call.
    DeleteFileIfExists(Program("TVLMODEM.001"));
    DeleteFileIfExists(Program("TVL_SETUP.CFG"));
    DeleteFileIfExists(Program("SYSOP.TVL"));
    if (c.modem)
      tree_.WriteFile(Program("TVLMODEM.001"),
                      c.emptyModem ? "" : ModemImage(1, 6, 2));
    if (c.setup)
      tree_.WriteFile(Program("TVL_SETUP.CFG"), SetupImage());
    // Written anew in each round, because the call under test deletes it.
    tree_.WriteFile(Program("TVLS.BAT"), "@echo off\r\n");
    EXPECT_EQ(testing::ExitCodeOf([&] { CheckPortConfigured(node_, "001"); }),
              1);
    EXPECT_FALSE(tree_.ReadFile(Program("SYSOP.TVL")).empty());
    EXPECT_FALSE(tree_.Exists(Program("TVLS.BAT")));
  }
  // The counterpart: with both files in place the settings are loaded and the batch file must
  // survive.
  tree_.WriteFile(Program("TVLMODEM.001"), ModemImage(1, 6, 2));
  tree_.WriteFile(Program("TVL_SETUP.CFG"), SetupImage());
  tree_.WriteFile(Program("TVLS.BAT"), "@echo off\r\n");
  CheckPortConfigured(node_, "001");
  EXPECT_EQ(node_.ComNumber, 2);
  EXPECT_TRUE(tree_.Exists(Program("TVLS.BAT")));
}

}  // namespace
}  // namespace torvel
