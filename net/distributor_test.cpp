/*
 * Puts boards, lists and packets on a test tree, lets a whole distribution run work through them
 * and compares the files it leaves, from bodies and index records to collections, counters, logs
 * and notices. The expected names and times rest on the fixture, where this box is OWN, the poll
 * server SRV and the clock stands at 15.03.2024 10:00. Where a test runs more than once, the later
 * run starts from the files of the earlier one, so leftovers that would spoil a count are deleted
 * in between. One test calls the board list match directly, without a run.
 */
#include "net/distributor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "net/net_test_fixture.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/exit_code.h"
#include "tests/support/scoped_variable.h"

namespace torvel {
namespace {

using testing::ExitCodeOf;
using testing::MessagesOf;
using testing::NetTest;
using testing::NetTestTree;
using testing::TestMessage;

class DistributorRun : public NetTest {
 protected:
  // Each call builds a new Distributor, so a second run knows the first only through its files.
  // The packets are counted before the run, as RunDistributor expects, and the notice on new
  // boards comes after it because it is made from the NEWBRETT.001 the run leaves.
  void Run(const NetSettings& settings) {
    Distributor distributor(settings);
    int packets = static_cast<int>(
        NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT").size());
    distributor.RunDistributor(packets);
    distributor.SendNewBoardsNotice();
  }
  void Run() { Run(net_.Settings()); }

  // The run takes its own input out of NET_TMP, so what is found here afterwards are the notices
  // it wrote.
  std::vector<testing::ReadMessage> NetTmpPackets() const {
    return net_.MessagesIn("C:\\TORVEL\\NET_TMP\\*.PKT");
  }
  std::vector<testing::ReadMessage> Upstream() const {
    return net_.MessagesIn("C:\\TORVEL\\NET\\*.PKT");
  }
  // The collection in NET, not the board list of the same file name that a test writes with
  // WriteLines.
  std::vector<testing::ReadMessage> Collection(const std::string& node) const {
    return MessagesOf(
        net_.Tree().ReadFile("C:\\TORVEL\\NET\\" + node + ".BST"));
  }
};

TEST_F(DistributorRun, BoardMessageIsStoredWithItsIndexRecordFieldByField) {
  net_.AddBoard("TVL-NET/TEST", 5);
  TestMessage m;
  // Small letters in board and sender show that the board is found regardless of case and that the
  // index gets both in capitals, while the subject stays as written.
  m.Recipient = "tvl-net/test";
  m.Subject = "Hallo Netz";
  m.Sender = "hans@alpha";
  m.Body = "Zeile 1\r\nZeile 2\r\n";
  net_.WritePacket("IN.PKT", {m});
  Run();

  // The body file is named after the message number: the counter stood at 0, so the file is 0 and
  // TVLMAIL.001 holds 1 afterwards.
  EXPECT_EQ(net_.Tree().ReadFile(NetTestTree::BoardDir(5) + "\\0"), m.Body);
  auto index = net_.BoardIndexRecords(5);
  ASSERT_EQ(index.size(), 1u);
  const TMailIndexRecord& r = index[0];
  EXPECT_EQ(r.IsBinary, 0);
  // For a text message the tag is the header's own time stamp. StoredDate and StoredTime below
  // come from the clock of the run instead.
  EXPECT_EQ(r.Tag.Get(), "2403150930");
  EXPECT_EQ(r.Sender.Get(), "HANS@ALPHA");
  EXPECT_EQ(r.Recipient.Get(), "TVL-NET/TEST");
  EXPECT_EQ(r.Subject.Get(), "Hallo Netz");
  EXPECT_EQ(r.StoredDate.Get(), "15.03.2024");
  EXPECT_EQ(r.StoredTime.Get(), "10:00:00");
  EXPECT_EQ(r.Reserved1.Get(), "");
  EXPECT_EQ(r.FileName.Get(), "0");
  EXPECT_EQ(r.Reserved2.Get(), 0);
  EXPECT_EQ(r.Size.Get(), static_cast<int32_t>(m.Body.size()));
  EXPECT_EQ(r.OriginalDate.Get(), "15.03.1924");
  EXPECT_EQ(r.MessageId.Get(), "1@ALPHA.DE");
  EXPECT_EQ(r.OriginalTime.Get(), "09:30:00");
  EXPECT_EQ(r.Route.Get(), "ALPHA SRV");

  // The message came from the poll server: nothing goes back up.
  EXPECT_TRUE(Upstream().empty());
  EXPECT_EQ(net_.Read("TVLMAIL.001"), "1\r\n");
  EXPECT_EQ(net_.Read("NETCOUNT.TVL"), "1\r\n");
  EXPECT_EQ(net_.Read("PM_STAT.TVL"),
            "15.03.2024\r\n10:00\r\n0\r\n0\r\n-------\r\n");
  EXPECT_EQ(net_.Boards()[0].LastDate.Get(), "15.03.2024");
  EXPECT_FALSE(net_.Has("UPD.001"));
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.*").empty());
}

TEST_F(DistributorRun, CountersAndLogsAddUpOverRuns) {
  net_.AddBoard("TVL-NET/TEST", 5);
  net_.Write("NETCOUNT.TVL", "40\r\n");
  TestMessage a;
  a.Recipient = "TVL-NET/TEST";
  TestMessage b = a;
  b.MessageId = "2@ALPHA.DE";
  net_.WritePacket("IN.PKT", {a, b});
  Run();
  EXPECT_EQ(net_.Read("NETCOUNT.TVL"), "42\r\n");
  EXPECT_EQ(net_.Read("TVLMAIL.001"), "2\r\n");
  // The first message again with its old id: under the fixture's settings it is stored once more,
  // as body 2, and counted.
  net_.WritePacket("IN.PKT", {a});
  Run();
  EXPECT_EQ(net_.Read("NETCOUNT.TVL"), "43\r\n");
  EXPECT_EQ(net_.BoardIndexRecords(5).size(), 3u);
  EXPECT_EQ(net_.BoardIndexRecords(5)[2].FileName.Get(), "2");
}

TEST_F(DistributorRun, TakenBodyNamesAreSkippedAndNeverOverwritten) {
  net_.AddBoard("TVL-NET/TEST", 5);
  // A counter that was set back, or a run that died before writing it.
  net_.Tree().WriteFile(NetTestTree::BoardDir(5) + "\\0", "alt");
  net_.Tree().WriteFile(NetTestTree::BoardDir(5) + "\\1", "alt");
  TestMessage m;
  m.Recipient = "TVL-NET/TEST";
  net_.WritePacket("IN.PKT", {m});
  Run();
  EXPECT_EQ(net_.Tree().ReadFile(NetTestTree::BoardDir(5) + "\\0"), "alt");
  EXPECT_EQ(net_.Tree().ReadFile(NetTestTree::BoardDir(5) + "\\2"), m.Body);
  EXPECT_EQ(net_.BoardIndexRecords(5)[0].FileName.Get(), "2");
  // The search starts at 0, passes the taken 0 and 1 and uses 2. The counter then follows the
  // number used, not the count of messages, which would give 1.
  EXPECT_EQ(net_.Read("TVLMAIL.001"), "3\r\n");
}

TEST_F(DistributorRun, MissingMessageCounterEndsTheRunBeforeAnything) {
  net_.AddBoard("TVL-NET/TEST", 5);
  DeleteDosFile("C:\\TORVEL\\PROGRAMM\\TVLMAIL.001");
  TestMessage m;
  m.Recipient = "TVL-NET/TEST";
  net_.WritePacket("IN.PKT", {m});
  // The missing counter ends the program with code 0, which ExitCodeOf catches. The packet must
  // still wait under its own name, with no body or index record written.
  EXPECT_EQ(ExitCodeOf([&] { Run(); }), 0);
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\IN.PKT"));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\PAKET"));
  EXPECT_TRUE(net_.BoardIndexRecords(5).empty());
  EXPECT_NE(RowText(screen_, 1).find("TVLMAIL.001 nicht gefunden."),
            std::string::npos);
}

TEST_F(DistributorRun, WithoutNetTmpTheRunStopsAndTouchesNothingElse) {
  // No change into the program directory as a fall-back, where the search
  // for packets would take and delete whatever *.PKT lies there.
  net_.Write("LIEGT.PKT", "keep");
  std::filesystem::remove_all(net_.Tree().HostPath("C:\\TORVEL\\NET_TMP"));
  EXPECT_THROW(Run(), RunTimeError);
  EXPECT_EQ(net_.Read("LIEGT.PKT"), "keep");
}

TEST_F(DistributorRun, NetBoardsWithoutDefaultsGoOntoTheNodesDrive) {
  // ALPHA may create boards, but no defaults file is written, so the new board's drive has to come
  // from elsewhere: C is expected.
  net_.WriteLines("AUTONET.INI", {"ALPHA"});
  TestMessage m;
  m.Recipient = "TVL-NET/NEU";
  m.Route = "ALPHA";
  net_.WritePacket("IN.PKT", {m});
  Run();
  auto boards = net_.Boards();
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].Drive.Get(), "C");
  // The run picks the directory, so its number is taken from the board record, where it is kept as
  // text.
  EXPECT_EQ(net_.BoardIndexRecords(std::stoi(boards[0].Directory.Get())).size(),
            1u);
}

