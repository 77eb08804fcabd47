/*
 * Checks the lists made from the node and board tables, and the tables made the other way for the
 * server. A test typically writes a dBASE table into the fixture's file tree, calls one of the
 * free functions with node_, and compares the resulting files or the screen text. NODES.DBF
 * becomes NODES.TVL, ENDE and POINTS.TVL; BLISTE.DBF becomes BLISTE.TVL and BLISTE.TXT. Calls are
 * linked through these files, so a second call in a test also shows how it treats what the first
 * one left. Arriving tables wait in NET_TMP until a take-over call accepts them.
 */
#include "net/board_lists.h"

#include <gtest/gtest.h>

#include "base/dbase_file.h"
#include "base/text_routines.h"
#include "net/net_list_test_fixture.h"
#include "net/net_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::BoardRow;
using testing::BoardTableBytes;
using testing::NodePairs;
using testing::NodeTableBytes;

constexpr const char* kNetDir = "C:\\TORVEL\\NET\\";
constexpr const char* kSendDir = "C:\\TORVEL\\SEND\\";

// TOP is the root; SRV serves OWN, this box, which serves two points.
const NodePairs kTree = {{"TOP", "TOP"}, {"Srv", "top"}, {"OWN", "SRV"},
                         {"P1", "own"},  {"P2", "OWN"},  {"ELSE", "TOP"}};

class BoardLists : public testing::NetTest {
 protected:
  // The node settings are copied once here; a later change to the settings of net_ would not reach
  // the calls.
  BoardLists() { node_ = net_.Settings().Node; }

  void WriteNodeTable(const NodePairs& nodes) {
    net_.Write("NODES.DBF", NodeTableBytes(nodes));
  }
  void WriteBoardTable(const std::vector<BoardRow>& boards) {
    net_.Write("BLISTE.DBF", BoardTableBytes(boards));
  }
  std::string NetFile(const std::string& name) const {
    return net_.Tree().ReadFile(kNetDir + name);
  }
  std::vector<TBoardListRecord> BoardListRecords() const {
    std::string bytes = net_.Read("BLISTE.TVL");
    std::vector<TBoardListRecord> records;
    // Only whole records of 370 bytes are taken: 1110 bytes give three, and a shorter rest is
    // dropped without notice, so the file size has to be checked separately.
    for (std::size_t i = 0; i + 370 <= bytes.size(); i += 370)
      records.push_back(RecordFromBytes<TBoardListRecord>(bytes.substr(i)));
    return records;
  }
  // The net tree's files as they stand.
  std::vector<std::string> NetListFiles() const {
    return {net_.Read("NODES.TVL"), NetFile("ENDE"), net_.Read("POINTS.TVL")};
  }

  NodeSettings node_;
};

// Each pair becomes two lines, node first and then its server, both in upper case: {"Srv", "top"}
// gives SRV and TOP.
TEST_F(BoardLists, NodesListHoldsUpperCasedPairsInTableOrder) {
  WriteNodeTable(kTree);
  WriteNodesList(node_);
  EXPECT_EQ(
      net_.Read("NODES.TVL"),
      "TOP\r\nTOP\r\nSRV\r\nTOP\r\nOWN\r\nSRV\r\nP1\r\nOWN\r\nP2\r\nOWN\r\n"
      "ELSE\r\nTOP\r\n");
}

// TOP, SRV and OWN are each named as a server and drop out; P1, P2 and ELSE remain, in table
// order. NODES.TVL has to appear as well, although only the end points were asked for.
TEST_F(BoardLists, EndPointsAreTheNodesThatServeNobody) {
  WriteNodeTable(kTree);
  WriteNetEndPoints(node_);
  EXPECT_EQ(NetFile("ENDE"), "P1\r\nP2\r\nELSE\r\n");
  EXPECT_TRUE(net_.Has("NODES.TVL"));
  // The work file holds what the last node serves.
  EXPECT_TRUE(net_.Has("INFO"));
  EXPECT_EQ(net_.Read("INFO"), "");
}

