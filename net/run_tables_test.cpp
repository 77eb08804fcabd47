// The per-run tables of the lookups give the answers of the file-by-file
// rules: the same tree distributed with and without them ends byte for
// byte the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "base/local_screen.h"
#include "net/distributor.h"
#include "net/net_test_fixture.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/random_source.h"
#include "platform/screen/screen.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

using testing::NetTestTree;
using testing::TestMessage;

// The body goes on after a 1Ah, so the comparison also covers bytes behind an end mark.
TestMessage Message(const std::string& recipient, const std::string& id,
                    const std::string& route = "ALPHA") {
  TestMessage m;
  m.Recipient = recipient;
  m.MessageId = id;
  m.Route = route;
  m.Body = "Body of " + id + "\r\n\x1A tail";
  return m;
}

void BuildScenario(NetTestTree& net) {
  net.WritePollSettings("OWN", "SRV", "TOP", 1u << kPollDuplicateCheckById);
  net.AddUsers({"Anna", "Bernd", "Sysop"});
  net.AddBoard("TVL-NET/A", 4);
  net.AddBoard("TVL-NET/B", 5);
  net.AddSystem("P1", 1u << kRightOrderBoards, "5");
  // Three kinds of subscription, a plain board name, a name with stars and #ALL#, so that the
  // tables have to agree with the files on each of them.
  net.WriteLines("P1.BST", {"TVL-NET/A"});
  net.WriteLines("P2.BST", {"*TVL-NET/*"});
  net.WriteLines("P3.BST", {"#ALL#"});
  net.WriteLines("AUTONET.INI", {"ALPHA"});
  net.WriteLines("CHANGE.TVL", {"CLARA@OWN", "Bernd"});
  net.WriteLines("NODES.TVL", {"TOP", "TOP", "SRV", "TOP", "OWN", "SRV", "P1",
                               "OWN", "P9", "P1", "ALPHA", "TOP"});
  // P1 orders TVL-NET/B in the middle of EINS.PKT, and 7@A for that board follows later in the
  // same packet. A table that kept P1's old board list after the order could then send 7@A
  // differently from the files.
  TestMessage order = Message("SYSTEM@OWN", "o1@P1", "P1");
  order.Sender = "SYSOP@P1";
  order.Subject = "BRETT +";
  order.Body = "TVL-NET/B\r\n";
  TestMessage receipt = Message("ANNA@OWN", "r1@A");
  receipt.Subject = "## bitte";
  TestMessage binary = Message("TVL-NET/B", "b1@A");
  binary.Kind = "B";
  binary.Subject = "DATEI.ZIP";
  // Besides ordinary mail this holds a repeated ID (1@A), a board that was not added (NEU), a
  // recipient with a deputy (CLARA), an unknown user and an unknown node. ZWEI.PKT repeats 2@A and
  // 7@A, so duplicates occur across packets as well.
  net.WritePacket(
      "EINS.PKT",
      {Message("TVL-NET/A", "1@A"), Message("TVL-NET/A", "1@A"),
       Message("TVL-NET/B", "2@A"), Message("TVL-NET/NEU", "3@A"),
       Message("ANNA@OWN", "4@A"), Message("CLARA@OWN", "5@A"),
       Message("NIEMAND@OWN", "6@A"), order, Message("TVL-NET/B", "7@A"),
       Message("X@P9", "8@A"), Message("X@NIRGENDS", "9@A"), receipt, binary});
  net.WritePacket("ZWEI.PKT", {Message("TVL-NET/A", "2@A"),
                               Message("TVL-NET/NEU", "10@A", "ALPHA SRV"),
                               Message("TVL-NET/B", "7@A")});
}

