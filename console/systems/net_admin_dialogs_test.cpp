// The net administration and the record editors, driven by key scripts on
// a fresh installation tree.
#include "console/systems/net_admin_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/dbase_test_fixture.h"
#include "base/mailbox_database.h"
#include "base/order_catalogue.h"
#include "base/poll_settings.h"
#include "base/record_access.h"
#include "base/system_file.h"
#include "call/call_state.h"
#include "console/systems/systems.h"
#include "console/systems/systems_test_fixture.h"
#include "mail/board_contents.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel::testing {
namespace {

// Each test seeds the installation tree with files, queues a key script, runs one administration
// routine and then compares the files left behind with the expected bytes. The script has to be
// queued before the call, because the routine runs modally and returns only when its window is
// closed. Where a message or list matters, CTRL-PRTSC in the script captures the screen, and
// `SnapshotShows` looks for the text afterwards. Comparing whole records, including bytes no field
// uses, shows that an edit leaves its neighbours alone.
constexpr const char* kBoards = "C:\\TORVEL\\PROGRAMM\\bretter.TVL";
constexpr const char* kMailboxes = "C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL";
constexpr const char* kSuppliers = "C:\\TORVEL\\PROGRAMM\\ANBIETER.TVL";

// Starts from a zeroed record, so every field not set here is zero and stored boards can be
// compared byte by byte.
TBoardRecord Board(std::string_view name, uint8_t kind, std::string_view dir,
                   uint16_t switches = 0) {
  TBoardRecord board = ZeroRecord<TBoardRecord>();
  board.Name = name;
  board.Kind = kind;
  board.Directory = dir;
  board.DeleteDays = "0";
  board.Drive = "C";
  board.Switches = switches;
  return board;
}

// A stored mailbox from the layout's offsets, slack bytes patterned.
std::string MailboxImage(std::string_view name, std::string_view phone) {
  // 612 bytes are 12 fields of 51, each a length byte and 50 characters. Field n starts at n * 51,
  // so 204 is the fifth field (phone) and 255 the sixth.
  RecordFixture r(612);
  // Every field is first made a valid empty string; otherwise the length bytes of the unnamed
  // fields would hold the filler pattern.
  for (std::size_t field = 0; field < 12; ++field)
    r.String(field * 51, 50, "");
  r.String(0, 50, name).String(204, 50, phone).String(255, 50, "40210 Ort");
  return r.Bytes();
}

// Reads a length-prefixed string whose length byte is at `at`, which must lie inside `bytes`. The
// cast keeps a length above 127 from turning negative and then into a huge count.
std::string Name(const std::string& bytes, std::size_t at) {
  return bytes.substr(at + 1, static_cast<uint8_t>(bytes[at]));
}

class NetAdmin : public SystemsTest {
 protected:
  void WriteBoards(const std::vector<TBoardRecord>& boards) {
    tree_.WriteFile(kBoards, BytesOfRecords(boards));
  }
  std::vector<TBoardRecord> StoredBoards() const {
    return WholeRecordsOf<TBoardRecord>(tree_.ReadFile(kBoards));
  }
  // Both names are needed later: the server becomes the address of the application mail, the own
  // node part of its subject.
  void WritePoll() {
    TPollSettings poll = ZeroRecord<TPollSettings>();
    poll.OwnNode = "MEINBOX";
    poll.PollServer = "SERVER1";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\POLL.TVL", RecordToBytes(poll));
  }
  std::vector<std::string> Packets() const {
    std::vector<std::string> packets;
    // A run that sends nothing may leave no NET_TMP at all; that counts as an empty list instead
    // of a directory to be read.
    if (!tree_.Exists("C:\\TORVEL\\NET_TMP"))
      return packets;
    // The length test comes first because size() - 4 would wrap around for a shorter name and make
    // substr throw.
    for (const std::string& name : tree_.HostNames("C:\\TORVEL\\NET_TMP"))
      if (name.size() > 4 && name.substr(name.size() - 4) == ".PKT")
        packets.push_back(tree_.ReadFile("C:\\TORVEL\\NET_TMP\\" + name));
    return packets;
  }
  void WriteTwoMailboxes() {
    tree_.WriteFile(kMailboxes, firstBox_ + secondBox_);
  }
  // The same two images serve as seed and as expectation, so tests can name a surviving record
  // directly. They are written in name order, ALPHA before BETA, and the focus therefore starts on
  // ALPHA.
  const std::string firstBox_ = MailboxImage("ALPHA", "0211");
  const std::string secondBox_ = MailboxImage("BETA", "0228");
  ScopedCallState callState_;
};

// --- Mailbox database ---------------------------------------------------

TEST_F(NetAdmin, NewMailboxesAreStoredInNameOrder) {
  tree_.WriteFile(kMailboxes, MailboxImage("ZETA-BOX", "0211"));
  // One TAB moves one field on: the name, then the sysop, then three TABs past fields three and
  // four to the phone, the fifth.
  Keys("ALT-E \"alpha\" TAB \"Hans\" TAB TAB TAB \"0221 123\" ALT-S ESC");
  ManageMailboxDatabase(node_);
  const std::string bytes = tree_.ReadFile(kMailboxes);
  ASSERT_EQ(bytes.size(), 2u * 612);
  // The name was typed in small letters but is expected in capitals. All bytes that were not typed
  // must be zero, as the whole 612 bytes are compared.
  TMailboxRecord expected = ZeroRecord<TMailboxRecord>();
  expected.Name = "ALPHA";
  expected.SysopName = "Hans";
  expected.Phone = "0221 123";
  EXPECT_EQ(bytes.substr(0, 612), RecordToBytes(expected));
  // The older record moves to the second slot with its patterned slack bytes intact, so it has to
  // be moved as raw bytes and not rebuilt from its fields.
  EXPECT_EQ(bytes.substr(612), MailboxImage("ZETA-BOX", "0211"));
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
}

TEST_F(NetAdmin, AnEditedMailboxKeepsTheFieldsNotTyped) {
  WriteTwoMailboxes();
  const std::string& first = firstBox_;
  const std::string& second = secondBox_;
  // The phone is the fifth line: clear it and type the new number.
  Keys("DOWN ALT-B TAB TAB TAB TAB CTRL-Y \"0999\" ALT-S ESC");
  ManageMailboxDatabase(node_);
  const std::string bytes = tree_.ReadFile(kMailboxes);
  ASSERT_EQ(bytes.size(), 2u * 612);
  EXPECT_EQ(bytes.substr(0, 612), first);
  // 612 + 204 = 816 is the length byte of the phone in the second record.
  EXPECT_EQ(Name(bytes, 612 + 204), "0999");
  // These two checks cover the second record up to its phone and from the next field (612 + 255 =
  // 867) to the end. Only the 51 bytes of the phone field are left out, since its slack may change
  // with the new number.
  EXPECT_EQ(bytes.substr(612, 204), second.substr(0, 204));
  EXPECT_EQ(bytes.substr(612 + 255), second.substr(255));
}

struct KeepCase {
  const char* Label;
  const char* Keys;
};

class MailboxKept : public NetAdmin,
                    public ::testing::WithParamInterface<KeepCase> {};

// Whatever way the script leaves the window, both records must come back unchanged, slack
// included.
TEST_P(MailboxKept, FileStaysByteForByte) {
  WriteTwoMailboxes();
  Keys(GetParam().Keys);
  ManageMailboxDatabase(node_);
  EXPECT_EQ(tree_.ReadFile(kMailboxes), firstBox_ + secondBox_);
}

// A name of three blanks counts as empty and is refused; ENTER closes the message. In the deletion
// case the first ESC declines the question and the second closes the window. The labels become
// test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailboxKept,
    ::testing::Values(KeepCase{"EscLeaves", "ESC"},
                      KeepCase{"EditCancelled", "ALT-B \"xyz\" ALT-A ALT-Z"},
                      KeepCase{"DeleteNotConfirmed", "ALT-L ESC ESC"},
                      KeepCase{"EmptyNameRefused",
                               "ALT-E \"   \" ALT-S ENTER ESC"}),
    [](const auto& param) { return std::string(param.param.Label); });

