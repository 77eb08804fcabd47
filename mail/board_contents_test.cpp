/*
 * Checks the record layout, the locked changes of a contents file and the selection lists built
 * from it. Files are written and compared as raw bytes in a temporary DOS tree, so that an
 * unwanted change in a record shows even where its fields read the same. The fixtures change into
 * the board's directory first, because the tested routines look for TORVEL.TVL there, and hold the
 * clock at a fixed moment for the dates. Tests of failing disks and of several nodes run in child
 * processes.
 */
#include "mail/board_contents.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/child_process.h"
#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::RecordFixture;
using testing::RunChildren;
using testing::RunInChild;
using testing::TempTree;

constexpr const char* kBoardDir = "C:\\TORVEL\\BRETTER\\12";
constexpr const char* kContents = "C:\\TORVEL\\BRETTER\\12\\TORVEL.TVL";

// Starts from a zeroed record, so that two entries made with the same arguments are equal byte for
// byte, slack included.
TFileEntry Entry(const std::string& name, const std::string& line1 = "") {
  TFileEntry entry = ZeroRecord<TFileEntry>();
  entry.FileName = name;
  entry.Uploader = "Hans Meier";
  entry.Downloads = "7";
  entry.UploadDate = "01.02.1999";
  entry.UploadTime = "12:34:56";
  entry.SizeText = "1000";
  entry.Description[0] = line1.empty() ? "Beschreibung " + name : line1;
  return entry;
}

std::string BytesOf(const std::vector<TFileEntry>& entries) {
  std::string bytes;
  for (const auto& entry : entries)
    bytes += RecordToBytes(entry);
  return bytes;
}

std::vector<std::string> NamesIn(const std::string& bytes) {
  std::vector<std::string> names;
  // Reads whole records of 735 bytes and ignores a shorter rest: 835 bytes give one name. Tests
  // that care about such a rest must check the file's size as well.
  for (std::size_t at = 0; at + 735 <= bytes.size(); at += 735)
    names.push_back(
        RecordFromBytes<TFileEntry>(std::string_view(bytes).substr(at, 735))
            .FileName.Get());
  return names;
}

class BoardContentsTest : public ::testing::Test {
 protected:
  BoardContentsTest() {
    tree_.MakeDirectories(kBoardDir);
    EXPECT_TRUE(ChangeDirectory(kBoardDir));
  }
  void WriteContents(const std::vector<TFileEntry>& entries) {
    tree_.WriteFile(kContents, BytesOf(entries));
  }
  std::vector<std::string> Names() const {
    return NamesIn(tree_.ReadFile(kContents));
  }

  TempTree tree_;
  // The clock must be declared before the scope that installs it, so that it is still there when
  // the scope ends.
  VirtualClock clock_{DateTime{2024, 3, 15, 10, 20, 30, 0, 5}};
  ScopedClock clockScope_{clock_};
};

TEST(FileEntry, ReadsEveryFieldAtItsOffsetAndKeepsTheSlack) {
  RecordFixture image(735);
  // The last description line lies at 89 + 41 * 14 = 663 and takes 41 bytes, its length byte
  // included, so it ends just before RequestName at 704.
  image.String(0, 12, "SPIEL.ZIP")
      .String(13, 30, "Hans Meier")
      .String(44, 6, "12")
      .String(51, 10, "24.12.1999")
      .String(62, 8, "18:05:00")
      .String(71, 8, "123456")
      .String(80, 8, "CD1")
      .String(89, 40, "Ein |aSpiel")
      .String(89 + 41 * 14, 40, "letzte Zeile")
      .String(704, 30, "SPIEL");
  TFileEntry entry = RecordFromBytes<TFileEntry>(image.Bytes());
  EXPECT_EQ(entry.FileName.Get(), "SPIEL.ZIP");
  EXPECT_EQ(entry.Uploader.Get(), "Hans Meier");
  EXPECT_EQ(entry.Downloads.Get(), "12");
  EXPECT_EQ(entry.UploadDate.Get(), "24.12.1999");
  EXPECT_EQ(entry.UploadTime.Get(), "18:05:00");
  EXPECT_EQ(entry.SizeText.Get(), "123456");
  EXPECT_EQ(entry.ImportTag.Get(), "CD1");
  EXPECT_EQ(entry.Description[0].Get(), "Ein |aSpiel");
  EXPECT_EQ(entry.Description[14].Get(), "letzte Zeile");
  EXPECT_EQ(entry.RequestName.Get(), "SPIEL");
  // A record read and written back is the same bytes, slack included.
  EXPECT_EQ(RecordToBytes(entry), image.Bytes());
  entry.Downloads = "13";
  std::string changed = RecordToBytes(entry);
  // Downloads starts at 44 with its length byte, followed by '1' at 45 and '2' at 46. The new text
  // has the same length and first digit, which leaves byte 46 as the one that differs.
  EXPECT_EQ(testing::DifferingRange(changed, image.Bytes()),
            (std::pair<long, long>{46, 46}));  // "12" -> "13"
}

