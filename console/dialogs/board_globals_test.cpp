// The commands over the whole board list, on a real bretter.TVL.
#include <gtest/gtest.h>

#include "base/board_file.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"
#include "console/dialogs/text_viewer.h"

namespace torvel::testing {
namespace {

TBoardRecord Board(uint8_t kind, std::string_view name, uint16_t switches = 0) {
  TBoardRecord board = ZeroRecord<TBoardRecord>();
  board.Kind = kind;
  board.Name = name;
  board.Manager = "-";
  board.Area = "-";
  board.DeleteDays = "30";
  board.ReadLevel = 1;
  board.WriteLevel = 2;
  board.ContentLevel = 3;
  board.Switches = switches;
  board.Info1 = "Beschreibung";
  return board;
}

class BoardGlobals : public DialogTest {
 protected:
  void WriteBoards(const std::vector<TBoardRecord>& boards) const {
    std::string bytes;
    for (const auto& board : boards)
      bytes += RecordToBytes(board);
    WriteProgram(kBoardFileName, bytes);
  }
  std::vector<TBoardRecord> Boards() const {
    const std::string bytes = Program(kBoardFileName);
    std::vector<TBoardRecord> boards;
    for (std::size_t at = 0; at + 479 <= bytes.size(); at += 479)
      boards.push_back(RecordFromBytes<TBoardRecord>(
          std::string_view(bytes).substr(at, 479)));
    return boards;
  }
  static std::string Bytes(const TBoardRecord& board) {
    return RecordToBytes(board);
  }
};

TEST_F(BoardGlobals, DeleteNetBoardsKeepsTheOthersInOrderByteForByte) {
  const std::vector<TBoardRecord> boards = {
      Board(kBoardText, "/ASC/EINS"),
      Board(kBoardNet, "/NET/WEG"),
      Board(kBoardFiles, "/BIN/ZWEI"),
      Board(kBoardNet, "/NET/SCHALTER3", 1u << 2),
      Board(kBoardNetFiles, "/NBI/DREI"),
      Board(kBoardNet, "/NET/SCHALTER6", 1u << 5),
      Board(kBoardNet, "/NET/ANDERE", 0xFFDB),  // every bit but 2 and 5
  };
  WriteBoards(boards);
  Keys("ENTER");
  DeleteNetBoards();
  const std::vector<TBoardRecord> kept = Boards();
  ASSERT_EQ(kept.size(), 5u);
  const std::size_t expected[] = {0, 2, 3, 4, 5};
  for (std::size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(Bytes(kept[i]), Bytes(boards[expected[i]])) << i;
}

TEST_F(BoardGlobals, DeleteNetBoardsAsksFirst) {
  WriteBoards({Board(kBoardNet, "/NET/WEG")});
  Keys("CTRL-PRTSC ESC");
  DeleteNetBoards();
  EXPECT_EQ(Boards().size(), 1u);
  EXPECT_TRUE(ShotShows("NET-Bretter"));
}

TEST_F(BoardGlobals, OnlyTheManagerChangesWhenOnlyItIsFilled) {
  const std::vector<TBoardRecord> boards = {Board(kBoardNet, "/NET/A"),
                                            Board(kBoardText, "/ASC/B"),
                                            Board(kBoardNet, "/NET/C")};
  WriteBoards(boards);
  Keys("TAB TAB TAB TAB \"Olaf\" ALT-R");
  SetNetBoardsGlobally(node_);
  const std::vector<TBoardRecord> after = Boards();
  ASSERT_EQ(after.size(), 3u);
  for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    TBoardRecord expected = boards[i];
    expected.Manager = "Olaf";
    EXPECT_EQ(Bytes(after[i]), Bytes(expected)) << i;
  }
  EXPECT_EQ(Bytes(after[1]), Bytes(boards[1]));
}

TEST_F(BoardGlobals, LevelsAndDaysAreSetOnNetBoards) {
  WriteBoards({Board(kBoardNet, "/NET/A")});
  Keys("\"5\" TAB \"6\" TAB \"7\" TAB \"7\" ALT-R");
  SetNetBoardsGlobally(node_);
  const TBoardRecord board = Boards().at(0);
  EXPECT_EQ(board.ContentLevel, 5);
  EXPECT_EQ(board.WriteLevel, 6);
  EXPECT_EQ(board.ReadLevel, 7);
  EXPECT_EQ(board.DeleteDays.Get(), "7");
  EXPECT_EQ(board.Manager.Get(), "-");
}

TEST_F(BoardGlobals, LevelThatIsNoDigitIsRefused) {
  const TBoardRecord board = Board(kBoardNet, "/NET/A");
  WriteBoards({board});
  Keys("\"a\" ALT-R CTRL-PRTSC ENTER ESC");
  SetNetBoardsGlobally(node_);
  EXPECT_TRUE(ShotShows("Level bitte als Ziffer 0 bis 9 eingeben !!"));
  EXPECT_EQ(Bytes(Boards().at(0)), Bytes(board));
}

TEST_F(BoardGlobals, CancelChangesNothing) {
  const TBoardRecord board = Board(kBoardNet, "/NET/A");
  WriteBoards({board});
  Keys("\"5\" ESC");
  SetNetBoardsGlobally(node_);
  EXPECT_EQ(Bytes(Boards().at(0)), Bytes(board));
}

TEST_F(BoardGlobals, BranchSettingsReachEveryKindInTheBranch) {
  const std::vector<TBoardRecord> boards = {Board(kBoardText, "/TVL/EINS"),
                                            Board(kBoardNet, "/tvl/zwei"),
                                            Board(kBoardFiles, "/ANDERE/X")};
  WriteBoards(boards);
  // Branch, then the area line at the end.
  Keys("\"/TVL\" TAB TAB TAB TAB TAB TAB \"Technik\" ALT-R");
  SetBoardsGlobally(node_);
  const std::vector<TBoardRecord> after = Boards();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].Area.Get(), "Technik");
  EXPECT_EQ(after[1].Area.Get(), "Technik");
  EXPECT_EQ(Bytes(after[2]), Bytes(boards[2]));
}

