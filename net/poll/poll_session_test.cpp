/*
 * Plays a server and its modem against the modem set-up, the login wait and the paced sending, and
 * checks the bytes on the line, the files left and the exit code. The fixture ties COM1 to the
 * simulator. Tests of a running call use Connect first, while the InitModem tests start with a
 * closed port. Where the server has to speak during a wait, a second thread does it, and it is
 * joined before the test ends. Endings of the program are caught with ExitCodeOf.
 */
#include "net/poll/poll_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "base/serial_driver.h"
#include "net/poll/poll_test_support.h"
#include "platform/dos/dos_state.h"
#include "tests/support/exit_code.h"
#include "tests/support/modem_simulator.h"
#include "tests/support/paced_clock.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

using testing::ExitCodeOf;
using testing::ModemSimulator;

// COM1 of node 001 on the modem simulator, on paced virtual time.
class PollSession : public testing::PollLibraryTest {
 protected:
  // Uses line_ for the device path, so line_ must stay declared before modem_: members are built
  // in the order of declaration.
  PollSession() : modem_(line_.Path() / "com1") {}

  void SetUp() override {
    setenv("TORVEL_COM1", modem_.Device().c_str(), 1);
    // A MODE set in the environment of the test run would make a silent modem end the program
    // instead of being tried again.
    unsetenv("MODE");
    InitSerialUnit();
    TSerialState& state = SerialState();
    state.LocalCall = false;
    state.NoModem = false;
    // The usual PC address and interrupt of COM1.
    state.PortTable[0].Base = 0x3F8;
    state.PortTable[0].Irq = 4;
    node_.ComNumber = 1;
    // Any index other than 9, which would keep InitModem from sending commands.
    node_.Modem.BaudIndex = 6;
    node_.Modem.ResetCommand = "ATZ";
    // InitModem looks for ATCAPI.COM and writes 001.BAT by bare name, so both land in this
    // directory.
    ChangeDirectory("C:\\TORVEL\\PROGRAMM");
  }
  void TearDown() override {
    ClosePort();
    InitSerialUnit();
    unsetenv("TORVEL_COM1");
    unsetenv("MODE");
  }
  // A call in data mode, as after the dial.
  void Connect() {
    ASSERT_TRUE(OpenPort(38400, 1));
    modem_.Line().Send("");
    SendToModem("ATDT1\r");
    ASSERT_TRUE(modem_.WaitUntil([&] { return modem_.IsConnected(); }));
    // The condition is never true, so this simply waits 50 ms for the rest of the connect text.
    // The purge then removes it, and the tests begin with an empty input.
    modem_.WaitUntil([&] { return false; }, std::chrono::milliseconds(50));
    PurgeInput();
  }

  testing::TempDirectory line_;
  ModemSimulator modem_;
  testing::PacedVirtualClock paced_;
  // Declared after paced_, which it refers to, and therefore destroyed before it.
  ScopedClock pacedScope_{paced_};
};

TEST_F(PollSession, ReturnIsAnsweredOnceAndALaterPromptMarkIsNot) {
  Connect();
  modem_.SendData("Bitte RETURN druecken\r\n");
  std::string received;
  std::thread server([&] {
    // The pause lets the first text be read and answered before the second request arrives.
    modem_.WaitUntil([&] { return false; }, std::chrono::milliseconds(100));
    modem_.SendData("Weiter mit [#]\r\nName:");
  });
  EXPECT_TRUE(WaitForLoginPrompt(poll_, "NAME:", "EIN:", false, received));
  server.join();
  modem_.WaitUntil([&] { return false; }, std::chrono::milliseconds(50));
  // Exactly one CR shows both that the reply was not repeated for later bytes and that "[#]"
  // brought no "#".
  EXPECT_EQ(modem_.TakeData(), "\r");
  // The mark is still in the text, because it is cleared only when "[#]" is answered.
  EXPECT_NE(received.find("WEITER MIT [#]"), std::string::npos);
  EXPECT_NE(net_.Read("POLLLOG.").find("Bitte RETURN druecken"),
            std::string::npos);
}

TEST_F(PollSession, PromptMarkIsAnsweredWithItsSign) {
  Connect();
  modem_.SendData("Taste [#]: ");
  std::string received;
  std::thread server([&] {
    // Waits for the reply, since the text received up to then is dropped when "[#]" is answered.
    modem_.WaitUntil([&] { return !modem_.TakeData().empty(); });
    modem_.SendData("Benutzername EIN:");
  });
  EXPECT_TRUE(WaitForLoginPrompt(poll_, "NAME:", "EIN:", false, received));
  server.join();
}

