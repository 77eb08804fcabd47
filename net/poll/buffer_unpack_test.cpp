/*
 * Runs the unpacking and the gate conversion against a test installation tree and compares the
 * files they leave behind. The unpacking tests build an LZH buffer with MakeArchive, call
 * UnpackBuffer, and look at NET_TMP, BIN, GET and SICHER. The address tests call the rewriting
 * functions directly with small tables. The gate tests write a packet into TEMPPKT, run
 * ConvertGatePackets and read the result back from NET_TMP.
 */
#include "net/poll/buffer_unpack.h"

#include <gtest/gtest.h>

#include "net/poll/poll_test_support.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::NetTestTree;
using testing::PacketOf;
using testing::PollLibraryTest;
using testing::TestMessage;

constexpr const char* kBuffer = "C:\\TORVEL\\GET\\PUFFER.LZH";
constexpr const char* kNetTmp = "C:\\TORVEL\\NET_TMP";

class UnpackBufferTest : public PollLibraryTest {
 protected:
  std::vector<std::string> NetTmp() const {
    return NetTestTree::Names(std::string(kNetTmp) + "\\*.*");
  }
  std::vector<std::string> Bin() const {
    return NetTestTree::Names("C:\\TORVEL\\BIN\\*.*");
  }
};

TEST_F(UnpackBufferTest, KeepsPacketsAndListsAndMovesTheRestToBin) {
  // Waiting mail and the flag files of NET_TMP stay as they are.
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\A.PKT", "wartet\r\n");
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\LNB.TVL", "liste\r\n");
  // Neither a packet nor a list, and not in the buffer: it must survive because UnpackBuffer
  // clears only two named lists before unpacking.
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\NETPROTO.002", "");
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\NODES.DBF", "alt");
  // One entry for each route: PUFFER. is renamed, A.PKT meets a waiting packet, NODES.DBF replaces
  // its older copy and XYZ.TXT belongs in BIN.
  MakeArchive(kBuffer, {{"PUFFER.", "paket\r\n"},
                        {"A.PKT", "neu\r\n"},
                        {"NODES.DBF", "neu"},
                        {"XYZ.TXT", "text\r\n"}});
  UnpackBuffer(poll_, kNetTmp, true);

  std::vector<std::string> names = NetTmp();
  // Six files: the four that were there (NODES.DBF replaced), PUFFER.PKT, and the new A.PKT under
  // a free name.
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\NET_TMP\\A.PKT"), "wartet\r\n");
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\NET_TMP\\PUFFER.PKT"),
            "paket\r\n");
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\NET_TMP\\NODES.DBF"), "neu");
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\NET_TMP\\LNB.TVL"), "liste\r\n");
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\NETPROTO.002"));
  // The second A.PKT came under a name of its own.
  int newPackets = 0;
  // The free name is not predictable, so the second packet is recognised by its content.
  for (const std::string& name : names)
    newPackets +=
        net_.Tree().ReadFile(std::string(kNetTmp) + "\\" + name) == "neu\r\n";
  EXPECT_EQ(newPackets, 1);
  EXPECT_EQ(Bin(), std::vector<std::string>{"XYZ.TXT"});
  EXPECT_FALSE(net_.Tree().Exists(kBuffer));
}

TEST_F(UnpackBufferTest, RefusesEntriesWithAPathOrNoPlainName) {
  // Two entries carry a directory, "long name.pkt" holds a blank, and LANGERNAME has ten
  // characters where 8.3 allows eight. Without their directories the refused names still differ
  // from GOOD.PKT, so that one stays accepted.
  MakeArchive(kBuffer, {{"GOOD.PKT", "gut\r\n"},
                        {"sub/EVIL.PKT", "pfad\r\n"},
                        {"PROGRAMM/TVLUSER.TVL", "benutzer"},
                        {"long name.pkt", "lang\r\n"},
                        {"LANGERNAME.PKT", "lang\r\n"}});
  UnpackBuffer(poll_, kNetTmp, true);
  EXPECT_EQ(NetTmp(), std::vector<std::string>{"GOOD.PKT"});
  EXPECT_TRUE(Bin().empty());
  // An empty GET shows that both the buffer and the work directory made beside it are gone.
  EXPECT_EQ(net_.Tree().HostNames("C:\\TORVEL\\GET"),
            std::vector<std::string>{});
  EXPECT_EQ(net_.Read("TVLUser.TVL"), "");
}

