/*
 * Checks the table unit against files whose bytes are laid out independently of it, so a layout
 * mistake made alike in reading and writing cannot cancel itself out. The reading tests put such
 * bytes under one DOS path, open them and compare header values, record buffer and field texts.
 * The writing tests go the other way: they create or extend a table, close it, and compare the raw
 * bytes on disk. Closing comes before those comparisons because date, record count and end mark
 * reach the file only then. A fixed clock makes the written date predictable.
 */
#include "base/dbase_file.h"

#include <gtest/gtest.h>

#include "base/dbase_test_fixture.h"
#include "platform/dos/dos_file.h"
#include "platform/runtime/clock.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::DbaseIIBytes;
using testing::DbaseIIIBytes;
using testing::DbfFieldSpec;
using testing::DbfRecordSpec;

constexpr const char* kTable = "C:\\TORVEL\\PROGRAMM\\NODES.DBF";

// Gives a record of 1 + 8 + 8 = 17 bytes and a dBASE III header of 32 * 3 + 1 = 97 bytes; the
// sizes and offsets expected below rest on these lengths.
const std::vector<DbfFieldSpec> kNodeFields = {{"NODENAME", 'C', 8},
                                               {"SERVER", 'C', 8}};

// Each test gets its own tree and clock. clock_ has to stay declared before clockScope_, which is
// constructed from it and is destroyed first.
class DbaseFile : public ::testing::Test {
 protected:
  void WriteTable(const std::string& bytes) { tree_.WriteFile(kTable, bytes); }
  std::string TableBytes() const { return tree_.ReadFile(kTable); }

  // DbfOpen takes the path from the table itself, so Name must be set before the call.
  uint16_t Open(TDbfFile& table) {
    table.Name = kTable;
    return DbfOpen(table);
  }

  testing::TempTree tree_;
  VirtualClock clock_{DateTime{2024, 3, 15, 10, 0, 0}};
  ScopedClock clockScope_{clock_};
};

TEST_F(DbaseFile, OpenReadsTheDbaseIIIHeaderFieldsAndRecords) {
  // The fixture stores the year as 101, counted from 1900, which the unit shows as the two digits
  // 01.
  WriteTable(DbaseIIIBytes(
      kNodeFields,
      {{{"TOP", "TOP"}}, {{"ALPHA", "TOP"}}, {{"BETA", "ALPHA"}}}));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  EXPECT_TRUE(DbfOk());
  EXPECT_EQ(table.State, kDbfOpen);
  EXPECT_FALSE(table.HasMemo);
  EXPECT_EQ(table.DateText, "07/20/01");
  EXPECT_EQ(table.RecordCount, 3);
  EXPECT_EQ(table.HeaderLength, 97);
  EXPECT_EQ(table.RecordLength, 17);
  ASSERT_EQ(table.FieldCount, 2);
  EXPECT_EQ(table.Fields[0].Name.Get(), "NODENAME");
  EXPECT_EQ(table.Fields[0].Type, 'C');
  EXPECT_EQ(table.Fields[0].Offset.Get(), 1);
  EXPECT_EQ(table.Fields[1].Offset.Get(), 9);
  EXPECT_EQ(table.Header[0], 0x03);
  // Opening reads no record: the buffer starts as blanks, deletion flag included, until DbfGoto
  // fills it.
  EXPECT_EQ(table.RecordBuffer, std::string(17, ' '));

  ASSERT_EQ(DbfGoto(table, 3), 0);
  EXPECT_EQ(DbfGetField(table, "NODENAME"), "BETA");
  EXPECT_EQ(DbfGetField(table, "server"), "ALPHA");  // names in any case
  EXPECT_EQ(DbfGetField(table, "SYSOP"), "");
  ASSERT_EQ(DbfGoto(table, 1), 0);
  EXPECT_EQ(DbfGetField(table, "NODENAME"), "TOP");
  EXPECT_EQ(DbfClose(table), 0);
  EXPECT_EQ(table.State, kDbfClosed);
  EXPECT_FALSE(table.FileVar.IsOpen());
}

