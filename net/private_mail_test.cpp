/*
 * Writes net packets into a test tree, runs the distributor over them and checks the private mail
 * that results. Delivered mail shows up as a body file in MAILS plus an index record, while
 * bounces, notes and receipts wait as packets in NET_TMP until another run distributes them. Tests
 * that follow a notice to its end therefore call Run more than once. The last two tests call the
 * notice text functions directly, without a tree.
 */
#include <gtest/gtest.h>

#include "net/distributor.h"
#include "net/net_test_fixture.h"
#include "net/notice_texts.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::NetTest;
using testing::NetTestTree;
using testing::TestMessage;

class PrivateMail : public NetTest {
 protected:
  PrivateMail() { net_.AddUsers({"Anna Alt", "Sysop"}); }

  // Each call builds a new Distributor from the current settings, so files a test writes between
  // two calls count for the second one.
  void Run() {
    Distributor distributor(net_.Settings());
    distributor.RunDistributor(1);
  }
  std::vector<testing::ReadMessage> Generated() const {
    return net_.MessagesIn("C:\\TORVEL\\NET_TMP\\*.PKT");
  }
  // Takes the generated packets out of NET_TMP, as the next run would.
  void ClearGenerated() {
    for (const auto& name : NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT"))
      DeleteDosFile("C:\\TORVEL\\NET_TMP\\" + name);
  }
};

TEST_F(PrivateMail, StoredForTheUserWithItsIndexRecord) {
  TestMessage m;
  m.Recipient = "anna alt@own";
  m.Subject = "Hallo Anna";
  m.Body = "Text\r\n\x1A";
  net_.WritePacket("IN.PKT", {m});
  Run();
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\MAILS\\0"), m.Body);
  auto index = net_.PrivateIndex();
  ASSERT_EQ(index.size(), 1u);
  // The part before the @ is stored in upper case, and the user "Anna Alt" is found although the
  // packet spells the name in small letters.
  EXPECT_EQ(index[0].Recipient.Get(), "ANNA ALT");
  EXPECT_EQ(index[0].Sender.Get(), "HANS@ALPHA");
  EXPECT_EQ(index[0].Subject.Get(), "Hallo Anna");
  EXPECT_EQ(index[0].FileName.Get(), "0");
  // The size counts the end mark too: 4 letters, CR, LF and 1Ah make 7 bytes.
  EXPECT_EQ(index[0].Size.Get(), 7);
  EXPECT_EQ(index[0].Tag.Get(), "2403150930");
  EXPECT_EQ(index[0].Route.Get(), "ALPHA SRV");
  EXPECT_TRUE(Generated().empty());
}

TEST_F(PrivateMail, SysopAndSystemGoToTheSysopsName) {
  TestMessage toSysop;
  toSysop.Recipient = "SYSOP@OWN";
  TestMessage toSystem;
  toSystem.Recipient = "SYSTEM@OWN";
  toSystem.Subject = "Frage";
  // Its own ID keeps the second message from looking like a duplicate of the first, which has the
  // default one.
  toSystem.MessageId = "2@ALPHA.DE";
  net_.WritePacket("IN.PKT", {toSysop, toSystem});
  Run();
  auto index = net_.PrivateIndex();
  ASSERT_EQ(index.size(), 2u);
  // The recipient is the sysop's name in the spelling of the user list, not the upper-case form
  // that ordinary mail gets.
  EXPECT_EQ(index[0].Recipient.Get(), "Sysop");
  EXPECT_EQ(index[1].Recipient.Get(), "Sysop");
  EXPECT_EQ(index[1].Subject.Get(), "Frage");
}

TEST_F(PrivateMail, BinaryMailKeepsTheFileNameInQuotesAsTag) {
  TestMessage m;
  m.Recipient = "ANNA ALT@OWN";
  m.Subject = "Datei \"BILD.GIF\"  ";
  m.Kind = "B";
  // The explicit length is needed because the body contains a zero byte; without it the string
  // would end after "GIF".
  m.Body = std::string("GIF\x00\x1A", 5);
  net_.WritePacket("IN.PKT", {m});
  Run();
  auto index = net_.PrivateIndex();
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].IsBinary, 1);
  // Trailing blanks go, but the quotes stay in the subject; only the tag holds the bare file name.
  EXPECT_EQ(index[0].Subject.Get(), "Datei \"BILD.GIF\"");
  EXPECT_EQ(index[0].Tag.Get(), "BILD.GIF");
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\MAILS\\0"), m.Body);
}

