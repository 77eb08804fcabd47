// For the tests of the network program: an installation tree with the
// settings files of a box OWN below the poll server SRV, users, boards,
// registered systems and packets, written record by record; readers for
// what the distribution leaves; and the screen, keyboard and a virtual
// clock of the local screen tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/screen_test_fixture.h"
#include "base/system_file.h"
#include "base/user_file.h"
#include "mail/mail_index.h"
#include "mail/net_packet.h"
#include "net/net_settings.h"
#include "platform/dos/find_files.h"
#include "platform/runtime/random_source.h"
#include "tests/support/temp_tree.h"

namespace torvel::testing {

// One message of a packet, with the body behind it.
struct TestMessage {
  std::string Recipient;
  std::string Subject = "Betreff";
  std::string Sender = "HANS@ALPHA";
  std::string DateStamp = "2403150930";
  std::string Route = "ALPHA SRV";
  std::string MessageId = "1@ALPHA.DE";
  std::string Kind = "T";
  std::string Body = "Hallo\r\n";
  std::string Length;  // empty: the body's size
};

// The messages as packet bytes.
inline std::string PacketOf(const std::vector<TestMessage>& messages) {
  std::string bytes;
  for (const TestMessage& m : messages) {
    TNetPacketHeader header{m.Recipient, m.Subject,   m.Sender, m.DateStamp,
                            m.Route,     m.MessageId, m.Kind,   m.Length};
    if (m.Length.empty())
      bytes += WritePacketMessage(header, m.Body, false, "");
    else
      bytes += WritePacketHeader(header, false, "") + m.Body;
  }
  return bytes;
}

// A message read back from a packet or a collection.
struct ReadMessage {
  TCurrentMessage Header;
  std::string Body;
};

inline std::vector<ReadMessage> MessagesOf(const std::string& bytes) {
  std::vector<ReadMessage> out;
  MemoryPacketInput input(bytes);
  PacketReaderSettings settings;
  settings.AcceptEveryBoard = true;
  PacketStatistics statistics;
  TCurrentMessage message;
  while (ReadPacketHeader(input, message, false, settings, statistics))
    out.push_back({message, ReadMessageBody(input, message)});
  return out;
}

class NetTestTree {
 public:
  static constexpr const char* kProgram = "C:\\TORVEL\\PROGRAMM\\";
  static constexpr const char* kNetTmp = "C:\\TORVEL\\NET_TMP\\";

  NetTestTree() {
    WritePollSettings();
    WriteSetup();
    Write("ADR&IRQ.TVL", std::string(24, '\0'));
    Write("TVLMAIL.001", "0\r\n");
    Write("TORVEL.NR", "1\r\n");
    Write("Tvlmail.TVL", "");
    Write("bretter.TVL", "");
    Write("TVLUser.TVL", "");
  }

  TempTree& Tree() { return tree_; }
  const TempTree& Tree() const { return tree_; }

  void Write(const std::string& programFile, std::string_view bytes) {
    tree_.WriteFile(kProgram + programFile, bytes);
  }
  std::string Read(const std::string& programFile) const {
    return tree_.ReadFile(kProgram + programFile);
  }
  bool Has(const std::string& programFile) const {
    return tree_.Exists(kProgram + programFile);
  }

  void WritePollSettings(const std::string& own = "OWN",
                         const std::string& server = "SRV",
                         const std::string& main = "TOP",
                         uint16_t switches = 0) {
    Poll = ZeroRecord<TPollSettings>();
    Poll.OwnNode = own;
    Poll.PollServer = server;
    Poll.MainServer = main;
    Poll.DialAttempts = "3";
    Poll.Switches = switches;
    Write("POLL.TVL", RecordToBytes(Poll));
  }

  void WriteSetup(const std::string& sysop = "Sysop") {
    Setup = ZeroRecord<TSetupRecord>();
    Setup.BoxName = "Testbox";
    Setup.SysopName = sysop;
    Setup.IdNode = "OWN";
    Setup.IdDomain = "TVL.DE";
    Write("TVL_SETUP.CFG", RecordToBytes(Setup));
  }

