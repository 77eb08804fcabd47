/*
 * Tests the start and end of the console against an installation tree, a screen in memory and a
 * simulated modem. Tests that go through Run drop the fixture's app_ first, because RunConsole
 * makes an application of its own. The others call one step directly, on the state that SetUp has
 * loaded for port 001. Results are read back from the tree's files, the screen cells or the
 * modem's list of commands.
 */
#include "console/app/console_start.h"

#include <gtest/gtest.h>

#include "base/board_file.h"
#include "base/port_settings.h"
#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "console/app/console_test_fixture.h"
#include "tests/support/modem_simulator.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

using testing::ConsoleTest;

// A short text is not padded ("7" stays "7"), and {} stands for a refused port. The last text is
// split into two literals because a hex escape swallows the hex digits after it: "\xE401" would be
// a single escape, too large for a char.
TEST(ConsolePort, FromTheFirstArgument) {
  const struct {
    const char* Argument;
    std::optional<std::string> Port;
  } kCases[] = {
      {"", "001"},
      {"002", "002"},
      {"12345", "123"},
      {"ABC", "ABC"},
      {"abc", "ABC"},
      {"7", "7"},
      {"..\\", {}},
      {"A*B", {}},
      {"1/2", {}},
      {"0 1", {}},
      {"\xE4"
       "01",
       {}},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(ConsolePortOf(c.Argument), c.Port) << c.Argument;
}

class ConsoleStartTest : public ConsoleTest {
 protected:
  int Run(std::vector<std::string> arguments) {
    ProgramContext context;
    context.Arguments = std::move(arguments);
    return RunConsole(context);
  }
};

// The flag file is written and removed again, so the run starts without it whatever the installer
// left behind.
TEST_F(ConsoleStartTest, WithoutSysopFlagTheNodeGoesToTheMailbox) {
  app_.reset();  // the console makes its own application
  tree_.WriteFile(Program("SYSOP.001"), "");
  ASSERT_TRUE(tree_.Exists(Program("SYSOP.001")));
  std::filesystem::remove(tree_.HostPath(Program("SYSOP.001")));
  tree_.WriteFile(Program("001.BAT"), "@echo off\r\nBOX.EXE 001\r\n");
  EXPECT_EQ(Run({"001"}), 1);
  // The leftover batch is gone before anything else, and nothing was
  // drawn.
  EXPECT_FALSE(tree_.Exists(Program("001.BAT")));
  EXPECT_EQ(TrimRight(RowText(screen_, 1)), "");
}

// Program() puts PROGRAMM in front, so the planted file lands one level higher, in C:\TORVEL. It
// must survive the run, which ends with the code of a node without the sysop's flag.
TEST_F(ConsoleStartTest, APortThatIsNoPlainNameEndsAtOnce) {
  app_.reset();
  tree_.WriteFile(Program("..\\X.BAT"), "x");
  EXPECT_EQ(Run({"..\\"}), 1);
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\X.BAT"));
}

TEST_F(ConsoleStartTest, MissingDataFilesAreMadeForTheNode) {
  for (const char* name : {"TVLUSER.TVL", "TORVEL.NR", "BRETTER.TVL",
                           "TVLPORTS.TVL", "TVLMAIL.001"})
    std::filesystem::remove(tree_.HostPath(Program(name)));
  Console().ConsoleDrive = 'C';
  CreateMissingDataFiles();
  EXPECT_EQ(tree_.ReadFile(Program("TVLUSER.TVL")), "");
  EXPECT_EQ(tree_.ReadFile(Program("BRETTER.TVL")), "");
  // Counters start as a text line with 0, while the record files above start with no bytes at all.
  EXPECT_EQ(tree_.ReadFile(Program("TORVEL.NR")), "0\r\n");
  EXPECT_EQ(tree_.ReadFile(Program("TVLMAIL.001")), "0\r\n");
  auto ports = Records<TPortRecord>(Program("TVLPORTS.TVL"));
  // ASSERT, because the lines below index the first record. The new drive map leads each checked
  // letter to itself: index 0 is A, index 25 is Z.
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].Port.Get(), "001");
  EXPECT_EQ(ports[0].NodeName.Get(), "TORVEL-DEMO");
  EXPECT_EQ(ports[0].Drive.Get(), "C");
  EXPECT_EQ(ports[0].DriveMap[0].Get(), "A");
  EXPECT_EQ(ports[0].DriveMap[25].Get(), "Z");
}