TEST_F(DistributorRun, EmptyPacketIsDeletedUnreadAndBadLinesAreSkipped) {
  net_.AddBoard("TVL-NET/TEST", 5);
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\EMPTY.PKT", "");
  TestMessage good;
  good.Recipient = "TVL-NET/TEST";
  TestMessage second = good;
  second.MessageId = "2@ALPHA.DE";
  // The length 5 is needed because the literal begins with a NUL; without it the body would be
  // empty.
  second.Body = std::string("\x00\x1A\xFF\r\n", 5);
  // Two lines of rubbish, then eight that look like a header up to the last, where 12a is no
  // number. The reader must find the next real header without a usable length, so only the good
  // messages before and after get index records.
  std::string damaged =
      "just garbage\r\n\x01\x02\x03 binary\r\nTVL-NET/X\r\n"
      "s\r\nh@a\r\n2403150930\r\n\r\n3@A\r\nT\r\n12a\r\n";
  net_.Tree().WriteFile(
      "C:\\TORVEL\\NET_TMP\\MIXED.PKT",
      testing::PacketOf({good}) + damaged + testing::PacketOf({second}));
  Run();
  auto index = net_.BoardIndexRecords(5);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[1].MessageId.Get(), "2@ALPHA.DE");
  EXPECT_EQ(net_.Tree().ReadFile(NetTestTree::BoardDir(5) + "\\" +
                                 index[1].FileName.Get()),
            second.Body);
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.*").empty());
}

