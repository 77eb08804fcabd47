/*
 * Checks the serial driver against a simulated modem on a pseudo-terminal: when a port opens, how
 * bytes travel both ways, and what happens to carrier, DTR, break and flow control. The modem side
 * works in real time, so tests wait for its reactions with WaitUntil, while the driver's own
 * pauses run on a virtual clock and can be measured exactly. The driver state is shared by the
 * whole process, so settings that closing a port does not reset have to be set again by hand.
 */
#include "base/serial_driver.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <thread>

#include "base/serial_test_support.h"
#include "tests/support/scoped_variable.h"

namespace torvel {
namespace {

using testing::SerialNodeTest;
using Events = std::vector<std::string>;

TEST_F(SerialNodeTest, OpenPortDecidesAsTheNodeIsSetUp) {
  struct Case {
    const char* name;
    bool local;
    bool noModem;
    bool fossil;
    uint16_t base;
    int com;
    bool opens;
    bool fossilActive;
  };
  // LocalCall and NoModem stop OpenPort before it looks at a driver. A base address of 0 stops
  // only the own driver, since the FOSSIL path never checks it. COM 0 and COM 9 lie outside 1..8
  // and are refused before the number is used as an index.
  const Case cases[] = {
      {"local call", true, false, false, 0x2F8, 2, false, false},
      {"no modem", false, true, true, 0x2F8, 2, false, false},
      {"own driver", false, false, false, 0x2F8, 2, true, false},
      {"own driver, no UART", false, false, false, 0, 2, false, false},
      {"FOSSIL", false, false, true, 0x2F8, 2, true, true},
      {"FOSSIL needs no base address", false, false, true, 0, 2, true, true},
      {"COM 0", false, false, true, 0x2F8, 0, false, false},
      {"COM 9", false, false, true, 0x2F8, 9, false, false},
  };
  for (const auto& c : cases) {
    TSerialState& state = SerialState();
    state.LocalCall = c.local;
    state.NoModem = c.noModem;
    state.FossilAllowed = c.fossil;
    // ClosePort leaves this flag set and the own driver does not clear it, so without the reset a
    // FOSSIL row would spoil the expectation of the rows after it.
    state.FossilActive = false;
    state.PortTable[1].Base = c.base;
    EXPECT_EQ(OpenPort(kBaud, c.com), c.opens) << c.name;
    EXPECT_EQ(state.PortOpen, c.opens) << c.name;
    EXPECT_EQ(IsFossilActive(), c.fossilActive) << c.name;
    EXPECT_EQ(state.Line.IsOpen(), c.opens) << c.name;
    if (c.opens) {
      EXPECT_EQ(state.PortIndex, 1) << c.name;
    }
    // A port left open would make OpenPort refuse the next row.
    ClosePort();
  }
  // The own driver with a UART and the two FOSSIL rows open the line; the other five must not
  // reach it.
  EXPECT_EQ(modem_.Line().CountEvents("OPEN"), 3);
}

TEST_F(SerialNodeTest, AnOpenPortIsNotOpenedAgain) {
  OpenNodePort();
  // False here means only that nothing was opened; the port from the first call stays in use.
  EXPECT_FALSE(OpenPort(kBaud, kCom));
  EXPECT_TRUE(SerialState().PortOpen);
  EXPECT_EQ(modem_.Line().CountEvents("OPEN"), 1);
}

TEST_F(SerialNodeTest, LocalCallNeverTouchesTheLine) {
  SerialState().LocalCall = true;
  EXPECT_FALSE(OpenPort(kBaud, kCom));
  // Reports ready although there is no line, so a caller that waits for the transmitter does not
  // wait for ever.
  EXPECT_TRUE(IsOutputReady());
  SendSerialByte('A');
  SendToModem("ATZ\r");
  RaiseDtr();
  DropDtr();
  SendBreak();
  EXPECT_FALSE(IsInputAvailable());
  EXPECT_EQ(ReadSerialByte(), 0);
  // Neither sending nor reading may pause in a local call.
  EXPECT_EQ(clock_.SleptMicros(), 0);
  EXPECT_TRUE(modem_.Line().Events().empty());
  EXPECT_TRUE(modem_.Commands().empty());
}

TEST_F(SerialNodeTest, SendToModemReachesTheModemAndItsAnswerTheRing) {
  OpenNodePort();
  SendToModem("ATZ\r");
  ASSERT_TRUE(modem_.WaitUntil([&] { return !modem_.Commands().empty(); }));
  EXPECT_EQ(modem_.Commands(), Events{"ATZ"});
  std::string answer;
  ASSERT_TRUE(modem_.WaitUntil([&] {
    // Reading only after IsInputAvailable keeps the zero that ReadSerialByte returns without
    // carrier out of the answer. The wait ends at six characters: CR LF, OK, CR LF.
    while (IsInputAvailable())
      answer += static_cast<char>(ReadSerialByte());
    return answer.size() >= 6;
  }));
  EXPECT_EQ(answer, "\r\nOK\r\n");
  EXPECT_FALSE(IsInputAvailable());
  // Nothing waits and no carrier: the read gives up at once.
  std::size_t tail = SerialState().Ring.Tail();
  EXPECT_EQ(ReadSerialByte(), 0);
  EXPECT_EQ(SerialState().Ring.Tail(), tail);
}

TEST_F(SerialNodeTest, PurgeInputDropsWhatCameAndTheOverflow) {
  OpenNodePort();
  modem_.Line().Send("alter Kram");
  ASSERT_TRUE(modem_.WaitUntil([] { return IsInputAvailable(); }));
  SerialState().Ring.Put('x');
  // One byte more than the ring's size goes in, counting the x before the loop, so it overflows
  // whatever it held.
  for (std::size_t i = 0; i < ReceiveRing::kSize; ++i)
    SerialState().Ring.Put('y');
  ASSERT_TRUE(SerialState().Ring.Overflowed());
  PurgeInput();
  EXPECT_FALSE(SerialState().Ring.Overflowed());
  // IsInputAvailable first fetches from the line, so this shows that the line was emptied as well
  // as the ring.
  EXPECT_FALSE(IsInputAvailable());
}

TEST_F(SerialNodeTest, CarrierLossIsSeenAtOnce) {
  OpenNodePort();
  EXPECT_FALSE(HasCarrier());
  SendToModem("ATD0815\r");
  ASSERT_TRUE(modem_.WaitUntil([] { return HasCarrier(); }));
  modem_.DropCarrier();
  // No waiting here: HasCarrier asks the line on each call and keeps no copy of its own.
  EXPECT_FALSE(HasCarrier());
}

TEST_F(SerialNodeTest, HangUpCommandEndsTheCall) {
  OpenNodePort();
  SendToModem("ATD0815\r");
  ASSERT_TRUE(modem_.WaitUntil([] { return HasCarrier(); }));
  SendToModem("+++");
  std::string received;
  ASSERT_TRUE(modem_.WaitUntil([&] {
    while (IsInputAvailable())
      received += static_cast<char>(ReadSerialByte());
    // Compares only the end, because bytes from earlier in the call may stand in front of the OK.
    return received.ends_with("OK\r\n");
  }));
  // The escape only brings the modem back to commands; the call itself lasts until ATH0.
  EXPECT_TRUE(modem_.IsConnected());
  SendToModem("ATH0\r");
  ASSERT_TRUE(modem_.WaitUntil([&] { return modem_.HangUps() == 1; }));
  EXPECT_FALSE(HasCarrier());
  EXPECT_EQ(modem_.DtrDrops(), 0);
}

TEST_F(SerialNodeTest, DtrDropHangsUpAndClosingDoesNot) {
  OpenNodePort();
  SendToModem("ATD0815\r");
  ASSERT_TRUE(modem_.WaitUntil([] { return HasCarrier(); }));
  ClosePort();
  ClosePort();  // a closed port: nothing
  OpenNodePort();
  EXPECT_TRUE(HasCarrier());
  DropDtr();
  ASSERT_TRUE(modem_.WaitUntil([&] { return modem_.HangUps() == 1; }));
  EXPECT_FALSE(HasCarrier());
  RaiseDtr();
  // Two calls of ClosePort give a single CLOSE. Closing shows no DTR 0, which is why the carrier
  // was still there after opening again.
  EXPECT_EQ(modem_.Line().Events(), (Events{"OPEN", "DTR 1", "CLOSE", "OPEN",
                                            "DTR 1", "DTR 0", "DTR 1"}));
}

TEST_F(SerialNodeTest, BreakLastsATenthOfASecond) {
  OpenNodePort();
  // Taken after opening, so only the pause of the break itself is measured: 100 ms, or 100000
  // microseconds.
  int64_t before = clock_.SleptMicros();
  SendBreak();
  EXPECT_EQ(clock_.SleptMicros() - before, 100000);
  EXPECT_EQ(modem_.Line().CountEvents("BREAK"), 1);
}

TEST_F(SerialNodeTest, FlowControlFollowsTheSwitch) {
  // With the port closed this only stores the setting, which OpenPort then passes to the line. The
  // later call changes the line while it is open.
  SetFlowControl(true);
  OpenNodePort();
  termios settings{};
  tcgetattr(SerialState().Line.Descriptor(), &settings);
  EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
  SetFlowControl(false);
  tcgetattr(SerialState().Line.Descriptor(), &settings);
  EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
  EXPECT_FALSE(SerialState().ClearToSendCheck);
}

// A line that takes nothing more: the modem reads nothing, its buffer is
// full.
TEST(SerialDriverStuckLine, SendingGivesUpInsteadOfHangingTheNode) {
  testing::TempDirectory temp;
  SimulatedLine line(temp.Path() / "com2");
  testing::ScopedVariable com2("TORVEL_COM2", line.Device().c_str());
  VirtualClock clock(DateTime{2024, 5, 17, 10, 0, 0});
  ScopedClock useClock(clock);
  InitSerialUnit();
  SerialState().LocalCall = false;
  SerialState().NoModem = false;
  // The FOSSIL path needs no entry in the port table, which this test does not set up.
  SerialState().FossilAllowed = true;
  ASSERT_TRUE(OpenPort(38400, 2));
  const int fd = SerialState().Line.Descriptor();
  // The pseudo-terminal moves written bytes on to the other side's buffer
  // a moment later, so fill until it stays full after real pauses.
  const std::string block(4096, 'x');
  // Full means three rounds in a row in which not one byte was taken; a single accepted write
  // starts the count again. The inner loop relies on write returning instead of blocking when the
  // buffer is full.
  for (int fullRounds = 0; fullRounds < 3;) {
    bool tookSome = false;
    while (write(fd, block.data(), block.size()) > 0)
      tookSome = true;
    fullRounds = tookSome ? 0 : fullRounds + 1;
    // A real pause, since the pseudo-terminal does not follow the virtual clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(IsOutputReady());
  SendSerialByte('y');
  // The send polls every 10 ms up to its limit of 30 s, about 3000 pauses, and then drops the
  // byte. The upper bound shows that it waits for the limit only once.
  EXPECT_GE(clock.SleptMicros(), 30000000);
  EXPECT_LT(clock.SleptMicros(), 31000000);
  ClosePort();
  InitSerialUnit();
  // InitSerialUnit does not clear this flag, and later tests share the state.
  SerialState().FossilActive = false;
}

}  // namespace
}  // namespace torvel
