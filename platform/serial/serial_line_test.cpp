/*
 * Runs SerialLine against a pseudo-terminal whose other end plays the modem, so no hardware is
 * needed. The fixture gives each test a simulated line in a temporary directory. Bytes travel
 * between line_ and modem_, carrier reaches the line through a file, and DTR, break, open and
 * close come back as logged events to compare.
 */
#include "platform/serial/serial_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/serial/simulated_line.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

using std::chrono::milliseconds;

class SerialLineTest : public ::testing::Test {
 protected:
  // The order matters: modem_ builds its directory inside temp_, and as members are destroyed in
  // reverse, line_ closes first and temp_ goes last.
  testing::TempDirectory temp_;
  SimulatedLine modem_{temp_.Path() / "com2"};
  SerialLine line_;

  void OpenLine(int baud = 38400) {
    std::string reason;
    ASSERT_TRUE(line_.Open(modem_.Device(), {baud, false}, &reason)) << reason;
  }

  // Gives up after 400 tries with 5 ms between them, about two seconds, and returns what came, so
  // a lost byte fails the comparison instead of hanging the test.
  std::string ReadAll(std::size_t count) {
    ReceiveRing ring;
    std::string text;
    for (int tries = 0; tries < 400 && text.size() < count; ++tries) {
      line_.ReadInto(ring);
      while (auto byte = ring.Take())
        text += static_cast<char>(*byte);
      if (text.size() < count)
        std::this_thread::sleep_for(milliseconds(5));
    }
    return text;
  }
};

TEST(DeviceForComPort, ComesFromTheEnvironmentElseTtyS) {
  unsetenv("TORVEL_COM3");
  EXPECT_EQ(DeviceForComPort(3), "/dev/ttyS2");
  setenv("TORVEL_COM3", "/dev/ttyUSB0", 1);
  EXPECT_EQ(DeviceForComPort(3), "/dev/ttyUSB0");
  unsetenv("TORVEL_COM3");
  EXPECT_EQ(DeviceForComPort(1), "/dev/ttyS0");
  EXPECT_EQ(DeviceForComPort(8), "/dev/ttyS7");
  EXPECT_EQ(DeviceForComPort(0), "");
  EXPECT_EQ(DeviceForComPort(9), "");
}

TEST_F(SerialLineTest, MovesBytesBothWaysRaw) {
  OpenLine();
  EXPECT_EQ(line_.Kind(), ModemLineKind::Simulated);
  // Raw: CR, Ctrl-C, Ctrl-Z and 8-bit bytes pass as they are, no echo.
  const std::string bytes = "AT\r\x03\x1A\xE4\xFF\n";
  for (char c : bytes)
    ASSERT_TRUE(line_.WriteByte(static_cast<uint8_t>(c)));
  EXPECT_EQ(modem_.Receive(bytes.size(), milliseconds(2000)), bytes);
  // 0x11 and 0x13 are XON and XOFF; with software flow control on, the terminal would act on them
  // instead of delivering them.
  modem_.Send("OK\r\n\x11\x13\x94");
  EXPECT_EQ(ReadAll(7), "OK\r\n\x11\x13\x94");
}

TEST_F(SerialLineTest, CarrierFollowsTheModemAndTheCable) {
  OpenLine();
  EXPECT_FALSE(line_.HasCarrier());
  modem_.SetCarrier(true);
  EXPECT_TRUE(line_.HasCarrier());
  modem_.SetCarrier(false);
  EXPECT_FALSE(line_.HasCarrier());
  modem_.SetCarrier(true);
  // The carrier file still says '1' here, so only the hang-up of the pseudo-terminal can end
  // carrier.
  modem_.CloseMaster();
  EXPECT_FALSE(line_.HasCarrier());
}

TEST_F(SerialLineTest, PseudoTerminalHasCarrierWhileTheOtherEndIsOpen) {
  std::string reason;
  // The plain slave path lacks the "sim:" prefix, so the same pseudo-terminal is opened without
  // its carrier and event files.
  ASSERT_TRUE(line_.Open(modem_.SlavePath(), {9600, false}, &reason)) << reason;
  EXPECT_EQ(line_.Kind(), ModemLineKind::PseudoTerminal);
  EXPECT_TRUE(line_.HasCarrier());
  EXPECT_TRUE(line_.HasClearToSend());
  modem_.CloseMaster();
  EXPECT_FALSE(line_.HasCarrier());
}

