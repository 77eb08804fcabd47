#include "net/distribution_journal.h"

#include <gtest/gtest.h>

#include "mail/packet_publish.h"
#include "net/distributor.h"
#include "net/net_test_fixture.h"

namespace torvel {
namespace {

using testing::MessagesOf;
using testing::NetTest;
using testing::NetTestTree;
using testing::PacketOf;
using testing::TestMessage;

TEST(DistributionJournal, MarkIsReadBackWithTheActionsOfTheMessageInHand) {
  JournalState state = ParseJournal(
      "IN.PKT\r\n000000000120 0002\r\n"
      "100 O 1 C:\\TORVEL\\NET\\OLD.PKT\r\n"  // of the message before
      "120 B C:\\TORVEL\\MAILS\\Tvlmail.TVL C:\\TORVEL\\MAILS\\7\r\n"
      "120 O 1 C:\\TORVEL\\NET\\A.PKT\r\n"
      "120 C 1 4711 C:\\TORVEL\\NET\\P1.BST\r\n"
      "120 C 2 47");  // cut short by a kill
  EXPECT_EQ(state.PacketName, "IN.PKT");
  EXPECT_EQ(state.Offset, 120);
  EXPECT_EQ(state.Attempts, 2);
  ASSERT_EQ(state.Actions.size(), 3u);
  EXPECT_EQ(state.Actions[0].Kind, 'B');
  EXPECT_EQ(state.Actions[0].Path, "C:\\TORVEL\\MAILS\\7");
  EXPECT_EQ(state.Actions[1].Kind, 'O');
  EXPECT_EQ(state.Actions[1].Path, "C:\\TORVEL\\NET\\A.PKT");
  EXPECT_EQ(state.Actions[2].SizeBefore, 4711);

  JournalState nameOnly = ParseJournal("ALT.PKT\r\n");
  EXPECT_EQ(nameOnly.PacketName, "ALT.PKT");
  EXPECT_EQ(nameOnly.Attempts, 0);
  EXPECT_EQ(ParseJournal("").PacketName, "");
}

TEST(DistributionJournal, WritesInPlaceAndGoesAtTheEnd) {
  testing::TempTree tree;
  auto journal = DistributionJournal::Open("C:\\TORVEL\\NET_TMP");
  ASSERT_TRUE(journal);
  EXPECT_TRUE(journal->Leftover().PacketName.empty());
  journal->StartPacket("IN.PKT", 0, 1);
  journal->Note({'O', 1, 0, "", "C:\\TORVEL\\NET\\X.PKT"});
  EXPECT_EQ(tree.ReadFile("C:\\TORVEL\\NET_TMP\\PAKET"),
            "IN.PKT\r\n000000000000 0001\r\n0 O 1 C:\\TORVEL\\NET\\X.PKT\r\n");
  journal->CompleteMessage(345);
  EXPECT_EQ(tree.ReadFile("C:\\TORVEL\\NET_TMP\\PAKET"),
            "IN.PKT\r\n000000000345 0001\r\n");
  journal->Close();
  EXPECT_FALSE(tree.Exists("C:\\TORVEL\\NET_TMP\\PAKET"));
}

// A run killed in the middle of a packet, built file by file: the first
// message is done, the second was being stored.
class ResumedRun : public NetTest {
 protected:
  ResumedRun() {
    net_.AddBoard("TVL-NET/TEST", 5);
    net_.WriteLines("P1.BST", {"#ALL#"});
    for (int i = 1; i <= 3; ++i) {
      TestMessage m;
      m.Recipient = "TVL-NET/TEST";
      m.Route = "ALPHA";
      m.MessageId = std::to_string(i) + "@ALPHA.DE";
      m.Body = "Text " + std::to_string(i) + "\r\n";
      messages_.push_back(m);
    }
    net_.WritePacket("IN.PKT", messages_);
  }

  std::string CopyOf(const TestMessage& m) const {
    TNetPacketHeader header{m.Recipient, m.Subject,   m.Sender, m.DateStamp,
                            m.Route,     m.MessageId, m.Kind,   ""};
    return WritePacketMessage(header, m.Body, true, "OWN");
  }

