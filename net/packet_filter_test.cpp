/*
 * Runs FilterServerMail on a test install tree and checks which packets remain in NET and which
 * lines the screen shows. The fixture lays out a small net, a server list and two flagged boards;
 * a test changes some of these inputs, writes packets, calls Filter and compares the names left.
 * The last two tests check the text and bit rules directly, without the fixture.
 */
#include "net/packet_filter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_routines.h"
#include "net/net_list_test_fixture.h"
#include "net/net_test_fixture.h"
#include "tests/support/scoped_variable.h"

namespace torvel {
namespace {

using testing::TestMessage;
// The recipient comes first and the sender second; both are text, so exchanging them would still
// compile.
constexpr auto Outgoing = testing::OutgoingMessage;

constexpr const char* kNet = "C:\\TORVEL\\NET\\";

// The name is padded to 80 columns before the first bar, so the list reader has to separate the
// board name from the columns after it. 0xB3 is the vertical line of code page 437.
std::string ListLine(const std::string& board) {
  return PadRight(board, 80) + " \xB3 0 0 0 0 \xB3 Verwalter";
}

class PacketFilter : public testing::NetTest {
 protected:
  // NODES.TVL is written as pairs of a box and the box above it; TOP names itself. Mail from OWN
  // to B2 thus runs over SRV, TOP and ALPHA, with SRV as the next hop.
  PacketFilter() {
    // TOP is the root; this box OWN polls SRV and serves P1.
    net_.WriteLines("NODES.TVL", {"TOP", "TOP", "SRV", "TOP", "OWN", "SRV",
                                  "P1", "OWN", "ALPHA", "TOP", "B2", "ALPHA"});
    // LOKAL and PT are missing from the node list and become known only through LNL.TVL and
    // AddSystem; the packets C2 and C3 depend on that.
    net_.WriteLines("LNL.TVL", {"LOKAL"});
    net_.AddSystem("PT");
    net_.WriteLines("BLISTE.TXT",
                    {ListLine("TVL-NET/LISTED"), ListLine("TVL-NET/Mixed"),
                     ListLine("TVL-NET/KLEIN")});
    // Bit 2 is flag 3, which lets a board go to the server without being listed. Bit 4 below is
    // flag 5, which gives no such right, so TVL-NET/LOCAL counts as unknown.
    AddBoardWithSwitches("TVL-NET/FLAGGED", 1u << 2);
    AddBoardWithSwitches("TVL-NET/LOCAL", 1u << 4);
  }

  // bretter.TVL holds just the boards added here.
  void AddBoardWithSwitches(const std::string& name, uint16_t switches) {
    // Only the first call empties the file, which drops any boards already there; later calls add
    // their record behind the earlier ones.
    if (!boardsWritten_)
      net_.Write("bretter.TVL", "");
    boardsWritten_ = true;
    auto board = ZeroRecord<TBoardRecord>();
    board.Kind = kBoardNet;
    board.Name = name;
    board.Switches = switches;
    net_.Write("bretter.TVL", net_.Read("bretter.TVL") + RecordToBytes(board));
  }

  void WritePacket(const std::string& name, const TestMessage& message) {
    net_.Tree().WriteFile(kNet + name, testing::PacketOf({message}));
  }

  std::vector<std::string> Packets() const {
    return testing::NetTestTree::Names(std::string(kNet) + "*.PKT");
  }

  // Takes the settings anew on each call, after the test has changed its files, and hands over a
  // copy of its own because the filter modifies them.
  void Filter() {
    NetSettings settings = net_.Settings();
    FilterServerMail(settings);
  }

  std::string ScreenText() const { return DumpScreenText(screen_); }
  bool Shows(const std::string& text) const {
    return ScreenText().find(text) != std::string::npos;
  }