TEST_F(NetAdmin, ARenamedMailboxMovesToItsPlace) {
  WriteTwoMailboxes();
  Keys("ALT-B CTRL-Y \"ZETA\" ALT-S ESC");
  ManageMailboxDatabase(node_);
  const std::string bytes = tree_.ReadFile(kMailboxes);
  ASSERT_EQ(bytes.size(), 2u * 612);
  // ALPHA renamed to ZETA now sorts behind BETA, so BETA takes the first slot.
  EXPECT_EQ(bytes.substr(0, 612), secondBox_);
  EXPECT_EQ(Name(bytes, 612), "ZETA");
  // Everything behind the 51 bytes of the name field must have travelled with the renamed record.
  EXPECT_EQ(bytes.substr(612 + 51), firstBox_.substr(51));
}

TEST_F(NetAdmin, ConfirmedDeletionTakesOutTheFocusedMailbox) {
  WriteTwoMailboxes();
  // ALT-L acts on the focused entry, here the first, and ENTER confirms the question.
  Keys("ALT-L ENTER ESC");
  ManageMailboxDatabase(node_);
  EXPECT_EQ(tree_.ReadFile(kMailboxes), secondBox_);
}

TEST_F(NetAdmin, CutOffMailboxFileIsShownToNobodyAndKept) {
  // 300 bytes are less than one record of 612, so the file holds no whole mailbox at all.
  const std::string image = MailboxImage("ALPHA", "0211").substr(0, 300);
  tree_.WriteFile(kMailboxes, image);
  // The screen is captured while the message box is still open; ENTER then closes it.
  Keys("CTRL-PRTSC ENTER");
  ManageMailboxDatabase(node_);
  EXPECT_TRUE(SnapshotShows("beschädigt"));
  EXPECT_EQ(tree_.ReadFile(kMailboxes), image);
}

