#include "base/board_file.h"

#include <gtest/gtest.h>

#include "tests/support/record_fixture.h"

namespace torvel {
namespace {

using testing::DifferingRange;
using testing::RecordFixture;

std::string BoardImage(std::string_view name, std::string_view directory) {
  RecordFixture f(479);
  f.Byte(0, 2)
      .String(1, 6, "0")
      .String(8, 60, name)
      .String(69, 8, directory)
      .String(78, 20, "Sysop")
      .Byte(99, 1)
      .Byte(100, 2)
      .Byte(101, 3)
      .String(102, 50, "Netze")
      .String(153, 6, "0.00")
      .String(181, 3, "30")
      .Byte(185, 0)
      .String(208, 78, "ZC")
      .Integer(289, 2, 10)
      .String(291, 10, "24.12.1997")
      .String(302, 8, "18:05:00")
      .String(311, 1, "D")
      .Integer(313, 2, 0x0810)
      .String(315, 80, "Erste Zeile")
      .String(396, 80, "Zweite Zeile")
      .String(477, 1, "T");
  return f.Bytes();
}

TEST(BoardRecord, FieldsSitWhereTheLayoutPutsThem) {
  std::string image = BoardImage("Z-NETZ/TEST", "17");
  auto board = RecordFromBytes<TBoardRecord>(image);
  EXPECT_EQ(board.Kind, kBoardNet);
  EXPECT_EQ(board.NetDefault.Get(), "0");
  EXPECT_EQ(board.Name.Get(), "Z-NETZ/TEST");
  EXPECT_EQ(board.Directory.Get(), "17");
  EXPECT_EQ(board.Manager.Get(), "Sysop");
  EXPECT_EQ(board.ReadLevel, 1);
  EXPECT_EQ(board.WriteLevel, 2);
  EXPECT_EQ(board.ContentLevel, 3);
  EXPECT_EQ(board.Area.Get(), "Netze");
  EXPECT_EQ(board.Reserved153.Get(), "0.00");
  EXPECT_EQ(board.DeleteDays.Get(), "30");
  EXPECT_EQ(board.SkipFileCheck, 0);
  EXPECT_EQ(board.Origin.Get(), "ZC");
  EXPECT_EQ(board.Reserved289.Get(), 10);
  EXPECT_EQ(board.LastDate.Get(), "24.12.1997");
  EXPECT_EQ(board.LastTime.Get(), "18:05:00");
  EXPECT_EQ(board.Drive.Get(), "D");
  EXPECT_EQ(board.Switches.Get() & kBoardActiveBit, kBoardActiveBit);
  EXPECT_EQ(board.Switches.Get() & kBoardNoSignatureBit, kBoardNoSignatureBit);
  EXPECT_EQ(board.Info2.Get(), "Zweite Zeile");
  EXPECT_EQ(board.BoardTag.Get(), "T");
  EXPECT_EQ(RecordToBytes(board), image);
}

TEST(BoardRecord, AFieldEditChangesOnlyItsBytes) {
  std::string image = BoardImage("Z-NETZ/TEST", "17");
  auto board = RecordFromBytes<TBoardRecord>(image);
  board.Switches = static_cast<uint16_t>(board.Switches.Get() | 1u);
  EXPECT_EQ(DifferingRange(image, RecordToBytes(board)),
            (std::pair<long, long>{313, 313}));
  board = RecordFromBytes<TBoardRecord>(image);
  board.LastDate = "31.12.1997";
  EXPECT_EQ(DifferingRange(image, RecordToBytes(board)),
            (std::pair<long, long>{292, 293}));
}

}  // namespace
}  // namespace torvel