TEST_F(DistributorRun, UpstreamCopyCarriesTheOwnNodeUnlessFromServerOrOnTop) {
  net_.AddBoard("TVL-NET/TEST", 5);
  TestMessage m;
  m.Recipient = "TVL-NET/TEST";
  // This route does not name SRV, so the message did not come from the poll server and has to go
  // up.
  m.Route = "ALPHA";
  net_.WritePacket("IN.PKT", {m});
  Run();
  auto up = Upstream();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Header.Route, "ALPHA OWN");
  EXPECT_EQ(up[0].Body, m.Body);

  // A route word that only holds the server's name is another box.
  for (const auto& name : NetTestTree::Names("C:\\TORVEL\\NET\\*.PKT"))
    DeleteDosFile("C:\\TORVEL\\NET\\" + name);
  m.Route = "ALPHA SRVX";
  m.MessageId = "2@ALPHA.DE";
  net_.WritePacket("IN.PKT", {m});
  Run();
  EXPECT_EQ(Upstream().size(), 1u);

  // Upstream() reads whatever lies in NET, so the copy of the last run must go before the next
  // check.
  for (const auto& name : NetTestTree::Names("C:\\TORVEL\\NET\\*.PKT"))
    DeleteDosFile("C:\\TORVEL\\NET\\" + name);
  testing::ScopedVariable top("TVLNET", "HAUPTSERVER");
  NetSettings settings = net_.Settings();
  settings.TopOfNet = true;
  // The same message that went up a moment ago, so an empty NET now comes from the top-of-net
  // setup alone.
  net_.WritePacket("IN.PKT", {m});
  Run(settings);
  EXPECT_TRUE(Upstream().empty());
}