TEST_F(ConsoleStartTest, ExistingDataFilesStayAsTheyAre) {
  const std::string users = tree_.ReadFile(Program("TVLUSER.TVL"));
  // 17 differs from the 0 of a new counter, so an overwritten file would show.
  tree_.WriteFile(Program("TORVEL.NR"), "17\r\n");
  CreateMissingDataFiles();
  EXPECT_EQ(tree_.ReadFile(Program("TVLUSER.TVL")), users);
  EXPECT_EQ(tree_.ReadFile(Program("TORVEL.NR")), "17\r\n");
}

TEST_F(ConsoleStartTest, AMissingUartTableGetsTheStandardAddresses) {
  std::filesystem::remove(tree_.HostPath(Program("ADR&IRQ.TVL")));
  LoadConsoleSettings("001");
  auto table = Records<TPortAddress>(Program("ADR&IRQ.TVL"));
  ASSERT_EQ(table.size(), 8u);
  // The four usual PC pairs of base address and IRQ stand twice in a row: index 5 repeats index 1,
  // with 0x2F8 and IRQ 3.
  const uint16_t bases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8,
                            0x3F8, 0x2F8, 0x3E8, 0x2E8};
  const uint8_t irqs[] = {4, 3, 4, 3, 4, 3, 4, 3};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(table[i].Base.Get(), bases[i]) << i;
    EXPECT_EQ(table[i].Irq, irqs[i]) << i;
  }
}

// The busy command when the console takes the line and the hang-up
// command at its end reach the modem only when the sysop asked for it and
// the node's line may be used that way.
TEST_F(ConsoleStartTest, TheModemIsBusyWhileTheConsoleRuns) {
  // The last three cases each change one field of the first, and that change alone must keep the
  // modem silent. Baud is an index into the rates, not a rate.
  const struct {
    bool Switch;
    bool Fossil;
    uint16_t Baud;
    std::vector<std::string> Commands;
  } kCases[] = {
      {true, false, 4, {"ATH1", "ATH0"}},
      {false, false, 4, {}},
      {true, true, 4, {}},
      {true, false, 9, {}},
  };
  app_.reset();
  for (const auto& c : kCases) {
    testing::TempDirectory dir;
    testing::ModemSimulator modem(dir.Path() / "com1");
    setenv("TORVEL_COM1", modem.Device().c_str(), 1);
    auto record = Records<TModemSettings>(Program("TVLMODEM.001")).at(0);
    record.ComIndex = 0;
    record.BaudIndex = c.Baud;
    record.Switches = c.Fossil ? kModemFossilAllowedBit : 0;
    ASSERT_EQ(WriteAllRecordsAtomic<TModemSettings>(Program("TVLMODEM.001"),
                                                    {record}),
              0);
    tree_.WriteFile(Program("SCHALTER.TVL"),
                    c.Switch ? "32\r\n0\r\n" : "0\r\n0\r\n");
    // The key is queued before the run, since Run returns only after the console has ended.
    Keys("ALT-X");
    EXPECT_EQ(Run({"001"}), 3);
    if (!c.Commands.empty()) {
      // The simulator may get the commands a little after the run has ended, hence the wait.
      // Surplus commands end the wait too and then fail the comparison below.
      EXPECT_TRUE(modem.WaitUntil(
          [&] { return modem.Commands().size() >= c.Commands.size(); }));
    }
    EXPECT_EQ(modem.Commands(), c.Commands) << c.Switch << c.Fossil << c.Baud;
    // The serial unit's state outlives the run. It is put back while this case's simulator still
    // exists, because the next case brings a new device.
    ClosePort();
    InitSerialUnit();
    unsetenv("TORVEL_COM1");
  }
}

TEST_F(ConsoleStartTest, TheFarewellNamesThePort) {
  Console().Port = "001";
  ShowFarewell();
  EXPECT_EQ(TrimRight(RowText(screen_, 1)),
            " TORVEL  Die Konsole wird beendet. Auf Wiedersehen!");
  EXPECT_EQ(TrimRight(RowText(screen_, 3)),
            "Mailbox-Port: 001 wird runtergefahren...");
  // CellAt takes the column before the row. 0x4F is bright white on red, 0x0A light green on
  // black.
  EXPECT_EQ(screen_.CellAt(2, 1).Attribute, 0x4F);
  EXPECT_EQ(screen_.CellAt(1, 3).Attribute, 0x0A);
}

}  // namespace
}  // namespace torvel
