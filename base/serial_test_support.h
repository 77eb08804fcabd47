// For the tests of base/: COM2 of the node on a modem simulator, the
// serial driver freshly started, virtual time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/serial_driver.h"
#include "tests/support/modem_simulator.h"
#include "tests/support/paced_clock.h"
#include "tests/support/temp_directory.h"

namespace torvel::testing {

// The member order matters: the modem takes its device path from the temporary directory, and the
// clock must exist before it is put into use. Destruction runs in reverse, so neither is still
// needed when it goes.
class SerialNodeTest : public ::testing::Test {
 protected:
  static constexpr int kCom = 2;
  static constexpr int32_t kBaud = 38400;

  SerialNodeTest() : modem_(temp_.Path() / "com2") {}

  void SetUp() override {
    setenv("TORVEL_COM2", modem_.Device().c_str(), 1);
    InitSerialUnit();
    TSerialState& state = SerialState();
    state.LocalCall = false;
    state.NoModem = false;
    state.FossilActive = false;
    state.HardwareFlow = false;
    state.PortTable = {};
    // The table counts from 0, so COM2 is entry 1; 0x2F8 and IRQ 3 are its standard PC values.
    state.PortTable[kCom - 1].Base = 0x2F8;
    state.PortTable[kCom - 1].Irq = 3;
  }

  void TearDown() override {
    ClosePort();
    InitSerialUnit();
    SerialState().FossilActive = false;
    unsetenv("TORVEL_COM2");
  }

  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void OpenNodePort() { ASSERT_TRUE(OpenPort(kBaud, kCom)); }

  TempDirectory temp_;
  ModemSimulator modem_;
  PacedVirtualClock clock_;
  ScopedClock useClock_{clock_};
};

}  // namespace torvel::testing