TEST_F(DbaseFile, MemoFieldsMarkTheTable) {
  WriteTable(DbaseIIIBytes({{"TEXT", 'M', 10}, {"NAME", 'C', 4}}, {}));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  EXPECT_TRUE(table.HasMemo);
  EXPECT_EQ(table.Header[0], 0x83);
}

TEST_F(DbaseFile, OpenReadsADbaseIITable) {
  // Here the header is 8 + 32 * 16 + 1 = 521 bytes however few fields are used, and a descriptor
  // keeps its decimals in byte 15 instead of 17. The record length is 1 + 12 + 3 = 16.
  WriteTable(DbaseIIBytes({{"NETZBRETT", 'C', 12}, {"LLEVEL", 'N', 3, 1}},
                          {{{"/TVL/A", "1"}}, {{"/TVL/B", "2"}}}));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  EXPECT_EQ(table.DateText, "12/24/98");
  EXPECT_EQ(table.RecordCount, 2);
  EXPECT_EQ(table.HeaderLength, 521);
  EXPECT_EQ(table.RecordLength, 16);
  ASSERT_EQ(table.FieldCount, 2);
  EXPECT_EQ(table.Fields[1].Name.Get(), "LLEVEL");
  EXPECT_EQ(table.Fields[1].Length, 3);
  EXPECT_EQ(table.Fields[1].Decimals, 1);
  ASSERT_EQ(DbfGoto(table, 2), 0);
  EXPECT_EQ(DbfGetField(table, "NETZBRETT"), "/TVL/B");
  EXPECT_EQ(DbfGetField(table, "LLEVEL"), "2");
}

// Takes the bytes by value, so the caller's good table stays intact for the next case; the offset
// must lie inside them.
std::string WithByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// Overwrites two bytes, low byte first, as the header stores its lengths.
std::string WithWord(std::string bytes, std::size_t at, uint32_t value) {
  testing::PutLittleEndian(bytes, at, value, 2);
  return bytes;
}

// As many empty fields as the 521-byte dBASE II header holds; the 0Dh
// behind them is its last byte.
std::vector<DbfFieldSpec> FullDbaseIIList() {
  // 8 + 16 * 32 = 520, so the end mark lands on the last header byte and a 33rd descriptor would
  // not fit. Length 0 keeps the record at one byte, which leaves the overwritten 0Dh as the only
  // damage in the case built on this list.
  std::vector<DbfFieldSpec> fields;
  for (int i = 0; i < 32; ++i)
    fields.push_back({"F" + std::to_string(i), 'C', 0});
  return fields;
}

struct DamagedCase {
  const char* What;
  std::string Bytes;
  uint16_t Result;
};

