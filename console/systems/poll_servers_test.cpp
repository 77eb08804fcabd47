// The second servers: 410MULTI.TVL in gate-name order with a directory per
// server, the dialog, the board orders and requests sent to a server, and
// the files a gate poll starts from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dbase_test_fixture.h"
#include "base/poll_server_file.h"
#include "base/poll_settings.h"
#include "base/record_access.h"
#include "call/call_state.h"
#include "console/systems/systems.h"
#include "console/systems/systems_test_fixture.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel::testing {
namespace {

constexpr const char* kMulti = "C:\\TORVEL\\PROGRAMM\\410MULTI.TVL";

// A stored server built from the layout's offsets.
std::string ServerImage(std::string_view gate, std::string_view phone = "0211",
                        uint16_t noGating = 0) {
  RecordFixture r(159);
  r.String(0, 8, "MEINNODE").String(9, 1, "3").String(11, 22, phone);
  r.String(34, 22, "ServerBox").String(57, 8, gate).String(66, 8, "PASS");
  r.String(75, 6, "38400").String(82, 40, "ATZ").String(123, 10, "ATDT");
  r.String(134, 22, "gate.de").Integer(157, 2, noGating);
  return r.Bytes();
}

std::vector<std::string> StoredGates(const TempTree& tree) {
  const std::string bytes = tree.ReadFile(kMulti);
  std::vector<std::string> gates;
  for (std::size_t at = 0; at + 159 <= bytes.size(); at += 159)
    gates.push_back(
        bytes.substr(at + 58, static_cast<uint8_t>(bytes[at + 57])));
  return gates;
}

TPollServerRecord Server(std::string_view gate) {
  return RecordFromBytes<TPollServerRecord>(ServerImage(gate));
}

std::vector<std::string> Packets(const TempTree& tree) {
  std::vector<std::string> packets;
  for (const std::string& name : tree.HostNames("C:\\TORVEL\\NET_TMP"))
    if (name.size() > 4 && name.substr(name.size() - 4) == ".PKT")
      packets.push_back(tree.ReadFile("C:\\TORVEL\\NET_TMP\\" + name));
  return packets;
}

class PollServers : public SystemsTest {
 protected:
  void SetUp() override {
    SystemsTest::SetUp();
    node_.Setup.IdNode = "meinbox";
    node_.Setup.IdDomain = "de";
    TPollSettings poll = ZeroRecord<TPollSettings>();
    poll.OwnNode = "MEINBOX";
    poll.DialAttempts = "5";
    poll.InitString = "ATZ&F1";
    poll.DialCommand = "ATDP";
    poll.BaudText = "1152000000";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\POLL.TVL", RecordToBytes(poll));
  }
  void Run(std::string_view keys) {
    Keys(std::string(keys));
    ManagePollServers(node_);
  }
  ScopedCallState callState_;
};

TEST_F(PollServers, InsertedServerLandsInOrderWithItsDirectory) {
  EXPECT_TRUE(InsertPollServer(node_, Server("GATE1")));
  // A file that holds poll passwords is the box's own.
  EXPECT_EQ(Permissions(kMulti) & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  tree_.WriteFile(kMulti, ServerImage("GATE1") + ServerImage("GATE3"));
  tree_.MakeDirectories("C:\\TORVEL\\GATE3");
  EXPECT_TRUE(InsertPollServer(node_, Server("gate2")));
  EXPECT_TRUE(InsertPollServer(node_, Server("GATE3")));
  EXPECT_EQ(StoredGates(tree_),
            (std::vector<std::string>{"GATE1", "GATE2", "GATE3", "GATE3"}));
  EXPECT_TRUE(
      std::filesystem::is_directory(tree_.HostPath("C:\\TORVEL\\GATE2")));
}

TEST_F(PollServers, UnusableGateNamesAreRefused) {
  struct Case {
    const char* Gate;
    const char* Shown;
  };
  for (const Case& c : {Case{"  ", "Es wurde kein Server angegeben !!"},
                        Case{"MAILS", "Server-Name ungültig !!"},
                        Case{"..", "Server-Name ungültig !!"},
                        Case{"A*", "Server-Name ungültig !!"}}) {
    app_->Snapshots.clear();
    Keys("CTRL-PRTSC ENTER");
    EXPECT_FALSE(InsertPollServer(node_, Server(c.Gate))) << c.Gate;
    EXPECT_TRUE(SnapshotShows(c.Shown)) << c.Gate;
  }
  EXPECT_FALSE(tree_.Exists(kMulti));
}

TEST_F(PollServers, DeleteRemovesEveryRecordOfTheGateAndItsDirectory) {
  tree_.WriteFile(kMulti, ServerImage("GATE1") + ServerImage("GATE2") +
                              ServerImage("gate2"));
  tree_.WriteFile("C:\\TORVEL\\GATE2\\BLISTE.DBF", "x");
  tree_.WriteFile("C:\\TORVEL\\GATE2\\PUFFER.LZH", "y");
  DeletePollServer(node_, Server("GATE2"));
  EXPECT_EQ(StoredGates(tree_), (std::vector<std::string>{"GATE1"}));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\GATE2\\BLISTE.DBF"));
  EXPECT_FALSE(std::filesystem::exists(tree_.HostPath("C:\\TORVEL\\GATE2")));
}

TEST_F(PollServers, DeleteNeverEmptiesTheInstallationsDirectories) {
  tree_.WriteFile(kMulti, ServerImage("MAILS"));
  tree_.WriteFile("C:\\TORVEL\\MAILS\\17", "mail");
  DeletePollServer(node_, Server("MAILS"));
  EXPECT_EQ(StoredGates(tree_), std::vector<std::string>{});
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\MAILS\\17"), "mail");
}

TEST_F(PollServers, DialogTakesWhatWasTypedHoweverItEnds) {
  for (const char* end : {"ALT-S", "ESC"}) {
    TPollServerRecord server = ZeroRecord<TPollServerRecord>();
    // Own node, then four lines on to the gate name, nine to the domain.
    Keys(std::string("\"eigen\" TAB TAB TAB TAB \"gate9\" TAB \"geheim\" "
                     "TAB TAB TAB TAB \".gate.de\" TAB SPACE CTRL-PRTSC ") +
         end);
    EXPECT_EQ(EditPollServer(server), std::string(end) == "ALT-S") << end;
    EXPECT_EQ(server.OwnNode.Get(), "EIGEN");
    EXPECT_EQ(server.GateName.Get(), "GATE9");
    EXPECT_EQ(server.Password.Get(), "geheim");
    EXPECT_EQ(server.Domain.Get(), "gate.de");
    EXPECT_EQ(server.NoGating.Get(), 1);
    EXPECT_FALSE(SnapshotShows("geheim"));
  }
}

TEST_F(PollServers, GatePollFilesNameTheServerAndThePort) {
  for (uint16_t noGating : {uint16_t{0}, uint16_t{1}}) {
    TPollServerRecord server = RecordFromBytes<TPollServerRecord>(
        ServerImage("GATE1", "0211", noGating));
    WriteGatePollFiles(node_, server, "Nacht & <Tag>|%1");
    EXPECT_EQ(Program("GATPOL.INI"),
              "MEINNODE\r\n3\r\n0211\r\nGATE1\r\n38400\r\n001\r\nATZ\r\n"
              "ATDT\r\nPASS\r\n" +
                  std::string(noGating ? "NEIN" : "JA") + "\r\n");
    EXPECT_EQ(Program("001.BAT"),
              "@echo off\r\necho Multi-Poll: Nacht  Tag1\r\n"
              "GATPOL.EXE 001\r\nC:\r\nCD\\TORVEL\\PROGRAMM\r\n");
  }
  EXPECT_EQ(Permissions("C:\\TORVEL\\PROGRAMM\\GATPOL.INI") &
                std::filesystem::perms::others_read,
            std::filesystem::perms::none);
}

TEST_F(PollServers, PollEndsTheConsoleWithCodeZero) {
  tree_.WriteFile(kMulti, ServerImage("GATE1") + ServerImage("GATE2"));
  CallState().EventName = "Poll";
  Keys("DOWN ALT-P");
  try {
    ManagePollServers(node_);
    ADD_FAILURE() << "the console went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Code, 0);
  }
  EXPECT_NE(Program("GATPOL.INI").find("GATE2"), std::string::npos);
  EXPECT_EQ(Program("001.BAT").substr(0, 34),
            "@echo off\r\necho Multi-Poll: Poll\r\n");
}

TEST_F(PollServers, CommandsOnAnEmptyListDoNothing) {
  Run("ALT-P ALT-L ALT-B ALT-T ALT-S ALT-3 ALT-Z");
  EXPECT_FALSE(ProgramHas("GATPOL.INI"));
  EXPECT_FALSE(ProgramHas("001.BAT"));
  EXPECT_TRUE(Packets(tree_).empty());
}

TEST_F(PollServers, NewServerStartsFromThePollSettings) {
  Run("ALT-E TAB TAB TAB TAB \"gate5\" ALT-S ALT-Z");
  auto servers = ReadRecordsIfPresent<TPollServerRecord>(kMulti);
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].GateName.Get(), "GATE5");
  EXPECT_EQ(servers[0].OwnNode.Get(), "MEINBOX");
  EXPECT_EQ(servers[0].DialAttempts.Get(), "5");
  EXPECT_EQ(servers[0].BaudRate.Get(), "115200");
  EXPECT_EQ(servers[0].InitString.Get(), "ATZ&F1");
  EXPECT_EQ(servers[0].DialCommand.Get(), "ATDP");
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\GATE5"));
}

