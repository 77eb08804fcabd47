/*
 * Packs waiting packets into archives on a test DOS tree and reads the archives back by their
 * entry names. The tests check both sides of the move, what the archive holds and what is left in
 * NET, since a packet may leave NET only once it is archived.
 */
#include "net/poll/server_buffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "net/node_buffers.h"
#include "net/poll/lzh_listing.h"
#include "net/poll/poll_test_support.h"

namespace torvel {
namespace {

using testing::NetTestTree;
using testing::PollLibraryTest;

constexpr const char* kBuffer = "C:\\TORVEL\\SERVER\\PUFFER.LZH";

// A listing that fails gives the same empty vector as an archive without entries, so the tests
// compare against expected names or an exact count.
std::vector<std::string> EntryNames(const std::string& bytes) {
  std::vector<std::string> names;
  if (auto entries = ListLzhEntries(bytes))
    for (const LzhEntry& entry : *entries)
      names.push_back(entry.Name);
  return names;
}

class ServerBuffer : public PollLibraryTest {
 protected:
  ServerBuffer() { net_.Tree().MakeDirectories("C:\\TORVEL\\SERVER"); }
};

TEST_F(ServerBuffer, PacketsGoIntoTheBufferAndLeaveNet) {
  net_.Tree().WriteFile("C:\\TORVEL\\NET\\A.PKT", "a\r\n");
  net_.Tree().WriteFile("C:\\TORVEL\\NET\\B.PKT", "b\r\n");
  PackServerBuffer(poll_);
  EXPECT_EQ(EntryNames(net_.Tree().ReadFile(kBuffer)),
            (std::vector<std::string>{"A.PKT", "B.PKT"}));
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\NET\\*.*").empty());
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\TVL\\SERVER.LZH"),
            net_.Tree().ReadFile(kBuffer));
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\SERVER\\*.BAK").empty());
}

// The buffer of a failed poll still holds A.PKT; a new packet of that
// name must not replace it.
TEST_F(ServerBuffer, APacketNeverReplacesOneOfTheSameNameInTheBuffer) {
  net_.Tree().WriteFile("C:\\TORVEL\\NET\\A.PKT", "alt\r\n");
  PackServerBuffer(poll_);
  net_.Tree().WriteFile("C:\\TORVEL\\NET\\A.PKT", "neu\r\n");
  PackServerBuffer(poll_);
  std::vector<std::string> names = EntryNames(net_.Tree().ReadFile(kBuffer));
  ASSERT_EQ(names.size(), 2u);
  // Only the older packet's name is fixed. The newer one was renamed before packing, and the test
  // leaves its new name open.
  EXPECT_EQ(names[0], "A.PKT");
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\NET\\*.*").empty());
}

TEST_F(ServerBuffer, PacketsStayWhenTheArchiverFails) {
  // The archiver becomes a host script that exits with 1. It needs mode 0755, otherwise it would
  // not start at all, which is the separate case tested further down.
  std::string lha = net_.Tree().HostPath("C:\\TORVEL\\PACKER\\LHA.EXE");
  std::filesystem::remove(lha);
  net_.Tree().WriteFile("C:\\TORVEL\\PACKER\\LHA.EXE", "#!/bin/sh\nexit 1\n");
  chmod(lha.c_str(), 0755);
  net_.Tree().WriteFile("C:\\TORVEL\\NET\\A.PKT", "a\r\n");
  PackServerBuffer(poll_);
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\NET\\A.PKT"), "a\r\n");
  // Without any archiver the same.
  std::filesystem::remove(lha);
  PackServerBuffer(poll_);
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\NET\\A.PKT"), "a\r\n");
}

// The collections of the points and nodes go into their archives through
// the same stand-in, as TVL_TOSS starts it ("A <node> <packet>").
TEST_F(ServerBuffer, NodeCollectionsArePackedByTheStandIn) {
  net_.Tree().WriteFile("C:\\TORVEL\\NET\\P1.BST", "sammlung\r\n");
  PackNodeBuffers(net_.Settings());
  std::vector<std::string> names =
      EntryNames(net_.Tree().ReadFile("C:\\TORVEL\\NET\\P1.LZH"));
  ASSERT_EQ(names.size(), 1u);
  // The collection enters the archive under a .PKT name, not as P1.BST.
  EXPECT_TRUE(names[0].ends_with(".PKT"));
  EXPECT_EQ(NetTestTree::Names("C:\\TORVEL\\NET\\*.*"),
            std::vector<std::string>{"P1.LZH"});
}

}  // namespace
}  // namespace torvel