TEST_F(DbaseFile, DamagedHeadersAreRefusedAndLeaveTheTableClosed) {
  const std::string good = DbaseIIIBytes(kNodeFields, {{{"A", "B"}}});
  std::string noEnd = good.substr(0, 96);  // the 0Dh and all records gone
  // The header length is lowered to the 96 bytes left; otherwise the file would be refused for
  // being shorter than its header, and the search for the 0Dh would go untested.
  noEnd = WithWord(noEnd, 8, 96);
  // Each case spoils one property of a good file. With record length 10, for instance, the first
  // field fills bytes 1 to 8 but the second needs 9 to 16. A header length of 40 ends inside the
  // first descriptor, which runs from 32 to 63.
  const std::vector<DamagedCase> cases = {
      {"version 05h", WithByte(good, 0, '\x05'), kDbfNotDbase},
      {"empty file", "", kDbfNotDbase},
      {"five bytes", good.substr(0, 5), kDbfNotDbase},
      {"header longer than the file", WithWord(good, 8, 4000), kDbfNotDbase},
      {"field list without 0Dh", noEnd, kDbfNotDbase},
      {"fields beyond the record length", WithWord(good, 10, 10), kDbfNotDbase},
      {"record length 0", WithWord(good, 10, 0), kDbfNotDbase},
      {"header length below the descriptors", WithWord(good, 8, 40),
       kDbfNotDbase},
      {"field type X", WithByte(good, 32 + 11, 'X'), kDbfBadFieldType},
      {"dBASE II shorter than its header",
       DbaseIIBytes(kNodeFields, {}).substr(0, 300), kDbfNotDbase},
      {"dBASE II field list without 0Dh",
       WithByte(DbaseIIBytes(FullDbaseIIList(), {}), 520, 'Q'), kDbfNotDbase},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.What);
    WriteTable(c.Bytes);
    TDbfFile table;
    EXPECT_EQ(Open(table), c.Result);
    // The result word has to be compared before the calls further down, since DbfGoto replaces it
    // with its own result.
    EXPECT_EQ(DbfError(), c.Result);
    EXPECT_FALSE(DbfOk());
    EXPECT_EQ(table.State, kDbfClosed);
    EXPECT_FALSE(table.FileVar.IsOpen());
    EXPECT_EQ(table.FieldCount, 0);
    // A refused table must still be usable without harm: a field reads as empty and a record
    // request reports that no file is open.
    EXPECT_EQ(DbfGetField(table, "NODENAME"), "");
    EXPECT_EQ(DbfGoto(table, 1), kFileNotOpen);
    EXPECT_EQ(DbfRecordCount(kTable), 0);
  }
}

TEST_F(DbaseFile, MissingFileGivesTheDosError) {
  TDbfFile table;
  EXPECT_EQ(Open(table), kFileNotFound);
  EXPECT_EQ(table.State, kDbfClosed);
  EXPECT_EQ(DbfRecordCount(kTable), 0);
  EXPECT_EQ(DbfRecordCount("C:\\NOWHERE\\X.DBF"), 0);
}

TEST_F(DbaseFile, GotoBeyondTheCountKeepsThePreviousRecord) {
  std::vector<DbfRecordSpec> records;
  // 300 records need more than one byte of the count (012Ch), so a reader that took only the low
  // byte would see 44.
  for (int i = 1; i <= 300; ++i)
    records.push_back({{"N" + std::to_string(i), "TOP"}});
  WriteTable(DbaseIIIBytes(kNodeFields, records));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  EXPECT_EQ(table.RecordCount, 300);
  EXPECT_EQ(DbfRecordCount(kTable), 300);
  ASSERT_EQ(DbfGoto(table, 300), 0);
  EXPECT_EQ(DbfGetField(table, "NODENAME"), "N300");
  // One past the end, and two numbers below the first record, which is 1. The buffer must still
  // hold record 300 after each refusal.
  for (int32_t n : {301, 0, -1}) {
    EXPECT_EQ(DbfGoto(table, n), kDbfNoSuchRecord) << n;
    EXPECT_EQ(DbfGetField(table, "NODENAME"), "N300");
  }
}

TEST_F(DbaseFile, ARecordCutShortIsReportedAndNotRead) {
  std::string bytes =
      DbaseIIIBytes(kNodeFields, {{{"ONE", "TOP"}}, {{"TWO", "TOP"}}});
  // The full file has 97 + 2 * 17 + 1 = 132 bytes. Without the last 8, record 2 keeps 10 of its 17
  // bytes, and (124 - 97) / 17 gives one whole record.
  WriteTable(bytes.substr(0, bytes.size() - 8));  // half of record 2 lost
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  EXPECT_EQ(table.RecordCount, 2);       // the header's word
  EXPECT_EQ(DbfRecordCount(kTable), 1);  // the file's size
  ASSERT_EQ(DbfGoto(table, 1), 0);
  EXPECT_EQ(DbfGoto(table, 2), kDbfShortRecord);
  // The partial bytes of record 2 must not reach the buffer, which still holds record 1.
  EXPECT_EQ(DbfGetField(table, "NODENAME"), "ONE");
}