// Every editor meets a file that ends in a cut-off record with a box and
// leaves it as it is.
struct DamagedCase {
  const char* Label;
  const char* File;
  // Size of one stored record in bytes; the damaged image is derived from it.
  std::size_t RecordSize;
  // A plain function pointer. A lambda without captures converts to it, which lets a routine with
  // other parameters join the table.
  void (*Run)(const NodeSettings& node);
};

class DamagedFile : public NetAdmin,
                    public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsReportedAndNeverRewritten) {
  // One and a half records, for example 479 + 239 = 718 bytes for a board file. The first record
  // is complete, so an editor that read only whole records and wrote them back would lose the
  // tail; the comparison below would show that.
  const std::string image =
      RecordFixture(GetParam().RecordSize + GetParam().RecordSize / 2).Bytes();
  tree_.WriteFile(GetParam().File, image);
  Keys("CTRL-PRTSC ENTER");
  GetParam().Run(node_);
  EXPECT_TRUE(SnapshotShows("beschädigt"));
  EXPECT_EQ(tree_.ReadFile(GetParam().File), image);
}

// The goods groups case damages the supplier file, since a supplier has to be chosen before any
// group file is opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamagedCase{"NetBoards", kBoards, 479, ManageNetBoards},
        DamagedCase{"Switches", kBoards, 479, SetSwitchesOfBoards},
        DamagedCase{"SystemBoards", "C:\\TORVEL\\PROGRAMM\\NETCALL.TVL", 199,
                    ChooseSystemBoards},
        DamagedCase{"Suppliers", kSuppliers, 76, ManageSuppliers},
        DamagedCase{"GoodsGroups", kSuppliers, 76, ManageGoodsGroups},
        DamagedCase{
            "BoardRoutine", "C:\\TORVEL\\BRETTER\\7\\TORVEL.TVL", 735,
            [](const NodeSettings&) { OpenBoardRoutine('C', "7", 0); }}),
    [](const auto& param) { return std::string(param.param.Label); });

// --- Order system
// -------------------------------------------------------------

TEST_F(NetAdmin, SupplierCodeMustNameAFile) {
  // The first code contains path characters and is refused, because the code becomes the base name
  // of the supplier's .WAR file. After ENTER the script opens a new form and types all three
  // fields again.
  Keys(
      "ALT-E \"Versand\" TAB \"ORDERS\" TAB \"..\\\\\" ALT-S ENTER "
      "ALT-E \"Versand\" TAB \"ORDERS\" TAB \"abc\" ALT-S ESC");
  ManageSuppliers(node_);
  TSupplierRecord expected = ZeroRecord<TSupplierRecord>();
  expected.Name = "Versand";
  expected.MailAddress = "ORDERS";
  expected.FileCode = "ABC";
  // The file must be exactly one record: the refused entry left no trace, and "abc" was stored in
  // capitals.
  EXPECT_EQ(tree_.ReadFile(kSuppliers), RecordToBytes(expected));
}