// A node that is its own server counts among those it serves, hence 3 for TOP. The work file is
// replaced by each call: nobody is served by OWN, so the second call leaves it empty.
TEST_F(BoardLists, ServedNodesAreWrittenToTheWorkFile) {
  const std::vector<NodeTableEntry> nodes = {
      {"TOP", "TOP"}, {"SRV", "TOP"}, {"ELSE", "TOP"}, {"OWN", "SRV"}};
  EXPECT_EQ(WriteServedNodes(node_, "TOP", nodes), 3u);
  EXPECT_EQ(net_.Read("INFO"), "TOP\r\nSRV\r\nELSE\r\n");
  EXPECT_EQ(WriteServedNodes(node_, "OWN", nodes), 0u);
  EXPECT_EQ(net_.Read("INFO"), "");
}

// ROOT and NONE are named as servers but have no record of their own, so they take none of the
// listed nodes out.
TEST_F(BoardLists, WithoutServerReferencesEveryNodeIsAnEndPoint) {
  WriteNodeTable({{"A", "ROOT"}, {"B", "ROOT"}, {"C", "NONE"}});
  WriteNetEndPoints(node_);
  EXPECT_EQ(NetFile("ENDE"), "A\r\nB\r\nC\r\n");
}

TEST_F(BoardLists, OwnPointsAreTheNodesServedByThisBox) {
  WriteNodeTable(kTree);
  WriteOwnPoints(node_, "own");
  EXPECT_EQ(net_.Read("POINTS.TVL"), "P1\r\nP2\r\n");
  // A good table in which nobody is served by the given box empties the list. This differs from an
  // unusable table, which leaves the old list in place.
  WriteOwnPoints(node_, "NOBODY");
  EXPECT_EQ(net_.Read("POINTS.TVL"), "");
}

// A pair is dropped when either name is not plain, so GOOD falls out because of its server. A CR
// inside a name would also break the lists, which hold one name per line.
TEST_F(BoardLists, NodeNamesThatAreNoPlainNamesAreLeftOut) {
  WriteNodeTable({{"TOP", "TOP"},
                  {"..\\EVIL", "TOP"},
                  {"A\rB", "TOP"},
                  {"LONGNAME9", "TOP"},
                  {"A.B", "TOP"},
                  {"GOOD", "C:\\X"},
                  {"", "TOP"},
                  {"ALPHA", "TOP"}});
  WriteNetEndPoints(node_);
  WriteOwnPoints(node_, "TOP");
  EXPECT_EQ(net_.Read("NODES.TVL"), "TOP\r\nTOP\r\nALPHA\r\nTOP\r\n");
  EXPECT_EQ(NetFile("ENDE"), "ALPHA\r\n");
  EXPECT_EQ(net_.Read("POINTS.TVL"), "TOP\r\nALPHA\r\n");
  for (const char* name : {"TOP", "ALPHA", "P-1", "X_Y", "ABCDEFGH"})
    EXPECT_TRUE(IsPlainNodeName(name)) << name;
  // Eight characters are the limit, so ABCDEFGH passes and ABCDEFGHI does not; NUL is refused as a
  // DOS device name.
  for (const char* name :
       {"", "A.B", "ABCDEFGHI", "A B", "..", "A\\B", "NUL", "A:", "A*"})
    EXPECT_FALSE(IsPlainNodeName(name)) << name;
}

TEST_F(BoardLists, ARecordThatDoesNotReadWholeIsNotTakenTwice) {
  std::string bytes = NodeTableBytes({{"TOP", "TOP"}, {"ALPHA", "TOP"}});
  // The header counts a third record that the file holds only in part.
  bytes[4] = 3;
  // The record count of a dBASE header starts at byte 4, lowest byte first. The closing byte is
  // removed so that the 20 blanks follow ALPHA's record directly, like the start of a third.
  bytes.pop_back();
  bytes += std::string(20, ' ');
  net_.Write("NODES.DBF", bytes);
  // If the failed read left ALPHA's record in the buffer and it were used again, a second ALPHA
  // pair would show up here.
  WriteNodesList(node_);
  EXPECT_EQ(net_.Read("NODES.TVL"), "TOP\r\nTOP\r\nALPHA\r\nTOP\r\n");
}