TEST_F(DistributorRun, SubscribersGetCopiesButNeverTheBoxesTheMessagePassed) {
  net_.AddBoard("TVL-NET/TEST", 5);
  net_.WriteLines("ALLES.BST", {"#ALL#"});
  net_.WriteLines("MUSTER.BST", {"*TVL-NET/*"});
  net_.WriteLines("ANDERS.BST", {"Z-NETZ/ANDERS"});
  // A plain board name matches in any case and with trailing blanks.
  net_.WriteLines("GENAU.BST", {"tvl-net/test   "});
  net_.WriteLines("NACHBAR.BST", {"#ALL#"});  // handed the message over
  net_.WriteLines("ALPHA.BST", {"#ALL#"});    // the sender's box
  net_.WriteLines("ALL.BST", {"#ALL#"});      // a prefix of "ALLES"
  TestMessage m;
  m.Recipient = "TVL-NET/TEST";
  m.Sender = "HANS@ALPHA";
  m.Route = "ALLESX SRV NACHBAR";
  // Twenty bytes are the 19 written out and the literal's closing NUL, so the body has a NUL
  // inside and one at its end.
  m.Body = std::string("binary\x1A body\r\n\x00 end", 20);
  net_.WritePacket("IN.PKT", {m});
  Run();
  for (const char* gets : {"ALLES", "MUSTER", "GENAU", "ALL"}) {
    auto copies = Collection(gets);
    ASSERT_EQ(copies.size(), 1u) << gets;
    EXPECT_EQ(copies[0].Header.Route, "ALLESX SRV NACHBAR OWN");
    // 1Ah is data: the copy is the body byte for byte.
    EXPECT_EQ(copies[0].Body, m.Body) << gets;
  }
  for (const char* none : {"ANDERS", "NACHBAR", "ALPHA"})
    EXPECT_FALSE(
        net_.Tree().Exists(std::string("C:\\TORVEL\\NET\\") + none + ".BST"))
        << none;
}

TEST_F(DistributorRun, PatternLinesLoseTheirFirstAndLastCharacter) {
  const std::pair<const char*, bool> cases[] = {
      {"*TVL-NET/*", true},     {"*TVL-NET/", true}, {"*tvl-net/*", false},
      {"*Z-NETZ/*", false},     {"#ALL#", true},     {"TVL-NET/TEST", true},
      {"tvl-net/test  ", true}, {"*", false},        {"#all#", false},
  };
  for (const auto& [line, covers] : cases)
    EXPECT_EQ(RouteLineCoversBoard(line, "TVL-NET/TEST"), covers) << line;
}