TEST_F(NetAdmin, GoodsGroupsGoIntoTheChosenSuppliersFile) {
  TSupplierRecord first = ZeroRecord<TSupplierRecord>();
  first.Name = "Erster";
  first.FileCode = "ERS";
  TSupplierRecord second = first;
  second.Name = "Zweiter";
  second.FileCode = "ZWE";
  tree_.WriteFile(kSuppliers, RecordToBytes(first) + RecordToBytes(second));
  // DOWN and ALT-A choose the second supplier. The extension "war" is refused, as it is the one
  // the group file itself carries; "kab" is accepted and stored as KAB.
  Keys(
      "DOWN ALT-A ALT-E \"Kabel\" TAB \"war\" ALT-S ENTER "
      "ALT-E \"Kabel\" TAB \"kab\" ALT-S ESC");
  ManageGoodsGroups(node_);
  TGoodsGroupRecord group = ZeroRecord<TGoodsGroupRecord>();
  group.Name = "Kabel";
  group.ArticleFileExt = "KAB";
  EXPECT_EQ(Program("ZWE.WAR"), RecordToBytes(group));
  EXPECT_FALSE(ProgramHas("ERS.WAR"));
}

TEST_F(NetAdmin, SupplierWithAnUnusableCodeOpensNoGroupFile) {
  TSupplierRecord bad = ZeroRecord<TSupplierRecord>();
  bad.Name = "Alt";
  // With this code the group file would be called "..." followed by "WAR", which is the name
  // checked at the end.
  bad.FileCode = "..";
  tree_.WriteFile(kSuppliers, RecordToBytes(bad));
  Keys("ALT-A CTRL-PRTSC ENTER");
  ManageGoodsGroups(node_);
  EXPECT_TRUE(SnapshotShows("Datei-Kürzel des Anbieters ungültig"));
  EXPECT_FALSE(ProgramHas("...WAR"));
}

// --- Net boards
// -------------------------------------------------------------------

TEST_F(NetAdmin, NetBoardEditorChangesOnlyTheNetBoard) {
  // Only the last two boards are net boards, so entry 1 of the list is record 2 of the file. An
  // editor that confused the two positions would change /NETZ/A.
  WriteBoards({Board("/LOKAL", kBoardText, "1"),
               Board("/NETZ/A", kBoardNet, "2"),
               Board("/NETZ/B", kBoardNetFiles, "3")});
  const std::string before = tree_.ReadFile(kBoards);
  // The list shows the two net boards; the second is edited.
  Keys(
      "DOWN ALT-B \"BOX9\" TAB \"Verw\" TAB CTRL-Y \"14\" TAB CTRL-Y \"3\" "
      "ALT-S ALT-Z");
  ManageNetBoards(node_);
  const std::vector<TBoardRecord> boards = StoredBoards();
  ASSERT_EQ(boards.size(), 3u);
  // The first 958 bytes, the local board and the first net board, must be untouched.
  EXPECT_EQ(tree_.ReadFile(kBoards).substr(0, 2 * 479),
            before.substr(0, 2 * 479));
  EXPECT_EQ(boards[2].Origin.Get(), "BOX9");
  EXPECT_EQ(boards[2].Manager.Get(), "Verw");
  EXPECT_EQ(boards[2].DeleteDays.Get(), "14");
  EXPECT_EQ(boards[2].ContentLevel, 3);
}

TEST_F(NetAdmin, ConfirmedNetBoardDeletionKeepsTheOtherBoards) {
  WriteBoards({Board("/LOKAL", kBoardText, "1"),
               Board("/NETZ/A", kBoardNet, "2"),
               Board("/NETZ/B", kBoardNetFiles, "3")});
  const std::string before = tree_.ReadFile(kBoards);
  // The first deletion is declined with ESC, the second confirmed on /NETZ/B; only the third
  // record may disappear.
  Keys("ALT-L ESC DOWN ALT-L ENTER ALT-Z");
  ManageNetBoards(node_);
  EXPECT_EQ(tree_.ReadFile(kBoards), before.substr(0, 2 * 479));
}

TEST_F(NetAdmin, NetBoardWithABadLevelIsNotWritten) {
  WriteBoards({Board("/NETZ/A", kBoardNet, "2")});
  const std::string before = tree_.ReadFile(kBoards);
  // Three TABs reach the level, the fourth field. 300 is refused with a message, and no shortened
  // value may reach the file either.
  Keys("ALT-B TAB TAB TAB CTRL-Y \"300\" ALT-S ENTER ALT-Z");
  ManageNetBoards(node_);
  EXPECT_EQ(tree_.ReadFile(kBoards), before);
}

