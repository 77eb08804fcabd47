// A caller program as the start batch runs it: its own process on the
// node's line, the caller at the other end of a pseudo-terminal, real
// time.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "base/handover.h"
#include "base/port_settings.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "platform/exec/process.h"
#include "platform/serial/simulated_line.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const fs::path kCallerProbe =
    fs::path(TORVEL_BIN_DIR).parent_path() / "tests" / "caller_probe";

class CallerProcessTest : public ::testing::Test {
 protected:
  // Puts on disk what the program reads at its start, as a separate process cannot see the test's
  // memory. This has to be complete before Start, and the carrier has to be up, or the program
  // would find the call already lost.
  CallerProcessTest() : line_(tree_.Root() / "com2") {
    auto modem = ZeroRecord<TModemSettings>();
    modem.ComIndex = 1;
    modem.BaudIndex = 6;
    modem.HangUpCommand = "ATH0";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.001", RecordToBytes(modem));
    std::string uarts;
    // Two bases are given for an array of eight, so the other six are zero and the table still
    // gets its eight entries. COM2 is the second one, which ComIndex 1 selects.
    for (uint16_t base : std::array<uint16_t, 8>{0x3F8, 0x2F8}) {
      TPortAddress entry{};
      entry.Base = base;
      entry.Irq = 3;
      uarts += RecordToBytes(entry);
    }
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ADR&IRQ.TVL", uarts);
    auto setup = ZeroRecord<TSetupRecord>();
    setup.BoxName = "Testbox";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVL_SETUP.CFG",
                    RecordToBytes(setup));
    caller_ = ZeroRecord<TUserRecord>();
    caller_.UserName = "ANNA APFEL";
    caller_.Level = 5;
    caller_.RemainingTime = 3600;
    InsertUserRecord(caller_);
    NodeSettings node;
    node.Port = "001";
    node.NodeDrive = "C";
    CallHandover handover;
    handover.User = caller_;
    // The stored record keeps 0 calls while the handed-over one says 8. This difference tells the
    // tests whether the program saved the caller.
    handover.User.Calls = 8;
    handover.RemainingSeconds = 3600;
    handover.LoginTime = GetClockSeconds();
    WriteHandoverFiles(node, "001", handover);
    WriteCallFlags("001", ZeroRecord<TCallFlags>());
    line_.SetCarrier(true);
  }

  // The thread must be joined here, as destroying a joinable std::thread ends the whole test
  // program. Dropping the carrier first gets a program that still waits for input to end, so the
  // join returns.
  ~CallerProcessTest() override {
    // A test that failed half-way: the caller goes, the program ends.
    line_.SetCarrier(false);
    if (program_.joinable())
      program_.join();
  }

  void Start() {
    ProcessRequest request;
    request.Program = kCallerProbe;
    request.Arguments = {"001"};
    // RunProcess blocks until the program ends, so it runs in a thread. The request is captured by
    // value because Start returns long before that; result_ may be read only after the join.
    program_ = std::thread([this, request] { result_ = RunProcess(request); });
  }
  int Finish() {
    program_.join();
    EXPECT_TRUE(result_.Ran());
    return result_.ExitCode;
  }

  // Waits for `text` from the program, then for the cursor move that ends
  // the prompt behind it (the line's input was emptied before it).
  bool WaitForPrompt(std::string_view text) {
    const auto deadline =
        std::chrono::steady_clock::now() + milliseconds(10000);
    while (std::chrono::steady_clock::now() < deadline) {
      received_ += line_.Receive(1, milliseconds(20));
      // The search covers everything received since the start, not just the new bytes. 'H' is the
      // last byte of a cursor move such as ESC[12;5H.
      const std::size_t at = received_.find(text);
      if (at != std::string::npos &&
          received_.find('H', at + text.size()) != std::string::npos)
        return true;
    }
    return false;
  }

  TUserRecord Stored() {
    // A missing record reads as an empty one, with 0 calls.
    return FindUserRecord("ANNA APFEL").value_or(ZeroRecord<TUserRecord>());
  }

  // The order of declaration matters: the line's device lies in the tree, and com2_ takes its name
  // from the line. Both variables must be set before Start, since the program inherits them.
  testing::TempTree tree_;
  SimulatedLine line_;
  testing::ScopedVariable com2_{"TORVEL_COM2", line_.Device().c_str()};
  testing::ScopedVariable headless_{"TORVEL_SCREEN", "headless"};
  TUserRecord caller_;
  std::thread program_;
  ProcessResult result_;
  std::string received_;
};

TEST_F(CallerProcessTest, CallEndsWithTheLogoff) {
  Start();
  ASSERT_TRUE(WaitForPrompt("Name: "));
  line_.Send("anna\r");
  // Real time for the program to finish the name and reach the key prompt, so that "x" is not
  // emptied away with the old input.
  std::this_thread::sleep_for(milliseconds(100));
  line_.Send("x");
  EXPECT_EQ(Finish(), 0);
  received_ += line_.Receive(1, milliseconds(200));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\PROBE.001"), "ANNA x");
  EXPECT_NE(received_.find("ANNA"), std::string::npos);
  EXPECT_NE(received_.find("legt nun auf"), std::string::npos);
  EXPECT_NE(received_.find("ATH0\r"), std::string::npos);
  EXPECT_EQ(Stored().Calls.Get(), 8);
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 1);
}

// The loss strikes inside the name prompt, so the program never gets as far as writing its file.
// The stored count stays 0 because this way out does not save, though the exit code is still 0.
TEST_F(CallerProcessTest, CarrierLostAtTheLineHangsUpWithoutSaving) {
  Start();
  ASSERT_TRUE(WaitForPrompt("Name: "));
  line_.SetCarrier(false);
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(Stored().Calls.Get(), 0);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\PROBE.001"));
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 1);
}

TEST_F(CallerProcessTest, CarrierLostAtTheKeyLogsOffAndSaves) {
  Start();
  ASSERT_TRUE(WaitForPrompt("Name: "));
  line_.Send("anna\r");
  // The name was sent in small letters, so "ANNA" can only be the program's echo. The cursor move
  // behind it shows that the line is finished and the loss will meet the key prompt.
  ASSERT_TRUE(WaitForPrompt("ANNA"));
  line_.SetCarrier(false);
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(Stored().Calls.Get(), 8);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\PROBE.001"));
}

}  // namespace
}  // namespace torvel
