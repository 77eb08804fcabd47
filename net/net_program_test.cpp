#include "net/net_program.h"

#include <gtest/gtest.h>

#include "net/net_test_fixture.h"
#include "tests/support/exit_code.h"

namespace torvel {
namespace {

using testing::ExitCodeOf;
using testing::NetTest;
using testing::NetTestTree;
using testing::TestMessage;

class NetProgram : public NetTest {
 protected:
  NetProgram() { net_.AddBoard("TVL-NET/TEST", 5); }

  int Run(const std::vector<std::string>& words) {
    ProgramContext context;
    context.Arguments = words;
    context.Port = PortFromArgument(words.empty() ? "" : words[0]);
    int code = -1;
    int halted = ExitCodeOf([&] { code = RunNetProgram(context); });
    return halted >= 0 ? halted : code;
  }
  static TestMessage Board(const std::string& id,
                           const std::string& route = "ALPHA SRV") {
    TestMessage m;
    m.Recipient = "TVL-NET/TEST";
    m.MessageId = id;
    m.Route = route;
    return m;
  }
  std::size_t Stored() const { return net_.BoardIndexRecords(5).size(); }
};

TEST_F(NetProgram, NodeOneDistributesWhatWaits) {
  net_.WritePacket("IN.PKT", {Board("1@A")});
  net_.Write("GATE.", "");
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\LNB.TVL", "liste\r\n");
  EXPECT_EQ(Run({"001"}), 0);
  EXPECT_EQ(Stored(), 1u);
  EXPECT_FALSE(net_.Has("GATE."));
  EXPECT_EQ(net_.Read("LNB.TVL"), "liste\r\n");
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\LNB.TVL"));
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.*").empty());
}

TEST_F(NetProgram, FlagFilesDecideWhetherThereIsAnythingToDo) {
  net_.WritePacket("IN.PKT", {Board("1@A")});
  // Another node without a poll request or a PLL file does nothing.
  EXPECT_EQ(Run({"002"}), 0);
  // A lock file in NET_TMP stops every run.
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\NETPROTO.003", "");
  EXPECT_EQ(Run({"001"}), 0);
  EXPECT_EQ(Stored(), 0u);
  DeleteDosFile("C:\\TORVEL\\NET_TMP\\NETPROTO.003");
  // A box without POLL.TVL has no net.
  std::string poll = net_.Read("POLL.TVL");
  DeleteDosFile("C:\\TORVEL\\PROGRAMM\\POLL.TVL");
  EXPECT_EQ(Run({"001"}), 0);
  EXPECT_EQ(Stored(), 0u);
  net_.Write("POLL.TVL", poll);
  // A poll request on another node polls; with the dial attempts used up
  // it ends without a dial, and that node never distributes.
  net_.Write("POLL.002", "");
  net_.Write("RCALL", "3\r\n");
  DeleteDosFile("C:\\TORVEL\\NET_TMP\\IN.PKT");
  EXPECT_EQ(Run({"002"}), 0);
  EXPECT_FALSE(net_.Has("POLL.002"));
  EXPECT_FALSE(net_.Has("RCALL"));
  EXPECT_EQ(Stored(), 0u);
}

TEST_F(NetProgram, ZconnectMailWithoutItsDistributorHoldsNothingUp) {
  net_.Tree().WriteFile("C:\\TORVEL\\ZCON\\GET\\X.PRV", "zconnect");
  net_.WritePacket("IN.PKT", {Board("1@A")});
  EXPECT_EQ(Run({"001"}), 0);
  EXPECT_EQ(Stored(), 1u);
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\ZCON\\GET\\X.PRV"));
}

TEST_F(NetProgram, DialCountPastTheAttemptsEndsThePollWithoutDialling) {
  // The limit was lowered after five failed dials: the count is past it.
  net_.Write("POLL.001", "");
  net_.Write("RCALL", "5\r\n");
  net_.WritePacket("IN.PKT", {Board("1@A")});
  EXPECT_EQ(Run({"001"}), 0);
  EXPECT_FALSE(net_.Has("POLL.001"));
  EXPECT_FALSE(net_.Has("RCALL"));
  // A run does one thing: the mail waits for the next one.
  EXPECT_EQ(Stored(), 0u);
  EXPECT_EQ(Run({"001"}), 0);
  EXPECT_EQ(Stored(), 1u);
}

TEST_F(NetProgram, TossBringsTheSpooledPacketsBackForTheServerNamed) {
  EXPECT_EQ(Run({"001", "toss"}), 0);
  EXPECT_NE(RowText(screen_, 2).find("Keinen Server angegeben"),
            std::string::npos);
  net_.Tree().WriteFile("C:\\TORVEL\\SPOOL\\A.PKT",
                        testing::PacketOf({Board("1@A", "ALPHA GATE2")}));
  net_.Tree().WriteFile("C:\\TORVEL\\SPOOL\\B.PKT",
                        testing::PacketOf({Board("2@A", "ALPHA")}));
  EXPECT_EQ(Run({"001", "TOSS", "GATE2"}), 0);
  EXPECT_EQ(Stored(), 2u);
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\SPOOL\\*.*").empty());
  // Mail of the server named goes back to no one; the other goes up.
  auto up = net_.MessagesIn("C:\\TORVEL\\NET\\*.PKT");
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Header.MessageId, "2@A");
}

TEST_F(NetProgram, GateBuffersBecomePacketsAndOnlyTheGatesIsInGateMode) {
  net_.WriteLines("GATPOL.INI", {"a", "b", "c", "GATE1"});
  // Through a gate the own node may stand in the route.
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\POLLDAT.001",
                        testing::PacketOf({Board("1@A", "ALPHA OWN G")}));
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\NODES.DBF", "x");
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\PUFFER.",
                        testing::PacketOf({Board("2@A", "ALPHA OWN SRV")}));
  EXPECT_EQ(Run({"001"}), 0);
  auto index = net_.BoardIndexRecords(5);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].MessageId.Get(), "1@A");
  // The other buffer's loop is junk as ever.
  EXPECT_FALSE(net_.Read("SCHROTT.TVL").empty());
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\NODES.DBF"));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\POLLDAT.001"));
}

}  // namespace
}  // namespace torvel