// --- Board lists of the systems
// -------------------------------------------------

struct ListCase {
  const char* Label;
  // Lines of the list before the call; empty means that the file does not exist.
  std::vector<std::string> Before;
  std::vector<std::string> Marked;
  // Exact expected bytes, with CR LF after every line.
  std::string After;
};

class BoardLists : public NetAdmin,
                   public ::testing::WithParamInterface<ListCase> {};

TEST_P(BoardLists, PatternsAndForeignBoardsStay) {
  if (!GetParam().Before.empty()) {
    std::string text;
    for (const std::string& line : GetParam().Before)
      text += line + "\r\n";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\PNT1.BST", text);
  }
  // Offered are always /A, /B and /C, which makes /X/Y a foreign board that must survive.
  WriteSystemBoardList(node_, "PNT1", {"/A", "/B", "/C"}, GetParam().Marked);
  EXPECT_EQ(Program("PNT1.BST"), GetParam().After);
}

// "/a  " is recognised as the offered /A despite case and trailing blanks, so it goes when only /C
// is marked. In the last case "-/A" stays although /A is offered, since it is a pattern; the blank
// line is dropped, "#all#" keeps its spelling, and the marked /B moves to the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardLists,
    ::testing::Values(
        ListCase{"NewList", {}, {"/A", "/C"}, "/A\r\n/C\r\n"},
        ListCase{"MarksReplaceOfferedLines", {"/a  ", "/B"}, {"/C"}, "/C\r\n"},
        ListCase{"PatternsFirstThenForeignBoards",
                 {"/B", "#all#", "/X/Y", "-/A", "*SPORT", ""},
                 {"/B"},
                 "#all#\r\n-/A\r\n*SPORT\r\n/X/Y\r\n/B\r\n"}),
    [](const auto& param) { return std::string(param.param.Label); });

TEST_F(NetAdmin, SystemBoardChoiceStartsFromItsListAndWritesTheMarks) {
  TSystemRecord system = NewSystemRecord();
  system.Name = "PNT1";
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL", RecordToBytes(system));
  // /LOKAL is no net board and must not be listed; otherwise the first SPACE would hit it instead
  // of /NETZ/A.
  WriteBoards({Board("/LOKAL", kBoardText, "1"),
               Board("/NETZ/A", kBoardNet, "2"),
               Board("/NETZ/B", kBoardNet, "3")});
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\PNT1.BST", "/netz/a\r\n*X\r\n");
  // /NETZ/A is marked from the list; Space unmarks it and marks /NETZ/B.
  Keys("ALT-A SPACE DOWN SPACE ALT-S");
  ChooseSystemBoards(node_);
  EXPECT_EQ(Program("PNT1.BST"), "*X\r\n/NETZ/B\r\n");
}

TEST_F(NetAdmin, SystemBoardChoiceLeftWithEscWritesNothing) {
  TSystemRecord system = NewSystemRecord();
  system.Name = "PNT1";
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL", RecordToBytes(system));
  WriteBoards({Board("/NETZ/A", kBoardNet, "2")});
  Keys("ALT-A SPACE ESC");
  ChooseSystemBoards(node_);
  // The mark set before ESC must not even create the list.
  EXPECT_FALSE(ProgramHas("PNT1.BST"));
}

// --- Board switches
// ---------------------------------------------------------------------

