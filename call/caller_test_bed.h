// For the tests of the caller I/O: a caller on node 001's COM2, a real
// pseudo-terminal with a simulated carrier, in a fresh installation tree;
// the screen, the keyboard and the call state fresh for each test; and a
// virtual clock on which the program's fixed waits take no time.
//
// The caller and the sysop act through a script: each time an input loop
// of the program rests (a wait of kCallerPollStep, nothing having come),
// the next step runs - bytes from the caller, keys of the sysop, a lost
// carrier.  So a step always reaches the program while it waits for input
// and never before a prompt has emptied the line's buffer.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/local_screen.h"
#include "base/port_settings.h"
#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "platform/dos/dos_result.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/serial/simulated_line.h"
#include "platform/text/record_fields.h"
#include "tests/support/exit_code.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_tree.h"

namespace torvel::testing {

// The program waited longer than any test means it to, with nothing left
// in the script: the test fails instead of hanging.
class CallerScriptExhausted : public std::runtime_error {
 public:
  CallerScriptExhausted()
      : std::runtime_error("the program still waits for input") {}
};

class CallerScriptClock : public VirtualClock {
 public:
  CallerScriptClock() : VirtualClock(DateTime{2024, 5, 17, 10, 0, 0, 0, 5}) {}

  void Sleep(std::chrono::microseconds duration) override {
    VirtualClock::Sleep(duration);
    if (OnEveryWait)
      OnEveryWait();
    if (duration == kCallerPollStep && OnIdlePass)
      OnIdlePass();
  }

  std::function<void()> OnEveryWait;
  std::function<void()> OnIdlePass;
};

class CallerTest : public ::testing::Test {
 protected:
  static constexpr int kCom = 2;
  static constexpr int32_t kBaud = 38400;
  static constexpr auto kIdleLimit = std::chrono::hours(3);

  CallerTest() : line_(tree_.Root() / "com2") {
    clock_.OnEveryWait = [this] { Drain(); };
    clock_.OnIdlePass = [this] { PlayNextStep(); };
    node_.Port = "001";
    node_.NodeDrive = "C";
    node_.ComNumber = kCom;
    node_.BaudRate = kBaud;
    caller_ = ZeroRecord<TUserRecord>();
    caller_.UserName = "ANNA APFEL";
    caller_.Password = "GEHEIM";
    caller_.Level = 5;
    caller_.RemainingTime = 3600;
    caller_.Interface = "EINTASTEN";
    caller_.Protocol = "ZMODEM";
  }

  void SetUp() override {
    InitSerialUnit();
    TSerialState& serial = SerialState();
    serial.LocalCall = false;
    serial.NoModem = false;
    serial.FossilActive = false;
    serial.HardwareFlow = false;
    serial.PortTable = {};
    serial.PortTable[kCom - 1].Base = 0x2F8;
    serial.PortTable[kCom - 1].Irq = 3;
    ASSERT_TRUE(OpenPort(kBaud, kCom));
    line_.SetCarrier(true);
    InsertUserRecord(caller_);
    StartCall();
  }

  void TearDown() override {
    ClosePort();
    InitSerialUnit();
    SerialState().LocalCall = false;
  }

  // The call state as a caller module fills it at its start, login at
  // the clock's 10:00:00.
  void StartCall() {
    PrepareCallState(node_);
    CallHandover handover;
    handover.User = caller_;
    handover.RemainingSeconds = caller_.RemainingTime.Get();
    handover.LoginTime = 36000;
    TakeHandover(handover);
    CallState().TimeCheckOn = false;
  }

  void MakeLocalCall() {
    CallState().LocalCall = true;
    SerialState().LocalCall = true;
  }

