#include "base/modem.h"

#include <gtest/gtest.h>

#include <deque>

#include "base/serial_test_support.h"
#include "base/text_routines.h"

namespace torvel {
namespace {

using std::chrono::milliseconds;

// Keys that come after the given number of polls of the keyboard.
class ScriptedKeys : public ModemKeys {
 public:
  void Add(int afterPolls, char key) { keys_.push_back({afterPolls, key}); }
  bool KeyPressed() override {
    ++polls_;
    return !keys_.empty() && polls_ > keys_.front().first;
  }
  char ReadKey() override {
    char key = keys_.front().second;
    keys_.pop_front();
    return key;
  }
  bool Empty() const { return keys_.empty(); }

 private:
  std::deque<std::pair<int, char>> keys_;
  int polls_ = 0;
};

class ModemCommandTest : public testing::SerialNodeTest {
 protected:
  void SetUp() override {
    SerialNodeTest::SetUp();
    SetModemKeys(&keys_);
    OpenNodePort();
  }
  void TearDown() override {
    SetModemKeys(nullptr);
    SerialNodeTest::TearDown();
  }
  double SecondsPassed() {
    return static_cast<double>(clock_.MonotonicMicros()) / 1e6;
  }

  ScriptedKeys keys_;
};

TEST_F(ModemCommandTest, ResetAnsweredOk) {
  EXPECT_EQ(SendModemCommand("ATZ", 9), "OK");
  EXPECT_EQ(modem_.Commands(), std::vector<std::string>{"ATZ"});
}

TEST_F(ModemCommandTest, CommandWithoutAtIsSentAndGivesErrorAtOnce) {
  EXPECT_EQ(SendModemCommand("X1", 0), "ERROR");
  ASSERT_TRUE(modem_.WaitUntil([&] { return !modem_.Commands().empty(); }));
  EXPECT_EQ(modem_.Commands(), std::vector<std::string>{"X1"});
  // Only the two fixed waits of the command: 1 s before, 0.8 s after.
  EXPECT_EQ(clock_.SleptMicros(), 1800000);
}

TEST_F(ModemCommandTest, LaterMatchWinsInOneCollectedText) {
  struct Case {
    const char* modemSays;
    const char* result;
  };
  const Case cases[] = {
      {"RING\r\n\r\nCONNECT 14400", "CONNECT"},
      {"CONNECT 2400\r\n\r\nBUSY", "BUSY"},
      {"NO CARRIER", "NO CARRIER"},
      {"no carrier", "NO CARRIER"},
      {"ERROR", "ERROR"},
      {"RING", "RING"},
  };
  for (const auto& c : cases) {
    modem_.SetAnswer("ATX4", c.modemSays);
    EXPECT_EQ(SendModemCommand("ATX4", 0), c.result) << c.modemSays;
  }
}

TEST_F(ModemCommandTest, DialConnectsAndRaisesCarrier) {
  EXPECT_EQ(SendModemCommand("ATDT0815", 55), "CONNECT");
  EXPECT_TRUE(HasCarrier());
  EXPECT_TRUE(modem_.IsConnected());
}

TEST_F(ModemCommandTest, BusyLineAnswersBusy) {
  modem_.SetDialResult("BUSY");
  EXPECT_EQ(SendModemCommand("ATDT0815", 55), "BUSY");
  EXPECT_FALSE(HasCarrier());
}

TEST_F(ModemCommandTest, SilentModemGivesNoCarrierWhenTheLimitRunsOut) {
  modem_.SetSilent(true);
  EXPECT_EQ(SendModemCommand("ATZ", 9), "NO CARRIER");
  EXPECT_GE(SecondsPassed(), 1.8 + 8.0);
  EXPECT_LT(SecondsPassed(), 1.8 + 9.5);
}

TEST_F(ModemCommandTest, LowerCaseOkIsNoAnswer) {
  modem_.SetAnswer("ATI", "ok");
  EXPECT_EQ(SendModemCommand("ATI", 3), "NO CARRIER");
  EXPECT_GE(SecondsPassed(), 1.8 + 2.0);
}

TEST_F(ModemCommandTest, EchoOfTheCommandCountsLikeAnyAnswer) {
  ClosePort();
  testing::ModemSimulator echoing(temp_.Path() / "echo",
                                  {14400, milliseconds(50), true});
  setenv("TORVEL_COM2", echoing.Device().c_str(), 1);
  OpenNodePort();
  EXPECT_EQ(SendModemCommand("ATZ", 9), "OK");
  // An echo that holds a word: ATCONFIG reads as CONNECT.
  echoing.SetAnswer("AT+CONFIG", "");
  EXPECT_EQ(SendModemCommand("AT+CONFIG", 9), "CONNECT");
}

TEST_F(ModemCommandTest, EscapeCancelsAndClosesThePort) {
  modem_.SetSilent(true);
  keys_.Add(5, 'x');
  keys_.Add(10, 27);
  EXPECT_EQ(SendModemCommand("ATDT0815", 0), "CANCEL");
  EXPECT_TRUE(keys_.Empty());
  EXPECT_FALSE(SerialState().PortOpen);
  EXPECT_EQ(modem_.Line().CountEvents("CLOSE"), 1);
}

TEST_F(ModemCommandTest, KeysTypedBeforeTheCommandAreThrownAway) {
  keys_.Add(0, 27);
  EXPECT_EQ(SendModemCommand("ATZ", 9), "OK");
  EXPECT_TRUE(SerialState().PortOpen);
}

TEST_F(ModemCommandTest, TheCommandRestartsTheLoginStopwatch) {
  SetLoginTime(0);
  SendModemCommand("ATZ", 9);
  EXPECT_DOUBLE_EQ(GetLoginTime(),
                   10 * 3600 + 1);  // whole seconds, after 1.8 s
}

}  // namespace
}  // namespace torvel