TEST_F(NetAdmin, SwitchesAreSetAndClearedInTheMarkedBoardsOnly) {
  // Switch n is bit n - 1: 0x0010 is switch 5, and 0x0811 has switches 1, 5 and 12.
  WriteBoards({Board("/A", kBoardText, "1", 0x0010),
               Board("/B", kBoardText, "2", 0x0000),
               Board("/C", kBoardNet, "3", 0x0811)});
  // Mark /A and /C, then switch 1 and switch 5.
  Keys("SPACE DOWN DOWN SPACE ALT-W SPACE DOWN DOWN DOWN DOWN SPACE ALT-O");
  SetSwitchesOfBoards(node_);
  std::vector<TBoardRecord> boards = StoredBoards();
  ASSERT_EQ(boards.size(), 3u);
  // Setting switches 1 and 5 (0x0011) turns 0x0010 into 0x0011. /C already had both and stays
  // 0x0811, which shows that switches are set, not toggled.
  EXPECT_EQ(boards[0].Switches.Get(), 0x0011);
  EXPECT_EQ(boards[1].Switches.Get(), 0x0000);
  EXPECT_EQ(boards[2].Switches.Get(), 0x0811);

  // The boards are marked afresh. Only switch 5 is chosen this time, and ALT-A DOWN changes the
  // action from setting to clearing.
  Keys(
      "SPACE DOWN DOWN SPACE ALT-W DOWN DOWN DOWN DOWN SPACE ALT-A DOWN "
      "ALT-O");
  SetSwitchesOfBoards(node_);
  boards = StoredBoards();
  // Without 0x0010, 0x0011 becomes 0x0001 and 0x0811 becomes 0x0801; switch 12, never chosen,
  // survives.
  EXPECT_EQ(boards[0].Switches.Get(), 0x0001);
  EXPECT_EQ(boards[1].Switches.Get(), 0x0000);
  EXPECT_EQ(boards[2].Switches.Get(), 0x0801);
}

TEST_F(NetAdmin, SwitchDialogCancelledChangesNoBoard) {
  WriteBoards({Board("/A", kBoardText, "1", 0x0010)});
  const std::string before = tree_.ReadFile(kBoards);
  Keys("SPACE ALT-W SPACE ESC");
  SetSwitchesOfBoards(node_);
  EXPECT_EQ(tree_.ReadFile(kBoards), before);
}

// --- Lists
// ----------------------------------------------------------------------------------

TEST_F(NetAdmin, NetBoxesListTheTableRecords) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\NODES.DBF",
                  DbaseIIIBytes({{"NODENAME", 'C', 10}, {"SERVER", 'C', 10}},
                                {{{"BOX1", "ZENTRALE"}}, {{"BOX2", "BOX1"}}}));
  // The fields are ten characters wide in the table, so their padding must be trimmed before they
  // are joined with two blanks.
  EXPECT_EQ(DbaseTableLines("C:\\TORVEL\\PROGRAMM\\NODES.DBF"),
            (std::vector<std::string>{"BOX1  ZENTRALE", "BOX2  BOX1"}));
  Keys("CTRL-PRTSC ESC");
  ShowNetBoxes("C:\\TORVEL\\PROGRAMM\\NODES.DBF");
  EXPECT_TRUE(SnapshotShows("NODENAME  SERVER"));
  EXPECT_TRUE(SnapshotShows("BOX2  BOX1"));
}

TEST_F(NetAdmin, NetBoxesOfAMissingOrDamagedTableSayWhat) {
  Keys("CTRL-PRTSC ENTER");
  ShowNetBoxes("C:\\TORVEL\\PROGRAMM\\NODES.DBF");
  EXPECT_TRUE(SnapshotShows("NODES.DBF nicht gefunden"));
  // Far too short for a dBASE header: reading gives no lines and leaves the file alone.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\NODES.DBF", "kein dBASE");
  EXPECT_TRUE(DbaseTableLines("C:\\TORVEL\\PROGRAMM\\NODES.DBF").empty());
  EXPECT_EQ(Program("NODES.DBF"), "kein dBASE");
}

TEST_F(NetAdmin, GeonetCommandsNameTheMailSubjects) {
  Keys("CTRL-PRTSC ESC");
  ShowGeonetCommands();
  EXPECT_TRUE(SnapshotShows("BRETT +"));
  EXPECT_TRUE(SnapshotShows("BESTELLBARE BRETTER"));
}

// --- Poll and application
// ---------------------------------------------------------------------

TEST_F(NetAdmin, PollLeavesTheRequestAndEndsWithCodeOne) {
  WritePoll();
  Keys("ENTER");
  // `RequestPoll` ends the console by throwing `ProgramExit`, so the line after the call is
  // reached only if it returned normally, which is a failure here.
  try {
    RequestPoll(node_);
    ADD_FAILURE() << "the console went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Code, 1);
  }
  EXPECT_TRUE(ProgramHas("POLL.001"));
}

