// DBF2TVL as TVL_TOSS and the sysop run it: the built program as a child
// process on a real installation tree.
#include <gtest/gtest.h>

#include "base/dbase_file.h"
#include "net/net_list_test_fixture.h"
#include "net/net_list_tool.h"
#include "net/net_test_fixture.h"
#include "platform/exec/process.h"
#include "tests/support/scoped_variable.h"

namespace torvel {
namespace {

using testing::BoardRow;
using testing::BoardTableBytes;
using testing::NodePairs;
using testing::NodeTableBytes;

constexpr const char* kNetTmp = "C:\\TORVEL\\NET_TMP\\";

// Each pair is a node and the node above it. P1 and P2 hang directly below OWN and are therefore
// its points. P1, P2 and ALPHA have nothing below them, which makes them the end nodes expected in
// NET\ENDE; TOP, SRV and OWN each stand above another node.
const NodePairs kTree = {{"TOP", "TOP"}, {"SRV", "TOP"}, {"OWN", "SRV"},
                         {"P1", "OWN"},  {"P2", "OWN"},  {"ALPHA", "TOP"}};
const std::vector<BoardRow> kBoards = {{"TVL-NET/A", "Anna"},
                                       {"TVL-NET/B", "Bernd"}};

// Starts the built DBF2TVL against a temporary installation tree and leaves the tests to compare
// the files before and after. Nothing is shared with the child but the tree, the arguments and the
// environment, so exit code and files are all a test can judge by.
class Dbf2TvlProcess : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& arguments) {
    ProcessRequest request;
    request.Program = std::string(TORVEL_BIN_DIR) + "/DBF2TVL";
    request.Arguments = arguments;
    // The child gets the host directory that stands for PROGRAMM in the temporary tree.
    request.WorkingDirectory = net_.Tree().HostPath("C:\\TORVEL\\PROGRAMM");
    request.Output = OutputRedirection{output_.Path() / "stdout", true};
    ProcessResult result = RunProcess(request);
    // Tells a program that could not be started from one that ran and returned an exit code.
    EXPECT_TRUE(result.Ran());
    return result.ExitCode;
  }

  void WriteArrivals() {
    tree().WriteFile(std::string(kNetTmp) + "NODES.DBF", NodeTableBytes(kTree));
    tree().WriteFile(std::string(kNetTmp) + "BLISTE.DBF",
                     BoardTableBytes(kBoards));
  }
  // True only while both tables are there, so a false result says that at least one is gone, not
  // that both are.
  bool ArrivalsWaiting() const {
    return tree().Exists(std::string(kNetTmp) + "NODES.DBF") &&
           tree().Exists(std::string(kNetTmp) + "BLISTE.DBF");
  }
  const testing::TempTree& tree() const { return net_.Tree(); }
  std::string File(const std::string& dosPath) const {
    return tree().ReadFile(dosPath);
  }

  testing::NetTestTree net_;
  testing::TempDirectory output_;
  // Both variables are unset for the child, so that a PORT or SERVER in the environment of the
  // test run cannot change the port chosen.
  testing::ScopedVariable port_{"PORT", nullptr};
  testing::ScopedVariable server_{"SERVER", nullptr};
};

TEST_F(Dbf2TvlProcess, ListsThatCameWithThePollAreTakenOverOnNode001) {
  WriteArrivals();
  // No port is given and PORT is unset, so the program runs as 001, the node that takes the
  // arrivals over.
  EXPECT_EQ(Run({"NETMAILS"}), 0);
  EXPECT_FALSE(tree().Exists(std::string(kNetTmp) + "NODES.DBF"));
  EXPECT_FALSE(tree().Exists(std::string(kNetTmp) + "BLISTE.DBF"));
  EXPECT_EQ(net_.Read("NODES.DBF"), NodeTableBytes(kTree));
  EXPECT_EQ(net_.Read("BLISTE.DBF"), BoardTableBytes(kBoards));
  EXPECT_EQ(
      net_.Read("NODES.TVL"),
      "TOP\r\nTOP\r\nSRV\r\nTOP\r\nOWN\r\nSRV\r\nP1\r\nOWN\r\nP2\r\nOWN\r\n"
      "ALPHA\r\nTOP\r\n");
  EXPECT_EQ(File("C:\\TORVEL\\NET\\ENDE"), "P1\r\nP2\r\nALPHA\r\n");
  EXPECT_EQ(net_.Read("POINTS.TVL"), "P1\r\nP2\r\n");
  // Two boards in kBoards at 370 bytes a record.
  EXPECT_EQ(net_.Read("BLISTE.TVL").size(), 2u * 370);
  EXPECT_EQ(net_.Read("BLISTE.TXT").substr(0, 9), "TVL-NET/A");
  // BRETT.DAT holds the size of BLISTE.DBF in bytes, written as a line of text.
  EXPECT_EQ(net_.Read("BRETT.DAT"),
            std::to_string(BoardTableBytes(kBoards).size()) + "\r\n");
}

