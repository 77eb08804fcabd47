#include "call/caller_io.h"

#include <gtest/gtest.h>

#include "base/launch.h"
#include "base/protocols.h"
#include "call/call_state.h"
#include "call/caller_test_bed.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::CallerTest;

class CallerIoTest : public CallerTest {};

TEST_F(CallerIoTest, ModuleRefusedToTheCallerOnTheLine) {
  CallHandover handover;
  handover.User = CallState().User;
  handover.User.Level = 2;
  CallerModuleIo io;
  ModuleCall call{CallState().Node, handover, ZeroRecord<TCallFlags>(), io};
  CallerSends("x");
  CallerSends("\r");
  RunModule(call, "ORDERS.EXE", "", "5", false);
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(Text(4, 1, 54),
            "\xB3" + " Ihr Userlevel reicht für dieses Modul nicht aus !! "_cp +
                "\xB3");
  EXPECT_EQ(AttributeAt(3, 4), 0x0A);
  EXPECT_NE(Sent().find("Weiter"), std::string::npos);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\D_USER.001"));
}

TEST_F(CallerIoTest, LocalDownloadAsksOnTheConsole) {
  MakeLocalCall();
  auto protocol = ZeroRecord<TProtocolRecord>();
  protocol.ProtocolName = "ZMODEM";
  protocol.SendCommand = "ZM.EXE sz $dateiname";
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLPROT.TVL", RecordToBytes(protocol));
  tree_.WriteFile("C:\\TORVEL\\SEND\\NEU.ZIP", "PK-Inhalt");
  tree_.MakeDirectories("C:\\ZIEL");
  SysopTypesBytes("c:\\ziel\r");
  CallerProtocolIo io;
  EXPECT_EQ(BuildSendCommand(CallState().Node, false, io, "ZMODEM",
                             "C:\\TORVEL\\SEND\\NEU.ZIP"),
            "");
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(tree_.ReadFile("C:\\ZIEL\\NEU.ZIP"), "PK-Inhalt");
  EXPECT_EQ(TakeSent(), "");
}

}  // namespace
}  // namespace torvel
