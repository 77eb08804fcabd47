/*
 * Runs PackNodeBuffers on a test install tree in which a small shell script takes the place of
 * LHA.EXE. The constructor puts one packet into the collection P1.BST; each test then decides
 * whether an archiver exists and with which code it ends, packs, and checks what is left in NET.
 */
#include "net/node_buffers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "net/net_test_fixture.h"

namespace torvel {
namespace {

using testing::NetTest;
using testing::NetTestTree;

class NodeBuffers : public NetTest {
 protected:
  NodeBuffers() {
    net_.Tree().WriteFile(kCollection, testing::PacketOf({Mail("1@A")}));
  }
  static testing::TestMessage Mail(const std::string& id) {
    testing::TestMessage m;
    m.Recipient = "X@P1";
    m.MessageId = id;
    return m;
  }
  // An archiver that adds the file to <name>.LZH and ends with `code`.
  void InstallArchiver(int code) {
    std::filesystem::path lha =
        net_.Tree().HostPath("C:\\TORVEL\\PACKER\\LHA.EXE");
    // The script needs the archive name without extension as its second argument and the file to
    // add as its third. Appending makes a new archive equal to the collection byte for byte.
    testing::WriteHostFile(lha, "#!/bin/sh\ncat \"$3\" >> \"$2.LZH\"\nexit " +
                                    std::to_string(code) + "\n");
    std::filesystem::permissions(lha, std::filesystem::perms::owner_all);
  }
  static constexpr const char* kCollection = "C:\\TORVEL\\NET\\P1.BST";
};

TEST_F(NodeBuffers, CollectionGoesIntoItsArchive) {
  InstallArchiver(0);
  std::string mail = net_.Tree().ReadFile(kCollection);
  PackNodeBuffers(net_.Settings());
  EXPECT_FALSE(net_.Tree().Exists(kCollection));
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\NET\\P1.LZH"), mail);
  EXPECT_EQ(NetTestTree::Names("C:\\TORVEL\\NET\\*.*"),
            std::vector<std::string>{"P1.LZH"});
}

TEST_F(NodeBuffers, NothingIsLostWhenTheArchiverFailsOrIsMissing) {
  std::string mail = net_.Tree().ReadFile(kCollection);
  // No archiver is installed yet, so this run covers the missing program and the next one exit
  // code 1.
  PackNodeBuffers(net_.Settings());
  EXPECT_EQ(net_.Tree().ReadFile(kCollection), mail);
  InstallArchiver(1);
  PackNodeBuffers(net_.Settings());
  EXPECT_EQ(net_.Tree().ReadFile(kCollection), mail);
  EXPECT_EQ(NetTestTree::Names("C:\\TORVEL\\NET\\*.PKT").size(), 0u);
}

TEST_F(NodeBuffers, WhileASystemPollsThisBoxNothingIsPacked) {
  InstallArchiver(0);
  net_.Write("POLLI.003", "");
  PackNodeBuffers(net_.Settings());
  EXPECT_TRUE(net_.Tree().Exists(kCollection));
  // 4000000 microseconds are 4 seconds of waiting on the fixture's clock before the run gives up.
  EXPECT_EQ(clock_.SleptMicros(), 4000000);
}

}  // namespace
}  // namespace torvel
