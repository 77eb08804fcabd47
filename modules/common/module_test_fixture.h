// For the tests of the caller modules: an installation tree with node 001
// configured as the online mailbox leaves it before it starts a module -
// the node's settings, the node list and the hand-over files of a call -
// and a fresh screen, keyboard, call state and virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "base/handover.h"
#include "base/local_screen.h"
#include "base/port_settings.h"
#include "base/serial_driver.h"
#include "base/user_file.h"
#include "call/call_state.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/record_fields.h"
#include "tests/support/temp_tree.h"

namespace torvel::testing {

inline constexpr std::string_view kModuleProgramDir = "C:\\TORVEL\\PROGRAMM\\";

// The settings files of a node on COM2 at 38400 baud.
inline void WriteModuleNodeSettings(const TempTree& tree,
                                    std::string_view port = "001") {
  const std::string dir(kModuleProgramDir);
  auto modem = ZeroRecord<TModemSettings>();
  modem.ComIndex = 1;
  modem.BaudIndex = 6;
  modem.HangUpCommand = "ATH0";
  tree.WriteFile(dir + "TVLMODEM." + std::string(port), RecordToBytes(modem));
  std::string uarts;
  for (uint16_t base : std::array<uint16_t, 8>{0x3F8, 0x2F8}) {
    TPortAddress entry{};
    entry.Base = base;
    entry.Irq = 3;
    uarts += RecordToBytes(entry);
  }
  tree.WriteFile(dir + "ADR&IRQ.TVL", uarts);
  auto setup = ZeroRecord<TSetupRecord>();
  setup.BoxName = "Testbox";
  tree.WriteFile(dir + "TVL_SETUP.CFG", RecordToBytes(setup));
}

inline TPortRecord ModuleNodeRecord(std::string_view port,
                                    std::string_view name) {
  auto record = ZeroRecord<TPortRecord>();
  record.Port = port;
  record.NodeName = name;
  record.Drive = "C";
  return record;
}

// The hand-over files of a caller on `port` who logged in at
// `loginTime` (seconds since midnight), and LOC.<port> from `flags` (its
// first `locBytes` bytes).
inline void WriteModuleHandover(const TempTree& tree, const TUserRecord& user,
                                std::string_view port = "001",
                                const TCallFlags& flags = TCallFlags{},
                                std::size_t locBytes = 7,
                                double loginTime = 36000) {
  NodeSettings node;
  node.Port = std::string(port);
  node.NodeDrive = "C";
  CallHandover handover;
  handover.User = user;
  handover.RemainingSeconds = 3600;
  handover.LoginTime = loginTime;
  WriteHandoverFiles(node, port, handover);
  tree.WriteFile(std::string(kModuleProgramDir) + "LOC." + std::string(port),
                 RecordToBytes(flags).substr(0, locBytes));
}

inline TUserRecord ModuleCaller() {
  auto user = ZeroRecord<TUserRecord>();
  user.UserName = "ANNA APFEL";
  user.Level = 5;
  user.RemainingTime = 3600;
  return user;
}

// A module's start and screens inside the test process, on a local call.
class ModuleTest : public ::testing::Test {
 protected:
  ModuleTest() {
    WriteModuleNodeSettings(tree_);
    tree_.WriteFile(std::string(kModuleProgramDir) + "TVLPORTS.TVL",
                    RecordToBytes(ModuleNodeRecord("001", "Testbox")));
  }
  ~ModuleTest() override {
    ClosePort();
    InitSerialUnit();
    SerialState().LocalCall = false;
  }

  // A local call of ANNA APFEL on node 001.
  void WriteLocalCall(std::size_t locBytes = 7) {
    TCallFlags flags{};
    flags.LocalCall = 1;
    WriteModuleHandover(tree_, ModuleCaller(), "001", flags, locBytes);
  }

  std::string ProgramFile(std::string_view name) const {
    return tree_.ReadFile(std::string(kModuleProgramDir) + std::string(name));
  }
  bool ProgramFileExists(std::string_view name) const {
    return tree_.Exists(std::string(kModuleProgramDir) + std::string(name));
  }
  std::string Row(int y) const { return RowText(screen_, y); }
  bool ScreenShows(std::string_view text) const {
    for (int y = 1; y <= screen_.Rows(); ++y)
      if (Row(y).find(text) != std::string::npos)
        return true;
    return false;
  }

  TempTree tree_;
  Screen screen_;
  ScopedScreen useScreen_{screen_};
  Keyboard keyboard_;
  ScopedKeyboard useKeyboard_{keyboard_};
  ScopedLocalScreenState localScreen_;
  VirtualClock clock_{DateTime{2024, 5, 17, 10, 0, 0, 0, 5}};
  ScopedClock useClock_{clock_};
  ScopedCallState callState_;
};

}  // namespace torvel::testing
