#include "base/port_settings.h"

#include <gtest/gtest.h>

#include "tests/support/record_fixture.h"

namespace torvel {
namespace {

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

std::string PortImage(std::string_view port, std::string_view drive) {
  RecordFixture f(79);
  f.String(0, 3, port).String(4, 20, "Testbox").String(25, 1, drive);
  for (int i = 0; i < 26; ++i)
    f.String(27 + 2 * static_cast<std::size_t>(i), 1,
             std::string(1, static_cast<char>('A' + i)));
  return f.Bytes();
}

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

}  // namespace
}  // namespace torvel
