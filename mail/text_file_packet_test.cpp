/*
 * Posts small text files through WriteTextFilePacket in a temporary DOS tree and inspects the
 * resulting packets. The fixture supplies a node setup and a virtual clock, so the date stamp is
 * known beforehand and the wait for a missing source can be measured.
 */
#include "mail/text_file_packet.h"

#include <gtest/gtest.h>

#include "base/port_settings.h"
#include "mail/net_packet.h"
#include "platform/dos/find_files.h"
#include "platform/runtime/clock.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::TempTree;

class TextFilePacket : public ::testing::Test {
 protected:
  TextFilePacket() {
    node_.Port = "001";
    node_.NodeDrive = "C";
    node_.Setup.IdNode = "OWN";
    node_.Setup.IdDomain = "TVL.DE";
  }

  // Searches for *.* and not *.PKT, so a file with another extension would be counted too.
  std::vector<std::string> Packets() const {
    std::vector<std::string> names;
    auto found = FindFiles("C:\\TORVEL\\NET_TMP\\*.*");
    for (const auto& f : *found)
      names.push_back(f.Name);
    return names;
  }

  TempTree tree_;
  // Fixes the time at 15 March 2024, 10:07, which appears as 2403151007 in the header. clockScope_
  // refers to this object, so clock_ must be declared before it and outlive it.
  VirtualClock clock_{DateTime{2024, 3, 15, 10, 7, 0, 0, 5}};
  ScopedClock clockScope_{clock_};
  NodeSettings node_;
};

TEST_F(TextFilePacket, WritesOneMessageWithTheFileAsBody) {
  // The body has to end before the first of the two Ctrl-Z, and the stated length must leave both
  // out.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\LISTE.TXT",
                  "Zeile 1\r\nZeile 2\r\n\x1A\x1A");
  std::string path =
      WriteTextFilePacket(node_, "C:\\TORVEL\\PROGRAMM\\LISTE.TXT",
                          "TVL-NET/DATEIEN", "Neue Dateien", "SYSOP@OWN");
  ASSERT_FALSE(path.empty());
  std::string bytes = tree_.ReadFile(path);
  // The empty line at the end is the route, which a local message does not have yet.
  std::string head =
      "TVL-NET/DATEIEN\r\nNeue Dateien\r\nSYSOP@OWN\r\n2403151007\r\n\r\n";
  ASSERT_EQ(bytes.substr(0, head.size()), head);
  MemoryPacketInput input(bytes);
  TCurrentMessage message;
  PacketReaderSettings settings;
  PacketStatistics statistics;
  ASSERT_TRUE(ReadPacketHeader(input, message, false, settings, statistics));
  EXPECT_EQ(message.Kind, "T");
  // The number before the @ is made anew for each message, so only the part from the @ on is
  // compared.
  EXPECT_EQ(message.MessageId.substr(message.MessageId.find('@')),
            "@OWN.TVL.DE");
  EXPECT_EQ(ReadMessageBody(input, message), "Zeile 1\r\nZeile 2\r\n");
  // Nothing may follow the body, neither a second message nor the Ctrl-Z bytes.
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ(Packets().size(), 1u);
}

TEST_F(TextFilePacket, EmptySourceGivesTheHeaderAloneAndEveryCallItsOwnPacket) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\LEER.TXT", "");
  std::string first = WriteTextFilePacket(
      node_, "C:\\TORVEL\\PROGRAMM\\LEER.TXT", "A@B", "x", "C@D");
  std::string second = WriteTextFilePacket(
      node_, "C:\\TORVEL\\PROGRAMM\\LEER.TXT", "A@B", "x", "C@D");
  // Source and header arguments are the same in both calls, so the paths can differ only through
  // the unique name.
  EXPECT_NE(first, second);
  std::string bytes = tree_.ReadFile(first);
  // The last 6 bytes are the kind line and the length line "0", with no body behind them.
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "T\r\n0\r\n");
  EXPECT_EQ(Packets().size(), 2u);
}

TEST_F(TextFilePacket, MissingSourceWritesNothingAfterItsWait) {
  std::string path = WriteTextFilePacket(node_, "C:\\TORVEL\\PROGRAMM\\NIX.TXT",
                                         "A@B", "x", "C@D");
  EXPECT_TRUE(path.empty());
  EXPECT_TRUE(Packets().empty());
  // The wait of 1000 ms is booked on the virtual clock as 1000000 microseconds.
  EXPECT_EQ(clock_.SleptMicros(), 1000000);
}

}  // namespace
}  // namespace torvel