// Every file of the tree with its bytes, by its path below the root.
std::string Listing(const std::filesystem::path& root) {
  std::vector<std::string> entries;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    std::string relative =
        std::filesystem::relative(entry.path(), root).string();
    if (entry.is_regular_file())
      entries.push_back(relative + "\n" + testing::ReadHostFile(entry.path()));
    else
      entries.push_back(relative + "/");
  }
  // The directory iterator promises no order, so without the sort two equal trees could give
  // different listings.
  std::sort(entries.begin(), entries.end());
  std::string listing;
  for (const std::string& e : entries)
    listing += e + "\n----\n";
  return listing;
}

int DistributeInChild(bool useCaches, const std::filesystem::path& out);

// Turns anything thrown into a message and exit code 1. A ProgramExit with code 0 also ends as 1,
// because a run that stopped early has not written its listing.
int DistributeInChildReporting(bool useCaches,
                               const std::filesystem::path& out) {
  try {
    return DistributeInChild(useCaches, out);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "child: %s\n", error.what());
  } catch (const ProgramExit& exit) {
    std::fprintf(stderr, "child: exit %d\n", exit.Code);
  }
  return 1;
}

// Clock, random numbers, screen and keyboard are set up the same way in each child, which leaves
// the tables as the only difference. Each scope object is declared after the object it installs
// and is therefore destroyed before it.
int DistributeInChild(bool useCaches, const std::filesystem::path& out) {
  NetTestTree net;
  BuildScenario(net);
  Screen screen;
  ScopedScreen screenScope(screen);
  Keyboard keyboard;
  ScopedKeyboard keyboardScope(keyboard);
  ScopedLocalScreenState stateScope;
  VirtualClock clock(DateTime{2024, 3, 15, 10, 0, 0, 0, 5});
  ScopedClock clockScope(clock);
  // The 5000 values are all different, since 7919 and 100003 are primes and i stays below 100003:
  // i = 12 gives 95028, i = 13 gives 102947 - 100003 = 2944.
  std::vector<uint32_t> numbers;
  for (uint32_t i = 0; i < 5000; ++i)
    numbers.push_back(i * 7919u % 100003u);
  SequenceRandom random(numbers);
  ScopedRandom randomScope(random);
  SetNodeDriveLetter("C");
  // Later runs distribute the notices that earlier ones made, and each starts with a new
  // Distributor, so nothing held in the old one is carried over.
  for (int run = 0; run < 3; ++run) {
    NetSettings settings = net.Settings();
    settings.UseCaches = useCaches;
    Distributor distributor(settings);
    distributor.RunDistributor(2);
    distributor.SendNewBoardsNotice();
  }
  // The listing goes outside the test tree, where the parent can still read it when the child is
  // gone.
  testing::WriteHostFile(out, Listing(net.Tree().Root()));
  return 0;
}

TEST(RunTables, SameTreeWithAndWithoutTablesEndsTheSame) {
  testing::TempDirectory results;
  ASSERT_EQ(testing::RunInChild([&] {
              return DistributeInChildReporting(true,
                                                results.Path() / "cached");
            }),
            0);
  ASSERT_EQ(testing::RunInChild([&] {
              return DistributeInChildReporting(false,
                                                results.Path() / "files");
            }),
            0);
  std::string cached = testing::ReadHostFile(results.Path() / "cached");
  std::string files = testing::ReadHostFile(results.Path() / "files");
  // Two empty listings would also be equal and prove nothing.
  ASSERT_FALSE(cached.empty());
  // The scenario reached every path it is meant to.
  EXPECT_NE(cached.find("*** DUPES ***"), std::string::npos);
  EXPECT_NE(cached.find("Folgende Bretter wurden bestellt: P1"),
            std::string::npos);
  EXPECT_NE(cached.find("Neue Netzbretter von: ALPHA"), std::string::npos);
  EXPECT_NE(cached.find("TORVEL/NET/P1.BST"), std::string::npos);
  EXPECT_NE(cached.find("TORVEL/SCHROTT/"), std::string::npos);
  // The searches above looked at one listing only; this comparison extends them to the other.
  EXPECT_EQ(cached, files);
}

}  // namespace
}  // namespace torvel