// The lists made from a good table are the reference. Each bad table goes through all three
// writers, so one that emptied its file before judging the table would fail the comparison.
TEST_F(BoardLists, AnUnusableNodeTableLeavesTheNetListsAsTheyAre) {
  WriteNodeTable(kTree);
  WriteNetEndPoints(node_);
  WriteOwnPoints(node_, "OWN");
  const std::vector<std::string> before = NetListFiles();
  const std::string good = NodeTableBytes(kTree);
  // The cases fail at different stages: the header, the file type, the record count, the fields,
  // and last the names, where records can be read but none is usable.
  const std::vector<std::pair<const char*, std::string>> tables = {
      {"cut inside the header", good.substr(0, 200)},
      {"no dBASE file", std::string(400, 'x')},
      {"no records", NodeTableBytes({})},
      {"no SERVER field",
       testing::DbaseIIIBytes({{"NODENAME", 'C', 8}}, {{{"TOP"}}})},
      {"no plain names", NodeTableBytes({{"A/B", "TOP"}, {"..", ".."}})},
  };
  for (const auto& [what, bytes] : tables) {
    SCOPED_TRACE(what);
    net_.Write("NODES.DBF", bytes);
    WriteNodesList(node_);
    WriteNetEndPoints(node_);
    WriteOwnPoints(node_, "OWN");
    EXPECT_EQ(NetListFiles(), before);
  }
  DeleteFileIfExists("C:\\TORVEL\\PROGRAMM\\NODES.DBF");
  WriteNetEndPoints(node_);
  EXPECT_EQ(NetListFiles(), before);
}

// ---- the board list

const std::vector<BoardRow> kBoards = {
    {"TVL-NET/ALLGEMEIN", "Hans Meier", "Alles", "und noch mehr", "0123"},
    {"/Z-NETZ/" + std::string(55, 'N'), std::string(64, 'V'),
     std::string(79, 'i'), std::string(90, 'j'), "9999"},
    {"TVL-NET/LEER", "", "", "", "1111"},
};

// The row's last value is split into digits: "0123" gives content level 0, write level 1, read
// level 2 and node level 3. M, N, L and X are not among the values given in the row.
TEST_F(BoardLists, BoardListRecordsComeFromTheTableFields) {
  WriteBoardTable(kBoards);
  ImportBoardList(node_);
  std::vector<TBoardListRecord> records = BoardListRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(net_.Read("BLISTE.TVL").size(), 3u * 370);
  const TBoardListRecord& first = records[0];
  EXPECT_EQ(first.NetBoard.Get(), "TVL-NET/ALLGEMEIN");
  EXPECT_EQ(first.Marker.Get(), "M");
  EXPECT_EQ(first.New.Get(), "N");
  EXPECT_EQ(first.Manager.Get(), "Hans Meier");
  EXPECT_EQ(first.Info1.Get(), "Alles");
  EXPECT_EQ(first.Info2.Get(), "und noch mehr");
  EXPECT_EQ(first.Info3.Get(), "");
  EXPECT_EQ(first.Local.Get(), "L");
  EXPECT_EQ(first.Marked.Get(), "X");
  EXPECT_EQ(first.ContentLevel.Get(), "0");
  EXPECT_EQ(first.WriteLevel.Get(), "1");
  EXPECT_EQ(first.ReadLevel.Get(), "2");
  EXPECT_EQ(first.NodeLevel.Get(), "3");
  EXPECT_EQ(first.BoardType.Get(), "N");  // cut to its string[1]
  // Values longer than their fields are cut to them.
  const TBoardListRecord& second = records[1];
  EXPECT_EQ(second.NetBoard.Get(),
            ("/Z-NETZ/" + std::string(55, 'N')).substr(0, 50));
  // 64 V are cut to 60 and 90 j to 79, while 79 i fill their field exactly.
  EXPECT_EQ(second.Manager.Get(), std::string(60, 'V'));
  EXPECT_EQ(second.Info1.Get(), std::string(79, 'i'));
  EXPECT_EQ(second.Info2.Get(), std::string(79, 'j'));
  // The bytes where the layout puts them.
  const std::string bytes = net_.Read("BLISTE.TVL");
  // Strings carry their length in front: 0x11 is 17 for the board name, 0x0A is 10 for Hans Meier.
  // The manager starts at 55, after 51 bytes of name and two one-character strings of two bytes
  // each.
  EXPECT_EQ(bytes.substr(0, 18), "\x11TVL-NET/ALLGEMEIN");
  EXPECT_EQ(bytes.substr(55, 11), "\x0AHans Meier");
  // The literal is in two parts because "\x010" would be read as one hex escape. These bytes are
  // content level "0" and board type "N", each behind a length of 1.
  EXPECT_EQ(bytes.substr(366, 4), std::string("\x01"
                                              "0\x01N",
                                              4));
  EXPECT_EQ(net_.Read("BRETT.DAT"),
            std::to_string(net_.Read("BLISTE.DBF").size()) + "\r\n");
}