TEST_F(PollServers, EditedServerMovesToItsPlaceAndKeepsTheOldDirectory) {
  tree_.WriteFile(kMulti, ServerImage("GATE1") + ServerImage("GATE3"));
  tree_.WriteFile("C:\\TORVEL\\GATE1\\NODES.DBF", "n");
  // GATE1 renamed to GATE4; then GATE3 (now first) with an emptied name:
  // refused, and the record stays.
  Run("ALT-B TAB TAB TAB TAB CTRL-Y \"gate4\" ALT-S "
      "HOME ALT-B TAB TAB TAB TAB CTRL-Y ALT-S ENTER ALT-Z");
  EXPECT_EQ(StoredGates(tree_), (std::vector<std::string>{"GATE3", "GATE4"}));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\GATE1\\NODES.DBF"), "n");
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\GATE4"));
}

TEST_F(PollServers, BoardOrderOffersTheFirstThousandAndSendsTheMarked) {
  tree_.WriteFile(kMulti, ServerImage("GATE1"));
  std::vector<DbfRecordSpec> records;
  for (int i = 1; i <= 1500; ++i)
    records.push_back({{"/NET/B" + std::to_string(i)}});
  tree_.WriteFile("C:\\TORVEL\\GATE1\\BLISTE.DBF",
                  DbaseIIIBytes({{"NETZBRETT", 'C', 40}}, records));
  Run("ALT-3 SPACE DOWN DOWN SPACE ENTER CTRL-PRTSC ENTER ALT-Z");
  const std::string list = Program("GATE1.BRT");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 1000);
  EXPECT_EQ(list.substr(0, 18), "/NET/B1\r\n/NET/B2\r\n");
  EXPECT_EQ(Program("ABBE.TXT"), "/NET/B1\r\n/NET/B3\r\n");
  const auto packets = Packets(tree_);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].substr(0, 57),
            "SYSTEM%ServerBox@GATE1\r\nBRETT +\r\nSYSOP%MEINBOX@MEINNODE\r\n");
  EXPECT_NE(packets[0].find("/NET/B1\r\n/NET/B3\r\n"), std::string::npos);
  EXPECT_TRUE(SnapshotShows("Brettbestellung wurde an den Server versand."));
}

