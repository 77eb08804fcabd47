// A caller stays online while one program of the node ends and the next
// one takes the line.
#include <gtest/gtest.h>
#include <termios.h>

#include "base/port_settings.h"
#include "base/serial_driver.h"
#include "platform/exec/process.h"
#include "tests/support/modem_simulator.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;

// The helper program lies in the tests directory beside the bin directory. A slash at the end of
// TORVEL_BIN_DIR would make parent_path return the bin directory itself.
const fs::path kLineUser =
    fs::path(TORVEL_BIN_DIR).parent_path() / "tests" / "line_user";

// Node 002 on COM2 at 38400 baud with its own driver.
class SerialHandOverTest : public ::testing::Test {
 protected:
  SerialHandOverTest() : modem_(tree_.Root() / "com2") {
    auto modem = ZeroRecord<TModemSettings>();
    // The index counts from 0, so 1 is COM2.
    modem.ComIndex = 1;
    modem.BaudIndex = 6;
    modem.Switches = 0;
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.002", RecordToBytes(modem));
    std::string uarts;
    // One entry for each of COM1 to COM8. The last four have base address 0, which the own driver
    // takes as no UART.
    const uint16_t bases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8, 0, 0, 0, 0};
    for (uint16_t base : bases) {
      TPortAddress entry{};
      entry.Base = base;
      entry.Irq = 4;
      uarts += RecordToBytes(entry);
    }
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ADR&IRQ.TVL", uarts);
  }
  ~SerialHandOverTest() override {
    ClosePort();
    InitSerialUnit();
    // InitSerialUnit keeps these two flags, and loading the settings in the last test sets both.
    SerialState().NoModem = false;
    SerialState().HardwareFlow = false;
  }

  // Runs the helper as a process of its own, so it starts with fresh driver state and has to find
  // the call on the line, not in memory.
  int RunLineUser(const std::vector<std::string>& arguments) {
    ProcessRequest request;
    request.Program = kLineUser;
    request.Arguments = arguments;
    ProcessResult result = RunProcess(request);
    EXPECT_TRUE(result.Ran());
    return result.ExitCode;
  }

  testing::TempTree tree_;
  testing::ModemSimulator modem_;
  testing::ScopedVariable com2_{"TORVEL_COM2", modem_.Device().c_str()};
};

TEST_F(SerialHandOverTest, CallSurvivesTheHandOverToTheNextProgram) {
  ASSERT_EQ(RunLineUser({"002", "ATDT0815\\r"}), 0);
  ASSERT_TRUE(modem_.WaitUntil([&] { return modem_.IsConnected(); }));
  ASSERT_EQ(RunLineUser({"002", "Hallo vom zweiten Programm"}), 0);
  std::string data;
  ASSERT_TRUE(modem_.WaitUntil([&] {
    // The text may arrive in pieces, so they are collected until the whole is there.
    data += modem_.TakeData();
    return data == "Hallo vom zweiten Programm";
  }));
  EXPECT_TRUE(modem_.IsConnected());
  EXPECT_EQ(modem_.DtrDrops(), 0);
  EXPECT_EQ(modem_.HangUps(), 0);
  // Each of the two programs opened and closed the line once, yet DTR never fell and the call went
  // on.
  EXPECT_EQ(modem_.Line().CountEvents("OPEN"), 2);
  EXPECT_EQ(modem_.Line().CountEvents("CLOSE"), 2);

  // The third program finds the call too.
  NodeSettings node;
  // Reads the files the fixture wrote and also hands the port table and flags to the driver, so it
  // must come before OpenPort.
  LoadPortSettings(node, "002");
  ASSERT_TRUE(OpenPort(node.BaudRate, node.ComNumber));
  EXPECT_TRUE(HasCarrier());
  termios settings{};
  tcgetattr(SerialState().Line.Descriptor(), &settings);
  // With HUPCL set, the last close of the device would lower DTR and end the call between two
  // programs.
  EXPECT_EQ(settings.c_cflag & HUPCL, 0u);
  EXPECT_EQ(cfgetospeed(&settings), B38400);
}

TEST_F(SerialHandOverTest, NoUartAtTheNodesPortMeansNoLine) {
  auto modem = ZeroRecord<TModemSettings>();
  modem.ComIndex = 5;  // COM6: base address 0 in ADR&IRQ.TVL
  modem.BaudIndex = 6;
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.002", RecordToBytes(modem));
  EXPECT_EQ(RunLineUser({"002", "ATZ\\r"}), 2);
  // With the FOSSIL allowed the driver needs no base address.
  modem.Switches = 2;
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.002", RecordToBytes(modem));
  testing::ScopedVariable com6{"TORVEL_COM6", modem_.Device().c_str()};
  EXPECT_EQ(RunLineUser({"002", "ATZ\\r"}), 0);
  // Only the second run got as far as the line.
  EXPECT_EQ(modem_.Line().CountEvents("OPEN"), 1);
}

TEST_F(SerialHandOverTest, TheSettingsReachTheDriver) {
  auto modem = ZeroRecord<TModemSettings>();
  modem.ComIndex = 1;
  modem.BaudIndex = 9;  // no modem: never opened
  // Bits 0 and 1 together: flow control and FOSSIL allowed.
  modem.Switches = 3;
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.002", RecordToBytes(modem));
  NodeSettings node;
  LoadPortSettings(node, "002");
  const TSerialState& state = SerialState();
  EXPECT_TRUE(state.FossilAllowed);
  EXPECT_TRUE(state.HardwareFlow);
  EXPECT_TRUE(state.NoModem);
  EXPECT_EQ(state.PortTable[1].Base.Get(), 0x2F8);
  // Refused because of the no-modem flag alone, as COM2 has a valid base address and the FOSSIL is
  // allowed.
  EXPECT_FALSE(OpenPort(node.BaudRate, node.ComNumber));
}

}  // namespace
}  // namespace torvel
