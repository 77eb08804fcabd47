#include "base/port_settings.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace torvel