TEST_F(PollServers, MissingBoardListGivesAnEmptyList) {
  tree_.WriteFile(kMulti, ServerImage("GATE1"));
  Run("ALT-1 CTRL-PRTSC ESC ALT-Z");
  EXPECT_TRUE(SnapshotShows("BRETTER des SERVERs: GATE1"));
  EXPECT_EQ(Program("GATE1.BRT"), "");
}

TEST_F(PollServers, CancellationListsOnlyTheNetBoardsFromTheServer) {
  tree_.WriteFile(kMulti, ServerImage("GATE1"));
  auto board = [](uint8_t kind, std::string_view name,
                  std::string_view origin) {
    RecordFixture r(479);
    r.Byte(0, kind).String(8, 60, name).String(208, 78, origin);
    return r.Bytes();
  };
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\bretter.TVL",
                  board(2, "/G1/A", "GATE1") + board(0, "/LOKAL", "GATE1") +
                      board(2, "/G2/X", "GATE2") + board(2, "/G1/B", "gate1"));
  Run("ALT-2 DOWN SPACE ENTER ENTER ALT-Z");
  EXPECT_EQ(Program("LISTE.001"), "/G1/A\r\n/G1/B\r\n");
  EXPECT_EQ(Program("ABBE.TXT"), "/G1/B\r\n");
  const auto packets = Packets(tree_);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].substr(0, 33), "SYSTEM%ServerBox@GATE1\r\nBRETT -\r\n");
}

TEST_F(PollServers, RequestsAskTheServerForItsLists) {
  tree_.WriteFile(kMulti, ServerImage("GATE1"));
  Run("ALT-T CTRL-PRTSC ENTER ALT-Z");
  EXPECT_TRUE(SnapshotShows("Anfrage wurde abgeschickt..."));
  const auto packets = Packets(tree_);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].substr(0, 58),
            "SYSTEM%ServerBox@GATE1\r\nBESTELLTE BRETTER\r\nSYSOP@MEINBOX\r\n");
  EXPECT_NE(packets[0].find("ANFRAGE"), std::string::npos);
}

}  // namespace
}  // namespace torvel::testing
