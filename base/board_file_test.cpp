/*
 * Runs the board list functions on the fixture's DOS tree and compares stored records as raw
 * bytes. BoardImage builds a record by offsets, MakeBoard turns it into a TBoardRecord, and the
 * BoardFile fixture reads and writes the list without the functions under test. The directory
 * tests follow the counter, the index files and the list together, since a new board must change
 * all of them or, on failure, none. Later tests add a second drive, a drive map and two competing
 * processes.
 */
#include "base/board_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "base/port_settings.h"
#include "base/settings_test_fixture.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::DifferingRange;
using testing::RecordFixture;
using testing::TempTree;
using testing::TempTreeOptions;

// The functions that take a node find their files through ProgramFileOf; those paths must lead to
// these two files for the checks to see the changes.
constexpr const char* kBoards = "C:\\TORVEL\\PROGRAMM\\bretter.TVL";
constexpr const char* kCounter = "C:\\TORVEL\\PROGRAMM\\TORVEL.NR";

// Places each field by its offset and not through TBoardRecord, so a wrong struct layout cannot
// cancel itself out in a comparison. A layout change has to be made here as well.
std::string BoardImage(std::string_view name, std::string_view directory) {
  RecordFixture f(479);
  // The value 0x0810 at offset 313 sets bits 4 and 11, which are kBoardActiveBit and
  // kBoardNoSignatureBit.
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
  // The way back must give the same bytes, including reserved ranges that no check above reads.
  EXPECT_EQ(RecordToBytes(board), image);
}

TEST(BoardRecord, AFieldEditChangesOnlyItsBytes) {
  std::string image = BoardImage("Z-NETZ/TEST", "17");
  auto board = RecordFromBytes<TBoardRecord>(image);
  // Bit 0 is clear in 0x0810 and the low byte comes first, so only offset 313 changes, from 0x10
  // to 0x11.
  board.Switches = static_cast<uint16_t>(board.Switches.Get() | 1u);
  EXPECT_EQ(DifferingRange(image, RecordToBytes(board)),
            (std::pair<long, long>{313, 313}));
  board = RecordFromBytes<TBoardRecord>(image);
  // The length byte at 291 stays 10 and only "24" turns into "31", so just offsets 292 and 293
  // differ.
  board.LastDate = "31.12.1997";
  EXPECT_EQ(DifferingRange(image, RecordToBytes(board)),
            (std::pair<long, long>{292, 293}));
}

// Starts from the full image, so fields a test does not set still hold values whose loss would
// show. Info1 carries the name, which makes records of different boards differ outside the key
// too.
TBoardRecord MakeBoard(std::string_view name, uint8_t kind = kBoardText,
                       std::string_view drive = "C") {
  auto board = RecordFromBytes<TBoardRecord>(BoardImage(name, "0"));
  board.Kind = kind;
  board.Drive = drive;
  board.Info1 = "Info " + std::string(name);
  return board;
}

class BoardFile : public testing::SettingsTest {
 protected:
  // The options are handed through so that a derived fixture can ask for another drive layout.
  explicit BoardFile(TempTreeOptions options = {}) : SettingsTest(options) {}

  // Writes the boards in the order given and does not sort them.
  void WriteBoards(const std::vector<TBoardRecord>& boards) {
    std::string bytes;
    for (const TBoardRecord& board : boards)
      bytes += RecordToBytes(board);
    tree_.WriteFile(kBoards, bytes);
  }
  std::vector<TBoardRecord> StoredBoards() {
    std::string bytes = tree_.ReadFile(kBoards);
    // A torn file is reported here, while the loop below still stays within the bytes because it
    // takes whole records only.
    EXPECT_EQ(bytes.size() % sizeof(TBoardRecord), 0u);
    std::vector<TBoardRecord> boards;
    for (std::size_t at = 0; at + sizeof(TBoardRecord) <= bytes.size();
         at += sizeof(TBoardRecord))
      boards.push_back(RecordFromBytes<TBoardRecord>(
          std::string_view(bytes).substr(at, sizeof(TBoardRecord))));
    return boards;
  }
  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    for (const TBoardRecord& board : StoredBoards())
      names.push_back(board.Name.Get());
    return names;
  }
};