TEST_F(DbaseFile, RecordCountComesFromTheFileSize) {
  // The header claims 7 records, but (132 - 97) / 17 gives 2; the end mark is the remainder of one
  // byte and does not count.
  WriteTable(DbaseIIIBytes(kNodeFields, {{{"A", "B"}}, {{"C", "D"}}}, 7));
  EXPECT_EQ(DbfRecordCount(kTable), 2);
}

TEST_F(DbaseFile, PutFieldStoresLeftAlignedAndPadded) {
  // The fields start at 1, 6 and 10 behind the deletion flag, which are the positions used in the
  // buffer checks below.
  WriteTable(DbaseIIIBytes(
      {{"CODE", 'C', 5}, {"LEVEL", 'N', 4, 2}, {"INFO", 'C', 90}}, {}));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  DbfPutField(table, "CODE", "ABC");
  EXPECT_EQ(table.RecordBuffer.substr(1, 5), "ABC  ");
  EXPECT_EQ(DbfGetField(table, "CODE"), "ABC");
  DbfPutField(table, "code", "ABCDEFG");
  EXPECT_EQ(table.RecordBuffer.substr(1, 5), "ABCDE");
  // Numbers are stored left-aligned like text, with no decimals added, although the field declares
  // two.
  DbfPutField(table, "LEVEL", "7");
  EXPECT_EQ(table.RecordBuffer.substr(6, 4), "7   ");
  // The field has room for 90 characters, yet the value is expected to be cut at 80 and the rest
  // filled with blanks.
  DbfPutField(table, "INFO", std::string(85, 'x'));
  EXPECT_EQ(table.RecordBuffer.substr(10, 90),
            std::string(80, 'x') + std::string(10, ' '));
  const std::string before = table.RecordBuffer;
  DbfPutField(table, "NONE", "zzz");
  EXPECT_EQ(table.RecordBuffer, before);
  EXPECT_EQ(table.RecordBuffer.size(), table.RecordLength);
}

TEST_F(DbaseFile, DateFieldsReadAsGermanDates) {
  // The second record's date is eight blanks in the file; it must read as an empty text, not as
  // two lone dots.
  WriteTable(DbaseIIIBytes({{"SEIT", 'D', 8}, {"NAME", 'C', 4}},
                           {{{"20011224", "X"}}, {{"", "Y"}}}));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  ASSERT_EQ(DbfGoto(table, 1), 0);
  EXPECT_EQ(DbfGetField(table, "SEIT"), "24.12.2001");
  ASSERT_EQ(DbfGoto(table, 2), 0);
  EXPECT_EQ(DbfGetField(table, "SEIT"), "");
  EXPECT_EQ(DbfDateToText("19990105"), "05.01.1999");
  EXPECT_EQ(DbfDateToText(""), "");
}

TEST_F(DbaseFile, TheLastOfTwoEqualFieldNamesCounts) {
  // Both fields exist in the record, at offsets 1 and 4; a lookup by name reaches only the one at
  // 4.
  WriteTable(
      DbaseIIIBytes({{"NAME", 'C', 3}, {"NAME", 'C', 3}}, {{{"one", "two"}}}));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  ASSERT_EQ(DbfGoto(table, 1), 0);
  EXPECT_EQ(DbfGetField(table, "NAME"), "two");
}