  // Message 1 delivered, message 2 with its body written, its upstream copy
  // published and half of its copy for P1 appended.
  void LeaveKilledRun(int attempts) {
    const std::string index = NetTestTree::BoardIndex(5);
    auto record = ZeroRecord<TMailIndexRecord>();
    record.MessageId = messages_[0].MessageId;
    record.FileName = "0";
    ASSERT_EQ(AppendMailIndexRecord(index, record), kDosOk);
    net_.Tree().WriteFile(NetTestTree::BoardDir(5) + "\\0", messages_[0].Body);
    net_.Tree().WriteFile(NetTestTree::BoardDir(5) + "\\1", messages_[1].Body);
    net_.Tree().WriteFile("C:\\TORVEL\\NET\\UP1.PKT", CopyOf(messages_[0]));
    net_.Tree().WriteFile("C:\\TORVEL\\NET\\UP2.PKT", CopyOf(messages_[1]));
    std::string second = CopyOf(messages_[1]);
    std::string collection = CopyOf(messages_[0]);
    int64_t before = static_cast<int64_t>(collection.size());
    collection += second.substr(0, second.size() / 2);
    net_.Tree().WriteFile("C:\\TORVEL\\NET\\P1.BST", collection);
    net_.Write("TVLMAIL.001", "64\r\n");
    std::string offset = std::to_string(PacketOf({messages_[0]}).size());
    std::string mark = "IN.PKT\r\n" + std::string(12 - offset.size(), '0') +
                       offset + " 000" + std::to_string(attempts) + "\r\n";
    mark += offset + " B " + index + " C:\\TORVEL\\BRETTER\\5\\1\r\n";
    mark += offset + " O 1 C:\\TORVEL\\NET\\UP2.PKT\r\n";
    mark += offset + " C 1 " + std::to_string(before) +
            " C:\\TORVEL\\NET\\P1.BST\r\n";
    net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\PAKET", mark);
  }

  void Run() {
    Distributor distributor(net_.Settings());
    distributor.RunDistributor(1);
  }

  std::vector<std::string> Ids(const std::vector<testing::ReadMessage>& all) {
    std::vector<std::string> ids;
    for (const auto& m : all)
      ids.push_back(m.Header.MessageId);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  std::vector<TestMessage> messages_;
};

TEST_F(ResumedRun, EveryMessageOnceAndEveryIndexRecordWithItsBody) {
  LeaveKilledRun(1);
  Run();
  auto index = net_.BoardIndexRecords(5);
  ASSERT_EQ(index.size(), 3u);
  for (std::size_t i = 0; i < index.size(); ++i) {
    EXPECT_EQ(index[i].MessageId.Get(), messages_[i].MessageId);
    EXPECT_EQ(net_.Tree().ReadFile(NetTestTree::BoardDir(5) + "\\" +
                                   index[i].FileName.Get()),
              messages_[i].Body);
  }
  // The body the killed run had written but not indexed is gone.
  EXPECT_EQ(NetTestTree::Names(NetTestTree::BoardDir(5) + "\\*.").size(), 3u);
  const std::vector<std::string> all = {"1@ALPHA.DE", "2@ALPHA.DE",
                                        "3@ALPHA.DE"};
  EXPECT_EQ(Ids(net_.MessagesIn("C:\\TORVEL\\NET\\*.PKT")), all);
  // The half copy was completed, not followed by a second one.
  auto copies = MessagesOf(net_.Tree().ReadFile("C:\\TORVEL\\NET\\P1.BST"));
  EXPECT_EQ(Ids(copies), all);
  for (std::size_t i = 0; i < copies.size(); ++i)
    EXPECT_EQ(copies[i].Body, messages_[i].Body);
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\PAKET"));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\IN.PKT"));
}

TEST_F(ResumedRun, AMessageThatKilledThreeRunsSendsItsPacketToQuarantine) {
  LeaveKilledRun(kMaxRunsPerMessage);
  TestMessage other;
  other.Recipient = "TVL-NET/TEST";
  other.MessageId = "9@ALPHA.DE";
  net_.WritePacket("ZWEI.PKT", {other});
  Run();
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\SCHROTT\\IN.PKT"),
            PacketOf(messages_));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\IN.PKT"));
  auto index = net_.BoardIndexRecords(5);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[1].MessageId.Get(), "9@ALPHA.DE");
}

}  // namespace
}  // namespace torvel
