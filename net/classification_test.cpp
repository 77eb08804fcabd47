/*
 * Checks which class a message ends up with after ClassifyMessage and ApplyPacketChecks, and what
 * the two steps do to its recipient and subject. Each test first writes the settings and lists it
 * needs into the fixture's installation tree, then builds a Distributor from net_.Settings() and
 * passes a message through Classify. The own node is OWN and the poll server SRV throughout, so a
 * route that holds SRV stands for a message fetched from the server. Side effects are read back
 * afterwards: the changed message and the counters from the distributor, notices as packets in
 * NET_TMP.
 */
#include <gtest/gtest.h>

#include "net/distributor.h"
#include "net/net_test_fixture.h"

namespace torvel {
namespace {

using testing::NetTest;

class Classification : public NetTest {
 protected:
  // The two steps run in this order because ApplyPacketChecks starts from the class that
  // ClassifyMessage set and may overrule it. FromPollServer is derived from the route here, so a
  // test chooses it by putting SRV into the route or leaving it out. The changed message stays in
  // the distributor, where tests look for a rewritten recipient.
  TMessageClass Classify(Distributor& distributor, TCurrentMessage message) {
    message.FromPollServer = RouteContainsNode(message.Route, "SRV");
    distributor.Message() = message;
    distributor.ClassifyMessage();
    distributor.ApplyPacketChecks();
    return distributor.Message().Class;
  }
  static TCurrentMessage Message(const std::string& recipient,
                                 const std::string& sender,
                                 const std::string& route) {
    TCurrentMessage message;
    message.Recipient = recipient;
    message.Sender = sender;
    message.Route = route;
    message.Subject = "Betreff";
    // The duplicate test stores an index record under this same id, so the two must change
    // together.
    message.MessageId = "7@ALPHA.DE";
    message.Kind = "T";
    return message;
  }
};

TEST_F(Classification, ClassesFollowTheRecipientTheSenderAndTheRoute) {
  // The lines go in pairs, a node and the node above it: SRV hangs below TOP and OWN below SRV.
  // NOWHERE and OWNPOINT are left out on purpose, as unknown boxes.
  net_.WriteLines("NODES.TVL", {"TOP", "TOP", "SRV", "TOP", "OWN", "SRV",
                                "ELSE", "TOP", "ALPHA", "TOP"});
  struct Case {
    const char* recipient;
    const char* sender;
    const char* route;
    TMessageClass expected;
    // Differs from recipient just for the gated replies: ANNA%ELSE@OWN loses everything from the
    // "@" on, then its "%" becomes "@", which gives ANNA@ELSE.
    const char* recipientAfter;
  };
  // For the loop check the first route word is dropped: "ALPHA OWN SRV" leaves "OWN SRV", which
  // holds OWN, while the single word "OWN" leaves nothing to search. OWNPOINT is unknown and still
  // passed on, because the unknown-box check runs before the "%" address is rewritten and sees the
  // box OWN.
  const Case cases[] = {
      {"TVL-NET/TEST", "HANS@ALPHA", "ALPHA SRV", TMessageClass::kBoardMessage,
       "TVL-NET/TEST"},
      {"ANNA@OWN", "HANS@ALPHA", "ALPHA SRV", TMessageClass::kLocalMail,
       "ANNA@OWN"},
      {"ANNA@ELSE", "HANS@ALPHA", "ALPHA SRV", TMessageClass::kPassOn,
       "ANNA@ELSE"},
      // The message passed this box before.
      {"TVL-NET/TEST", "HANS@ALPHA", "ALPHA OWN SRV", TMessageClass::kJunk,
       "TVL-NET/TEST"},
      // ... unless this box's own system wrote it.
      {"TVL-NET/TEST", "SYSTEM@OWN", "OWN SRV OWN",
       TMessageClass::kBoardMessage, "TVL-NET/TEST"},
      // A box whose name only begins with the own node's is another box.
      {"TVL-NET/TEST", "HANS@ALPHA", "ALPHA OWNX SRV",
       TMessageClass::kBoardMessage, "TVL-NET/TEST"},
      // The first word is the box that wrote it, not a loop.
      {"ANNA@ELSE", "HANS@OWN", "OWN", TMessageClass::kPassOn, "ANNA@ELSE"},
      // Unknown box, not from the poll server: junk.
      {"ANNA@NOWHERE", "HANS@ALPHA", "ALPHA", TMessageClass::kJunk,
       "ANNA@NOWHERE"},
      // From the poll server the box is not checked.
      {"ANNA@NOWHERE", "HANS@ALPHA", "ALPHA SRV", TMessageClass::kPassOn,
       "ANNA@NOWHERE"},
      // Board messages written in this box are only passed on.
      {"TVL-NET/TEST", "HANS@OWN", "OWN", TMessageClass::kPassOn,
       "TVL-NET/TEST"},
      {"", "HANS@ALPHA", "ALPHA SRV", TMessageClass::kPassOn, ""},
      // Replies to gated mail.
      {"ANNA%ELSE@OWN", "HANS@ALPHA", "ALPHA SRV", TMessageClass::kPassOn,
       "ANNA@ELSE"},
      {"ANNA%OWN@OWN", "HANS@ALPHA", "ALPHA SRV", TMessageClass::kLocalMail,
       "ANNA@OWN"},
      // A box that only begins with the own node's name is passed on.
      {"ANNA%OWNPOINT@OWN", "HANS@ALPHA", "ALPHA SRV", TMessageClass::kPassOn,
       "ANNA@OWNPOINT"},
  };
  for (const Case& c : cases) {
    // A new distributor for each case, so that no message, counter or remembered board carries
    // over into the next one.
    Distributor distributor(net_.Settings());
    EXPECT_EQ(Classify(distributor, Message(c.recipient, c.sender, c.route)),
              c.expected)
        << c.recipient << " / " << c.sender << " / " << c.route;
    EXPECT_EQ(distributor.Message().Recipient, c.recipientAfter) << c.recipient;
  }
}

TEST_F(Classification, UnknownBoxesAreTakenWhenEveryBoardIsAccepted) {
  // The route below lacks SRV, so this switch alone keeps the message from junk; without it the
  // same message is kJunk in the table above.
  net_.WritePollSettings("OWN", "SRV", "TOP", 1u << kPollAcceptEveryBoard);
  Distributor distributor(net_.Settings());
  EXPECT_EQ(
      Classify(distributor, Message("ANNA@NOWHERE", "HANS@ALPHA", "ALPHA")),
      TMessageClass::kPassOn);
}

TEST_F(Classification, CheckModeSendsEverythingToJunk) {
  NetSettings settings = net_.Settings();
  // CHECK overrules even mail that would be local, as the lower-case run below shows for the same
  // message.
  settings.Mode = "CHECK";
  Distributor distributor(settings);
  EXPECT_EQ(Classify(distributor, Message("ANNA@OWN", "HANS@ALPHA", "SRV")),
            TMessageClass::kJunk);
  // The mode is compared exactly, so lower case does not count as CHECK and the normal class
  // stays.
  settings.Mode = "check";
  Distributor lower(settings);
  EXPECT_EQ(Classify(lower, Message("ANNA@OWN", "HANS@ALPHA", "SRV")),
            TMessageClass::kLocalMail);
}

TEST_F(Classification, DuplicateBoardMessagesAreFoundByTheirId) {
  // The id check needs this switch, a board message, a route without the poll server and a board
  // that FindBoard knows.
  net_.WritePollSettings("OWN", "SRV", "TOP", 1u << kPollDuplicateCheckById);
  net_.AddBoard("TVL-NET/TEST", 5);
  auto stored = ZeroRecord<TMailIndexRecord>();
  stored.MessageId = "7@ALPHA.DE";
  ASSERT_EQ(AppendMailIndexRecord(net_.BoardIndex(5), stored), kDosOk);

  Distributor distributor(net_.Settings());
  EXPECT_EQ(
      Classify(distributor, Message("TVL-NET/TEST", "HANS@ALPHA", "ALPHA")),
      TMessageClass::kDuplicate);
  EXPECT_EQ(distributor.Counts().Duplicates, 1);
  auto notices = net_.MessagesIn("C:\\TORVEL\\NET_TMP\\*.PKT");
  // The notice goes back to the sender of the refused message.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Header.Recipient, "HANS@ALPHA");
  EXPECT_EQ(notices[0].Header.Subject, "*** DUPES ***");

  // The same message coming from the poll server is no duplicate.
  Distributor again(net_.Settings());
  // The route now names SRV, so the index is not asked although the id is in it.
  EXPECT_EQ(Classify(again, Message("TVL-NET/TEST", "HANS@ALPHA", "ALPHA SRV")),
            TMessageClass::kBoardMessage);
  // Nor is one with another id.
  TCurrentMessage other = Message("TVL-NET/TEST", "HANS@ALPHA", "ALPHA");
  other.MessageId = "8@ALPHA.DE";
  // The route is again without SRV, so here the index is searched and the id is not found.
  EXPECT_EQ(Classify(again, other), TMessageClass::kBoardMessage);
}

TEST_F(Classification, InternetMailWithoutTheRightIsStoppedOnTheTopServer) {
  // The third name makes the own node the main server; on another box IsMailStoppedByRights
  // returns false at once.
  net_.WritePollSettings("OWN", "SRV", "OWN");
  net_.AddSystem("POINT", 0);
  net_.AddSystem("NETPT", 1u << kRightInternetMail);
  {
    Distributor distributor(net_.Settings());
    // The UUCP in the route marks incoming Internet mail, and POINT lacks the right. StopMail
    // readdresses it to SYSOP@OWN before the class is chosen, hence kLocalMail rather than
    // kPassOn.
    EXPECT_EQ(
        Classify(distributor, Message("ANNA@POINT", "X@WORLD", "UUCP SRV")),
        TMessageClass::kLocalMail);
    EXPECT_EQ(distributor.Message().Recipient, "SYSOP@OWN");
    EXPECT_EQ(distributor.Message().Subject, "ANNA@POINT : MAIL STOPPED");
    auto notices = net_.MessagesIn("C:\\TORVEL\\NET_TMP\\*.PKT");
    ASSERT_EQ(notices.size(), 1u);
    // The notice goes to the original sender, while the message itself now belongs to the sysop.
    EXPECT_EQ(notices[0].Header.Recipient, "X@WORLD");
    EXPECT_EQ(notices[0].Header.Subject, "ANNA@POINT : MAIL STOPPED");
  }
  {
    Distributor distributor(net_.Settings());
    EXPECT_EQ(
        Classify(distributor, Message("ANNA@NETPT", "X@WORLD", "UUCP SRV")),
        TMessageClass::kPassOn);
    EXPECT_EQ(distributor.Message().Recipient, "ANNA@NETPT");
  }
  // Outgoing Internet mail of a system without the right.
  {
    Distributor distributor(net_.Settings());
    // Here the recipient holds @UUCP, so it is the rights of the sender's system POINT that count.
    Classify(distributor, Message("X@UUCP", "HANS@POINT", "POINT"));
    EXPECT_EQ(distributor.Message().Recipient, "SYSOP@OWN");
  }
  // Elsewhere than on the top server nothing is stopped.
  net_.WritePollSettings("OWN", "SRV", "TOP");
  Distributor below(net_.Settings());
  Classify(below, Message("ANNA@POINT", "X@WORLD", "UUCP SRV"));
  EXPECT_EQ(below.Message().Recipient, "ANNA@POINT");
}

}  // namespace
}  // namespace torvel