  // Script steps, played one per idle pass of an input loop.
  void CallerSends(std::string bytes) {
    script_.push_back([this, bytes] { DeliverToProgram(bytes); });
  }
  void SysopPresses(std::string_view keys) {
    auto parsed = ParseKeyScript(keys);
    ASSERT_TRUE(parsed.has_value()) << keys;
    script_.push_back([this, parsed] { keyboard_.PushKeys(*parsed); });
  }
  void SysopTypesBytes(std::string bytes) {
    script_.push_back([this, bytes] {
      for (char c : bytes)
        keyboard_.PushKey(CharKey(static_cast<uint8_t>(c)));
    });
  }
  void CarrierDrops() {
    script_.push_back([this] { line_.SetCarrier(false); });
  }
  void Then(std::function<void()> step) { script_.push_back(std::move(step)); }
  bool ScriptDone() const { return script_.empty(); }

  // Bytes on the line, waited for until the program's end of the
  // pseudo-terminal holds them all.
  void DeliverToProgram(const std::string& bytes) {
    const int fd = SerialState().Line.Descriptor();
    int before = 0;
    ioctl(fd, FIONREAD, &before);
    line_.Send(bytes);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      int waiting = 0;
      ioctl(fd, FIONREAD, &waiting);
      if (waiting >= before + static_cast<int>(bytes.size()) ||
          std::chrono::steady_clock::now() > deadline)
        return;
      pollfd ready{fd, POLLIN, 0};
      poll(&ready, 1, 5);
    }
  }

  // What the program sent to the caller so far, and taking it; waited
  // for until at least `atLeast` bytes came (the pseudo-terminal passes
  // them on a moment later) and nothing more follows.
  const std::string& Sent(std::size_t atLeast = 0) {
    DrainSettled(atLeast);
    return sent_;
  }
  std::string TakeSent(std::size_t atLeast = 0) {
    DrainSettled(atLeast);
    return std::exchange(sent_, std::string());
  }

  template <typename Routine>
  int ExitCode(Routine&& routine) {
    return ExitCodeOf(std::forward<Routine>(routine));
  }

  std::string Row(int y) const { return RowText(screen_, y); }
  std::string Text(int y, int x1, int x2) const {
    return Row(y).substr(static_cast<std::size_t>(x1 - 1),
                         static_cast<std::size_t>(x2 - x1 + 1));
  }
  uint8_t AttributeAt(int x, int y) const {
    return screen_.CellAt(x, y).Attribute;
  }

  TUserRecord StoredCaller() {
    auto stored = FindUserRecord(caller_.UserName.Get());
    EXPECT_TRUE(stored.has_value());
    return stored.value_or(ZeroRecord<TUserRecord>());
  }
  std::string StoredCallerBytes() { return RecordToBytes(StoredCaller()); }

  TempTree tree_;
  SimulatedLine line_;
  ScopedVariable com2_{"TORVEL_COM2", line_.Device().c_str()};
  Screen screen_;
  ScopedScreen useScreen_{screen_};
  Keyboard keyboard_;
  ScopedKeyboard useKeyboard_{keyboard_};
  ScopedLocalScreenState localScreen_;
  CallerScriptClock clock_;
  ScopedClock useClock_{clock_};
  ScopedCallState callState_;
  NodeSettings node_;
  TUserRecord caller_;

 private:
  void Drain() { sent_ += line_.TakeReceived(); }

  // Until nothing more is on its way from the program's end.
  void DrainSettled(std::size_t atLeast) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      Drain();
      const bool enough = sent_.size() >= atLeast;
      if (!enough && std::chrono::steady_clock::now() > deadline)
        return;
      pollfd ready{line_.MasterDescriptor(), POLLIN, 0};
      const bool more =
          poll(&ready, 1, enough ? 30 : 5) > 0 && (ready.revents & POLLIN);
      if (enough && !more)
        return;
    }
  }

  void PlayNextStep() {
    if (script_.empty()) {
      if (clock_.MonotonicMicros() - lastStep_ >
          std::chrono::duration_cast<std::chrono::microseconds>(kIdleLimit)
              .count())
        throw CallerScriptExhausted();
      return;
    }
    auto step = std::move(script_.front());
    script_.pop_front();
    lastStep_ = clock_.MonotonicMicros();
    step();
  }

  std::deque<std::function<void()>> script_;
  int64_t lastStep_ = 0;
  std::string sent_;
};

}  // namespace torvel::testing