// Nothing is sent after the connection, so the wait runs into its limit and leaves through
// EndSession.
TEST_F(PollSession, SilenceBeforeTheLoginEndsTheProgram) {
  Connect();
  std::string received;
  EXPECT_EQ(ExitCodeOf([&] {
              WaitForLoginPrompt(poll_, "NAME:", "EIN:", false, received);
            }),
            0);
  // The line was hung up by DTR while open.
  EXPECT_TRUE(modem_.WaitUntil([&] { return modem_.DtrDrops() >= 1; }));
  EXPECT_FALSE(SerialState().PortOpen);
}

TEST_F(PollSession, NoCarrierDuringTheLoginEndsItAndTakesTheRequest) {
  // The request has to exist beforehand, or its absence at the end would show nothing.
  net_.Write("POLL.001", "");
  Connect();
  modem_.DropCarrier();
  std::string received;
  EXPECT_EQ(ExitCodeOf([&] {
              WaitForLoginPrompt(poll_, "NAME:", "EIN:", false, received);
            }),
            0);
  EXPECT_FALSE(net_.Has("POLL.001"));
}

TEST_F(PollSession, TextIsPacedAndACarriageReturnWaitsLonger) {
  Connect();
  int64_t before = paced_.SleptMicros();
  ModemSendText("AB\r");
  // Three characters at 200 ms plus 500 ms before the CR: 3 * 200 + 500 = 1100 ms, in
  // microseconds.
  EXPECT_EQ(paced_.SleptMicros() - before, 1100000);
  modem_.WaitUntil([&] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(modem_.TakeData(), "AB\r");
}

TEST_F(PollSession, ModemIsResetAndInitialisedWithFlowControl) {
  node_.Modem.Switches = 3;  // RTS/CTS and the FOSSIL allowed
  InitModem(poll_, "AT&F", "38400");
  auto commands = modem_.Commands();
  // Two commands mean that the first pass of the loop succeeded.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0], "ATZ");
  EXPECT_EQ(commands[1], "AT&F");
  EXPECT_TRUE(SerialState().HardwareFlow);
}

TEST_F(PollSession, NodeWithoutModemShowsTheDialogueButSendsNothing) {
  node_.Modem.BaudIndex = 9;
  // InitModem still calls OpenPort for such a node, so the serial state must also say that there
  // is no modem for the line to stay unopened.
  SerialState().NoModem = true;
  InitModem(poll_, "AT&F", "38400");
  EXPECT_TRUE(modem_.Commands().empty());
  EXPECT_EQ(modem_.Line().CountEvents(simulated_line::kOpened), 0);
}

TEST_F(PollSession, SilentModemIsResetAndTriedAgainUntilItAnswers) {
  modem_.SetSilent(true);
  std::thread wake([&] {
    // Each pass sends two commands, so four are two failed passes. The third then gets its
    // answers, which gives the six or more commands checked below.
    modem_.WaitUntil([&] { return modem_.Commands().size() >= 4; },
                     std::chrono::milliseconds(20000));
    modem_.SetSilent(false);
  });
  InitModem(poll_, "AT&F", "38400");
  wake.join();
  auto commands = modem_.Commands();
  ASSERT_GE(commands.size(), 6u);
  EXPECT_EQ(commands[0], "ATZ");
  EXPECT_EQ(commands[1], "AT&F");
  EXPECT_EQ(commands[2], "ATZ");
}

TEST_F(PollSession, SilentModemWithTheIsdnSettingEndsTheProgram) {
  modem_.SetSilent(true);
  // Any text that is not empty would do; InitModem does not compare the value.
  setenv("MODE", "ISDN", 1);
  EXPECT_EQ(ExitCodeOf([&] { InitModem(poll_, "AT&F", "38400"); }), 0);
  EXPECT_FALSE(net_.Has("001.BAT"));
  // With the card's driver in the directory it is reloaded by the batch.
  net_.Write("ATCAPI.COM", "");
  EXPECT_EQ(ExitCodeOf([&] { InitModem(poll_, "AT&F", "38400"); }), 0);
  EXPECT_EQ(net_.Read("001.BAT"),
            "@echo off\r\nLH ATCAPI.COM /D\r\nLH ATCAPI.COM\r\n"
            "ECHO Vorgang Abgeschlossen. Starte TORVEL neu...\r\n");
}

TEST_F(PollSession, SpinnerTurnsThroughItsSevenPhases) {
  int phase = 0;
  std::string drawn;
  // One step more than there are phases: the eighth draw shows the first character again and
  // leaves the phase at 1.
  for (int i = 0; i < 8; ++i) {
    DrawSpinner(phase, 40, 10);
    drawn += static_cast<char>(GetScreenChar(40, 10));
  }
  EXPECT_EQ(drawn, "-\\|/-|/-");
  EXPECT_EQ(phase, 1);
}

}  // namespace
}  // namespace torvel