TEST_F(Dbf2TvlProcess, OnlyNode001TakesTheListsOver) {
  WriteArrivals();
  // The port argument alone keeps the arrivals waiting; the block below does the same through
  // PORT.
  EXPECT_EQ(Run({"POINTS", "002"}), 0);
  EXPECT_TRUE(ArrivalsWaiting());
  {
    testing::ScopedVariable port("PORT", "003");
    EXPECT_EQ(Run({"POINTS"}), 0);
    EXPECT_TRUE(ArrivalsWaiting());
  }
  // This test put no NODES.DBF beside the programs, so a NODES.TVL could only have come from the
  // arrivals that had to be left alone.
  EXPECT_FALSE(net_.Has("NODES.TVL"));
  // A port that names no node file is taken as 001.
  testing::ScopedVariable port("PORT", "..\\X");
  EXPECT_EQ(Run({"POINTS"}), 0);
  EXPECT_FALSE(ArrivalsWaiting());
  EXPECT_EQ(net_.Read("POINTS.TVL"), "P1\r\nP2\r\n");
}

TEST_F(Dbf2TvlProcess, ADamagedNodeListArrivalKeepsTheNetTree) {
  net_.Write("NODES.DBF", NodeTableBytes(kTree));
  net_.WriteLines("NODES.TVL", {"OLD", "OLD"});
  // The first 150 bytes of a good table stand for a transfer that broke off.
  const std::string damaged = NodeTableBytes(kTree).substr(0, 150);
  tree().WriteFile(std::string(kNetTmp) + "NODES.DBF", damaged);
  EXPECT_EQ(Run({"WELT"}), 0);
  EXPECT_EQ(net_.Read("NODES.DBF"), NodeTableBytes(kTree));
  // The damaged arrival stays in NET_TMP unchanged, and the good table beside the programs is not
  // replaced by it.
  EXPECT_EQ(File(std::string(kNetTmp) + "NODES.DBF"), damaged);
  // WELT itself rewrites the tree from the good table it still has.
  EXPECT_EQ(File("C:\\TORVEL\\NET\\ENDE"), "P1\r\nP2\r\nALPHA\r\n");
}

TEST_F(Dbf2TvlProcess, AModeInLowerCaseRunsOnlyTheCommonSteps) {
  net_.Write("NODES.DBF", NodeTableBytes(kTree));
  // Modes are compared exactly: "points" matches none, so NODES.TVL is made from NODES.DBF but
  // POINTS.TVL is not.
  EXPECT_EQ(Run({"points"}), 0);
  EXPECT_TRUE(net_.Has("NODES.TVL"));
  EXPECT_FALSE(net_.Has("POINTS.TVL"));
  // An empty NODES.TVL is made again too.
  net_.Write("NODES.TVL", "");
  // Without a mode the common steps still run and fill the empty file.
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(net_.Read("NODES.TVL").substr(0, 10), "TOP\r\nTOP\r\n");
}

