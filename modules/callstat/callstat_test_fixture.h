// For the tests of CALLSTAT's screens: node 001 started as a local call
// through the module frame, with 17.05.2024 10:00 on the clock, a call log
// written from values, and Enter ready for every continue prompt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/call_log.h"
#include "modules/common/caller_module.h"
#include "modules/common/module_test_fixture.h"
#include "platform/keyboard/key_pair.h"

namespace torvel::testing {

// Fields without a parameter keep the zero value of ZeroRecord. Without a logoff date the call
// ends on its login day; a call over midnight has to pass the date.
inline TCallLogRecord LoggedCall(std::string_view connect,
                                 std::string_view portUser,
                                 std::string_view loginDate,
                                 std::string_view loginTime,
                                 std::string_view logoffTime,
                                 std::string_view logoffDate = {}) {
  auto record = ZeroRecord<TCallLogRecord>();
  record.Connect = connect;
  record.PortUser = portUser;
  record.LoginTime = loginTime;
  record.LoginDate = loginDate;
  record.LogoffTime = logoffTime;
  record.LogoffDate = logoffDate.empty() ? loginDate : logoffDate;
  return record;
}

class CallstatTest : public ModuleTest {
 protected:
  // The port table and the call's files are written before the module starts, since it is started
  // here once for the whole test.
  void SetUp() override {
    std::string ports;
    ports += RecordToBytes(ModuleNodeRecord("001", "Testbox"));
    ports += RecordToBytes(ModuleNodeRecord("002", "Zweitleitung"));
    tree_.WriteFile(std::string(kModuleProgramDir) + "TVLPORTS.TVL", ports);
    WriteLocalCall();
    module_ = StartCallerModule(CallerModuleKind::kCallstat, {"001"});
  }

  // The records go to the log in the order given.
  void WriteLog(const std::vector<TCallLogRecord>& records) {
    for (const TCallLogRecord& record : records)
      AppendCallLogRecord(record);
  }
  // Keys are only queued here, so push them before calling the screen that reads them.
  void PressEnter(int times = 1) {
    for (int i = 0; i < times; ++i)
      keyboard_.PushKey(CharKey('\r'));
  }
  void Press(std::string_view keys) {
    for (char c : keys)
      keyboard_.PushKey(CharKey(static_cast<uint8_t>(c)));
  }
  // Columns count from 1 and both ends are included: Text(y, 3, 5) returns three characters from
  // index 2 on.
  std::string Text(int y, int x1, int x2) const {
    return Row(y).substr(static_cast<std::size_t>(x1 - 1),
                         static_cast<std::size_t>(x2 - x1 + 1));
  }
  uint8_t CharAt(int x, int y) const { return screen_.CellAt(x, y).Char; }
  // Keeps the low four bits, the foreground colour; an attribute of 0x1F gives 0x0F.
  uint8_t ColourAt(int x, int y) const {
    return screen_.CellAt(x, y).Attribute & 0x0F;
  }

  CallerModule module_;
};

}  // namespace torvel::testing