TEST_F(DbaseFile, CreateWritesTheHeaderAndCloseTheEndMark) {
  const std::vector<TDbfField> fields = {MakeDbfField("NODENAME", 'C', 10, 3),
                                         MakeDbfField("LEVEL", 'N', 20, 2)};
  TDbfFile table;
  ASSERT_EQ(DbfCreate(table, kTable, fields), 0);
  // A new table counts as changed from the start, so closing it writes the header even when no
  // record was added.
  EXPECT_EQ(table.State, kDbfChanged);
  EXPECT_EQ(table.HeaderLength, 97);
  EXPECT_EQ(table.RecordLength, 31);
  EXPECT_EQ(table.RecordCount, 0);
  EXPECT_EQ(table.DateText, "  /  /  ");
  EXPECT_EQ(table.RecordBuffer, std::string(31, ' '));
  ASSERT_EQ(table.FieldCount, 2);
  EXPECT_EQ(table.Fields[1].Offset.Get(), 11);
  // The single byte behind the header is overwritten by the end mark at close, which is why the
  // size stays 98.
  EXPECT_EQ(TableBytes().size(), 98u);  // the header and one 00h
  ASSERT_EQ(DbfClose(table), 0);

  const std::string bytes = TableBytes();
  ASSERT_EQ(bytes.size(), 98u);
  EXPECT_EQ(bytes[0], '\x03');
  // The year is stored as 2024 - 1900 = 124, or 7Ch, followed by month and day.
  EXPECT_EQ(bytes.substr(1, 3), std::string("\x7C\x03\x0F"));  // 15.03.2024
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));
  // Header length 97 (61h) and record length 31 (1Fh), low byte first. The explicit size is needed
  // because the literal contains zero bytes.
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x61\x00\x1F\x00", 4));
  EXPECT_EQ(bytes.substr(32, 11), std::string("NODENAME\0\0\0", 11));
  EXPECT_EQ(bytes[32 + 11], 'C');
  EXPECT_EQ(bytes[32 + 16], '\x0A');
  EXPECT_EQ(bytes[32 + 17], '\0');  // decimals only for N fields
  EXPECT_EQ(bytes[64 + 11], 'N');
  EXPECT_EQ(bytes[64 + 16], '\x14');
  EXPECT_EQ(bytes[64 + 17], '\x02');
  EXPECT_EQ(bytes[96], '\x0D');
  EXPECT_EQ(bytes[97], '\x1A');
}