// The modes run one after the other in the same tree, so a later one sees the files that earlier
// ones left.
TEST_F(Dbf2TvlProcess, EveryModeAsTheProgram) {
  net_.Write("NODES.DBF", NodeTableBytes(kTree));
  net_.Write("BLISTE.DBF", BoardTableBytes(kBoards));
  net_.AddBoard("TVL-NET/A", 1, kBoardNet);
  net_.AddBoard("TVL-NET/EIGEN", 2, kBoardNet);
  net_.AddBoard("LOKAL", 3, kBoardText);
  net_.WriteLines("LNL.TVL", {"L1", "L2", "L3"});
  // This table starts without rows, so the three records counted after MELT were all added by the
  // runs in this test.
  tree().WriteFile("C:\\TORVEL\\SEND\\NODES.DBF", NodeTableBytes({}));

  EXPECT_EQ(Run({"POINTS", "001"}), 0);
  EXPECT_EQ(net_.Read("POINTS.TVL"), "P1\r\nP2\r\n");

  EXPECT_EQ(Run({"WELT"}), 0);
  EXPECT_EQ(File("C:\\TORVEL\\NET\\ENDE"), "P1\r\nP2\r\nALPHA\r\n");

  EXPECT_EQ(Run({"BRETTER"}), 0);
  EXPECT_EQ(net_.Read("BLISTE.TVL").size(), 2u * 370);

  EXPECT_EQ(Run({"NEW_BLISTE"}), 0);
  EXPECT_EQ(DbfRecordCount("C:\\TORVEL\\SEND\\BLISTE.DBF"), 2);

  EXPECT_EQ(Run({"MELT"}), 0);
  EXPECT_EQ(DbfRecordCount("C:\\TORVEL\\SEND\\NODES.DBF"), 3);

  net_.Tree().WriteFile(
      "C:\\TORVEL\\NET\\A.PKT",
      testing::PacketOf({testing::OutgoingMessage("TVL-NET/A", "HANS@OWN")}));
  // TVL-NET/NICHT is in neither the board list nor the boards of this tree; NETMAILS removes its
  // packet and keeps A.PKT, whose board exists.
  net_.Tree().WriteFile("C:\\TORVEL\\NET\\B.PKT",
                        testing::PacketOf({testing::OutgoingMessage(
                            "TVL-NET/NICHT", "HANS@OWN")}));
  EXPECT_EQ(Run({"NETMAILS", "001"}), 0);
  EXPECT_EQ(testing::NetTestTree::Names("C:\\TORVEL\\NET\\*.PKT"),
            (std::vector<std::string>{"A.PKT"}));
}

TEST_F(Dbf2TvlProcess, WithoutUartTableNothingIsDone) {
  WriteArrivals();
  DeleteFileIfExists("C:\\TORVEL\\PROGRAMM\\ADR&IRQ.TVL");
  // The exit code is 0 here too, so a caller sees only from the files that nothing was done.
  EXPECT_EQ(Run({"POINTS"}), 0);
  EXPECT_TRUE(ArrivalsWaiting());
  EXPECT_FALSE(net_.Has("POINTS.TVL"));
}

TEST_F(Dbf2TvlProcess, TheFilterWithoutPollSettingsEndsWithTheRunTimeError) {
  DeleteFileIfExists("C:\\TORVEL\\PROGRAMM\\POLL.TVL");
  net_.Tree().WriteFile("C:\\TORVEL\\NET\\A.PKT",
                        testing::PacketOf({testing::OutgoingMessage(
                            "TVL-NET/NICHT", "HANS@FREMD")}));
  EXPECT_EQ(Run({"NETMAILS"}), 2);
  // The run ends before the packet is removed, so no mail is lost for want of settings.
  EXPECT_TRUE(tree().Exists("C:\\TORVEL\\NET\\A.PKT"));
}

TEST(NetListToolPort, FromTheArgumentTheEnvironmentOrTheDefault) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* Environment;
    const char* Port;
  };
  // The argument goes before PORT, and an empty one counts as not given. A port with path
  // characters falls back to 001. The last case expects 001, not the 000 that a cut of "0001" to
  // three characters would give.
  const Case cases[] = {
      {{"POINTS", "002"}, nullptr, "002"},
      {{"POINTS", "0045"}, "007", "004"},  // cut to three characters
      {{"POINTS"}, "007", "007"},
      {{"POINTS", ""}, "A1", "A1"},
      {{"POINTS"}, nullptr, "001"},
      {{}, "", "001"},
      {{"POINTS", "..\\"}, nullptr, "001"},
      {{"POINTS"}, "1/2", "001"},
      {{"POINTS"}, "0001", "001"},
  };
  for (const Case& c : cases) {
    // Set anew for each case; a null pointer leaves PORT unset, which is a different case from an
    // empty value.
    testing::ScopedVariable port("PORT", c.Environment);
    ProgramContext context;
    context.Arguments = c.Arguments;
    EXPECT_EQ(NetListToolPort(context), c.Port)
        << (c.Environment ? c.Environment : "(unset)");
  }
}

}  // namespace
}  // namespace torvel