// An entry that only a refused one with a directory matches once the
// directories are dropped could be either of them: neither is taken.
TEST_F(UnpackBufferTest, RefusesANameThatARefusedEntryShares) {
  // X.PKT is accepted first; then "sub/X.PKT" is refused and leaves X.PKT as its flattened name,
  // which strikes the accepted one.
  MakeArchive(kBuffer, {{"X.PKT", "oben\r\n"}, {"sub/X.PKT", "unten\r\n"}});
  UnpackBuffer(poll_, kNetTmp, true);
  EXPECT_TRUE(NetTmp().empty());
}

TEST_F(UnpackBufferTest, DamagedBufferIsKeptAside) {
  // Eleven bytes are too few for the 22 a header needs, so the listing fails and LHA is never
  // started.
  net_.Tree().WriteFile(kBuffer, "kein Archiv");
  UnpackBuffer(poll_, kNetTmp, true);
  EXPECT_FALSE(net_.Tree().Exists(kBuffer));
  auto kept = NetTestTree::Names("C:\\TORVEL\\SICHER\\*.LZH");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\SICHER\\" + kept[0]),
            "kein Archiv");
  EXPECT_TRUE(NetTmp().empty());
}

TEST_F(UnpackBufferTest, MissingBufferIsOnlyReported) {
  UnpackBuffer(poll_, kNetTmp, true);
  bool shown = false;
  // All 25 rows are searched, so the test does not depend on where the message lands.
  for (int row = 1; row <= 25; ++row)
    shown = shown || RowText(screen_, row).find("KEIN PUFFER GEFUNDEN") !=
                         std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(NetTmp().empty());
}

TEST_F(UnpackBufferTest, BackupGoesUnderTheServersName) {
  net_.Poll.PollServer = "GATE2";
  MakeArchive(kBuffer, {{"A.PKT", "a\r\n"}});
  // Read beforehand, because a successful unpacking deletes the buffer.
  std::string bytes = net_.Tree().ReadFile(kBuffer);
  UnpackBuffer(poll_, kNetTmp, false);
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\TVL\\GATE2.LZH"), bytes);
}

// Input and expected output of one rewrite. The reply test uses it too; there Sender holds a
// recipient.
struct AddressCase {
  const char* Sender;
  const char* Gated;
};

TEST_F(PollLibraryTest, GatedSendersBecomeAddressesUnderTheGate) {
  // An '@' turns into '%', an existing '%' stays, and a name without a box just gets the gate
  // appended.
  const AddressCase kCases[] = {
      {"HANS@BOX", "HANS%BOX@GATE"},
      {"HANS%A@B", "HANS%A%B@GATE"},
      {"SYSOP", "SYSOP@GATE"},
  };
  for (const AddressCase& c : kCases)
    EXPECT_EQ(ApplyGateLevel(poll_, c.Sender, "GATE", false), c.Gated);
  // A long sender is cut to the 80 characters of the header line.
  EXPECT_EQ(
      ApplyGateLevel(poll_, std::string(79, 'A') + "@B", "GATE", false).size(),
      80u);
}

TEST_F(PollLibraryTest, ThirdLevelGatesKeepTheirSenders) {
  net_.Poll.PollServer = "GATE";
  // The lower-case entry on the second line must match GATE, which shows that the whole list is
  // searched and case is ignored.
  net_.Write("EBENE.TVL", "ANDERS\r\ngate\r\n");
  EXPECT_EQ(ApplyGateLevel(poll_, "HANS%A@B", "GATE", true), "HANS%A@B");
  // Without a '%' the list plays no part, although the server is on it.
  EXPECT_EQ(ApplyGateLevel(poll_, "HANS@B", "GATE", true), "HANS%B@GATE");
  EXPECT_EQ(ApplyGateLevel(poll_, "HANS%A@B", "GATE", false), "HANS%A%B@GATE");
}

