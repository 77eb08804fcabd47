// CALLSTAT as the online mailbox starts it: its own process on the node's
// line with the hand-over files of a call, the caller at the other end of
// a pseudo-terminal, real time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/call_log.h"
#include "base/text_routines.h"
#include "modules/callstat/callstat_test_fixture.h"
#include "platform/exec/process.h"
#include "platform/serial/simulated_line.h"
#include "platform/text/cp_literal.h"
#include "tests/support/scoped_variable.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const fs::path kCallstat = fs::path(TORVEL_BIN_DIR) / "CALLSTAT";

class CallstatProcessTest : public ::testing::Test {
 protected:
  // Everything the program reads at its start must be on disk before Start() runs. Members are
  // built in the order of their declaration, so tree_ already has its root when line_ puts its
  // device below it.
  CallstatProcessTest() : line_(tree_.Root() / "com2") {
    testing::WriteModuleNodeSettings(tree_, "001");
    testing::WriteModuleNodeSettings(tree_, "002");
    tree_.WriteFile(
        "C:\\TORVEL\\PROGRAMM\\TVLPORTS.TVL",
        RecordToBytes(testing::ModuleNodeRecord("001", "Testbox")) +
            RecordToBytes(testing::ModuleNodeRecord("002", "Zwei")));
    // The program runs on the real clock: the caller has just logged in.
    for (const char* port : {"001", "002"})
      testing::WriteModuleHandover(tree_, testing::ModuleCaller(), port,
                                   TCallFlags{}, 7, GetClockSeconds());
    // Node 002 keeps its settings and its entry in the port table and lacks just this file;
    // NodeWithoutCallFlagsEndsSilently depends on that state.
    fs::remove(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\LOC.002"));
    line_.SetCarrier(true);
  }
  // A test that stopped at a failed ASSERT can leave the program waiting for a key. Dropping the
  // carrier first makes it end, so that join() returns; destroying a thread that is still joinable
  // would terminate the whole test run. After Finish() there is nothing left to join.
  ~CallstatProcessTest() override {
    line_.SetCarrier(false);
    if (program_.joinable())
      program_.join();
  }

  // RunProcess gets a thread of its own so that the test can play the caller meanwhile. The
  // request is captured by value because the local one is gone when Start returns. result_ belongs
  // to that thread until it is joined.
  void Start(std::vector<std::string> arguments) {
    ProcessRequest request;
    request.Program = kCallstat;
    request.Arguments = std::move(arguments);
    program_ = std::thread([this, request] { result_ = RunProcess(request); });
  }
  // The join comes first: only then may result_ be read, and only then has the program sent its
  // last output, which TakeReceived fetches. Call it once per Start, since joining a second time
  // throws.
  int Finish() {
    program_.join();
    EXPECT_TRUE(result_.Ran());
    received_ += line_.TakeReceived();
    return result_.ExitCode;
  }
  // Waits until `text` came from the program, then lets it reach its
  // input loop (a pick list empties the line's input first).
  bool WaitFor(std::string_view text) {
    const auto deadline =
        std::chrono::steady_clock::now() + milliseconds(10000);
    while (std::chrono::steady_clock::now() < deadline) {
      received_ += line_.Receive(1, milliseconds(20));
      // The search runs over all text gathered so far, not just the last chunk, so a text split
      // over two reads is still found.
      if (received_.find(text, searchFrom_) != std::string::npos) {
        // The next search begins behind this match. A second wait for the same menu entry
        // therefore needs the menu to be drawn again and is not satisfied by the old screen.
        searchFrom_ = received_.find(text, searchFrom_) + text.size();
        std::this_thread::sleep_for(milliseconds(200));
        received_ += line_.TakeReceived();
        return true;
      }
    }
    return false;
  }
  // Items count from 1 and the bar is taken to start on the first: item 3 sends two cursor-down
  // sequences and then Enter, item 1 sends Enter alone.
  void PickItem(int item) {
    ASSERT_TRUE(WaitFor("Zurück zur Mailbox"_cp));
    std::string keys;
    for (int i = 1; i < item; ++i)
      keys += "\x1b[B";
    line_.Send(keys + "\r");
  }
  bool Received(std::string_view text) const {
    return received_.find(text) != std::string::npos;
  }

  testing::TempTree tree_;
  SimulatedLine line_;
  // Must stay below line_, whose device name it is built from.
  testing::ScopedVariable com2_{"TORVEL_COM2", line_.Device().c_str()};
  testing::ScopedVariable headless_{"TORVEL_SCREEN", "headless"};
  std::thread program_;
  ProcessResult result_;
  std::string received_;
  // Offset into received_; it stays valid because text is only ever appended there.
  std::size_t searchFrom_ = 0;
};

// One call on port 002 from 10:00 to 13:00 gives 3 of 24 hours, hence the expected 03:00:00 and
// 12.50%. No key is sent at all, so a prompt would keep Finish() waiting.
TEST_F(CallstatProcessTest, PortStatisticsRunWithoutPromptsAndHandBack) {
  auto call = ZeroRecord<TCallLogRecord>();
  call.Connect = "14400";
  call.PortUser = "002: ANNA APFEL";
  call.LoginDate = "16.05.2024";
  call.LogoffDate = "16.05.2024";
  call.LoginTime = "10:00:00";
  call.LogoffTime = "13:00:00";
  AppendCallLogRecord(call, "C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL");
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\LASTRE.TVL", "16.05.2024\r\n");
  Start({"001", "PORT_STATISTIK"});
  EXPECT_EQ(Finish(), 0);
  EXPECT_TRUE(Received("Port-Auslastung am "));
  EXPECT_TRUE(Received("\x1b[1m\x1b[37m" + "Zurück zur Mailbox..."_cp));
  const std::string report = tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\DORNAT.002");
  EXPECT_NE(report.find("Tageswerte vom.....: 16.05.2024\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("Tagesauslastung....: 03:00:00 / 12.50%\r\n"),
            std::string::npos);
  // Port 001 has no call in the log and still gets its report.
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\DORNAT.001"));
  // The line stays up for the online mailbox.
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 0);
}

// Item 3 opens the system information and item 10 leaves the module; the menu has to appear a
// second time in between.
TEST_F(CallstatProcessTest, MenuShowsTheHostMachineAndReturns) {
  Start({"001"});
  PickItem(3);
  ASSERT_TRUE(WaitFor("Weiter")) << received_;
  line_.Send("\r");
  PickItem(10);
  EXPECT_EQ(Finish(), 0);
  EXPECT_TRUE(Received("System-Information der Testbox"));
  EXPECT_TRUE(Received("Prozessor   : "));
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line))
    if (line.rfind("model name", 0) == 0)
      break;
  // Checked again because the loop also ends at the end of a file that has no such line.
  if (line.rfind("model name", 0) == 0) {
    // Skips the colon and the blank after it, then cuts at the first blank or bracket: "Intel(R)
    // Core(TM) ..." leaves "Intel", which the shortened name on the screen still contains.
    std::string first = line.substr(line.find(':') + 2);
    first = first.substr(0, first.find_first_of(" ("));
    EXPECT_TRUE(Received(first)) << first;
  }
  EXPECT_TRUE(Received("Co-Prozessor: "));
  EXPECT_TRUE(Received("Zurück zur Mailbox..."_cp));
}

TEST_F(CallstatProcessTest, CarrierLostMidScreenEndsTheModule) {
  Start({"001"});
  PickItem(3);
  ASSERT_TRUE(WaitFor("Weiter"));
  line_.SetCarrier(false);
  EXPECT_EQ(Finish(), 0);
  // The three dots matter: the menu entry without them was already received by PickItem, while the
  // farewell with them must not be sent.
  EXPECT_FALSE(Received("Zurück zur Mailbox..."_cp));
}

TEST_F(CallstatProcessTest, NodeWithoutCallFlagsEndsSilently) {
  Start({"002"});
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(received_, "");
}

// The settings file has to be gone before the start. The exit code 1, unlike the 0 of the other
// runs, comes together with the file SYSOP.TVL.
TEST_F(CallstatProcessTest, UnconfiguredNodeGoesToTheSetup) {
  fs::remove(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\TVLMODEM.001"));
  Start({"001"});
  EXPECT_EQ(Finish(), 1);
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\SYSOP.TVL"));
}

}  // namespace
}  // namespace torvel
