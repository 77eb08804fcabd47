/*
 * Runs CountCall and CountDownload against a temporary tree and compares the exact bytes of the
 * counter files afterwards. The fixture supplies the tree and a node whose program directory lies
 * in it; the parameterised suite adds starting contents for different days and file states. One
 * test lets several child processes count at once, to show that the locks lose no call.
 */
#include "box/box_counters.h"

#include <gtest/gtest.h>

#include <string>

#include "base/port_settings.h"
#include "platform/dos/dos_result.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

constexpr const char* kProgramm = "C:\\TORVEL\\PROGRAMM\\";

class BoxCountersTest : public ::testing::Test {
 protected:
  // The drive must agree with kProgramm, or the tests would look at other files than the counters
  // write.
  BoxCountersTest() {
    node_.Port = "001";
    node_.NodeDrive = "C";
  }
  std::string Read(const std::string& name) {
    return tree_.ReadFile(kProgramm + name);
  }
  void Write(const std::string& name, const std::string& bytes) {
    tree_.WriteFile(kProgramm + name, bytes);
  }
  testing::TempTree tree_;
  NodeSettings node_;
};

TEST_F(BoxCountersTest, FirstCallEverStartsEveryCounter) {
  ASSERT_EQ(CountCall(node_, "17.05.2024", 61), kDosOk);
  // 61 seconds are one full minute and a started one, hence 2 Min.
  EXPECT_EQ(Read("CALLS.TVL"), "1\r\n2 Min.\r\n");
  EXPECT_EQ(Read("LASTRE.TVL"), "17.05.2024\r\n");
  EXPECT_EQ(Read("SEIT.TVL"), "17.05.2024\r\n");
  EXPECT_EQ(Read("TVLCALLS.TVL"), "1\r\n");
}

// Calls and ExpectedCalls are the whole bytes of CALLS.TVL before and after the call, line ends
// included.
struct DayCase {
  const char* Name;
  const char* LastDay;
  const char* Calls;
  int32_t Seconds;
  const char* ExpectedCalls;
};

class BoxCountersDayTest : public BoxCountersTest,
                           public ::testing::WithParamInterface<DayCase> {};

TEST_P(BoxCountersDayTest, DailyCountersFollowTheDay) {
  const DayCase& c = GetParam();
  Write("LASTRE.TVL", std::string(c.LastDay) + "\r\n");
  Write("CALLS.TVL", c.Calls);
  // SEIT.TVL already holds a day, so the call must leave it alone whatever the case.
  Write("SEIT.TVL", "01.01.2020\r\n");
  Write("TVLCALLS.TVL", "99\r\n");
  ASSERT_EQ(CountCall(node_, "17.05.2024", c.Seconds), kDosOk);
  EXPECT_EQ(Read("CALLS.TVL"), c.ExpectedCalls);
  EXPECT_EQ(Read("LASTRE.TVL"), "17.05.2024\r\n");
  EXPECT_EQ(Read("SEIT.TVL"), "01.01.2020\r\n");
  EXPECT_EQ(Read("TVLCALLS.TVL"), "100\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Days, BoxCountersDayTest,
    ::testing::Values(DayCase{"SameDayAdds", "17.05.2024", "4\r\n10 Min.\r\n",
                              120, "5\r\n12 Min.\r\n"},
                      DayCase{"NewDayStartsAgain", "16.05.2024",
                              "4\r\n10 Min.\r\n", 30, "1\r\n1 Min.\r\n"},
                      DayCase{"ShortCallCountsAWholeMinute", "17.05.2024",
                              "0\r\n0 Min.\r\n", 1, "1\r\n1 Min.\r\n"},
                      DayCase{"EmptyCallsFileOfTheDay", "17.05.2024", "", 0,
                              "1\r\n0 Min.\r\n"},
                      DayCase{"LoadTextWithoutNumber", "17.05.2024",
                              "3\r\nviel\r\n", 60, "4\r\n1 Min.\r\n"},
                      DayCase{"LfLinesAndCtrlZ", "17.05.2024",
                              "2\n5 Min.\n\x1a", 60, "3\r\n6 Min.\r\n"}),
    [](const ::testing::TestParamInfo<DayCase>& param) {
      // The case's name becomes part of the test's name, so it may hold only letters, digits and
      // underscores, and no two cases may share one.
      return std::string(param.param.Name);
    });

TEST_F(BoxCountersTest, TotalCallsThatAreNoNumberStayAndAreReported) {
  Write("TVLCALLS.TVL", "kaputt\r\n");
  EXPECT_NE(CountCall(node_, "17.05.2024", 10), kDosOk);
  EXPECT_EQ(Read("TVLCALLS.TVL"), "kaputt\r\n");
  // The total is counted last, so the daily counters already hold this call when the error comes
  // back.
  EXPECT_EQ(Read("CALLS.TVL"), "1\r\n1 Min.\r\n");
}

TEST_F(BoxCountersTest, DownloadsAreCountedFromAMissingFile) {
  ASSERT_EQ(CountDownload(node_), kDosOk);
  ASSERT_EQ(CountDownload(node_), kDosOk);
  EXPECT_EQ(Read("DOWNLOAD.DAT"), "2\r\n");
  EXPECT_FALSE(tree_.Exists(std::string(kProgramm) + "UPLOAD.DAT"));
}

TEST_F(BoxCountersTest, CallsOfSeveralNodesAtOnceAreAllCounted) {
  // Five children with four calls of 60 seconds each make 20 calls and 20 minutes. No LASTRE.TVL
  // exists at the start, so the children also compete for the one reset of the day.
  const std::vector<int> codes = testing::RunChildren(5, [this](int) {
    for (int i = 0; i < 4; ++i)
      if (CountCall(node_, "17.05.2024", 60) != kDosOk)
        return 1;
    return 0;
  });
  for (int code : codes)
    EXPECT_EQ(code, 0);
  EXPECT_EQ(Read("CALLS.TVL"), "20\r\n20 Min.\r\n");
  EXPECT_EQ(Read("TVLCALLS.TVL"), "20\r\n");
}

TEST(DailyLoadTextTest, MinutesRoundTrip) {
  EXPECT_EQ(DailyLoadText(0), "0 Min.");
  EXPECT_EQ(DailyLoadMinutes(DailyLoadText(1234)), 1234);
  // Blanks in front of the number are trimmed before its digits are read.
  EXPECT_EQ(DailyLoadMinutes(" 17 Min."), 17);
  EXPECT_EQ(DailyLoadMinutes(""), 0);
  // A number beyond 32 bits is held at the largest value instead of wrapping.
  EXPECT_EQ(DailyLoadMinutes("99999999999 Min."), INT32_MAX);
}

}  // namespace
}  // namespace torvel