// The screen as it stood last before it was cleared: the import ends in
// a fresh text mode.
class LastFullScreen : public ScreenObserver {
 public:
  // The object takes itself off again in its destructor, so the screen keeps no pointer to a dead
  // observer. The screen must outlive it.
  explicit LastFullScreen(Screen& screen) : screen_(screen) {
    screen_.SetObserver(this);
  }
  ~LastFullScreen() override { screen_.SetObserver(nullptr); }
  // The dump of an empty screen consists of line ends only; then the search gives npos and the
  // previous text is kept. Trailing empty lines are cut off.
  void ScreenChanged() override {
    std::string text = DumpScreenText(screen_);
    std::size_t end = text.find_last_not_of('\n');
    if (end != std::string::npos)
      Text = text.substr(0, end + 1);
  }
  void BellRung() override {}
  std::string Text;

 private:
  Screen& screen_;
};

// Empty info lines are not shown, so the dashes follow TVL-NET/LEER directly. The name of the
// second board appears with its 50 stored characters, the prefix of 8 and 42 N.
TEST_F(BoardLists, TheImportShowsEveryBoardAndTheTotal) {
  WriteBoardTable(kBoards);
  LastFullScreen seen(screen_);
  ImportBoardList(node_);
  EXPECT_EQ(DumpScreenText(screen_).find_first_not_of("\n"), std::string::npos);
  const std::string dashes(75, '-');
  EXPECT_EQ(seen.Text.substr(seen.Text.find("... BRETTER ...")),
            "... BRETTER ...\n"
            "Anzahl der Bretter: 3\n"
            "~~~~~~~~~~~~~~~~~~~\n"
            "Übernehme Netzbretter...\n"
            "\n"
            "1   : TVL-NET/ALLGEMEIN\n"
            "Alles\n"
            "und noch mehr\n" +
                dashes + "\n2   : /Z-NETZ/" + std::string(42, 'N') + "\n" +
                std::string(79, 'i') + "\n" + std::string(79, 'j') + "\n" +
                dashes +
                "\n"
                "3   : TVL-NET/LEER\n" +
                dashes +
                "\n"
                "Gesamt-Bretter: 3");
}

