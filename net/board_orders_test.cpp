/*
 * Checks how mail to SYSTEM changes a node's subscription list and which answers go out. Order
 * puts one message into a packet and lets a new Distributor run over it; Replies then collects the
 * answers from NET_TMP, and To picks one by recipient and subject. The list file carries over from
 * one order to the next within a test, so tests that depend on its contents write it first.
 */
#include <gtest/gtest.h>

#include "net/distributor.h"
#include "net/net_test_fixture.h"

namespace torvel {
namespace {

using testing::MessagesOf;
using testing::NetTest;
using testing::NetTestTree;
using testing::ReadMessage;
using testing::TestMessage;

class BoardOrders : public NetTest {
 protected:
  // P1 has the order right and level 3; P2 has level 9 but no right, which shows that the level
  // alone is not enough. TVL-NET/B has content level 5 and is out of reach for P1.
  BoardOrders() {
    net_.AddUsers({"Sysop"});
    net_.AddBoard("LOKAL", 3, kBoardText);
    net_.AddBoard("TVL-NET/A", 4);
    net_.AddBoard("TVL-NET/B", 5, kBoardNet, 5);
    net_.AddBoard("TVL-NET/C", 6);
    net_.AddSystem("P1", 1u << kRightOrderBoards, "3");
    net_.AddSystem("P2", 0, "9");
    net_.WriteLines("ALPHA.BST", {});  // subscription lists are present
  }
  void Order(const std::string& from, const std::string& subject,
             const std::string& body) {
    TestMessage m;
    m.Recipient = "SYSTEM@OWN";
    m.Sender = from;
    m.Subject = subject;
    m.Route = "";
    m.Body = body;
    // Each call gets a new id, 1@P, 2@P and so on, so a second order in one test is no repeat of
    // the first.
    m.MessageId = std::to_string(++id_) + "@P";
    net_.WritePacket("IN.PKT", {m});
    Distributor distributor(net_.Settings());
    distributor.RunDistributor(1);
  }
  // Reading also deletes the packets, so the next call sees only what was written after this one.
  std::vector<ReadMessage> Replies() {
    auto replies = net_.MessagesIn("C:\\TORVEL\\NET_TMP\\*.PKT");
    for (const auto& name : NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT"))
      DeleteDosFile("C:\\TORVEL\\NET_TMP\\" + name);
    return replies;
  }
  // The result points into the caller's vector and is valid only as long as that is; nullptr means
  // that there is no such reply.
  static const ReadMessage* To(const std::vector<ReadMessage>& replies,
                               const std::string& recipient,
                               const std::string& subject) {
    for (const auto& r : replies)
      if (r.Header.Recipient == recipient && r.Header.Subject == subject)
        return &r;
    return nullptr;
  }
  int id_ = 0;
};

TEST_F(BoardOrders, OrderedBoardsAreAddedAndReportedTwice) {
  // TVL-NET/B is above P1's level but covered by "#ALL#", and coverage is tested first: it is
  // reported as already ordered, not as refused.
  net_.WriteLines("P1.BST", {"-TVL-NET/C", "#ALL#"});
  Order("SYSOP@P1", "BRETT +",
        "TVL-NET/A\r\nTVL-NET/B\r\nTVL-NET/NIX\r\nTVL-NET/C\r\nLOKAL\r\n");
  auto replies = Replies();
  ASSERT_EQ(replies.size(), 2u);
  const char* subject = "Folgende Bretter wurden bestellt: P1";
  const ReadMessage* toNode = To(replies, "SYSOP@P1", subject);
  const ReadMessage* toSysop = To(replies, "SYSOP@OWN", subject);
  ASSERT_TRUE(toNode && toSysop);
  EXPECT_EQ(toNode->Body, toSysop->Body);
  const std::string& body = toNode->Body;
  EXPECT_EQ(body.substr(0, 74),
            "Folgende Bretter wurden beim Server bestellt:\r\n--- NODE/POINT-"
            "NAME: P1 ---");
  auto line = [](const std::string& board, const std::string& text) {
    std::string padded = board + std::string(40 - board.size(), ' ');
    return padded + text + "\r\n";
  };
  EXPECT_NE(body.find(line("TVL-NET/A", " war bereits bestellt !!")),
            std::string::npos);
  EXPECT_NE(body.find(line("TVL-NET/B", " war bereits bestellt !!")),
            std::string::npos);
  // "-TVL-NET/C" before "#ALL#": the order service takes it as not
  // ordered, and the level allows it.
  EXPECT_NE(body.find(line("TVL-NET/C", " wurde bestellt...")),
            std::string::npos);
  EXPECT_EQ(net_.Read("P1.BST"), "-TVL-NET/C\r\n#ALL#\r\nTVL-NET/C\r\n");

  // With an empty list the level decides: A is taken, B is refused with 5 against 3, and NIX is
  // refused because there is no such board.
  net_.WriteLines("P1.BST", {});
  Order("SYSOP@P1", "BRETT +", "TVL-NET/A\r\nTVL-NET/B\r\nTVL-NET/NIX\r\n");
  // The temporary vector lives to the end of this statement, long enough for the body to be copied
  // out of it.
  std::string fresh = To(Replies(), "SYSOP@P1", subject)->Body;
  EXPECT_NE(fresh.find(line("TVL-NET/A", " wurde bestellt...")),
            std::string::npos);
  EXPECT_NE(fresh.find(line("TVL-NET/B", " DARF NICHT BESTELLT WERDEN!!!")),
            std::string::npos);
  EXPECT_NE(fresh.find(line("TVL-NET/NIX", " DARF NICHT BESTELLT WERDEN!!!")),
            std::string::npos);
  EXPECT_EQ(net_.Read("P1.BST"), "TVL-NET/A\r\n");
}

// P2 is registered but lacks the right, FREMD is not registered, and the third name contains a
// path. Each gets one refusal at its own address, and no list may be created for it.
TEST_F(BoardOrders, OnlyRegisteredSystemsWithTheRightMayOrder) {
  for (const char* from : {"SYSOP@P2", "SYSOP@FREMD", "SYSOP@..\\NET\\X"}) {
    Order(from, "BRETT +", "TVL-NET/A\r\n");
    auto replies = Replies();
    ASSERT_EQ(replies.size(), 1u) << from;
    EXPECT_EQ(replies[0].Header.Subject,
              "*** BRETT BESTELLUNG nicht erlaubt ***");
    EXPECT_EQ(replies[0].Header.Recipient, from);
  }
  EXPECT_FALSE(net_.Has("P2.BST"));
  EXPECT_FALSE(net_.Has("FREMD.BST"));
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\NET\\*.*").empty());
  // Cancelling and asking for the lists are refused alike.
  Order("SYSOP@FREMD", "BESTELLBARE BRETTER", "x\r\n");
  EXPECT_EQ(Replies().size(), 1u);
  EXPECT_FALSE(net_.Has("FREMD.BST"));
}

// Three answers are due: a report to the node, one to the sysop here, and the remaining list.
// "tvl-net/b  " is removed although case and blanks differ; TVL-NET/CX is covered only by the
// pattern, which stays.
TEST_F(BoardOrders, CancelRemovesLinesAndSaysWhatStaysOrdered) {
  net_.WriteLines("P1.BST", {"TVL-NET/A", "*TVL-NET/C*", "tvl-net/b  "});
  Order("SYSOP@P1", "BRETT -",
        "TVL-NET/A\r\nTVL-NET/CX\r\nTVL-NET/Z\r\nTVL-NET/B\r\n");
  EXPECT_EQ(net_.Read("P1.BST"), "*TVL-NET/C*\r\n");
  auto replies = Replies();
  ASSERT_EQ(replies.size(), 3u);
  const ReadMessage* report =
      To(replies, "SYSOP@P1", "Folgende Bretter wurden abbestellt");
  ASSERT_TRUE(report);
  // The subject is cut at 40: its text takes 36 characters and leaves four of the address, SYSO.
  EXPECT_TRUE(
      To(replies, "SYSOP@OWN", "Folgende Bretter wurden abbestellt: SYSO"));
  EXPECT_NE(
      report->Body.find("TVL-NET/A" + std::string(31, ' ') + " abbestellt..."),
      std::string::npos);
  EXPECT_NE(report->Body.find("TVL-NET/CX" + std::string(30, ' ') +
                              " nicht abbestellt (#ALL# oder *) !!"),
            std::string::npos);
  EXPECT_NE(report->Body.find("TVL-NET/Z" + std::string(31, ' ') +
                              " war nicht bestellt."),
            std::string::npos);
  const ReadMessage* list = To(replies, "SYSOP@P1", "BESTELLTE BRETTER");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Body, "*TVL-NET/C*\r\n");
}

// One request brings two lists. TVL-NET/A is offered although already ordered; TVL-NET/B is
// missing because of its level, LOKAL because it is no net board.
TEST_F(BoardOrders, ListsOfOrderableAndOrderedBoards) {
  net_.WriteLines("P1.BST", {"TVL-NET/A"});
  Order("SYSOP@P1", "BESTELLBARE BRETTER", "ignored\r\n");
  auto replies = Replies();
  ASSERT_EQ(replies.size(), 2u);
  const ReadMessage* orderable = To(replies, "SYSOP@P1", "BESTELLBARE BRETTER");
  ASSERT_TRUE(orderable);
  EXPECT_EQ(orderable->Body,
            "BRETTER der OWN\r\n* Weitere Bretter/Netze auf Anfrage beim "
            "Sysop!\r\n\r\n-> Folgende Bretter k\x94nnen Sie noch "
            "bestellen:\r\n\r\nTVL-NET/A\r\nTVL-NET/C\r\n");
  EXPECT_EQ(To(replies, "SYSOP@P1", "BESTELLTE BRETTER")->Body,
            "TVL-NET/A\r\n");

  // "BESTELLTE BRETTER" is taken without an answer.
  Order("SYSOP@P1", "BESTELLTE BRETTER", "x\r\n");
  EXPECT_TRUE(Replies().empty());
  // Anything else to SYSTEM is for the sysop.
  Order("HANS@P1", "Eine Frage", "x\r\n");
  EXPECT_TRUE(Replies().empty());
  auto index = net_.PrivateIndex();
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].Recipient.Get(), "Sysop");
}

// Both messages are in one packet, so the list changes in the middle of the run. The copy proves
// that the second message is routed by the new list and not by one read earlier.
TEST_F(BoardOrders, AnOrderRoutesTheNextMessagesOfTheSameRun) {
  net_.WriteLines("P1.BST", {});
  TestMessage order;
  order.Recipient = "SYSTEM@OWN";
  order.Sender = "SYSOP@P1";
  order.Subject = "BRETT +";
  order.Route = "P1";
  order.Body = "TVL-NET/A\r\n";
  TestMessage board;
  board.Recipient = "TVL-NET/A";
  board.MessageId = "77@A";
  net_.WritePacket("IN.PKT", {order, board});
  Distributor distributor(net_.Settings());
  distributor.RunDistributor(1);
  // This P1.BST in the net directory holds outgoing messages; the subscription list of the same
  // name lies in PROGRAMM.
  auto copies = MessagesOf(net_.Tree().ReadFile("C:\\TORVEL\\NET\\P1.BST"));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].Header.MessageId, "77@A");
}

}  // namespace
}  // namespace torvel