TEST_F(BoardFile, FindIgnoresCaseAndALeadingSlash) {
  WriteBoards({MakeBoard("ALPHA"), MakeBoard("Z-NETZ/TEST")});
  // All other fields start at zero, so the comparison below proves that the whole stored record
  // was copied and not just the name.
  TBoardRecord wanted = ZeroRecord<TBoardRecord>();
  wanted.Name = "/z-netz/test";
  ASSERT_TRUE(FindBoard(node_, wanted));
  EXPECT_EQ(RecordToBytes(wanted), RecordToBytes(MakeBoard("Z-NETZ/TEST")));

  TBoardRecord missing = ZeroRecord<TBoardRecord>();
  missing.Name = "BETA";
  // Taken before the call to show that a miss leaves the caller's record alone.
  std::string before = RecordToBytes(missing);
  EXPECT_FALSE(FindBoard(node_, missing));
  EXPECT_EQ(RecordToBytes(missing), before);
  // A board that is not in the list is an ordinary result and shows nothing; the message belongs
  // to a missing file.
  EXPECT_TRUE(shown_.Texts.empty());
}

TEST_F(BoardFile, FindWithoutTheFileSaysSo) {
  TBoardRecord wanted = MakeBoard("ALPHA");
  EXPECT_FALSE(FindBoard(node_, wanted));
  EXPECT_EQ(Row(1), "BRETTER DATEI NICHT GEFUNDEN !!!");
  // The 5000 ms that FindBoard asks for, counted in microseconds by the fixture's clock.
  EXPECT_EQ(clock_.SleptMicros(), 5000000);
}

TEST_F(BoardFile, InsertKeepsTheUpperCasedOrder) {
  EXPECT_TRUE(InsertBoardSorted(MakeBoard("Beta"), kBoards));
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"Beta"});
  EXPECT_TRUE(InsertBoardSorted(MakeBoard("ALPHA"), kBoards));
  // Its key equals that of ALPHA, so it must go behind the board that was there first.
  EXPECT_TRUE(InsertBoardSorted(MakeBoard("alpha")));  // current directory
  EXPECT_TRUE(InsertBoardSorted(MakeBoard("TVL-NET/ZZ"), kBoards));
  // A stored F9h stands for '/', which sorts before letters.
  TBoardRecord marked = MakeBoard("XNET");
  // The X only holds the place that the mark takes over.
  marked.Name.Chars[0] = kSlashMark;
  EXPECT_TRUE(InsertBoardSorted(marked, kBoards));
  EXPECT_EQ(StoredNames(),
            (std::vector<std::string>{"\xF9NET", "ALPHA", "alpha", "Beta",
                                      "TVL-NET/ZZ"}));
  std::vector<TBoardRecord> stored = StoredBoards();
  // Beta was stored first and then pushed back by three inserts in front of it; its bytes must
  // have moved unchanged.
  EXPECT_EQ(RecordToBytes(stored[3]), RecordToBytes(MakeBoard("Beta")));
}

TEST_F(BoardFile, UpdateNeedsTheExactNameAndChangesOnlyThatBoard) {
  TBoardRecord marked = MakeBoard("XZ-NETZ/A");
  marked.Name.Chars[0] = kSlashMark;
  // Anna and ANNA share one upper-cased key, so only the exact comparison can pick the right one
  // of them.
  WriteBoards(
      {marked, MakeBoard("Anna"), MakeBoard("ANNA"), MakeBoard("TEST")});
  std::string before = tree_.ReadFile(kBoards);

  TBoardRecord test = MakeBoard("Test");
  test.WriteLevel = 7;
  // The list holds TEST, and case counts here, unlike in FindBoard.
  EXPECT_FALSE(UpdateBoard(node_, test));
  TBoardRecord empty = MakeBoard("");
  EXPECT_FALSE(UpdateBoard(node_, empty));
  EXPECT_EQ(tree_.ReadFile(kBoards), before);

  TBoardRecord anna = MakeBoard("ANNA");
  anna.WriteLevel = 7;
  EXPECT_TRUE(UpdateBoard(node_, anna));
  std::string after = tree_.ReadFile(kBoards);
  // ANNA is the third record and starts at 2 * 479 = 958; WriteLevel, at offset 100 in it, is the
  // single byte that may change.
  EXPECT_EQ(DifferingRange(before, after),
            (std::pair<long, long>{2 * 479 + 100, 2 * 479 + 100}));

  // The given record's F9h becomes '/', and a stored F9h matches it.
  TBoardRecord slashed = marked;
  slashed.ReadLevel = 5;
  EXPECT_TRUE(UpdateBoard(node_, slashed));
  // The caller's own record is changed as well as the file.
  EXPECT_EQ(slashed.Name.Get(), "/Z-NETZ/A");
  EXPECT_EQ(StoredBoards()[0].Name.Get(), "/Z-NETZ/A");
  EXPECT_EQ(StoredBoards()[0].ReadLevel, 5);
}

