/*
 * Drives the append and read calls against a temporary tree and checks both the raw bytes on disk
 * and the decoded records. Each test sets up its own TempTree first, because the calls use the
 * default file name and the tests then look for it under C:\TORVEL\PROGRAMM. The expected sizes
 * are multiples of the 96-byte record, with a 40-byte tail where a half-written record is
 * imitated.
 */
#include "base/call_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

TCallLogRecord Call(std::string_view portUser, std::string_view loginDate) {
  auto record = ZeroRecord<TCallLogRecord>();
  record.Connect = "14400";
  record.PortUser = portUser;
  record.LoginTime = "10:00:00";
  record.LoginDate = loginDate;
  record.LogoffTime = "10:30:00";
  record.LogoffDate = loginDate;
  return record;
}

TEST(CallLog, RecordsLieWhereTheReadersLookForThem) {
  testing::TempTree tree;
  AppendCallLogRecord(Call("001: ANNA APFEL", "17.05.2024"));
  AppendCallLogRecord(Call("002: NETCALL", "18.05.2024"));
  const std::string bytes = tree.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL");
  // Two records of 96 bytes, with nothing before, between or after them.
  ASSERT_EQ(bytes.size(), 192u);
  EXPECT_EQ(bytes.substr(0, 6),
            "\x05"
            "14400");
  EXPECT_EQ(bytes.substr(21, 16),
            "\x0F"
            "001: ANNA APFEL");
  EXPECT_EQ(bytes.substr(52, 9),
            "\x08"
            "10:00:00");
  // The login date of the second record: one whole record of 96 bytes, then the field's offset 63.
  EXPECT_EQ(bytes.substr(96 + 63, 11),
            "\x0A"
            "18.05.2024");
  EXPECT_EQ(bytes.substr(74, 9),
            "\x08"
            "10:30:00");
  EXPECT_EQ(bytes.substr(85, 11),
            "\x0A"
            "17.05.2024");
  CallLog log = ReadCallLog();
  ASSERT_TRUE(log.Exists);
  ASSERT_EQ(log.Records.size(), 2u);
  EXPECT_EQ(log.Records[1].PortUser.Get(), "002: NETCALL");
}

TEST(CallLog, RecordBeingAppendedIsNotRead) {
  testing::TempTree tree;
  AppendCallLogRecord(Call("001: ANNA APFEL", "17.05.2024"));
  const std::string whole = tree.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL");
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL",
                 whole + whole.substr(0, 40));
  CallLog log = ReadCallLog();
  EXPECT_EQ(log.Records.size(), 1u);
  // 96 + 40 bytes: the read skipped the tail but did not cut it off.
  EXPECT_EQ(tree.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL").size(), 136u);
}

TEST(CallLog, MissingLogHasNoCalls) {
  testing::TempTree tree;
  CallLog log = ReadCallLog();
  EXPECT_FALSE(log.Exists);
  EXPECT_TRUE(log.Records.empty());
  // Reading must not create the log as a side effect.
  EXPECT_FALSE(tree.Exists("C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL"));
}

TEST(CallLog, AppendAfterACutOffRecordKeepsTheLogAligned) {
  testing::TempTree tree;
  AppendCallLogRecord(Call("001: ANNA APFEL", "17.05.2024"));
  const std::string whole = tree.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL");
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL",
                 whole + std::string(40, 'x'));
  AppendCallLogRecord(Call("002: BERND", "17.05.2024"));
  // The new record replaces the 40 stray bytes; added at the raw end it would give 96 + 40 + 96 =
  // 232 and shift the second record.
  EXPECT_EQ(tree.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL").size(), 192u);
  CallLog log = ReadCallLog();
  ASSERT_EQ(log.Records.size(), 2u);
  EXPECT_EQ(log.Records[1].PortUser.Get(), "002: BERND");
}

TEST(CallLog, CallsEndingOnSeveralNodesAtOnceAreAllKept) {
  testing::TempTree tree;
  const std::vector<int> codes = testing::RunChildren(6, [](int node) {
    for (int i = 0; i < 5; ++i)
      AppendCallLogRecord(
          Call("00" + std::to_string(node) + ": ANNA", "17.05.2024"));
    return 0;
  });
  for (int code : codes)
    EXPECT_EQ(code, 0);
  // Six children with five appends each; two appends landing on the same record number would lower
  // the count.
  EXPECT_EQ(ReadCallLog().Records.size(), 30u);
}

}  // namespace
}  // namespace torvel
