/*
 * Exercises the helpers of the reorganisation one at a time, without running a whole pass. The
 * date tests either check the bare format or set the clock first, because ages and future dates
 * are counted from its today. The other tests work on files in the fixture's tree and compare
 * exact bytes or stored records, so line ends, character codes and untouched fields are part of
 * what they hold fast.
 */
#include "console/reorg/reorg_run.h"

#include <gtest/gtest.h>

#include "console/reorg/reorg_test_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::MakeBoard;
using testing::ReorgTest;

TEST(ReorgDates, ReadableDatesAreDigitsWithTheirDots) {
  // Length alone does not decide: "1.1.1997  " has ten characters like a full date, but its dots
  // and digits stand in the wrong places. A trailing blank spoils an otherwise good date.
  const std::pair<const char*, bool> cases[] = {
      {"15.03.2024", true},  {"24.12.97", true},
      {"1.1.1997  ", false}, {"1.1.1997", false},
      {"", false},           {"15-03-2024", false},
      {"15.03.20x4", false}, {"15.03.2024 ", false},
      {"15.03.202", false},
  };
  for (const auto& [date, readable] : cases)
    EXPECT_EQ(IsReadableDate(date), readable) << date;
}

class ReorgDateCount : public ReorgTest {
 protected:
  void SetToday(int year, int month, int day) {
    clock_.SetNow(DateTime{year, month, day, 10, 0, 0, 0, 0});
  }
};

TEST_F(ReorgDateCount, DaysCountWithThirtyDayMonthsAndWholeYears) {
  struct Case {
    int year, month, day;
    const char* date;
    int32_t age;
  };
  // The ages agree with 360 per year, 30 per month and 1 per day, subtracted field by field. From
  // 31.12.1999 to 5.1.2000 that is 360 - 330 - 26 = 4. For 31.01 and 01.02 both sides come to 61
  // (30 + 31 and 60 + 1), hence 0.
  const Case cases[] = {
      {2024, 3, 15, "14.03.2024", 1},
      {2024, 3, 15, "15.02.2024", 30},  // every month has 30 days
      {2024, 3, 15, "16.02.2024", 29},
      {2000, 2, 1, "31.01.2000", 0},  // 31.01 and 01.02 count alike
      {2000, 2, 1, "30.01.2000", 1},
      {2000, 1, 5, "31.12.1999", 4},  // across the century, roughly
      {2000, 1, 5, "31.12.99", 4},    // a two-digit year is 19YY
      {2024, 3, 15, "15.03.1999", 25 * 360},
      {2024, 3, 15, "16.03.2024", -1},  // to come
  };
  for (const Case& c : cases) {
    SetToday(c.year, c.month, c.day);
    EXPECT_EQ(AgeInDays(c.date), c.age) << c.date;
  }
}

TEST_F(ReorgDateCount, OnlyDatesAfterTodayLieInTheFuture) {
  SetToday(2024, 3, 15);
  EXPECT_TRUE(IsLaterThanToday("16.03.2024"));
  EXPECT_FALSE(IsLaterThanToday("15.03.2024"));
  // With two-digit years every date of the 1990s was "later" than 2024.
  EXPECT_FALSE(IsLaterThanToday("24.12.1999"));
  EXPECT_FALSE(IsLaterThanToday("24.12.99"));
  // Day and month are both smaller than today's here, so the year has to be compared before them.
  EXPECT_TRUE(IsLaterThanToday("01.01.2025"));
}

TEST_F(ReorgTest, TheReportIsOnTheDiskLineByLine) {
  const std::string path = ReportPathOf(node_);
  run_.Report.Start(path);
  run_.Report.WriteLine("erste Zeile");
  run_.Report.Write("halb");
  // Read while the report is still open: what was written must reach the disk without waiting for
  // Close.
  EXPECT_EQ(tree_.ReadFile(path), "erste Zeile\r\nhalb");
  run_.Report.WriteLine(" fertig");
  run_.Report.Close();
  run_.Report.Continue(path);
  run_.Report.WriteLine("Größe"_cp);
  run_.Report.Close();
  // Continue appends where Start below empties the file. In CP437 ö is 94 and ß is E1; the literal
  // is split because the "e" after \xE1 would otherwise be read as a further hex digit.
  EXPECT_EQ(tree_.ReadFile(path),
            "erste Zeile\r\nhalb fertig\r\nGr\x94\xE1"
            "e\r\n");
  run_.Report.Start(path);
  run_.Report.Close();
  EXPECT_EQ(tree_.ReadFile(path), "");
  try {
    run_.Report.WriteLine("zu");
    FAIL() << "written to a closed report";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kFileNotOpen);
  }
}

TEST_F(ReorgTest, AStoredBoardChangesOnlyInTheFieldsThePassSets) {
  WriteBoards({MakeBoard(kBoardText, "ALPHA", "1"),
               MakeBoard(kBoardText, "Beta", "2")});
  // Another node changes Beta's description after the pass read it.
  std::vector<TBoardRecord> boards = StoredBoards();
  // The file now differs from what was read earlier, so the change below must start from the
  // stored record; writing back an old copy would lose this text.
  boards[1].Info1 = "neu von Knoten 2";
  WriteBoards(boards);
  EXPECT_TRUE(ChangeStoredBoard(node_, "Beta", [](TBoardRecord& board) {
    board.LastDate = "15.03.2024";
  }));
  boards = StoredBoards();
  EXPECT_EQ(boards[1].LastDate.Get(), "15.03.2024");
  EXPECT_EQ(boards[1].Info1.Get(), "neu von Knoten 2");
  EXPECT_EQ(boards[0].LastDate.Get(), "01.03.2024");
  // The name counts exactly.
  EXPECT_FALSE(ChangeStoredBoard(node_, "BETA", [](TBoardRecord&) {}));
}

TEST_F(ReorgTest, AnEntryFileNeverLiesOutsideItsDirectory) {
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\5\\A.ZIP", "x");
  // This file really exists one level up, so "..\SECRET.TXT" has to be refused for its path and
  // not because nothing is found.
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\SECRET.TXT", "x");
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\BRETTER\\5"));
  // Names are looked up in the current directory, without regard to case. The wildcards would
  // match A.ZIP as patterns, and "C:A.ZIP" would reach it as a DOS path, yet both forms count as
  // no entry.
  const std::pair<const char*, bool> cases[] = {
      {"A.ZIP", true},           {"a.zip", true},   {"B.ZIP", false},
      {"..\\SECRET.TXT", false}, {"*.*", false},    {"A.ZI?", false},
      {"C:A.ZIP", false},        {"/A.ZIP", false}, {"", false},
  };
  for (const auto& [name, exists] : cases)
    EXPECT_EQ(EntryFileExists(name), exists) << name;
}

}  // namespace
}  // namespace torvel
