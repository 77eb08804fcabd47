/*
 * Tests the top-callers list twice: RankCallers and TopCallerLines directly on records made up
 * here, then the DORNAT program as a process of its own that reads a log from a temporary tree and
 * leaves ANRUFER.TXT there.
 */
#include "modules/dornat/top_callers.h"

#include <gtest/gtest.h>

#include "platform/exec/process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

// Both dates are the same even for a call across midnight, since the ranking looks only at the
// times.
TCallLogRecord Call(std::string_view portUser, std::string_view from,
                    std::string_view to) {
  auto record = ZeroRecord<TCallLogRecord>();
  record.Connect = "14400";
  record.PortUser = portUser;
  record.LoginDate = "17.05.2024";
  record.LogoffDate = "17.05.2024";
  record.LoginTime = from;
  record.LogoffTime = to;
  return record;
}

// Anna's call from 23:50 to 00:10 counts 1200 seconds and her second one 60, together 1260. Berta
// also has two calls but only 630 seconds, so she comes second. Carl's 3600 seconds do not help
// him, because the number of calls decides first.
TEST(TopCallers, MostCallsFirstPollsLeftOut) {
  const std::vector<TopCaller> ranked = RankCallers({
      Call("001: BERTA BIRNE", "10:00:00", "10:10:00"),
      Call("002: ANNA APFEL", "23:50:00", "00:10:00"),
      Call("001: NETCALL", "11:00:00", "12:00:00"),
      Call("002: POLL->TVL", "11:00:00", "12:00:00"),
      Call("001: Anna Apfel", "09:00:00", "09:01:00"),
      Call("001: CARL CLOWN", "08:00:00", "09:00:00"),
      Call("002: BERTA BIRNE", "10:00:00", "10:00:30"),
  });
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].Name, "Anna Apfel");
  EXPECT_EQ(ranked[0].Calls, 2);
  EXPECT_EQ(ranked[0].Seconds, 1260);
  EXPECT_EQ(ranked[1].Name, "BERTA BIRNE");
  EXPECT_EQ(ranked[2].Name, "CARL CLOWN");
  const std::vector<std::string> lines = TopCallerLines(ranked);
  // Four heading lines and three callers.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4],
            "   1  Anna Apfel                           2      0:21:00");
}

TEST(TopCallers, ProgramWritesTheListIntoTheProgramDirectory) {
  testing::TempTree tree;
  AppendCallLogRecord(Call("001: ANNA APFEL", "10:00:00", "11:00:00"));
  ProcessRequest request;
  request.Program = std::filesystem::path(TORVEL_BIN_DIR) / "DORNAT";
  request.Arguments = {"001", "ANRUFER"};
  // Started in TEXTE, so the list reaches PROGRAMM only if the program changes the directory
  // itself.
  request.WorkingDirectory = tree.HostPath("C:\\TORVEL\\TEXTE");
  const ProcessResult result = RunProcess(request);
  ASSERT_TRUE(result.Ran());
  EXPECT_EQ(result.ExitCode, 0);
  const std::string list = tree.ReadFile("C:\\TORVEL\\PROGRAMM\\ANRUFER.TXT");
  EXPECT_NE(list.find("   1  ANNA APFEL"), std::string::npos) << list;
  EXPECT_NE(list.find("      1      1:00:00\r\n"), std::string::npos) << list;
}

}  // namespace
}  // namespace torvel