TEST_F(DistributorRun, BinaryMessagesGetPlainFileNamesOnly) {
  net_.AddBoard("TVL-NET/BIN", 6);
  net_.Tree().WriteFile("C:\\TORVEL\\BIN\\DA.ZIP", "old");
  auto make = [](const std::string& subject, const std::string& id) {
    TestMessage m;
    m.Recipient = "TVL-NET/BIN";
    m.Subject = subject;
    m.Kind = "B";
    m.MessageId = id;
    m.Body = std::string("PK\x03\x04\x1A\x00zip", 9);
    return m;
  };
  // The path is exactly 12 characters long, so a check of the length alone would let it through
  // and the file would land in NET. DA.ZIP is a good name, but the file exists and must keep its
  // old content.
  net_.WritePacket("IN.PKT",
                   {make("KURZ.ZIP", "1@A"), make("ABCDEFGHIJKLM.ZIP", "2@A"),
                    make("..\\NET\\A.PKT", "3@A"), make("DA.ZIP", "4@A"),
                    make("Datei \"X.LZH\"", "5@A")});
  Run();
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\BIN\\KURZ.ZIP"),
            make("", "").Body);
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\BIN\\DA.ZIP"), "old");
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\NET\\A.PKT").empty());
  std::vector<std::string> xxx = NetTestTree::Names("C:\\TORVEL\\BIN\\*.XXX");
  // Too long, a path, a name taken, and one in quotes (longer than 12).
  EXPECT_EQ(xxx.size(), 4u);
  auto index = net_.BoardIndexRecords(6);
  ASSERT_EQ(index.size(), 5u);
  EXPECT_EQ(index[0].IsBinary, 1);
  EXPECT_EQ(index[0].Tag.Get(), "KURZ.ZIP");
  // The index names the file that was written.
  for (std::size_t i = 1; i <= 4; ++i) {
    // A replaced name also replaces the subject in the index; with the sender's name there, the
    // record would point to no file.
    EXPECT_NE(index[i].Subject.Get().find(".XXX"), std::string::npos) << i;
    EXPECT_TRUE(
        net_.Tree().Exists("C:\\TORVEL\\BIN\\" + index[i].Subject.Get()));
  }
  std::string log = net_.Read("BINA.TVL");
  // An entry is the subject, the name written and a line of dashes: 10 + 10 + 7 = 27 bytes.
  EXPECT_EQ(log.substr(0, 27), "KURZ.ZIP\r\nKURZ.ZIP\r\n-----\r\n");
  EXPECT_NE(log.find("ABCDEFGHIJKLM.ZIP\r\n" + index[1].Subject.Get()),
            std::string::npos);
}

