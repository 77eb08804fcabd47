#include "base/modem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "base/serial_test_support.h"
#include "base/text_routines.h"
#include "platform/keyboard/keyboard.h"

namespace torvel {
namespace {

using std::chrono::milliseconds;

// Keys typed at the local terminal while a command waits: a thread types
// the text again and again until the command has returned, so some of it
// comes after the command threw away the keys typed before it.
class TypingSysop {
 public:
  explicit TypingSysop(std::string text) : text_(std::move(text)) {
    if (pipe(fds_) != 0)
      throw std::runtime_error("pipe");
    keyboard_.SetInputFd(fds_[0]);
  }
  ~TypingSysop() {
    Stop();
    close(fds_[0]);
    close(fds_[1]);
  }
  void Start() {
    thread_ = std::thread([this] {
      while (!stop_) {
        if (write(fds_[1], text_.data(), text_.size()) < 0)
          return;
        std::this_thread::sleep_for(milliseconds(20));
      }
    });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
  }
  Keyboard& Keys() { return keyboard_; }

 private:
  std::string text_;
  int fds_[2] = {-1, -1};
  Keyboard keyboard_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class ModemCommandTest : public testing::SerialNodeTest {
 protected:
  void SetUp() override {
    SerialNodeTest::SetUp();
    OpenNodePort();
  }
  double SecondsPassed() {
    return static_cast<double>(clock_.MonotonicMicros()) / 1e6;
  }

  Keyboard keyboard_;
  ScopedKeyboard useKeyboard_{keyboard_};
};

TEST_F(ModemCommandTest, ResetAnsweredOk) {
  EXPECT_EQ(SendModemCommand("ATZ", 9), "OK");
  EXPECT_EQ(modem_.Commands(), std::vector<std::string>{"ATZ"});
}

TEST_F(ModemCommandTest, UnknownCommandAnsweredError) {
  EXPECT_EQ(SendModemCommand("ATJ7", 9), "ERROR");
  EXPECT_EQ(SendModemCommand("AT&F1E0V1", 9), "OK");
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
  TypingSysop sysop("x\x1b");
  ScopedKeyboard typed(sysop.Keys());
  sysop.Start();
  EXPECT_EQ(SendModemCommand("ATDT0815", 0), "CANCEL");
  sysop.Stop();
  EXPECT_FALSE(SerialState().PortOpen);
  EXPECT_EQ(modem_.Line().CountEvents("CLOSE"), 1);
}

TEST_F(ModemCommandTest, OtherKeysAreIgnored) {
  modem_.SetAnswer("ATZ", "");
  TypingSysop sysop("a1 ");
  ScopedKeyboard typed(sysop.Keys());
  sysop.Start();
  EXPECT_EQ(SendModemCommand("ATZ", 2), "NO CARRIER");
  sysop.Stop();
  EXPECT_TRUE(SerialState().PortOpen);
}

TEST_F(ModemCommandTest, KeysTypedBeforeTheCommandAreThrownAway) {
  keyboard_.PushKeys(*ParseKeyScript("ESC ESC"));
  EXPECT_EQ(SendModemCommand("ATZ", 9), "OK");
  EXPECT_TRUE(SerialState().PortOpen);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(ModemCommandTest, TheCommandRestartsTheLoginStopwatch) {
  SetLoginTime(0);
  SendModemCommand("ATZ", 9);
  EXPECT_DOUBLE_EQ(GetLoginTime(),
                   10 * 3600 + 1);  // whole seconds, after 1.8 s
}

}  // namespace
}  // namespace torvel