// The name column is 80 wide although a stored name has at most 50 characters. An empty manager
// still leaves the blank behind the last bar; 0xB3 is the vertical line of code page 437.
TEST_F(BoardLists, BoardListTextHasTheNameColumnAndTheLevels) {
  WriteBoardTable(kBoards);
  ImportBoardList(node_);
  const std::string expected =
      PadRight("TVL-NET/ALLGEMEIN", 80) + " \xB3 0 1 2 3 \xB3 Hans Meier\r\n" +
      PadRight(("/Z-NETZ/" + std::string(55, 'N')).substr(0, 50), 80) +
      " \xB3 9 9 9 9 \xB3 " + std::string(60, 'V') + "\r\n" +
      PadRight("TVL-NET/LEER", 80) + " \xB3 1 1 1 1 \xB3 \r\n";
  EXPECT_EQ(net_.Read("BLISTE.TXT"), expected);
  EXPECT_EQ(BoardListTextLine(BoardListRecords()[0]) + "\r\n",
            expected.substr(0, expected.find("\r\n") + 2));
}

TEST_F(BoardLists, ControlBytesDoNotBreakTheBoardListLines) {
  WriteBoardTable({{"TVL-NET/A\rB", "Ver\nwalter"}, {"TVL-NET/C\x1A"}});
  ImportBoardList(node_);
  // The limit of 200 is above the longest possible line: 80 for the name, 13 for bars and levels,
  // 60 for the manager, 153 in all.
  auto read = ReadTextLines("C:\\TORVEL\\PROGRAMM\\BLISTE.TXT", 200);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].substr(0, 12), "TVL-NET/A B ");
  EXPECT_EQ((*read)[1].substr(0, 10), "TVL-NET/C ");
}

TEST_F(BoardLists, AnUnchangedTableIsNotImportedAgain) {
  WriteBoardTable(kBoards);
  ImportBoardList(node_);
  // Marks in the list show whether it is made again.
  std::string marked = net_.Read("BLISTE.TVL");
  // The marker's length byte is at 51, its one character at 52. The Q survives only if the file is
  // not written again.
  marked[51 + 1] = 'Q';
  net_.Write("BLISTE.TVL", marked);
  ImportBoardList(node_);
  EXPECT_EQ(net_.Read("BLISTE.TVL"), marked);
  EXPECT_NE(DumpScreenText(screen_).find("... BRETTER ..."), std::string::npos);
  // Without BLISTE.TVL the list is made again.
  DeleteFileIfExists("C:\\TORVEL\\PROGRAMM\\BLISTE.TVL");
  // BRETT.DAT still holds the right size here, but that does not count when the list itself is
  // gone.
  ImportBoardList(node_);
  EXPECT_EQ(BoardListRecords().size(), 3u);
  EXPECT_EQ(BoardListRecords()[0].Marker.Get(), "M");
}

// BRETT.DAT records only the size, which is the same for both tables, so it cannot tell them
// apart. Taking the table over has to make the next import run all the same.
TEST_F(BoardLists, ANewTableOfTheSameSizeIsImportedOnArrival) {
  WriteBoardTable(kBoards);
  ImportBoardList(node_);
  std::vector<BoardRow> changed = kBoards;
  changed[0].Name = "TVL-NET/ANDERS!!!";  // as long as the old name
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\BLISTE.DBF",
                        BoardTableBytes(changed));
  ASSERT_EQ(BoardTableBytes(changed).size(), net_.Read("BLISTE.DBF").size());
  ASSERT_TRUE(TakeOverBoardTable(node_));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\BLISTE.DBF"));
  ImportBoardList(node_);
  EXPECT_EQ(BoardListRecords()[0].NetBoard.Get(), "TVL-NET/ANDERS!!!");
}

// Each bad table is tried in two ways: as an arrival, which is refused and stays in NET_TMP, and
// as the table already in place, which the import must reject before it touches either list.
TEST_F(BoardLists, AnUnusableBoardTableLeavesTheBoardListAsItIs) {
  WriteBoardTable(kBoards);
  ImportBoardList(node_);
  const std::string list = net_.Read("BLISTE.TVL");
  const std::string text = net_.Read("BLISTE.TXT");
  // 0x03 is the signature of a dBASE III file, so the garbage looks right in its first byte and
  // has to be rejected by what follows.
  const std::vector<std::pair<const char*, std::string>> tables = {
      {"garbage", std::string(700, '\x03')},
      {"no records", BoardTableBytes({})},
      {"no NETZBRETT field",
       testing::DbaseIIIBytes({{"NAME", 'C', 8}}, {{{"X"}}})},
  };
  for (const auto& [what, bytes] : tables) {
    SCOPED_TRACE(what);
    net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\BLISTE.DBF", bytes);
    EXPECT_FALSE(TakeOverBoardTable(node_));
    EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\BLISTE.DBF"));
    net_.Write("BLISTE.DBF", bytes);
    ImportBoardList(node_);
    EXPECT_EQ(net_.Read("BLISTE.TVL"), list);
    EXPECT_EQ(net_.Read("BLISTE.TXT"), text);
  }
}