TEST_F(BoardFile, DeleteTakesTheExactNameAndKeepsTheRest) {
  WriteBoards({MakeBoard("ALPHA"), MakeBoard("Alpha"), MakeBoard("BETA")});
  // Neither ALPHA nor Alpha matches, although both have the same upper-cased key.
  EXPECT_FALSE(DeleteBoard(MakeBoard("alpha"), kBoards));
  EXPECT_TRUE(DeleteBoard(MakeBoard("Alpha"), kBoards));
  std::vector<TBoardRecord> stored = StoredBoards();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(RecordToBytes(stored[0]), RecordToBytes(MakeBoard("ALPHA")));
  EXPECT_EQ(RecordToBytes(stored[1]), RecordToBytes(MakeBoard("BETA")));
  // Without a path the bare file name is used, which works because the current directory is the
  // program directory here.
  EXPECT_TRUE(DeleteBoard(MakeBoard("BETA")));  // current directory
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"ALPHA"});
  DeleteDosFile(kBoards);
  EXPECT_FALSE(DeleteBoard(MakeBoard("ALPHA"), kBoards));
  // Deleting from a missing list must not create one.
  EXPECT_FALSE(tree_.Exists(kBoards));
}

TEST_F(BoardFile, NewBoardsGetTheirDirectoryIndexAndNumber) {
  // The counter holds the next number to give out, not the last one used: 7 and 8 go to the two
  // boards and 9 is left.
  tree_.WriteFile(kCounter, "7\r\n");
  TBoardRecord files = MakeBoard("DATEIEN", kBoardFiles);
  ASSERT_EQ(CreateBoardDirectory(node_, files), CreateBoardResult::kCreated);
  EXPECT_EQ(files.Directory.Get(), "7");
  TBoardRecord net = MakeBoard("Z-NETZ/X", kBoardNet);
  ASSERT_EQ(CreateBoardDirectory(node_, net), CreateBoardResult::kCreated);
  EXPECT_EQ(net.Directory.Get(), "8");

  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\BRETTER\\7"),
            std::vector<std::string>{"TORVEL.TVL"});
  // The host name is in upper case, while the DOS path below finds the same file in mixed case.
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\BRETTER\\8"),
            std::vector<std::string>{"TVLMAIL.TVL"});
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\BRETTER\\8\\Tvlmail.TVL"), "");
  EXPECT_EQ(tree_.ReadFile(kCounter), "9\r\n");
  std::vector<TBoardRecord> stored = StoredBoards();
  ASSERT_EQ(stored.size(), 2u);
  // The list must hold the record as the call returned it, with the new directory number filled
  // in.
  EXPECT_EQ(RecordToBytes(stored[0]), RecordToBytes(files));
  EXPECT_EQ(RecordToBytes(stored[1]), RecordToBytes(net));
}

TEST_F(BoardFile, ADirectoryThatIsThereIsNeverShared) {
  tree_.WriteFile(kCounter, "3\r\n");
  // Writing the file also makes directory 3; together with the empty directory 4 it shows that
  // contents do not matter, only that the name is taken.
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\3\\1", "a message of another board");
  tree_.MakeDirectories("C:\\TORVEL\\BRETTER\\4");
  TBoardRecord board = MakeBoard("NEU");
  ASSERT_EQ(CreateBoardDirectory(node_, board), CreateBoardResult::kCreated);
  EXPECT_EQ(board.Directory.Get(), "5");
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\BRETTER\\3"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(tree_.ReadFile(kCounter), "6\r\n");
}