TEST_F(NetAdmin, PollCancelledOrUnconfiguredLeavesNoRequest) {
  // Four passes on one tree, each with its own script: no POLL.TVL, one that is too short, one
  // without a server, and a valid one cancelled with ESC. The check for POLL.001 at the end stands
  // for all of them.
  Keys("CTRL-PRTSC ENTER");
  RequestPoll(node_);
  EXPECT_TRUE(SnapshotShows("POLL.TVL"));
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\POLL.TVL", "kurz");
  Keys("ENTER");
  RequestPoll(node_);
  // A settings file of the wrong size is not replaced by a fresh one.
  EXPECT_EQ(Program("POLL.TVL"), "kurz");
  TPollSettings noServer = ZeroRecord<TPollSettings>();
  noServer.OwnNode = "MEINBOX";
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\POLL.TVL", RecordToBytes(noServer));
  Keys("CTRL-PRTSC ENTER");
  RequestPoll(node_);
  EXPECT_TRUE(SnapshotShows("Kein Poll-Server"));
  WritePoll();
  Keys("ESC");
  RequestPoll(node_);
  EXPECT_FALSE(ProgramHas("POLL.001"));
}

TEST_F(NetAdmin, ApplicationGoesToTheServersSysop) {
  WritePoll();
  node_.Setup.SysopName = "Erika";
  node_.Setup.BoxName = "Meine Box";
  // Two TABs leave the first two fields as they stand. Further on, DOWN moves the choice from
  // point to node, which shows in the subject NODE-ANTRAG.
  Keys(
      "TAB TAB \"Weg 1\" TAB \"12345 Dorf\" TAB TAB TAB TAB DOWN ALT-A "
      "ENTER");
  EXPECT_TRUE(ApplyAsPointOrNode(node_));
  const std::vector<std::string> packets = Packets();
  ASSERT_EQ(packets.size(), 1u);
  // "SYSOP@SERVER1" has 13 characters; the carriage return as the 14th proves that the address
  // ends there.
  EXPECT_EQ(packets[0].substr(0, 14), "SYSOP@SERVER1\r");
  EXPECT_NE(packets[0].find("NODE-ANTRAG MEINBOX"), std::string::npos);
  // Erika was never typed, so this line shows that the dialog takes the name from the node's
  // setup.
  EXPECT_NE(packets[0].find("Sysop             : Erika\r\n"),
            std::string::npos);
  EXPECT_NE(packets[0].find("PLZ/Ort           : 12345 Dorf\r\n"),
            std::string::npos);
}

TEST_F(NetAdmin, ApplicationCancelledSendsNothing) {
  WritePoll();
  Keys("\"x\" ESC");
  EXPECT_FALSE(ApplyAsPointOrNode(node_));
  EXPECT_TRUE(Packets().empty());
}

// --- Board routine
// ---------------------------------------------------------------------------

TEST_F(NetAdmin, BoardRoutineShowsTheEntriesOfTheDirectory) {
  tree_.MakeDirectories("C:\\TORVEL\\BRETTER\\7");
  TFileEntry first = ZeroRecord<TFileEntry>();
  first.FileName = "ERST.ZIP";
  first.SizeText = "1234";
  TFileEntry second = first;
  second.FileName = "ZWEIT.ZIP";
  second.Description[0] = "Ein Werkzeug";
  const std::string image = RecordToBytes(first) + RecordToBytes(second);
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\7\\TORVEL.TVL", image);
  Keys("CTRL-PRTSC ALT-B CTRL-PRTSC ESC ESC");
  // Entries count from 0, so 1 focuses ZWEIT.ZIP and ALT-B opens its description without a cursor
  // key. The two ESC close the description and then the list.
  OpenBoardRoutine('C', "7", 1);
  EXPECT_TRUE(SnapshotShows("ERST.ZIP"));
  EXPECT_TRUE(SnapshotShows("DATEI: ZWEIT.ZIP"));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\BRETTER\\7\\TORVEL.TVL"), image);
}

TEST_F(NetAdmin, BoardRoutineOpensNothingOutsideTheBoards) {
  tree_.MakeDirectories("C:\\TORVEL\\BRETTER\\7");
  // These keys should stay unused: had either call opened a window, CTRL-PRTSC would have taken a
  // snapshot. The directory 7 exists, so the second call can fail only because '1' is no drive
  // letter; the first would lead out of BRETTER into PROGRAMM.
  Keys("CTRL-PRTSC ESC");
  OpenBoardRoutine('C', "..\\PROGRAMM", 0);
  OpenBoardRoutine('1', "7", 0);
  EXPECT_TRUE(app_->Snapshots.empty());
}

}  // namespace
}  // namespace torvel::testing