// A refused arrival leaves the table in use as it was; an accepted one replaces it byte for byte
// and is gone from NET_TMP.
TEST_F(BoardLists, ANodeTableArrivalIsTakenOnlyWhenUsable) {
  WriteNodeTable({{"OLD", "OLD"}});
  const std::string old = net_.Read("NODES.DBF");
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\NODES.DBF", "not a table");
  EXPECT_FALSE(TakeOverNodeTable(node_));
  EXPECT_EQ(net_.Read("NODES.DBF"), old);
  const std::string fresh = NodeTableBytes(kTree);
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\NODES.DBF", fresh);
  EXPECT_TRUE(TakeOverNodeTable(node_));
  EXPECT_EQ(net_.Read("NODES.DBF"), fresh);
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\NODES.DBF"));
}

// ---- the tables for the server

std::vector<std::vector<std::string>> TableRows(
    const std::string& dosPath, const std::vector<std::string>& fields) {
  // A table that cannot be opened gives no rows, just like an empty one.
  std::vector<std::vector<std::string>> rows;
  TDbfFile table;
  table.Name = dosPath;
  if (DbfOpen(table) != 0)
    return rows;
  // dBASE records are numbered from 1, so RecordCount itself is the last one.
  for (int32_t n = 1; n <= table.RecordCount; ++n) {
    EXPECT_EQ(DbfGoto(table, n), 0);
    std::vector<std::string> row;
    for (const std::string& field : fields)
      row.push_back(DbfGetField(table, field));
    rows.push_back(row);
  }
  DbfClose(table);
  return rows;
}

// Of the four kinds of board only kBoardNet is exported. The rows of the existing BLISTE.DBF are
// not carried over: nothing of kBoards is in the result.
TEST_F(BoardLists, NetBoardsGoIntoATableWithTheServersFields) {
  WriteBoardTable(kBoards);
  net_.AddBoard("LOKAL/TEXTE", 1, kBoardText);
  net_.AddBoard("TVL-NET/EIGEN", 2, kBoardNet);
  net_.AddBoard("DATEIEN", 3, kBoardFiles);
  net_.AddBoard("TVL-NET/BINAER", 4, kBoardNetFiles);
  auto boards = net_.Boards();
  boards[1].Manager = "Eva";
  boards[1].Info1 = "Erste Zeile";
  boards[1].Info2 = "Zweite Zeile";
  boards.push_back(boards[1]);
  // A leading 0xF9 in a stored name has to come out as "/" in the table.
  boards.back().Name = "\xF9Z-NETZ/SLASH";
  std::string bytes;
  for (const TBoardRecord& b : boards)
    bytes += RecordToBytes(b);
  net_.Write("bretter.TVL", bytes);

  ExportNetBoards(node_);
  const std::string path = std::string(kSendDir) + "BLISTE.DBF";
  TDbfFile table;
  table.Name = path;
  ASSERT_EQ(DbfOpen(table), 0);
  ASSERT_EQ(table.FieldCount, testing::BoardTableFields().size());
  // A dBASE III header has 32 bytes, 32 more for each field and one closing byte: 14 fields give
  // 32 * 15 + 1 = 481.
  EXPECT_EQ(table.HeaderLength, 32 * 15 + 1);
  DbfClose(table);
  EXPECT_EQ(
      TableRows(path, {"NETZBRETT", "VERWALTER", "INFO1", "INFO2", "LLEVEL"}),
      (std::vector<std::vector<std::string>>{
          {"TVL-NET/EIGEN", "Eva", "Erste Zeile", "Zweite Zeile", ""},
          {"/Z-NETZ/SLASH", "Eva", "Erste Zeile", "Zweite Zeile", ""}}));
  EXPECT_NE(DumpScreenText(screen_).find("- Neue BLISTE wurde erstellt..."),
            std::string::npos);
}