TEST_F(BoardFile, AMissingCounterStartsAtZero) {
  TBoardRecord board = MakeBoard("NEU");
  ASSERT_EQ(CreateBoardDirectory(node_, board), CreateBoardResult::kCreated);
  // The lock creates TORVEL.NR when it is missing, and the empty text then counts as 0.
  EXPECT_EQ(board.Directory.Get(), "0");
  EXPECT_EQ(tree_.ReadFile(kCounter), "1\r\n");
}

// The same helpers on a tree that has a drive D beside C.
class BoardFileTwoDrives : public BoardFile {
 protected:
  BoardFileTwoDrives() : BoardFile(TempTreeOptions{true}) {}
};

TEST_F(BoardFileTwoDrives, AFailedDirectoryLeavesListAndCounterAsTheyWere) {
  WriteBoards({MakeBoard("ALT")});
  tree_.WriteFile(kCounter, "12\r\n");
  // A file where the board directories should go.
  tree_.WriteFile("D:\\TORVEL\\BRETTER", "not a directory");
  std::string boardsBefore = tree_.ReadFile(kBoards);

  TBoardRecord board = MakeBoard("NEU", kBoardText, "D");
  EXPECT_EQ(CreateBoardDirectory(node_, board), CreateBoardResult::kFailed);
  EXPECT_EQ(tree_.ReadFile(kBoards), boardsBefore);
  EXPECT_EQ(tree_.ReadFile(kCounter), "12\r\n");
  // The 12 shows that the number was already in the record when the failure was reported.
  EXPECT_TRUE(
      Saw("Verz:D:\\TORVEL\\BRETTER\\12 konnte nicht angelegt werden !!"));
  EXPECT_TRUE(Saw("Brettname.............: NEU"));
  EXPECT_EQ(screen_.BellCount(), 1);
  // The screen is put back as it was.
  EXPECT_EQ(Row(12), "");
  EXPECT_EQ(Row(20), "");
  // Nothing was dropped into the program directory instead.
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\PROGRAMM"),
            (std::vector<std::string>{"BRETTER.TVL", "TORVEL.NR"}));
}

TEST_F(BoardFileTwoDrives, TheNodesDriveMapDecidesTheDrive) {
  // Node 002 reaches node 001's drive C under D: every part of the
  // directory goes to D, none to C.
  node_.Port = "002";
  // The map is indexed from 'A', so entry 2 belongs to C and now leads to D.
  node_.NodeRecord.DriveMap['C' - 'A'] = "D";
  TBoardRecord board = MakeBoard("NEU", kBoardFiles, "C");
  ASSERT_EQ(CreateBoardDirectory(node_, board), CreateBoardResult::kCreated);
  // Directory 0, since this tree has no counter file yet.
  EXPECT_TRUE(tree_.Exists("D:\\TORVEL\\BRETTER\\0\\TORVEL.TVL"));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\BRETTER\\0"));
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"NEU"});

  // Node 001 uses the board's drive as it stands.
  node_.Port = "001";
  TBoardRecord other = MakeBoard("ZWEI", kBoardText, "C");
  ASSERT_EQ(CreateBoardDirectory(node_, other), CreateBoardResult::kCreated);
  // Number 1 although C has no directory 0: the counter runs across drives, whichever node makes
  // the board.
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\BRETTER\\1\\Tvlmail.TVL"));
}

TEST_F(BoardFile, BoardDirectoriesAreSeenThroughTheNodesDriveMap) {
  // Only C is mapped. Node 002 therefore sees D as D, and node 001 keeps C because it does not use
  // the map.
  node_.NodeRecord.DriveMap['C' - 'A'] = "F";
  struct Case {
    const char* port;
    const char* drive;
    const char* directory;
  };
  const Case cases[] = {
      {"001", "C", "C:\\TORVEL\\BRETTER\\12"},
      {"002", "C", "F:\\TORVEL\\BRETTER\\12"},
      {"002", "D", "D:\\TORVEL\\BRETTER\\12"},
      {"001", "", "C:\\TORVEL\\BRETTER\\12"},  // none: the node's drive
  };
  for (const Case& c : cases) {
    // Set anew in each round, as node_ is shared by all rows.
    node_.Port = c.port;
    TBoardRecord board = MakeBoard("B", kBoardText, c.drive);
    board.Directory = "12";
    EXPECT_EQ(BoardDirectoryOf(node_, board), c.directory)
        << c.port << " " << c.drive;
  }
}