TEST_F(PrivateMail, DeputyTakesTheMailOfTheOldRecipient) {
  net_.AddUsers({"Bernd Neu"});
  // The lines count in pairs, the old address and then the deputy. The first pair has an empty
  // address and must not match anything, and the blanks after ANNA ALT@OWN must not prevent the
  // match.
  net_.WriteLines("CHANGE.TVL", {"", "ignored", "ANNA ALT@OWN  ", "Bernd Neu"});
  TestMessage m;
  m.Recipient = "ANNA ALT@OWN";
  net_.WritePacket("IN.PKT", {m});
  Run();
  auto index = net_.PrivateIndex();
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].Recipient.Get(), "Bernd Neu");
}

TEST_F(PrivateMail, UnknownUserGetsABounceAndTheSysopANoteButNothingIsStored) {
  TestMessage m;
  m.Recipient = "NIEMAND@OWN";
  // The ## asks for a receipt, which makes the check at the end of this test meaningful: without
  // delivery the request must go unanswered.
  m.Subject = "##Wichtig";
  net_.WritePacket("IN.PKT", {m});
  Run();
  EXPECT_TRUE(net_.PrivateIndex().empty());
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\MAILS\\*.*").empty());
  auto generated = Generated();
  ASSERT_EQ(generated.size(), 2u);
  const testing::ReadMessage* bounce = nullptr;
  const testing::ReadMessage* note = nullptr;
  // The order of the two packets is not relied on. Whatever is not addressed to Hans counts as the
  // note, so two messages to the same side leave one pointer null and the assertion below stops
  // the test.
  for (const auto& g : generated)
    (g.Header.Recipient == "HANS@ALPHA" ? bounce : note) = &g;
  ASSERT_TRUE(bounce && note);
  EXPECT_EQ(bounce->Header.Subject, "User nicht mehr vorhanden !!");
  EXPECT_EQ(bounce->Header.Sender, "SYSOP@OWN");
  EXPECT_NE(bounce->Header.MessageId.find("@OWN.TVL.DE"), std::string::npos);
  EXPECT_NE(bounce->Body.find("\r\nNIEMAND\r\n"), std::string::npos);
  EXPECT_EQ(note->Header.Recipient, "SYSOP@OWN");
  EXPECT_EQ(note->Header.Sender, "SYSTEM@OWN");
  EXPECT_EQ(note->Header.Subject, "User nicht mehr vorhanden !!");
  EXPECT_EQ(note->Header.MessageId.find('@'), std::string::npos);
  EXPECT_NE(note->Body.find("an den User: NIEMAND"), std::string::npos);
  // No receipt for a mail that was not delivered.
  for (const auto& g : generated)
    EXPECT_EQ(g.Body.find("Empfangsbest"), std::string::npos);
}

TEST_F(PrivateMail, ReceiptOnlyAfterDeliveryWithTheShortenedSubject) {
  TestMessage m;
  m.Recipient = "ANNA ALT@OWN";
  m.Subject = "## Wort";
  net_.WritePacket("IN.PKT", {m});
  Run();
  auto index = net_.PrivateIndex();
  ASSERT_EQ(index.size(), 1u);
  // Both the ## and the blank after it are cut, and the receipt quotes the subject in this
  // shortened form.
  EXPECT_EQ(index[0].Subject.Get(), "Wort");
  auto generated = Generated();
  ASSERT_EQ(generated.size(), 1u);
  const auto& receipt = generated[0];
  EXPECT_EQ(receipt.Header.Recipient, "HANS@ALPHA");
  EXPECT_EQ(receipt.Header.Sender, "SYSOP@OWN");
  EXPECT_EQ(receipt.Header.Subject, "Empfangsbestätigung: Wort"_cp);
  // Unlike the bounce, which goes to the same address, a receipt has a message ID without an @.
  EXPECT_EQ(receipt.Header.MessageId.find('@'), std::string::npos);
  EXPECT_NE(receipt.Body.find("Betreff     : Wort\r\n"), std::string::npos);
  // Receipts carry the length without a blank before it.
  std::string raw =
      net_.Tree().ReadFile("C:\\TORVEL\\NET_TMP\\" +
                           NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT")[0]);
  EXPECT_NE(
      raw.find("\r\nT\r\n" + std::to_string(receipt.Body.size()) + "\r\n"),
      std::string::npos);
  // A subject with a single '#' on a board message asks for nothing.
  ClearGenerated();
  net_.AddBoard("TVL-NET/TEST", 5);
  TestMessage board;
  board.Recipient = "TVL-NET/TEST";
  board.Subject = "#nein";
  board.MessageId = "9@ALPHA.DE";
  net_.WritePacket("IN.PKT", {board});
  Run();
  EXPECT_TRUE(Generated().empty());
}

TEST_F(PrivateMail, NoticesNeverAnswerNoticesSoASysopWithoutUserEndsTheLoop) {
  // The fixture has already added a Sysop, so the user file is emptied before Anna is entered
  // alone.
  net_.Write("TVLUser.TVL", "");
  net_.AddUsers({"Anna Alt"});  // the sysop has no user record
  // ALPHA has to be in the node list, or the bounce to HANS@ALPHA could not travel on to the net.
  net_.WriteLines("NODES.TVL", {"SRV", "SRV", "OWN", "SRV", "ALPHA", "SRV"});
  TestMessage m;
  m.Recipient = "NIEMAND@OWN";
  net_.WritePacket("IN.PKT", {m});
  Run();
  ASSERT_EQ(Generated().size(), 2u);
  // The next runs deliver what the first one made: the bounce goes on to
  // the net, the note for the sysop cannot be delivered and is kept.
  for (int run = 0; run < 3; ++run) {
    // The limit of three runs turns an endless exchange of notices into packets that are still
    // waiting after the loop, instead of a test that never ends.
    std::vector<std::string> waiting =
        NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT");
    if (waiting.empty())
      break;
    Run();
  }
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT").empty());
  auto upstream = net_.MessagesIn("C:\\TORVEL\\NET\\*.PKT");
  ASSERT_EQ(upstream.size(), 1u);
  EXPECT_EQ(upstream[0].Header.Recipient, "HANS@ALPHA");
  // The undeliverable note ends here without causing another notice; one more would show as a
  // second message in SCHROTT or NET.
  auto kept = net_.MessagesIn("C:\\TORVEL\\SCHROTT\\*.*");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Header.Sender, "SYSTEM@OWN");
}