TEST_F(BoardGlobals, EmptyBranchIsRefused) {
  const TBoardRecord board = Board(kBoardText, "/TVL/EINS");
  WriteBoards({board});
  Keys("TAB TAB TAB TAB TAB \"Olaf\" ALT-R CTRL-PRTSC ENTER ESC");
  SetBoardsGlobally(node_);
  EXPECT_TRUE(ShotShows("Bitte einen Brett-Zweig angeben !!"));
  EXPECT_EQ(Bytes(Boards().at(0)), Bytes(board));
}

TEST_F(BoardGlobals, BranchListNamesTheBoardsAndTheirCount) {
  WriteBoards({Board(kBoardText, "/TVL/EINS"), Board(kBoardNet, "/ANDERE/X"),
               Board(kBoardNet, "/tvl/zwei")});
  Keys("\"/TVL\" ENTER");
  WriteBoardBranchList();
  EXPECT_EQ(Program("BRETTER.TXT"),
            "/TVL/EINS\r\n/tvl/zwei\r\n\r\nGESAMT: 2 Bretter\r\n");
  auto windows = WindowsOf<TTextViewerWindow>();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->Title, "BRETTER.TXT");
}

TEST_F(BoardGlobals, BranchListWithoutMatchHoldsTheTotalOnly) {
  WriteBoards({Board(kBoardText, "/TVL/EINS")});
  Keys("\"/NIX\" ENTER");
  WriteBoardBranchList();
  EXPECT_EQ(Program("BRETTER.TXT"), "\r\nGESAMT: 0 Bretter\r\n");
}

TEST_F(BoardGlobals, BranchListCancelledWritesNothing) {
  WriteBoards({Board(kBoardText, "/TVL/EINS")});
  Keys("ESC");
  WriteBoardBranchList();
  EXPECT_FALSE(ProgramExists("BRETTER.TXT"));
}

}  // namespace
}  // namespace torvel::testing