TEST_F(DbaseFile, CreatedTablesTakeRecordsAndReadBack) {
  const std::vector<TDbfField> fields = {MakeDbfField("NODENAME", 'C', 8),
                                         MakeDbfField("NOTES", 'M', 10)};
  TDbfFile table;
  ASSERT_EQ(DbfCreate(table, kTable, fields), 0);
  EXPECT_TRUE(table.HasMemo);
  DbfPutField(table, "NODENAME", "ALPHA");
  ASSERT_EQ(DbfAppend(table), 0);
  DbfPutField(table, "NODENAME", "BETA");
  ASSERT_EQ(DbfAppend(table), 0);
  // A write far beyond the end appends exactly one record.
  DbfPutField(table, "NODENAME", "GAMMA");
  // Two records exist, so number 40 becomes record 3 and no gap is filled in between.
  ASSERT_EQ(DbfWrite(table, 40), 0);
  EXPECT_EQ(table.RecordCount, 3);
  // An existing record is overwritten in place.
  DbfPutField(table, "NODENAME", "ALPHA2");
  ASSERT_EQ(DbfWrite(table, 1), 0);
  EXPECT_EQ(table.RecordCount, 3);
  ASSERT_EQ(DbfClose(table), 0);

  const std::string bytes = TableBytes();
  // A record takes 1 + 8 + 10 = 19 bytes. The single extra byte shows that appending leaves no old
  // end mark between records.
  ASSERT_EQ(bytes.size(), 97u + 3 * 19 + 1);
  EXPECT_EQ(bytes[0], '\x83');
  EXPECT_EQ(bytes.substr(4, 4), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(DbfRecordCount(kTable), 3);

  TDbfFile again;
  ASSERT_EQ(Open(again), 0);
  EXPECT_EQ(again.DateText, "03/15/24");
  std::vector<std::string> names;
  for (int32_t n = 1; n <= again.RecordCount; ++n) {
    ASSERT_EQ(DbfGoto(again, n), 0);
    names.push_back(DbfGetField(again, "NODENAME"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ALPHA2", "BETA", "GAMMA"}));
}

TEST_F(DbaseFile, CreateRefusesAnUnknownFieldType) {
  TDbfFile table;
  const std::vector<TDbfField> fields = {MakeDbfField("A", 'C', 5),
                                         MakeDbfField("B", 'F', 5)};
  EXPECT_EQ(DbfCreate(table, kTable, fields), kDbfBadFieldType);
  EXPECT_EQ(table.State, kDbfClosed);
  // The field types must be checked before the file is created, so a refused list leaves nothing
  // on disk.
  EXPECT_FALSE(tree_.Exists(kTable));
  EXPECT_EQ(DbfCreate(table, "C:\\NOWHERE\\X.DBF", {}), kPathNotFound);
  EXPECT_EQ(table.State, kDbfClosed);
}

TEST_F(DbaseFile, AppendToAnOpenedTableUpdatesItsHeader) {
  WriteTable(DbaseIIIBytes(kNodeFields, {{{"ONE", "TOP"}}}));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  // Without a DbfGoto the buffer is still blank from opening, so the appended record gets a blank
  // deletion flag.
  DbfPutField(table, "NODENAME", "TWO");
  DbfPutField(table, "SERVER", "ONE");
  ASSERT_EQ(DbfAppend(table), 0);
  ASSERT_EQ(DbfClose(table), 0);
  const std::string bytes = TableBytes();
  // The new record takes the place of the old end mark, and close writes a new one behind it.
  EXPECT_EQ(bytes.size(), 97u + 2 * 17 + 1);
  EXPECT_EQ(bytes.substr(1, 7), std::string("\x7C\x03\x0F\x02\0\0\0", 7));
  EXPECT_EQ(bytes.substr(97 + 17, 17), " TWO     ONE     ");
  EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(DbaseFile, ClosingADbaseIITableKeepsItsHeaderLayout) {
  WriteTable(DbaseIIBytes(kNodeFields, {{{"ONE", "TOP"}}}));
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  DbfPutField(table, "NODENAME", "TWO");
  ASSERT_EQ(DbfAppend(table), 0);
  ASSERT_EQ(DbfClose(table), 0);
  const std::string bytes = TableBytes();
  // dBASE II has a two-byte count at 1, then month, day and year, then the record length 17 (11h)
  // at 6. Writing the dBASE III order here would damage the table.
  EXPECT_EQ(bytes.substr(0, 8),
            std::string("\x02\x02\x00\x03\x0F\x7C\x11\x00", 8));
  EXPECT_EQ(bytes.size(), 521u + 2 * 17 + 1);
  EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(DbaseFile, ATableThatIsOnlyReadIsLeftUntouched) {
  const std::string bytes = DbaseIIIBytes(kNodeFields, {{{"ONE", "TOP"}}});
  WriteTable(bytes);
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  ASSERT_EQ(DbfGoto(table, 1), 0);
  // Changes the buffer only. Without DbfWrite or DbfAppend the table does not count as changed, so
  // close must not even renew the date.
  DbfPutField(table, "NODENAME", "CHANGED");
  ASSERT_EQ(DbfClose(table), 0);
  EXPECT_EQ(TableBytes(), bytes);
}

TEST_F(DbaseFile, AReadOnlyTableIsReadAndAWriteReportsTheError) {
  WriteTable(DbaseIIIBytes(kNodeFields, {{{"ONE", "TOP"}}}));
  ASSERT_EQ(SetDosReadOnly(kTable, true), kDosOk);
  TDbfFile table;
  ASSERT_EQ(Open(table), 0);
  ASSERT_EQ(DbfGoto(table, 1), 0);
  EXPECT_EQ(DbfGetField(table, "NODENAME"), "ONE");
  EXPECT_NE(DbfAppend(table), 0);  // reported, never an end of the program
  EXPECT_FALSE(DbfOk());
  // A failed append must not raise the count, or the table would claim a record that was never
  // stored.
  EXPECT_EQ(table.RecordCount, 1);
  DbfClose(table);
  EXPECT_EQ(table.State, kDbfClosed);
  ASSERT_EQ(SetDosReadOnly(kTable, false), kDosOk);
}

}  // namespace
}  // namespace torvel