TEST_F(PrivateMail, NoticesOfThisBoxForItsSysopStayHere) {
  // A letter of this box to a box the net does not know is junk; the
  // notice about it is for this box's own sysop and is delivered here.
  TestMessage m;
  m.Recipient = "X@NIRGENDS";
  m.Sender = "ANNA ALT@OWN";
  // Clearing the default route makes the letter look as if it was written in this box.
  m.Route = "";
  net_.WritePacket("IN.PKT", {m});
  Run();
  auto generated = Generated();
  ASSERT_EQ(generated.size(), 1u);
  EXPECT_EQ(generated[0].Header.Recipient, "SYSOP@OWN");
  EXPECT_EQ(generated[0].Header.Sender, "SYSOP@OWN");
  // The first run only left the notice in NET_TMP; this one delivers it.
  Run();
  EXPECT_TRUE(net_.MessagesIn("C:\\TORVEL\\NET\\*.PKT").empty());
  auto index = net_.PrivateIndex();
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].Recipient.Get(), "Sysop");
  EXPECT_EQ(index[0].Subject.Get(), "Node: NIRGENDS nicht in der Nodeliste");
}

TEST(NoticeTexts, GeneratedPacketsCountTheirBytesWhateverTheLineLength) {
  // With its 10-character label the line is 265 bytes long, more than a length byte could count.
  std::string route(255, 'R');
  std::vector<std::string> lines = {"Route   : " + route, "x"};
  std::string packet =
      MakeGeneratedMessage("A@B", "s", "SYSOP@OWN", "1@OWN.DE", lines, true);
  auto messages = testing::MessagesOf(packet);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Body, "Route   : " + route + "\r\nx\r\n");
  // 10 + 255 + 2 for the first line and 1 + 2 for the second make 270 bytes. The length has a
  // blank before it here, which receipts do not have.
  EXPECT_NE(packet.find("\r\nT\r\n 270\r\n"), std::string::npos);
}

TEST(NoticeTexts, MailStoppedNoticesGoThroughTheGateOfTheirMark) {
  LinePairs gates = {{"", "@NIX"}, {".de", "@UUCP"}, {".com", "@GATE"}};
  EXPECT_EQ(GatedNoticeRecipient("HANS@WELT.DE", gates), "HANS%WELT.DE@UUCP");
  EXPECT_EQ(GatedNoticeRecipient("HANS%WELT.DE@UUCP", gates),
            "HANS%WELT.DE@UUCP");
  EXPECT_EQ(GatedNoticeRecipient("HANS@BOX", gates), "HANS@BOX");
  EXPECT_EQ(GatedNoticeRecipient("X@A.COM", {}), "X@A.COM");
}

}  // namespace
}  // namespace torvel
