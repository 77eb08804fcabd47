#include "base/call_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos_result.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

constexpr const char* kLog = "C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL";

TCallLogRecord Call(const std::string& user) {
  auto record = ZeroRecord<TCallLogRecord>();
  record.Connect = "38400";
  record.PortUser = "001: " + user;
  record.LoginTime = "10:00:00";
  record.LoginDate = "17.05.2024";
  record.LogoffTime = "10:12:30";
  record.LogoffDate = "17.05.2024";
  return record;
}

TEST(CallLogTest, RecordBytesStandWhereTheReadersLookForThem) {
  const std::string bytes = RecordToBytes(Call("ANNA"));
  ASSERT_EQ(bytes.size(), 96u);
  EXPECT_EQ(bytes.substr(0, 6),
            "\x05"
            "38400");
  EXPECT_EQ(bytes.substr(21, 10),
            "\x09"
            "001: ANNA");
  EXPECT_EQ(bytes.substr(52, 9),
            "\x08"
            "10:00:00");
  EXPECT_EQ(bytes.substr(63, 11),
            "\x0A"
            "17.05.2024");
  EXPECT_EQ(bytes.substr(74, 9),
            "\x08"
            "10:12:30");
  EXPECT_EQ(bytes.substr(85, 11),
            "\x0A"
            "17.05.2024");
}

TEST(CallLogTest, AppendsBehindTheCallsThereAreAndCreatesAMissingLog) {
  testing::TempTree tree;
  ASSERT_EQ(AppendCallLogRecord(kLog, Call("ANNA")), kDosOk);
  ASSERT_EQ(AppendCallLogRecord(kLog, Call("BERND")), kDosOk);
  const std::vector<TCallLogRecord> log = ReadCallLog(kLog);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].PortUser.Get(), "001: ANNA");
  EXPECT_EQ(log[1].PortUser.Get(), "001: BERND");
}

TEST(CallLogTest, ACutOffRecordIsNoCallAndTheLogStaysAligned) {
  testing::TempTree tree;
  tree.WriteFile(kLog, RecordToBytes(Call("ANNA")) + std::string(40, 'x'));
  ASSERT_EQ(AppendCallLogRecord(kLog, Call("BERND")), kDosOk);
  EXPECT_EQ(tree.ReadFile(kLog).size(), 192u);
  const std::vector<TCallLogRecord> log = ReadCallLog(kLog);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].PortUser.Get(), "001: BERND");
}

TEST(CallLogTest, CallsEndingOnSeveralNodesAtOnceAreAllKept) {
  testing::TempTree tree;
  const std::vector<int> codes = testing::RunChildren(6, [](int node) {
    for (int i = 0; i < 5; ++i)
      if (AppendCallLogRecord(kLog, Call("NODE" + std::to_string(node))) !=
          kDosOk)
        return 1;
    return 0;
  });
  for (int code : codes)
    EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadCallLog(kLog).size(), 30u);
}

TEST(CallLogTest, AMissingLogReadsAsNoCalls) {
  testing::TempTree tree;
  EXPECT_TRUE(ReadCallLog(kLog).empty());
}

}  // namespace
}  // namespace torvel