TEST_F(DistributorRun, UnknownBoardsAreRefusedOrMadeForTheirSenders) {
  net_.AddBoard("TVL-NET/DA", 5);
  // Must be on the tree before ReadNetBoardDefaults is called for the settings below.
  std::string defaults(11, '\0');
  defaults[0] = 2, defaults[1] = '3', defaults[2] = '0';
  defaults[3] = 1, defaults[4] = '2';
  defaults[5] = 1, defaults[6] = '5';
  defaults[7] = 1, defaults[8] = '1';
  defaults[9] = 1, defaults[10] = 'C';
  net_.Write("NET_STAND.TVL", defaults);
  // The info lines of a new board come from this list, found by its net name.
  auto entry = ZeroRecord<TBoardListRecord>();
  entry.NetBoard = "TVL-NET/NEU";
  entry.Info1 = "Neues Brett";
  entry.Info2 = "Zweite Zeile";
  net_.Write("BLISTE.TVL", RecordToBytes(entry));

  // No box may create boards yet, so this one is refused. The message behind it proves that the
  // refused body was skipped to the right byte.
  TestMessage refused;
  refused.Recipient = "TVL-NET/FREMD";
  refused.Route = "ALPHA";
  TestMessage next;
  next.Recipient = "TVL-NET/DA";
  next.MessageId = "2@ALPHA.DE";
  net_.WritePacket("IN.PKT", {refused, next});
  NetSettings settings = net_.Settings();
  settings.BoardDefaults =
      ReadNetBoardDefaults("C:\\TORVEL\\PROGRAMM\\NET_STAND.TVL");
  Run(settings);
  EXPECT_EQ(net_.Boards().size(), 1u);
  EXPECT_EQ(net_.BoardIndexRecords(5).size(), 1u);
  auto notices = NetTmpPackets();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Header.Recipient, "HANS@ALPHA");
  EXPECT_EQ(notices[0].Header.Subject, "TVL-NET/FREMD");
  EXPECT_NE(notices[0].Body.find("Netzbrett: TVL-NET/FREMD"),
            std::string::npos);
  EXPECT_TRUE(net_.Has("AUTONET.INI"));

  // From a box of AUTONET.INI the board is made.
  for (const auto& name : NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT"))
    DeleteDosFile("C:\\TORVEL\\NET_TMP\\" + name);
  // The small letters still admit the route's ALPHA. The refusal notice was deleted first, or this
  // run would distribute it.
  net_.WriteLines("AUTONET.INI", {"alpha"});
  TestMessage made;
  made.Recipient = "TVL-NET/NEU";
  made.Route = "ALPHA";
  TestMessage zc = made;
  // The leading slash is dropped from the board's name but kept in the sysop's notice. The origin
  // is then ZC, from the name, where the other board gets ALPHA.
  zc.Recipient = "/ZC/BRETT";
  zc.MessageId = "3@ALPHA.DE";
  net_.WritePacket("IN.PKT", {made, zc});
  Run(settings);
  auto boards = net_.Boards();
  ASSERT_EQ(boards.size(), 3u);
  const TBoardRecord* neu = nullptr;
  const TBoardRecord* zcBoard = nullptr;
  for (const auto& b : boards) {
    if (b.Name == "TVL-NET/NEU")
      neu = &b;
    if (b.Name == "ZC/BRETT")
      zcBoard = &b;
  }
  ASSERT_TRUE(neu && zcBoard);
  EXPECT_EQ(neu->Kind, kBoardNet);
  EXPECT_EQ(neu->DeleteDays.Get(), "30");
  EXPECT_EQ(neu->ContentLevel, 2);
  EXPECT_EQ(neu->WriteLevel, 5);
  EXPECT_EQ(neu->ReadLevel, 1);
  EXPECT_EQ(neu->Drive.Get(), "C");
  EXPECT_EQ(neu->Info1.Get(), "Neues Brett");
  EXPECT_EQ(neu->Info2.Get(), "Zweite Zeile");
  EXPECT_EQ(neu->Origin.Get(), "ALPHA");
  EXPECT_EQ(neu->Manager.Get(), "Sysop");
  EXPECT_EQ(neu->NetDefault.Get(), "0");
  EXPECT_EQ(neu->Reserved153.Get(), "0.00");
  EXPECT_EQ(neu->Reserved289.Get(), 10);
  EXPECT_EQ(neu->Switches.Get(), kBoardActiveBit);
  EXPECT_EQ(zcBoard->Origin.Get(), "ZC");
  EXPECT_EQ(net_.BoardIndexRecords(std::stoi(neu->Directory.Get())).size(), 1u);
  // The sysop hears of both; NEWBRETT.001 is then cleared.
  auto notices2 = NetTmpPackets();
  // One notice covers both boards made in the run.
  ASSERT_EQ(notices2.size(), 1u);
  EXPECT_EQ(notices2[0].Header.Recipient, "SYSOP@OWN");
  EXPECT_EQ(notices2[0].Header.Sender, "SYSTEM@OWN");
  EXPECT_EQ(notices2[0].Header.Subject, "Neue Netzbretter von: ALPHA");
  EXPECT_NE(notices2[0].Body.find("TVL-NET/NEU\r\n/ZC/BRETT"),
            std::string::npos);
  EXPECT_FALSE(net_.Has("NEWBRETT.001"));
}

}  // namespace
}  // namespace torvel