TEST_F(BoardLists, WithoutNetBoardsTheTableIsEmpty) {
  WriteBoardTable(kBoards);
  net_.AddBoard("LOKAL/TEXTE", 1, kBoardText);
  ExportNetBoards(node_);
  const std::string bytes =
      net_.Tree().ReadFile(std::string(kSendDir) + "BLISTE.DBF");
  ASSERT_EQ(bytes.size(), 32u * 15 + 1 + 1);
  EXPECT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(DbfRecordCount(std::string(kSendDir) + "BLISTE.DBF"), 0);
}

TEST_F(BoardLists, WithoutABoardTableNothingIsExported) {
  net_.AddBoard("TVL-NET/EIGEN", 2, kBoardNet);
  // The empty string stands for a missing table and deletes the file; the other value is a file
  // that is no table.
  for (const std::string& bytes : {std::string(), std::string("garbage")}) {
    if (bytes.empty())
      DeleteFileIfExists("C:\\TORVEL\\PROGRAMM\\BLISTE.DBF");
    else
      net_.Write("BLISTE.DBF", bytes);
    int64_t before = clock_.MonotonicMicros();
    ExportNetBoards(node_);
    EXPECT_EQ(clock_.MonotonicMicros() - before, 2000000);
    EXPECT_FALSE(net_.Tree().Exists(std::string(kSendDir) + "BLISTE.DBF"));
    EXPECT_NE(DumpScreenText(screen_).find("Keine BLISTE gefunden !!"),
              std::string::npos);
  }
}

// New rows go behind those of the server, which stay as they are. The empty line in LNL.TVL adds
// no row.
TEST_F(BoardLists, LocalNodesAreAppendedToTheServersNodeTable) {
  net_.Tree().WriteFile(std::string(kSendDir) + "NODES.DBF",
                        NodeTableBytes({{"FIRST", "TOP"}}));
  net_.WriteLines("LNL.TVL", {"LOKAL1", "", "LOKAL2", "LOKAL3"});
  ExportLocalNodes(node_, "OWN");
  const std::string path = std::string(kSendDir) + "NODES.DBF";
  EXPECT_EQ(TableRows(path, {"NODENAME", "SERVER", "NETZ", "NUMMER", "SYSOP",
                             "LEVEL", "STANDORT", "PASSWORT", "LAND"}),
            (std::vector<std::vector<std::string>>{
                {"FIRST", "TOP", "", "", "Sysop FIRST", "1", "", "", ""},
                {"LOKAL1", "OWN", "TVL", "LNL-NET410", "", "", "", "", ""},
                {"LOKAL2", "OWN", "TVL", "LNL-NET410", "", "", "", "", ""},
                {"LOKAL3", "OWN", "TVL", "LNL-NET410", "", "", "", "", ""}}));
  EXPECT_NE(DumpScreenText(screen_).find("LOKAL2     eingefügt..."),
            std::string::npos);
}

// Without a table from the server none is created, and no node is reported on the screen.
TEST_F(BoardLists, LocalNodesNeedTheServersNodeTable) {
  net_.WriteLines("LNL.TVL", {"LOKAL1"});
  ExportLocalNodes(node_, "OWN");
  EXPECT_FALSE(net_.Tree().Exists(std::string(kSendDir) + "NODES.DBF"));
  EXPECT_EQ(DumpScreenText(screen_).find("eingefügt"), std::string::npos);
}

}  // namespace
}  // namespace torvel
