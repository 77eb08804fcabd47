// The node's net-lock times in SPERR.<port>.
#include "console/dialogs/net_lock.h"

#include <gtest/gtest.h>

#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"

namespace torvel::testing {
namespace {

using NetLock = DialogTest;

TEST_F(NetLock, CancelLeavesNoFile) {
  Keys("CTRL-PRTSC \"08:00\" ALT-A");
  EditNetLockTimes(node_);
  EXPECT_FALSE(ProgramExists("SPERR.001"));
  EXPECT_TRUE(Shot(0, "NETZSPERRE FÜR PORT: 001"));
  EXPECT_TRUE(Shot(0, "Allgemeine Netzsperre:"));
}

TEST_F(NetLock, SaveWithNothingTypedWritesTenEmptyFields) {
  Keys("ALT-S");
  EditNetLockTimes(node_);
  EXPECT_EQ(Program("SPERR.001"), std::string(90, '\0'));
}

TEST_F(NetLock, FieldsLandAtTheirOffsets) {
  // Window 3 "bis" is the sixth line.
  Keys("TAB TAB TAB TAB TAB \"08:00\" TAB \"abc\" ALT-S");
  EditNetLockTimes(node_);
  const std::string bytes = Program("SPERR.001");
  ASSERT_EQ(bytes.size(), 90u);
  EXPECT_EQ(bytes.substr(45, 6),
            "\x05"
            "08:00");
  EXPECT_EQ(bytes.substr(54, 4),
            "\x03"
            "abc");
  EXPECT_EQ(bytes[0], '\0');
}

TEST_F(NetLock, MoreThanEightCharactersCannotBeTyped) {
  Keys("\"123456789\" ALT-S");
  EditNetLockTimes(node_);
  EXPECT_EQ(Program("SPERR.001").substr(0, 9),
            "\x08"
            "12345678");
}

TEST_F(NetLock, StoredRecordIsShownAndKept) {
  TNetLockRecord record = ZeroRecord<TNetLockRecord>();
  record.From1 = "22:00";
  record.To1 = "06:00";
  WriteProgram("SPERR.002", RecordToBytes(record));
  node_.Port = "002";
  Keys("CTRL-PRTSC ALT-S");
  EditNetLockTimes(node_);
  EXPECT_TRUE(Shot(0, "22:00"));
  EXPECT_EQ(Program("SPERR.002"), RecordToBytes(record));
  EXPECT_FALSE(ProgramExists("SPERR.001"));
}

TEST_F(NetLock, ShortFileIsReadAsFarAsItGoes) {
  WriteProgram("SPERR.001", std::string("\x05"
                                        "01:00",
                                        6));
  Keys("ALT-S");
  EditNetLockTimes(node_);
  const std::string bytes = Program("SPERR.001");
  ASSERT_EQ(bytes.size(), 90u);
  EXPECT_EQ(bytes.substr(0, 6),
            "\x05"
            "01:00");
  EXPECT_EQ(bytes.substr(6), std::string(84, '\0'));
}

}  // namespace
}  // namespace torvel::testing