TEST_F(PollLibraryTest, RepliesThroughThisBoxLoseTheirGateSuffix) {
  // The last two stay as they are for different reasons: one has no '%', the other's node merely
  // begins with OWN.
  const AddressCase kCases[] = {
      {"HANS%BOX@OWN", "HANS@BOX"},
      {"A%B%C@OWN", "A%B@C"},  // the last '%' turns
      {"HANS@BOX", "HANS@BOX"},
      {"HANS%BOX@OWNER", "HANS%BOX@OWNER"},
  };
  for (const AddressCase& c : kCases) {
    std::string out = IsGatedReply(c.Sender, "OWN")
                          ? RewritePmAddress(c.Sender, "OWN")
                          : std::string(c.Sender);
    EXPECT_EQ(out, c.Gated) << c.Sender;
  }
}

TEST_F(PollLibraryTest, GatePacketsArriveInNetTmpConverted) {
  TestMessage reply;
  reply.Recipient = "ANNA%BOX@OWN";
  reply.Sender = "HANS@FERN";
  reply.Route = "FERN GATE";
  // The explicit length of 11 is needed: without it the string would end at the zero byte. Zero,
  // Ctrl-Z and line end inside a body must come through unchanged.
  reply.Body = std::string("bin\x00\x1A\r\nrest", 11);
  TestMessage board;
  board.Recipient = "GATE/BRETT";
  board.Sender = "EVA@FERN";
  board.Route = "FERN";
  TestMessage cut;
  cut.Recipient = "OTTO@OWN";
  cut.Sender = "X@FERN";
  // Announces 50 bytes where 5 follow. This message has to be the last in the packet, or the
  // reader would take the next header as part of the body.
  cut.Length = "50";
  cut.Body = std::string("kurz\x1A");
  net_.Tree().WriteFile("C:\\TORVEL\\TEMPPKT\\IN.PKT",
                        PacketOf({reply, board, cut}));
  ConvertGatePackets(poll_, "GATE");

  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\TEMPPKT\\IN.PKT"));
  // The collection file goes as well once it has been copied to NET_TMP.
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\TEMPPKT\\GATE"));
  auto out = net_.MessagesIn("C:\\TORVEL\\NET_TMP\\GATE.PKT");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].Header.Recipient, "ANNA@BOX");
  EXPECT_EQ(out[0].Header.Sender, "HANS%FERN@GATE");
  // The route is unchanged because the gate rules leave AppendOwnNode off.
  EXPECT_EQ(out[0].Header.Route, "FERN GATE");
  EXPECT_EQ(out[0].Body, reply.Body);
  EXPECT_EQ(out[1].Header.Recipient, "GATE/BRETT");
  EXPECT_EQ(out[1].Header.Sender, "EVA%FERN@GATE");
  // The body that ended early keeps what was there, and says so.
  EXPECT_EQ(out[2].Header.Sender, "X%FERN@GATE");
  EXPECT_EQ(out[2].Body, "kurz\x1A");
  // Four letters and the Ctrl-Z: the length written is that of the body found.
  EXPECT_EQ(out[2].Header.BodyLength, 5);
}

TEST_F(PollLibraryTest, GatePacketNeverOverwritesAWaitingOne) {
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\GATE.PKT", "wartet\r\n");
  TestMessage m;
  m.Recipient = "GATE/BRETT";
  net_.Tree().WriteFile("C:\\TORVEL\\TEMPPKT\\IN.PKT", PacketOf({m}));
  ConvertGatePackets(poll_, "GATE");
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\NET_TMP\\GATE.PKT"),
            "wartet\r\n");
  // The waiting GATE.PKT and the converted packet under a free name.
  EXPECT_EQ(NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT").size(), 2u);
}

}  // namespace
}  // namespace torvel
