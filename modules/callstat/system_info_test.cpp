/*
 * Writes small counter files into the test tree, shows the screen once and compares it row by row.
 * The machine rows come from facts set by the test, so the results do not depend on the computer
 * running it. Day counts and averages rest on the fixture's date, 17.05.2024.
 */
#include "modules/callstat/system_info.h"

#include <gtest/gtest.h>

#include "base/text_routines.h"
#include "modules/callstat/callstat_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

// Each probe returns a copy of Facts as they stand, so a test must fill them before Show. Left
// untouched, they give the unknown machine.
class FixedHardware : public HardwareProbe {
 public:
  HardwareFacts Probe() override { return Facts; }
  HardwareFacts Facts;
};

class SystemInfoTest : public testing::CallstatTest {
 protected:
  void Put(std::string_view name, std::string_view text) {
    tree_.WriteFile(std::string(testing::kModuleProgramDir) + std::string(name),
                    text);
  }
  // The Enter is queued first because the screen ends in a prompt; the check afterwards proves
  // that the prompt took it.
  void Show() {
    PressEnter();
    ShowSystemInfo(hardware_);
    EXPECT_FALSE(keyboard_.KeyPressed());
  }
  // Trimming makes a row without a value compare equal to the empty string.
  std::string Value(int row) { return Trim(Text(row, 30, 80)); }

  FixedHardware hardware_;
};

TEST_F(SystemInfoTest, CountsOfTheBox) {
  Put("bretter.TVL", std::string(479 * 3, '\0'));
  // The 17 extra bytes are an incomplete record and must not raise the count above 2.
  Put("TVLUser.TVL", std::string(1330 * 2 + 17, '\0'));
  Put("STATUS.TVL", "812\r\n4711\r\n");
  Put("DOWNLOAD.DAT", "300\r\n");
  Put("UPLOAD.DAT", "30\r\n");
  Put("CALLS.TVL", "12\r\n4.5%\r\n");
  // Ten days with both ends counted, which gives the averages 1000 / 10, 300 / 10 and 30 / 10.
  Put("SEIT.TVL", "08.05.2024\r\n");
  Put("TVLCALLS.TVL", "1000\r\n");
  Show();
  EXPECT_NE(Row(3).find("\xB0\xB1\xB2 System-Information der Testbox "
                        "\xB2\xB1\xB0"),
            std::string::npos);
  EXPECT_EQ(Text(6, 1, 29), "Anzahl der Bretter.........: ");
  EXPECT_EQ(Text(17, 1, 29), "Durchschn. Tages-UPLOADs...: ");
  // Listed by row from 6 to 17, so 4711, the second line of STATUS.TVL, stands before 812, the
  // first.
  const std::vector<std::string> values = {
      "3",           "2",          "300",
      "30",          "12 (4.5%)",  "08.05.2024 (10 Tage)",
      "1000",        "4711",       "812",
      "100 pro Tag", "30 pro Tag", "3 pro Tag"};
  for (int row = 6; row <= 17; ++row)
    EXPECT_EQ(Value(row), values[static_cast<std::size_t>(row - 6)]) << row;
  EXPECT_EQ(ColourAt(30, 6), 15);
  EXPECT_EQ(ColourAt(1, 6), 2);
}

TEST_F(SystemInfoTest, FreshBoxShowsEmptyRowsInsteadOfEndingTheCall) {
  // Text that is no number must show as 0, just like the missing UPLOAD.DAT.
  Put("DOWNLOAD.DAT", "viele\r\n");
  Show();
  EXPECT_EQ(Value(6), "0");
  EXPECT_EQ(Value(7), "0");
  EXPECT_EQ(Value(8), "0");
  EXPECT_EQ(Value(9), "0");
  // Neither the call counts nor the start date exist here, so not even empty brackets or a day
  // count may appear.
  for (int row = 10; row <= 17; ++row)
    EXPECT_EQ(Value(row), "") << row;
}

TEST_F(SystemInfoTest, OnlineSinceTodayIsOneDay) {
  // The difference in days is 0, and the added one keeps it a valid divisor.
  Put("SEIT.TVL", "17.05.2024\r\n");
  Put("TVLCALLS.TVL", "7\r\n");
  Put("UPLOAD.DAT", "5\r\n");
  Show();
  EXPECT_EQ(Value(11), "17.05.2024 (1 Tage)");
  EXPECT_EQ(Value(15), "7 pro Tag");
  EXPECT_EQ(Value(17), "5 pro Tag");
}

TEST_F(SystemInfoTest, OnlineSinceALaterDateCountsAsOneDay) {
  // The start lies 229 days ahead, so the sum is -228 and is raised to 1; the average then equals
  // the total.
  Put("SEIT.TVL", "01.01.2025\r\n");
  Put("TVLCALLS.TVL", "7\r\n");
  Show();
  EXPECT_EQ(Value(11), "01.01.2025 (1 Tage)");
  EXPECT_EQ(Value(15), "7 pro Tag");
}

TEST_F(SystemInfoTest, MachineRowsFitBesideTheirRightColumn) {
  HardwareFacts& facts = hardware_.Facts;
  // Longer than 35 characters, so the expected row breaks off inside a word, right before column
  // 50.
  facts.ProductName = "A very long product name of some vendor, rev 2";
  facts.SysVendor = "Dell Inc.";
  // The marks and the clock tail of this text are gone from the expected row; the 18 characters
  // that remain fit the 22 left beside the clock.
  facts.CpuModelName = "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz";
  // Kilohertz, shown as 3200.00 MHz.
  facts.CpuKiloHertz = 3200000;
  facts.FpuPresent = true;
  facts.NetworkUp = true;
  facts.BiosVendor = "Dell Inc.";
  // Month first here, day first on the screen: 13.05.2019.
  facts.BiosDate = "05/13/2019";
  Show();
  EXPECT_EQ(Text(18, 2, 79), std::string(78, '\xC4'));
  EXPECT_EQ(Text(19, 1, 49),
            "Computertyp : A very long product name of some ve");
  EXPECT_EQ(Text(19, 50, 72), "Netzwerk    : vorhanden");
  EXPECT_EQ(Trim(Text(20, 1, 49)),
            "Prozessor   : Intel Core i7-8700, 3200.00 MHz");
  EXPECT_EQ(Text(20, 50, 69), "Co-Prozessor: Intern");
  EXPECT_EQ(Trim(Row(21)), "BIOS        : Dell Inc. 13.05.2019");
}

TEST_F(SystemInfoTest, UnknownMachine) {
  Show();
  EXPECT_EQ(Trim(Text(19, 1, 49)), "Computertyp : unbekannt");
  EXPECT_EQ(Trim(Text(19, 50, 80)), "Netzwerk    : nicht vorhanden");
  // A clock rate of zero is still printed, not hidden.
  EXPECT_EQ(Trim(Text(20, 1, 49)), "Prozessor   : unbekannt, 0.00 MHz");
  EXPECT_EQ(Trim(Text(20, 50, 80)), "Co-Prozessor: nicht vorhanden");
  // Trim also removes the blank that ShowMachine writes between the vendor and the date, which is
  // empty here.
  EXPECT_EQ(Trim(Row(21)), "BIOS        : Unbekannt");
}

}  // namespace
}  // namespace torvel