TEST_F(SerialLineTest, ClosingKeepsDtrUpAndClearsHangUpOnClose) {
  {
    // The device comes with hang-up on close set, as a fresh tty does.
    int fd = open(modem_.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    tcgetattr(fd, &settings);
    settings.c_cflag |= HUPCL;
    tcsetattr(fd, TCSANOW, &settings);
    close(fd);
  }
  OpenLine();
  line_.Close();
  EXPECT_FALSE(line_.IsOpen());
  // The list has no "DTR 0" before "CLOSE": dropping DTR would make the modem hang up on the
  // caller.
  EXPECT_EQ(modem_.Events(),
            (std::vector<std::string>{"OPEN", "DTR 1", "CLOSE"}));
  int fd = open(modem_.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  termios after{};
  tcgetattr(fd, &after);
  close(fd);
  EXPECT_EQ(after.c_cflag & HUPCL, 0u);
}

TEST_F(SerialLineTest, DtrAndBreakReachTheModem) {
  VirtualClock clock({2024, 5, 1, 12, 0, 0});
  // Installed before the break, since SendBreak sleeps on the current clock: the virtual one
  // counts 100 ms as 100000 microseconds.
  ScopedClock useClock(clock);
  OpenLine();
  line_.SetDtr(false);
  line_.SetDtr(true);
  line_.SendBreak(milliseconds(100));
  EXPECT_EQ(clock.SleptMicros(), 100000);
  EXPECT_EQ(modem_.Events(), (std::vector<std::string>{"OPEN", "DTR 1", "DTR 0",
                                                       "DTR 1", "BREAK"}));
}

TEST_F(SerialLineTest, RunsAtEveryRateOfTheBaudTable) {
  const std::vector<std::pair<int, speed_t>> rates = {
      {300, B300},     {1200, B1200},   {2400, B2400},
      {4800, B4800},   {9600, B9600},   {19200, B19200},
      {38400, B38400}, {57600, B57600}, {115200, B115200}};
  for (const auto& [baud, speed] : rates) {
    // Opening again closes the line of the previous pass first, so every rate starts from restored
    // settings.
    OpenLine(baud);
    termios settings{};
    tcgetattr(line_.Descriptor(), &settings);
    EXPECT_EQ(cfgetospeed(&settings), speed) << baud;
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(settings.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | HUPCL), 0u);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
  }
  EXPECT_TRUE(line_.SetBaud(2400));
  EXPECT_EQ(line_.Baud(), 2400);
  EXPECT_FALSE(line_.SetBaud(14400));
  EXPECT_EQ(line_.Baud(), 2400);
}

TEST_F(SerialLineTest, HardwareFlowSetsRtsCts) {
  std::string reason;
  ASSERT_TRUE(line_.Open(modem_.Device(), {38400, true}, &reason));
  termios settings{};
  tcgetattr(line_.Descriptor(), &settings);
  EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
  ASSERT_TRUE(line_.SetHardwareFlow(false));
  tcgetattr(line_.Descriptor(), &settings);
  EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
}

TEST_F(SerialLineTest, RefusesWhatIsNoSerialLine) {
  struct Case {
    std::string device;
    int baud;
  };
  // Three ways to fail: no termios settings, no such path, and a rate outside the table. The last
  // shows up only in Configure, when the descriptor is already open and Open has to close it
  // again.
  const std::vector<Case> cases = {
      {"/dev/null", 38400},
      {(temp_.Path() / "missing").string(), 38400},
      {modem_.Device(), 14400},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_FALSE(line_.Open(c.device, {c.baud, false}, &reason)) << c.device;
    EXPECT_FALSE(reason.empty()) << c.device;
    EXPECT_FALSE(line_.IsOpen());
  }
}

TEST_F(SerialLineTest, AFullRingLeavesTheRestWithTheDevice) {
  OpenLine();
  ReceiveRing ring;
  std::string sent;
  auto sendChunk = [&](std::size_t count) {
    std::string chunk;
    // The letter follows from the position in the whole stream, so a lost or doubled byte shifts
    // all that follow. The second chunk starts at 1000 % 26 = 12, which is 'M'.
    for (std::size_t i = 0; i < count; ++i)
      chunk += static_cast<char>('A' + (sent.size() + i) % 26);
    sent += chunk;
    modem_.Send(chunk);
  };
  // Sending and reading take turns because one thread does both and the terminal's queue is
  // limited. When each chunk arrives in full, nine are sent: of 9000 bytes 8191 fill the ring and
  // 809 wait in the device for ReadAll.
  while (ring.FreeSpace() > 0) {
    sendChunk(1000);
    for (int tries = 0;
         tries < 200 && ring.Count() < sent.size() && ring.FreeSpace() > 0;
         ++tries) {
      if (line_.ReadInto(ring) == 0)
        std::this_thread::sleep_for(milliseconds(2));
    }
  }
  EXPECT_FALSE(ring.Overflowed());
  std::string got;
  while (auto byte = ring.Take())
    got += static_cast<char>(*byte);
  EXPECT_EQ(got.size(), ReceiveRing::kCapacity);
  got += ReadAll(sent.size() - got.size());
  EXPECT_EQ(got, sent);
}

TEST_F(SerialLineTest, ClosedLineDoesNothing) {
  ReceiveRing ring;
  EXPECT_FALSE(line_.WriteByte('x'));
  EXPECT_EQ(line_.ReadInto(ring), 0u);
  EXPECT_FALSE(line_.HasCarrier());
  // A closed line has no output left, so draining it counts as done.
  EXPECT_TRUE(line_.DrainOutput(milliseconds(10)));
  line_.SetDtr(false);
  line_.Close();
  EXPECT_TRUE(modem_.Events().empty());
}

}  // namespace
}  // namespace torvel
