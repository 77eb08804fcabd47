/*
 * Exercises typed record files through files in a TempTree, comparing raw bytes as well as decoded
 * records. The record is five bytes long, and a 13-byte image of two whole records plus three
 * stray bytes feeds the first two tests. Those check that the tail is reported but not read, and
 * that a write changes its own bytes alone until an append covers the tail. The last test goes
 * through the whole-file helpers and a newly created file.
 */
#include "platform/dos/record_file.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::TempTree;

#pragma pack(push, 1)
// One length byte and two text bytes, then the number, low byte first: five bytes in all, as the
// literals below spell them out.
struct TSmallRecord {
  PascalString<2> Tag;  // 0
  U16 Number;           // 3
};
#pragma pack(pop)
static_assert(IsRecordImage<TSmallRecord, 5>);
static_assert(offsetof(TSmallRecord, Number) == 3);

TSmallRecord Small(std::string_view tag, uint16_t number) {
  TSmallRecord record = ZeroRecord<TSmallRecord>();
  record.Tag = tag;
  record.Number = number;
  return record;
}

// Two whole records and three stray bytes of a third.
const std::string kTwoAndAHalf = std::string(
                                     "\x02"
                                     "AB\x01\x00",
                                     5) +
                                 std::string(
                                     "\x01"
                                     "Cz\x02\x00",
                                     5) +
                                 "\x02XY";

TEST(RecordFile, ReportsAPartialTrailingRecord) {
  TempTree tree;
  tree.WriteFile("SMALL.TVL", kTwoAndAHalf);
  auto all = ReadAllRecords<TSmallRecord>("SMALL.TVL");
  ASSERT_TRUE(all);
  // 13 / 5 gives 2 whole records, 13 % 5 the 3 stray bytes.
  ASSERT_EQ(all->Records.size(), 2u);
  EXPECT_EQ(all->StrayBytes, 3);
  EXPECT_EQ(all->Records[0].Tag.Get(), "AB");
  EXPECT_EQ(all->Records[1].Tag.Get(), "C");
  EXPECT_EQ(all->Records[1].Number.Get(), 2);

  auto file = RecordFile<TSmallRecord>::Open("SMALL.TVL", OpenMode::kRead);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Count(), 2);
  EXPECT_EQ(file->StrayBytes(), 3);
  try {
    // Index 2 equals Count(), which Write takes as an append but Read refuses.
    file->Read(2);
    FAIL() << "the partial record must not read as a record";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kDiskReadError);
  }
  EXPECT_THROW(file->Read(-1), RunTimeError);
}

TEST(RecordFile, WritesTouchOnlyTheirRecord) {
  TempTree tree;
  tree.WriteFile("SMALL.TVL", kTwoAndAHalf);
  auto file = RecordFile<TSmallRecord>::Open("SMALL.TVL", OpenMode::kReadWrite);
  ASSERT_TRUE(file);
  TSmallRecord second = file->Read(1);
  // 0x4241 is stored low byte first, so it shows as "AB" in the file.
  second.Number = 0x4241;  // the slack byte 'z' behind "C" stays
  file->Write(1, second);
  EXPECT_EQ(tree.ReadFile("SMALL.TVL"), kTwoAndAHalf.substr(0, 5) +
                                            std::string("\x01"
                                                        "CzAB",
                                                        5) +
                                            "\x02XY");
  // Count() is 2: index 2 would append, 3 would leave a gap and is refused before anything is
  // written.
  EXPECT_THROW(file->Write(3, second), RunTimeError);
  file->Append(Small("D", 4));  // where Pascal appends: behind record 1
  // The append put bytes 10 to 14 over the stray ones, so the file grew from 13 to 15 bytes.
  EXPECT_EQ(file->Count(), 3);
  EXPECT_EQ(file->StrayBytes(), 0);
  EXPECT_EQ(file->Read(2).Tag.Get(), "D");
}

TEST(RecordFile, WholeFilesAreReplacedAtomically) {
  TempTree tree;
  EXPECT_EQ(ReadAllRecords<TSmallRecord>("SMALL.TVL").Error(), kFileNotFound);
  ASSERT_EQ(WriteAllRecordsAtomic<TSmallRecord>(
                "SMALL.TVL", {Small("A", 1), Small("B", 2), Small("C", 3)}),
            kDosOk);
  auto all = ReadAllRecords<TSmallRecord>("SMALL.TVL");
  ASSERT_TRUE(all);
  ASSERT_EQ(all->Records.size(), 3u);
  EXPECT_EQ(all->StrayBytes, 0);
  EXPECT_EQ(all->Records[2].Number.Get(), 3);
  // 3 records of 5 bytes, with no header.
  EXPECT_EQ(tree.ReadFile("SMALL.TVL").size(), 15u);
  auto fresh = RecordFile<TSmallRecord>::Open("NEW.TVL", OpenMode::kCreate);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->Count(), 0);
  EXPECT_TRUE(fresh->ReadAll().Records.empty());
}

}  // namespace
}  // namespace torvel
