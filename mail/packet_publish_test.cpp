/*
 * Runs publishing and appending against a temporary DOS tree, first in one process and then from
 * several child processes at once. The messages differ from each other, so a lost, overwritten or
 * mixed one shows up in the counts or when the collection is parsed again.
 */
#include "mail/packet_publish.h"

#include <gtest/gtest.h>

#include <set>

#include "mail/net_packet.h"
#include "platform/dos/find_files.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::RunChildren;
using testing::TempTree;

// The number i goes into the subject, the id and the body length (1000 + i), so two messages with
// different i are never equal.
std::string OneMessage(int i) {
  TNetPacketHeader header{"a@b", "s" + std::to_string(i),  "c@d", "2612211830",
                          "",    std::to_string(i) + "@d", "T",   ""};
  return WritePacketMessage(
      header, std::string(static_cast<size_t>(1000 + i), 'x'), false, "");
}

TEST(PublishPacket, LeavesOnlyTheFinishedPacket) {
  TempTree tree;
  auto path = PublishPacket("C:\\TORVEL\\NET_TMP", OneMessage(1));
  ASSERT_TRUE(path) << path.Error();
  auto names = tree.HostNames("C:\\TORVEL\\NET_TMP");
  ASSERT_EQ(names.size(), 1u);
  // Holds only if .PKT is the very end of the name.
  EXPECT_EQ(names[0].size(), names[0].find(".PKT") + 4);
  EXPECT_EQ(tree.ReadFile(*path), OneMessage(1));
}

TEST(PublishPacket, FailsCleanlyWhenTheDirectoryIsMissing) {
  TempTree tree;
  auto path = PublishPacket("C:\\TORVEL\\NIX", OneMessage(1));
  EXPECT_FALSE(path);
}

TEST(PublishPacket, ProcessesAtOnceNeverOverwriteEachOther) {
  TempTree tree;
  constexpr int kWriters = 6, kEach = 40;
  // A child reports a failed publish through its return code, which the parent compares with 0 for
  // each writer.
  auto codes = RunChildren(kWriters, [&](int w) {
    int rc = 0;
    // kEach is below 100, so w * 100 + i is different for each writer and round.
    for (int i = 0; i < kEach; ++i)
      if (!PublishPacket("C:\\TORVEL\\NET_TMP", OneMessage(w * 100 + i)))
        rc = 1;
    return rc;
  });
  EXPECT_EQ(codes, std::vector<int>(kWriters, 0));
  auto found = FindFiles("C:\\TORVEL\\NET_TMP\\*.PKT");
  ASSERT_TRUE(found);
  const auto& packets = *found;
  ASSERT_EQ(packets.size(), static_cast<size_t>(kWriters * kEach));
  std::set<std::string> contents;
  for (const auto& entry : packets)
    contents.insert(tree.ReadFile("C:\\TORVEL\\NET_TMP\\" + entry.Name));
  // A set drops equal contents, so equal sizes mean that all 240 packets differ and none was
  // written twice.
  EXPECT_EQ(contents.size(), packets.size());
  // Counts the names on the host, where a leftover temp file would show although the DOS search
  // hides it.
  EXPECT_EQ(tree.HostNames("C:\\TORVEL\\NET_TMP").size(), packets.size());
}

TEST(AppendToCollection, AppendsWholeMessagesFromManyProcesses) {
  TempTree tree;
  const char* const kCollection = "C:\\TORVEL\\NET\\POINT1.BST";
  constexpr int kWriters = 4, kEach = 50;
  auto codes = RunChildren(kWriters, [&](int writer) {
    int rc = 0;
    for (int i = 0; i < kEach; ++i)
      if (AppendToCollection(kCollection, OneMessage(writer * 100 + i)) != 0)
        rc = 1;
    return rc;
  });
  EXPECT_EQ(codes, std::vector<int>(kWriters, 0));
  MemoryPacketInput input(tree.ReadFile(kCollection));
  PacketReaderSettings settings;
  PacketStatistics statistics;
  TCurrentMessage message;
  int count = 0;
  // Appends that cut into each other would damage a header or a length, and the reader would then
  // find fewer than the 200 messages or bodies of the wrong size.
  while (ReadPacketHeader(input, message, false, settings, statistics)) {
    EXPECT_EQ(ReadMessageBody(input, message).size(),
              static_cast<size_t>(message.BodyLength));
    ++count;
  }
  EXPECT_EQ(count, kWriters * kEach);
}

}  // namespace
}  // namespace torvel