  void AddUsers(const std::vector<std::string>& names) {
    std::string bytes = Read("TVLUser.TVL");
    for (const std::string& name : names) {
      auto user = ZeroRecord<TUserRecord>();
      user.UserName = name;
      user.Level = 10;
      bytes += RecordToBytes(user);
    }
    Write("TVLUser.TVL", bytes);
  }

  // A board with its directory and empty index; the list is written in
  // the order the boards are added (tests add them sorted).
  TBoardRecord AddBoard(const std::string& name, int directory,
                        uint8_t kind = kBoardNet, uint8_t contentLevel = 0) {
    auto board = ZeroRecord<TBoardRecord>();
    board.Kind = kind;
    board.Name = name;
    board.Directory = std::to_string(directory);
    board.Drive = "C";
    board.ContentLevel = contentLevel;
    board.Switches = kBoardActiveBit;
    Write("bretter.TVL", Read("bretter.TVL") + RecordToBytes(board));
    tree_.WriteFile(BoardIndex(directory), "");
    return board;
  }

  void AddSystem(const std::string& name, uint16_t rights = 0,
                 const std::string& level = "0",
                 const std::string& domain = "") {
    auto system = ZeroRecord<TSystemRecord>();
    system.Name = name;
    system.Domain = domain;
    system.Level = level;
    system.Rights = rights;
    Write("NETCALL.TVL", Read("NETCALL.TVL") + RecordToBytes(system));
  }

  void WriteLines(const std::string& programFile,
                  const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
      text += line + "\r\n";
    Write(programFile, text);
  }

  void WritePacket(const std::string& name,
                   const std::vector<TestMessage>& messages) {
    tree_.WriteFile(kNetTmp + name, PacketOf(messages));
  }

  static std::string BoardDir(int directory) {
    return "C:\\TORVEL\\BRETTER\\" + std::to_string(directory);
  }
  static std::string BoardIndex(int directory) {
    return BoardDir(directory) + "\\Tvlmail.TVL";
  }
  std::vector<TMailIndexRecord> BoardIndexRecords(int directory) const {
    return ReadMailIndex(BoardIndex(directory));
  }
  std::vector<TMailIndexRecord> PrivateIndex() const {
    return ReadMailIndex(std::string(kProgram) + "Tvlmail.TVL");
  }

  // The names in a DOS directory matching a pattern, sorted.
  static std::vector<std::string> Names(const std::string& pattern) {
    std::vector<std::string> names;
    auto found = FindFiles(pattern);
    if (found)
      for (const FoundFile& file : *found)
        names.push_back(file.Name);
    return names;
  }

  // Every message of the packets matching the pattern.
  std::vector<ReadMessage> MessagesIn(const std::string& pattern) const {
    std::vector<ReadMessage> all;
    std::string dir = pattern.substr(0, pattern.rfind('\\') + 1);
    for (const std::string& name : Names(pattern))
      for (ReadMessage& m : MessagesOf(tree_.ReadFile(dir + name)))
        all.push_back(std::move(m));
    return all;
  }

  std::vector<TBoardRecord> Boards() const {
    std::string bytes = Read("bretter.TVL");
    std::vector<TBoardRecord> boards;
    for (std::size_t i = 0; i + 479 <= bytes.size(); i += 479)
      boards.push_back(RecordFromBytes<TBoardRecord>(bytes.substr(i, 479)));
    return boards;
  }

  // The settings a run of TVL_TOSS 001 would have.
  NetSettings Settings() const {
    NetSettings settings;
    settings.Node.Port = "001";
    settings.Node.NodeDrive = "C";
    settings.Node.Setup = Setup;
    settings.Poll = Poll;
    return settings;
  }

  TPollSettings Poll = ZeroRecord<TPollSettings>();
  TSetupRecord Setup = ZeroRecord<TSetupRecord>();

 private:
  TempTree tree_;
};

// The local screen test frame with a net tree in it.
class NetTest : public LocalScreenTest {
 protected:
  NetTest() { SetNodeDriveLetter("C"); }
  ~NetTest() override { SetNodeDriveLetter(""); }

  NetTestTree net_;
};

}  // namespace torvel::testing