TEST_F(BoardContentsTest, AppendCreatesAMissingFileWithOneEntry) {
  AppendContentEntry(Entry("A.ZIP"));
  EXPECT_EQ(tree_.ReadFile(kContents).size(), 735u);
  AppendContentEntry(Entry("B.ZIP"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
}

TEST_F(BoardContentsTest, AppendGoesBehindTheLastWholeEntry) {
  // A write that died left 100 bytes of an entry behind the first.
  tree_.WriteFile(kContents,
                  RecordToBytes(Entry("A.ZIP")) + std::string(100, 'x'));
  AppendContentEntry(Entry("B.ZIP"));
  // The new entry starts at 735, over the 100 stray bytes. Behind them it would have made the file
  // 1570 bytes long.
  EXPECT_EQ(tree_.ReadFile(kContents).size(), 2u * 735u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
}

TEST_F(BoardContentsTest, DeleteRemovesOnlyTheFirstExactMatch) {
  struct Case {
    std::vector<std::string> before;
    std::string name;
    std::vector<std::string> after;
    bool removed;
  };
  // The lower-case name and the one with a trailing space check that case and length count. The
  // last case is a file that exists but is empty, which gives false and no error, unlike a missing
  // file.
  const Case cases[] = {
      {{"A.ZIP", "B.ZIP", "A.ZIP"}, "A.ZIP", {"B.ZIP", "A.ZIP"}, true},
      {{"A.ZIP", "B.ZIP"}, "a.zip", {"A.ZIP", "B.ZIP"}, false},
      {{"A.ZIP", "B.ZIP"}, "A.ZIP ", {"A.ZIP", "B.ZIP"}, false},
      {{"A.ZIP", "B.ZIP", "C.ZIP"}, "C.ZIP", {"A.ZIP", "B.ZIP"}, true},
      {{}, "A.ZIP", {}, false},
  };
  for (const Case& c : cases) {
    std::vector<TFileEntry> entries;
    for (const auto& name : c.before)
      entries.push_back(Entry(name));
    WriteContents(entries);
    const std::string before = tree_.ReadFile(kContents);
    EXPECT_EQ(DeleteContentEntry(Entry(c.name)), c.removed) << c.name;
    EXPECT_EQ(Names(), c.after) << c.name;
    if (!c.removed) {
      EXPECT_EQ(tree_.ReadFile(kContents), before) << c.name;
    }
  }
  // The rewrite leaves nothing beside the contents file.
  EXPECT_EQ(tree_.HostNames(kBoardDir),
            (std::vector<std::string>{"TORVEL.TVL"}));
}

TEST_F(BoardContentsTest, DeleteKeepsTheOtherEntriesByteForByte) {
  TFileEntry a = Entry("A.ZIP");
  a.Description[3] = "Zeile vier";
  // The entry to be removed comes first, so both others have to move up, including one with an
  // additional description line.
  WriteContents({Entry("X.ZIP"), a, Entry("B.ZIP")});
  DeleteContentEntry(Entry("X.ZIP"));
  EXPECT_EQ(tree_.ReadFile(kContents), BytesOf({a, Entry("B.ZIP")}));
}

TEST_F(BoardContentsTest, DeleteOnAMissingFileIsARunTimeErrorAndCreatesNone) {
  try {
    DeleteContentEntry(Entry("A.ZIP"));
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kFileNotFound);
  }
  EXPECT_FALSE(tree_.Exists(kContents));
}

TEST_F(BoardContentsTest, ARewriteThatFailsLeavesTheOldFileWhole) {
  std::vector<TFileEntry> entries;
  for (int i = 0; i < 10; ++i)
    entries.push_back(Entry("F" + std::to_string(i) + ".ZIP"));
  WriteContents(entries);
  const std::string before = tree_.ReadFile(kContents);
  // A disk that takes no more than two entries: the new file cannot be
  // written, and the old one must stay as it was.
  int code = RunInChild([] {
    // Writing past the limit raises SIGXFSZ, which would end the process. Ignored, it lets the
    // write fail with an error code that the tested code can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit is 1470 bytes, while the nine entries left after the deletion need 6615. It is set
    // in a child because it would hold for the rest of the process, and a lowered hard limit
    // cannot normally be raised again.
    rlimit limit{2 * 735, 2 * 735};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      DeleteContentEntry(Entry("F0.ZIP"));
    } catch (const RunTimeError&) {
      // A code of its own for the expected error, distinct from the 0 of a deletion that went
      // through.
      return 7;
    }
    return 0;
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(tree_.ReadFile(kContents), before);
  // The half-written new file must be gone too, not just the old one unharmed.
  EXPECT_EQ(tree_.HostNames(kBoardDir),
            (std::vector<std::string>{"TORVEL.TVL"}));
}

TEST_F(BoardContentsTest, AppendsOfSeveralNodesDuringDeletionsAreNeverLost) {
  std::vector<TFileEntry> doomed;
  for (int i = 0; i < 40; ++i)
    doomed.push_back(Entry("OLD" + std::to_string(i) + ".ZIP"));
  WriteContents(doomed);
  constexpr int kAppenders = 3;
  constexpr int kEach = 40;
  // Children 0 to 2 append 40 entries each while child 3 deletes the 40 old ones. A deletion
  // rewrites the whole file, so an append falling between its read and its write would vanish if
  // the two did not share a lock.
  auto codes = RunChildren(kAppenders + 1, [&](int child) {
    if (child == kAppenders) {
      for (int i = 0; i < 40; ++i)
        if (!DeleteContentEntry(Entry("OLD" + std::to_string(i) + ".ZIP")))
          return 1;
      return 0;
    }
    for (int i = 0; i < kEach; ++i)
      AppendContentEntry(
          Entry("N" + std::to_string(child) + "_" + std::to_string(i)));
    return 0;
  });
  EXPECT_EQ(codes, std::vector<int>(kAppenders + 1, 0));
  std::vector<std::string> names = Names();
  // All 40 old entries are gone and 3 * 40 = 120 new ones remain. The count also catches an entry
  // that was stored twice, which the search by name below would miss.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kAppenders * kEach));
  for (int child = 0; child < kAppenders; ++child)
    for (int i = 0; i < kEach; ++i)
      EXPECT_NE(
          std::find(names.begin(), names.end(),
                    "N" + std::to_string(child) + "_" + std::to_string(i)),
          names.end());
}

TEST(Selection, NamesTheEntriesOfItsItemsInOrder) {
  struct Case {
    const char* text;
    std::vector<int32_t> entries;
  };
  // All texts are read against ten entries. "0" names nothing, while "0-2" is cut to 1 and 2, and
  // "9-30000" stops at 10. A reversed range such as "4-2" is used up whole, so neither of its
  // numbers counts alone.
  const Case cases[] = {
      {"3-5", {3, 4, 5}},
      {"3..5", {3, 4, 5}},
      {"1 7,9", {1, 7, 9}},
      {"2 4-6", {2, 4, 5, 6}},
      {"5-3", {}},
      {"12", {}},
      {"0", {}},
      {"0-2", {1, 2}},
      {"*", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {" *", {}},
      {"", {}},
      {"3-", {}},
      {"3...5", {5}},
      {"x1y2", {1, 2}},
      {"9-30000", {9, 10}},
      {"99999", {}},  // beyond 16 bits: no number, as TextToInteger reads it
      {"4-2 1", {1}},
      {"2-2", {2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseSelection(c.text, 10), c.entries) << c.text;
}

// Adds to the board ten entries F1.ZIP to F10.ZIP, so that an entry's name tells its 1-based
// number. User 17 makes the list 17.DAT, and drive "C" with directory "12" gives the origin "C
// 12".
class SelectionListTest : public BoardContentsTest {
 protected:
  SelectionListTest() {
    std::vector<TFileEntry> entries;
    for (int i = 1; i <= 10; ++i)
      entries.push_back(Entry("F" + std::to_string(i) + ".ZIP"));
    WriteContents(entries);
    user_.UserNumber = 17;
    board_.Drive = "C";
    board_.Directory = "12";
  }
  std::vector<TFileEntry> List() const {
    std::string bytes = tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\17.DAT");
    std::vector<TFileEntry> out;
    for (std::size_t at = 0; at + 735 <= bytes.size(); at += 735)
      out.push_back(
          RecordFromBytes<TFileEntry>(std::string_view(bytes).substr(at, 735)));
    return out;
  }

  TUserRecord user_ = ZeroRecord<TUserRecord>();
  TBoardRecord board_ = ZeroRecord<TBoardRecord>();
};

TEST_F(SelectionListTest, EntriesCarryTheirBoardPositionAndTheSelectionTime) {
  AddToSelectionList("3-5", 'C', user_, board_);
  std::vector<TFileEntry> list = List();
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The first item picked is number 3: F3.ZIP with position "2". Comparing whole records also
    // shows that size and description are taken over unchanged.
    TFileEntry expected = Entry("F" + std::to_string(i + 3) + ".ZIP");
    expected.Uploader = "C 12";
    expected.Downloads = std::to_string(i + 2);
    expected.UploadDate = "15.03.2024";
    expected.UploadTime = "10:20:30";
    EXPECT_EQ(RecordToBytes(list[i]), RecordToBytes(expected)) << i;
  }
}

TEST_F(SelectionListTest, SelectionsAddToTheSameList) {
  AddToSelectionList("1", 'C', user_, board_);
  AddToSelectionList("*", 'C', user_, board_);
  std::vector<TFileEntry> list = List();
  // One entry from the first call and ten from the second. F1.ZIP is in the list twice, since a
  // selection does not look for entries already there.
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list[0].FileName.Get(), "F1.ZIP");
  EXPECT_EQ(list[10].FileName.Get(), "F10.ZIP");
  EXPECT_EQ(list[10].Downloads.Get(), "9");
}

TEST_F(SelectionListTest, AnEmptySelectionCreatesTheListAndAddsNothing) {
  AddToSelectionList("", 'C', user_, board_);
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\17.DAT"));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\17.DAT"), "");
  // With an entry in the list, the second empty selection can show that an existing list is not
  // emptied.
  AddToSelectionList("2", 'C', user_, board_);
  const std::string before = tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\17.DAT");
  AddToSelectionList("", 'C', user_, board_);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\17.DAT"), before);
}

TEST_F(SelectionListTest, ABoardWithoutContentsFileIsAnErrorForAnEntry) {
  DeleteDosFile(kContents);
  AddToSelectionList("", 'C', user_, board_);  // names nothing: no error
  // The digit makes the contents file necessary, and reading it must fail without creating it.
  EXPECT_THROW(AddToSelectionList("1", 'C', user_, board_), RunTimeError);
  EXPECT_FALSE(tree_.Exists(kContents));
}

}  // namespace
}  // namespace torvel