TEST_F(BoardFileTwoDrives, SkipFileCheckBoardsLiveOnTheCurrentDrive) {
  // The record names D, but SkipFileCheck takes precedence and sends directory and index to the
  // current drive, which is C here.
  TBoardRecord board = MakeBoard("CDROM", kBoardFiles, "D");
  board.SkipFileCheck = 1;
  ASSERT_EQ(CreateBoardDirectory(node_, board), CreateBoardResult::kCreated);
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\BRETTER\\0\\TORVEL.TVL"));
  // Not even the upper levels may be made on the board's own drive.
  EXPECT_FALSE(tree_.Exists("D:\\TORVEL"));
}

TEST_F(BoardFile, TwoProcessesCreatingBoardsGetDistinctDirectories) {
  constexpr int kEach = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    // Separate processes, since it is the lock on the counter file that has to keep them apart.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      try {
        for (int i = 0; i < kEach; ++i) {
          // The process number in the name keeps all 50 names distinct.
          TBoardRecord board =
              MakeBoard("B" + std::to_string(p) + "/" + std::to_string(i));
          if (CreateBoardDirectory(node_, board) != CreateBoardResult::kCreated)
            code = 2;
        }
      } catch (...) {
        code = 1;
      }
      // Ends the child without running the fixture's destructors or the rest of the test program,
      // while the parent and the other child still use the tree. Code 2 means a board was refused,
      // 1 an exception.
      _exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Read only after both children have ended, so the list is complete.
  std::vector<TBoardRecord> stored = StoredBoards();
  ASSERT_EQ(stored.size(), 2u * kEach);
  std::set<std::string> directories;
  for (const TBoardRecord& board : stored)
    directories.insert(board.Directory.Get());
  // The set drops duplicates, so 50 entries mean that no two boards share a directory.
  EXPECT_EQ(directories.size(), 2u * kEach);
  // Starting from 0 with no gaps, 50 boards leave the counter at 50; a lost update would leave it
  // lower.
  EXPECT_EQ(tree_.ReadFile(kCounter), std::to_string(2 * kEach) + "\r\n");
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\BRETTER").size(), 2u * kEach);
}

TEST_F(BoardFile, ADamagedListIsRefusedAndLeftAsItIs) {
  // Three stray bytes make 482, which is no multiple of 479. Both calls must throw before they
  // write, or the damaged file could not be examined afterwards.
  std::string damaged = RecordToBytes(MakeBoard("ALT")) + "xyz";
  tree_.WriteFile(kBoards, damaged);
  TBoardRecord board = MakeBoard("ALT");
  EXPECT_THROW(UpdateBoard(node_, board), RunTimeError);
  EXPECT_THROW(InsertBoardSorted(MakeBoard("NEU"), kBoards), RunTimeError);
  EXPECT_EQ(tree_.ReadFile(kBoards), damaged);
}

TEST(BoardDirectories, MakeBoardDirectoriesMakesTheMissingLevels) {
  TempTree tree;
  EXPECT_TRUE(MakeBoardDirectories('C', "TORVEL\\BRETTER\\42"));
  EXPECT_TRUE(tree.Exists("C:\\TORVEL\\BRETTER\\42"));
  // MakeBoardDirectories accepts levels that are there already, but this function reports an
  // existing directory as a failure.
  EXPECT_FALSE(MakeDirectoryOnDrive('C', "TORVEL\\BRETTER\\42"));  // exists
  // Makes one level only, so a missing parent is a failure too.
  EXPECT_FALSE(MakeDirectoryOnDrive('C', "NIX\\DA"));
  EXPECT_FALSE(MakeBoardDirectories('Q', "TORVEL\\BRETTER\\1"));  // no drive
}

}  // namespace
}  // namespace torvel