  // Keeps a SERVER variable of the surrounding environment from changing the route; the one test
  // that needs a value sets its own for its duration.
  testing::ScopedVariable server_{"SERVER", nullptr};
  bool boardsWritten_ = false;
};

struct FilterCase {
  const char* Packet;
  const char* Recipient;
  const char* Sender;
  bool Kept;
  const char* Line;  // shown for this packet; "" none
};

// The rows are in order of packet name, because the kept names are collected in this order and
// compared as a vector with the directory listing. A new row must fit into that order.
const FilterCase kCases[] = {
    {"A1.PKT", "TVL-NET/LISTED", "HANS@OWN", true, "A1.PKT"},
    {"A2.PKT", "TVL-NET/MIXED", "HANS@OWN", true, "A2.PKT"},
    {"A3.PKT", "TVL-NET/UNLISTED", "HANS@OWN", false,
     "(Mail an SERVER) Lösche Netzmail: TVL-NET/UNLISTED"},
    {"A4.PKT", "TVL-NET/FLAGGED", "HANS@OWN", true, "A4.PKT"},
    {"A5.PKT", "TVL-NET/LOCAL", "HANS@OWN", false,
     "(Mail an SERVER) Lösche Netzmail: TVL-NET/LOCAL"},
    {"B1.PKT", "EVA@OWN", "HANS@OWN", false, ""},
    {"B2.PKT", "EVA@ALPHA", "HANS@OWN", true, ""},
    {"B3.PKT", "EVA@P1", "HANS@OWN", false,
     "EVA@P1 wird gelöscht wegen Routweg: OWN -> P1"},
    {"B4.PKT", "EVA@NIRGENDS", "HANS@OWN", false,
     "NIRGENDS ist kein bekannter Server im Netz. Mail gelöscht (NODES.TVL)"},
    {"B5.PKT", "EVA@B2", "HANS@OWN", true, ""},
    {"C1.PKT", "TVL-NET/LISTED", "HANS@FREMD", false,
     "-- HANS@FREMD ist nicht beim Server angemeldet. Mail gelöscht. "
     "(NODES.TVL)"},
    {"C2.PKT", "TVL-NET/LISTED", "HANS@LOKAL", true, "C2.PKT"},
    {"C3.PKT", "TVL-NET/LISTED", "HANS@PT", true, "C3.PKT"},
    {"C4.PKT", "TVL-NET/NIX", "HANS@FREMD2", false,
     "-- HANS@FREMD2 ist nicht beim Server angemeldet. Mail gelöscht. "
     "(NODES.TVL)"},
};

TEST_F(PacketFilter, EachPacketIsKeptOrDeletedByItsFirstMessage) {
  for (const FilterCase& c : kCases)
    WritePacket(c.Packet, Outgoing(c.Recipient, c.Sender));
  // One run handles all packets together, so a row also shows that deleting its neighbours does
  // not affect it.
  Filter();
  std::vector<std::string> kept;
  for (const FilterCase& c : kCases) {
    SCOPED_TRACE(c.Packet);
    if (c.Kept)
      kept.push_back(c.Packet);
    // An empty Line leaves the screen unchecked for that row.
    if (*c.Line != '\0') {
      EXPECT_TRUE(Shows(c.Line)) << ScreenText();
    }
  }
  EXPECT_EQ(Packets(), kept);
  EXPECT_TRUE(Shows("Prüfe Bretter an den SERVER..."));
  EXPECT_TRUE(Shows("*** OK ***"));
  // A packet already deleted for its sender gets no second line.
  EXPECT_FALSE(Shows("Netzmail: TVL-NET/NIX"));
  // B1 is addressed to this box itself and is deleted without a word.
  EXPECT_FALSE(Shows("EVA@OWN"));
}

TEST_F(PacketFilter, OnTheMainServerBoardMessagesAreNeverDeleted) {
  net_.WritePollSettings("TOP", "TOP", "TOP");
  WritePacket("A.PKT", Outgoing("TVL-NET/UNLISTED", "HANS@TOP"));
  WritePacket("B.PKT", Outgoing("TVL-NET/LISTED", "HANS@TOP"));
  Filter();
  EXPECT_EQ(Packets(), (std::vector<std::string>{"A.PKT", "B.PKT"}));
  EXPECT_FALSE(Shows("Netzmail"));
  // Even a listed board is not named, since on the main server the board test that writes the
  // packet name is not run.
  EXPECT_FALSE(Shows("B.PKT"));
}

TEST_F(PacketFilter, TheMainServerTestIsTheSameForEveryPacket) {
  // POLL.TVL still names this box as the root; the node list says TOP.
  net_.WritePollSettings("OWN", "SRV", "OWN");
  WritePacket("A.PKT", Outgoing("TVL-NET/UNLISTED", "HANS@OWN"));
  // The private message stands between the two board messages, so a root that changed during its
  // route lookup would let A and C be treated differently.
  WritePacket("B.PKT", Outgoing("EVA@ALPHA", "HANS@OWN"));
  WritePacket("C.PKT", Outgoing("TVL-NET/UNLISTED2", "HANS@OWN"));
  Filter();
  EXPECT_EQ(Packets(), (std::vector<std::string>{"B.PKT"}));
}

TEST_F(PacketFilter, WithoutNodeListThisBoxesMailIsKept) {
  // Without the list no box can be called unknown, so even the sender HANS@FREMD stays, whose mail
  // is deleted in the case table.
  DeleteFileIfExists("C:\\TORVEL\\PROGRAMM\\NODES.TVL");
  WritePacket("A.PKT", Outgoing("TVL-NET/LISTED", "HANS@OWN"));
  WritePacket("B.PKT", Outgoing("EVA@ALPHA", "HANS@OWN"));
  WritePacket("C.PKT", Outgoing("TVL-NET/LISTED", "HANS@FREMD"));
  // A private message to a point of this box never goes to the server.
  WritePacket("D.PKT", Outgoing("EVA@PT", "HANS@OWN"));
  Filter();
  EXPECT_EQ(Packets(), (std::vector<std::string>{"A.PKT", "B.PKT", "C.PKT"}));
  EXPECT_TRUE(Shows("EVA@PT wird gelöscht wegen Routweg: OWN -> PT"));
}

TEST_F(PacketFilter, WithoutBoardListOnlyFlaggedBoardsGoToTheServer) {
  // With the list gone even TVL-NET/LISTED is unknown. B.PKT also shows that a lower-case
  // recipient finds the flagged board.
  DeleteFileIfExists("C:\\TORVEL\\PROGRAMM\\BLISTE.TXT");
  WritePacket("A.PKT", Outgoing("TVL-NET/LISTED", "HANS@OWN"));
  WritePacket("B.PKT", Outgoing("tvl-net/flagged", "HANS@OWN"));
  WritePacket("C.PKT", Outgoing("TVL-NET/LOCAL", "HANS@OWN"));
  Filter();
  EXPECT_EQ(Packets(), (std::vector<std::string>{"B.PKT"}));
}

TEST_F(PacketFilter, ServerIniKeepsBoardsAndBranchesAwayFromTheServer) {
  // The empty line must exclude nothing. The third line differs in case from the board of E.PKT
  // and so does not match it, and D.PKT stays because private mail is exempt from SERVER.INI.
  net_.WriteLines("SERVER.INI", {"INTERN", "", "tvl-net/klein"});
  WritePacket("A.PKT", Outgoing("TVL-NET/INTERN/A", "HANS@OWN"));
  WritePacket("B.PKT", Outgoing("/X/INTERN", "HANS@OWN"));
  WritePacket("C.PKT", Outgoing("TVL-NET/LISTED", "HANS@OWN"));
  WritePacket("D.PKT", Outgoing("INTERN@ALPHA", "HANS@OWN"));
  WritePacket("E.PKT", Outgoing("TVL-NET/KLEIN", "HANS@OWN"));
  Filter();
  EXPECT_EQ(Packets(), (std::vector<std::string>{"C.PKT", "D.PKT", "E.PKT"}));
  EXPECT_TRUE(Shows("--- TVL-NET/INTERN/A wurde gelöscht (SERVER.INI) ..."));
  EXPECT_TRUE(Shows("--- /X/INTERN wurde gelöscht (SERVER.INI) ..."));
  EXPECT_TRUE(Shows("tvl-net/klein"));
  // The notice in its colours: bright green, then bright blue.
  int row = 0;
  for (int y = 1; y <= 25 && row == 0; ++y)
    if (RowText(screen_, y).find("[SERVER.INI gefunden]-") == 0)
      row = y;
  ASSERT_NE(row, 0) << ScreenText();
  EXPECT_EQ(screen_.CellAt(1, row).Attribute, 0x0A);
  // The marker takes 22 columns, so column 23 is the first of the blue text. Marker and sentence
  // have 22 + 87 = 109 characters and fill two rows of 80, which puts the first listed line at row
  // + 2.
  EXPECT_EQ(screen_.CellAt(23, row).Attribute, 0x09);
  EXPECT_EQ(screen_.CellAt(1, row + 2).Attribute, 0x09);  // a listed line
}

TEST_F(PacketFilter, AnUnreadablePacketDoesNotStopTheOthers) {
  WritePacket("A.PKT", Outgoing("TVL-NET/UNLISTED", "HANS@OWN"));
  // On Linux this file can be opened, but reading it from offset 0 fails, so the read error is
  // tested and not the failed open. C and D come after it and must still be judged.
  std::filesystem::create_symlink(
      "/proc/self/mem", net_.Tree().HostPath("C:\\TORVEL\\NET\\B.PKT"));
  WritePacket("C.PKT", Outgoing("TVL-NET/UNLISTED2", "HANS@OWN"));
  WritePacket("D.PKT", Outgoing("TVL-NET/LISTED", "HANS@OWN"));
  Filter();
  EXPECT_EQ(Packets(), (std::vector<std::string>{"B.PKT", "D.PKT"}));
  EXPECT_TRUE(Shows("*** OK ***"));
}

TEST_F(PacketFilter, TheServerOfThisPollDecidesTheRoute) {
  // The next hop to ALPHA is still SRV. With SRV as the polled server the same mail is kept, as
  // B2.PKT shows in the case table; with ALPHA polled it no longer fits the route.
  testing::ScopedVariable server("SERVER", "ALPHA");
  WritePacket("A.PKT", Outgoing("EVA@ALPHA", "HANS@OWN"));
  Filter();
  EXPECT_TRUE(Packets().empty());
  EXPECT_TRUE(Shows("EVA@ALPHA wird gelöscht wegen Routweg: OWN -> ALPHA"));
}

TEST_F(PacketFilter, WithoutPollSettingsTheFilterStopsBeforeAnyPacket) {
  DeleteFileIfExists("C:\\TORVEL\\PROGRAMM\\POLL.TVL");
  // Both sender and board are unknown, so this packet would be deleted if any test reached it;
  // that it remains proves the early stop.
  WritePacket("A.PKT", Outgoing("TVL-NET/UNLISTED", "HANS@FREMD"));
  try {
    Filter();
    // Without this line the test would pass the try block unnoticed when no error is raised.
    ADD_FAILURE() << "no run-time error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kFileNotFound);
  }
  EXPECT_EQ(Packets(), (std::vector<std::string>{"A.PKT"}));
}

TEST(PacketFilterRules, ServerIniLinesMatchAnywhereWithCase) {
  // "Lokal" is found in "/Z/Lokales" but not in "/Z/LOKALES", and the empty first line must not
  // make every case true.
  const std::vector<std::string> lines = {"", "/INTERN", "Lokal"};
  const std::pair<const char*, bool> cases[] = {
      {"TVL-NET/INTERN", true}, {"/INTERN/X", true},  {"/Z/LOKALES", false},
      {"/Z/Lokales", true},     {"TVL-NET/A", false}, {"", false},
  };
  for (const auto& [recipient, excluded] : cases)
    EXPECT_EQ(IsExcludedByServerIni(recipient, lines), excluded) << recipient;
  EXPECT_FALSE(IsExcludedByServerIni("X", {""}));
}

TEST(PacketFilterRules, BoardFlagsAreTheBitsOfTheSwitchWord) {
  // 0x8004 has bits 15 and 2 set, which are flags 16 and 3.
  SwitchFlags flags = DecodeBoardFlags(0x8004);
  for (int i = 1; i <= 16; ++i)
    EXPECT_EQ(flags[i], i == 3 || i == 16) << i;
  // 0xFFFB has every bit set except bit 2, so flag 3 must be off although all its neighbours are
  // on.
  EXPECT_FALSE(DecodeBoardFlags(0xFFFB)[kBoardFlagToServer]);
}

}  // namespace
}  // namespace torvel
