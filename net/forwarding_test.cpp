/*
 * Checks where a run sends what it has to pass on: into the collection of the next box, into a
 * packet for the poll server, or to the junk handling. The net tree and board lists written by the
 * fixture's constructor decide this, so a change there shifts the expected results. Each test
 * writes one packet, runs once and reads the outputs back.
 */
#include <gtest/gtest.h>

#include "net/distributor.h"
#include "net/net_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::MessagesOf;
using testing::NetTest;
using testing::NetTestTree;
using testing::TestMessage;

class Forwarding : public NetTest {
 protected:
  Forwarding() {
    // Pairs of a box and the box above it; TOP stands above itself and is the root. P2 hangs under
    // P1 and P1 under OWN, while SRV, TOP and ALPHA are reached upwards.
    net_.WriteLines("NODES.TVL", {"TOP", "TOP", "SRV", "TOP", "OWN", "SRV",
                                  "P1", "OWN", "P2", "P1", "ALPHA", "TOP"});
    net_.WriteLines("P1.BST", {"#ALL#"});
    net_.WriteLines("P3.BST", {"TVL-NET/NUR"});
  }
  void Run() {
    Distributor distributor(net_.Settings());
    distributor.RunDistributor(1);
  }
  std::vector<testing::ReadMessage> Upstream() const {
    return net_.MessagesIn("C:\\TORVEL\\NET\\*.PKT");
  }
  std::vector<testing::ReadMessage> Collection(const std::string& node) const {
    return MessagesOf(
        net_.Tree().ReadFile("C:\\TORVEL\\NET\\" + node + ".BST"));
  }
  static TestMessage Mail(const std::string& recipient, const std::string& id) {
    TestMessage m;
    m.Recipient = recipient;
    m.MessageId = id;
    return m;
  }
};

TEST_F(Forwarding, PrivateMailGoesToTheNextHopOrUpstream) {
  // P2 is reached through P1, so its mail joins that of P1 in one collection. SRV and TOP lie
  // above OWN, so theirs goes up, even though the route already names SRV.
  net_.WritePacket("IN.PKT", {Mail("X@P2", "1@A"), Mail("X@TOP", "2@A"),
                              Mail("X@SRV", "3@A"), Mail("X@P1", "4@A")});
  Run();
  auto copies = Collection("P1");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].Header.Recipient, "X@P2");
  EXPECT_EQ(copies[0].Header.Route, "ALPHA SRV OWN");
  EXPECT_EQ(copies[1].Header.Recipient, "X@P1");
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET\\P3.BST"));
  auto up = Upstream();
  ASSERT_EQ(up.size(), 2u);
  std::vector<std::string> upRecipients = {up[0].Header.Recipient,
                                           up[1].Header.Recipient};
  // The test does not rely on the order in which the upstream packets are found.
  std::sort(upRecipients.begin(), upRecipients.end());
  EXPECT_EQ(upRecipients, (std::vector<std::string>{"X@SRV", "X@TOP"}));
}

TEST_F(Forwarding, BoardMessagesWrittenHereGoUpAndToTheSubscribers) {
  TestMessage m;
  m.Recipient = "TVL-NET/NUR";
  m.Sender = "ANNA@OWN";
  // An empty route marks a message written here; OWN becomes its first word, with no blank before
  // it.
  m.Route = "";
  net_.WritePacket("IN.PKT", {m});
  Run();
  EXPECT_EQ(Collection("P1").size(), 1u);
  EXPECT_EQ(Collection("P3").size(), 1u);
  auto up = Upstream();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Header.Route, "OWN");
  // Only passed on: the writer stored it already.
  EXPECT_TRUE(net_.Boards().empty());
}

TEST_F(Forwarding, OnTheTopOfTheNetNothingStaysForUpstream) {
  net_.WritePacket("IN.PKT", {Mail("X@TOP", "2@A")});
  // Run() takes the fixture's settings unchanged, so this test builds its own Distributor. The
  // same mail to TOP goes up in the first test.
  NetSettings settings = net_.Settings();
  settings.TopOfNet = true;
  Distributor distributor(settings);
  distributor.RunDistributor(1);
  EXPECT_TRUE(Upstream().empty());
}

TEST_F(Forwarding, JunkIsLoggedKeptAndReportedToTheSendersSysop) {
  // NIRGENDS is not in NODES.TVL, so no next hop can be found.
  TestMessage m = Mail("X@NIRGENDS", "5@A");
  m.Route = "ALPHA " + std::string(240, 'R');
  m.Body = std::string("body\x1A", 5);
  net_.WritePacket("IN.PKT", {m});
  Run();
  std::string log = net_.Read("SCHROTT.TVL");
  EXPECT_EQ(log.substr(0, 30), "Mail für........: X@NIRGENDS\r\n"_cp);
  EXPECT_NE(log.find("Tag der Löschung: 15.03.2024 / 10:00\r\n\r\n"_cp),
            std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 76), std::string(74, '\xC4') + "\r\n");
  auto kept = net_.MessagesIn("C:\\TORVEL\\SCHROTT\\*.*");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Header.Route, m.Route + " OWN");
  EXPECT_EQ(kept[0].Body, m.Body);
  auto notices = net_.MessagesIn("C:\\TORVEL\\NET_TMP\\*.PKT");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Header.Recipient, "SYSOP@ALPHA");
  EXPECT_EQ(notices[0].Header.Sender, "SYSOP@OWN");
  EXPECT_EQ(notices[0].Header.Subject, "Node: NIRGENDS nicht in der Nodeliste");
  EXPECT_EQ(notices[0].Header.MessageId.find('@'), std::string::npos);
  // The long route stays whole in the body and the length counts it.
  EXPECT_NE(notices[0].Body.find("Routing.........: " + m.Route + "\r\n"),
            std::string::npos);
  // A reader finds the next header by this length, so it must match the body exactly.
  EXPECT_EQ(notices[0].Header.Length, std::to_string(notices[0].Body.size()));
  EXPECT_TRUE(Upstream().empty());
}

}  // namespace
}  // namespace torvel
