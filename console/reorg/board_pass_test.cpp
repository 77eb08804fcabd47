/*
 * Builds board trees on a temporary drive, runs the pass and compares the report line by line, the
 * stored records byte by byte, the files left over and the screen. TotalLines and
 * MissingDirectoryBox supply the report blocks that recur, BoardPass adds writers for users and
 * messages, and WholeReorganisation sets up one large tree that two tests run through. The
 * expected dates rest on a clock standing at 15.03.2024, 10:00:00, so 16.03.2024 is tomorrow
 * wherever a board carries it.
 */
#include "console/reorg/board_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/reorg/message_expiry.h"
#include "console/reorg/reorg_test_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel {
namespace {

using testing::BytesOfAll;
using testing::MakeBoard;
using testing::MakeEntry;
using testing::MakeMessage;
using testing::ReorgTest;

std::string Padded(std::string_view text, std::size_t width) {
  return PadRight(text, width);
}

// The block that closes every completed report. The figures come as finished text, because the
// pass prints them so; the first six lines are padded to 53 characters, the last one is not.
std::vector<std::string> TotalLines(const std::string& files,
                                    const std::string& fileMb,
                                    const std::string& messages,
                                    const std::string& messageMb,
                                    const std::string& boards,
                                    const std::string& users,
                                    const std::string& end) {
  return {Padded("- Anzahl Programme..: " + files, 53),
          Padded("- Bytes  Programme..: " + fileMb + " MB", 53),
          Padded("- Anzahl Nachrichten: " + messages, 53),
          Padded("- Bytes  Nachrichten: " + messageMb + " MB", 53),
          Padded("- Box-Bretter.......: " + boards, 53),
          Padded("- User dieser Box...: " + users, 53),
          "- Ende der Reorganisation: " + end};
}

// The box is spelled out here a second time, so a changed width or text in the pass shows up as a
// difference.
std::vector<std::string> MissingDirectoryBox(const std::string& name,
                                             const std::string& directory) {
  const std::string line(74, '\xC4');
  return {"┌"_cp + line + "┐"_cp,
          "│ Brett: "_cp + Padded(name, 20) +
              " existiert nicht mehr. Bitte löschen Sie es ! │"_cp,
          "│ Brettverzeichnis: "_cp + Padded(directory, 55) + "│"_cp,
          "└"_cp + line + "┘"_cp};
}

void Append(std::vector<std::string>& to,
            const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

class BoardPass : public ReorgTest {
 protected:
  // The pass works out the number of users from the file size alone, so the content does not
  // matter: two users are 2660 bytes of "u", at 1330 a record.
  void WriteUsers(int count) const {
    tree_.WriteFile(Program("TVLUser.TVL"),
                    std::string(static_cast<std::size_t>(count) * 1330, 'u'));
  }
  // Records and bodies are given separately so that a test can leave a message without its body.
  void WriteMessages(const std::string& dir,
                     const std::vector<TMailIndexRecord>& records,
                     const std::vector<std::string>& bodies) const {
    WriteIndex(dir, records);
    for (const auto& body : bodies)
      tree_.WriteFile(dir + "\\" + body, "Nachricht " + body);
  }
};

// A whole full reorganisation, as the console runs it at its start: the
// private-mail expiry (command 192), then command 188, on a tree with a
// board of every kind.
class WholeReorganisation : public BoardPass {
 protected:
  // The board writers come before WriteBoards because they fill the members it stores. The order
  // in the list is also the order of the pass and of the indexes used below: files 0, net files 1,
  // net 2, text 3 and WEG 4.
  WholeReorganisation() {
    InstallUnpacker();
    // With the clock at 15.03.2024, the private mail of 01.02.2024 is 43 days old and goes; that
    // of 10.03.2024 is 5 days old and stays.
    WriteConfig({"DEL_TAGE = 30"});
    WriteUsers(2);
    WritePrivateMail();
    WriteFileBoard();
    WriteNetBoards();
    WriteTextBoard();
    // WEG turns up twice in the report: as inactive, because its Switches are 0, and later in a
    // box, because directory 13 is never made.
    TBoardRecord gone = MakeBoard(kBoardText, "WEG", "13");
    gone.Switches = 0;
    WriteBoards({files_, netFiles_, net_, text_, gone});
    WriteContents(BoardDir("15"), {});  // no board owns it
  }

  // One case each: 100 has expired, 101 is kept, and 999 is a body that no index record names.
  void WritePrivateMail() {
    WriteIndex("C:\\TORVEL\\PROGRAMM",
               {MakeMessage("100@x", "100", "01.02.2024"),
                MakeMessage("101@x", "101", "10.03.2024")});
    WriteOldFile("C:\\TORVEL\\MAILS\\100", "alt");
    WriteOldFile("C:\\TORVEL\\MAILS\\101", "neu");
    WriteOldFile("C:\\TORVEL\\MAILS\\999", "verwaist");
  }

  // Each file stands for one case. A.ZIP has an entry with SYSTEM as uploader, B.ZIP has a
  // description inside but no entry, C.ZIP has an entry with a bad date and no description,
  // GONE.ZIP has an entry but no file, and UPLOAD.BAT is a batch file the scan deletes.
  void WriteFileBoard() {
    files_ = MakeBoard(kBoardFiles, "DATEIEN/SPIELE", "10");
    const std::string dir = BoardDir("10");
    tree_.WriteFile(dir + "\\A.ZIP", "Daten A");
    tree_.WriteFile(dir + "\\B.ZIP",
                    Archive("FILE_ID.DIZ", {"Spiel B", "|aFarbe"}));
    tree_.WriteFile(dir + "\\C.ZIP", "Daten C");
    tree_.WriteFile(dir + "\\UPLOAD.BAT", "@echo off");
    // The date lacks its leading zeros and is replaced by today's. With the first description line
    // empty, the check searches the archive, finds nothing and enters "Keine DIZ vorhanden !!".
    TFileEntry c = MakeEntry("C.ZIP", "Eva", "1.1.1997  ", "500");
    c.Description[0] = "";
    WriteContents(dir, {MakeEntry("A.ZIP", "SYSTEM", "01.02.2024", "2000"),
                        MakeEntry("GONE.ZIP"), c});
  }

  void WriteNetBoards() {
    net_ = MakeBoard(kBoardNet, "NET/INFO", "11", "C", "14");
    net_.LastDate = "16.03.2024";  // tomorrow
    // The board keeps messages for 14 days. 1@net is too old, 2@net stays and brings exactly 1.5
    // MB, 3@net has no body, and the last record has no message id and must be given one.
    WriteMessages(BoardDir("11"),
                  {MakeMessage("1@net", "1", "01.01.2024"),
                   MakeMessage("2@net", "2", "14.03.2024", 1572864),
                   MakeMessage("3@net", "3", "14.03.2024"),
                   MakeMessage("", "4", "14.03.2024")},
                  {"1", "2", "4"});
    netFiles_ = MakeBoard(kBoardNetFiles, "NBI/DATEIEN", "14");
    // The directory is left empty so that the pass has to create the index itself.
    tree_.MakeDirectories(BoardDir("14"));
  }

  void WriteTextBoard() {
    // An empty DeleteDays keeps the messages.
    text_ = MakeBoard(kBoardText, "TEXTE/ALLGEMEIN", "12", "C", "");
    text_.LastDate = "24.12.1999";
    WriteMessages(BoardDir("12"), {MakeMessage("alt", "7", "24.12.1999")},
                  {"7"});
  }

  // The lines stand in the order of the work: first the private mail, then the check of the
  // directories, which names WEG and deletes 15, then the boards as they are listed.
  std::vector<std::string> ExpectedReport() const {
    const std::string rule(76, '\xC4');
    const std::string block = "█"_cp;
    std::vector<std::string> lines = {
        "- PM älter als 30 Tage -> 01.02.2024 EMPF:EMPFAENGER"_cp,
        "- WEG ist INAKTIV !!!",
        "- Lösche Verz: 15 Laufwerk: C:"_cp,
        // DATEIEN/SPIELE: the content check, then the scan.
        "- " + Padded("GONE.ZIP", 50) +
            " existiert nicht mehr. Wurde Datei gelöscht."_cp,
        block + std::string(72, '\xDF') + block,
        block + " " + Padded("DATEIEN/SPIELE", 70) + " " + block,
        block + std::string(72, '\xDC') + block,
        "-- C.ZIP        hat keine Beschreibung !",
        "C.ZIP    wird nach FILE_ID.DIZ durchsucht... -> Beschreibung nicht "
        "vorhanden. (FILE_ID.DIZ)",
        std::string(75, '\xC4'),
        "- A.ZIP       " + Padded(" UPLOADER=SYSTEM. Jetzt -> Olaf Sysop", 60),
        "- C.ZIP        hat besitzt ein falsches Upload-Datum. Auf HEUTE "
        "korregiert",
        "* BIN: DATEIEN/SPIELE",
        "- Datei: B.ZIP        wurde gefunden und eingefügt..."_cp,
        "",
        "B.ZIP    wird nach FILE_ID.DIZ durchsucht... -> FILE_ID.DIZ wurde "
        "gefunden und übernommen."_cp,
        "----> Spiel B",
        "----> |aFarbe",
        rule,
        // NET/INFO, dated tomorrow: the message is cut to 51 characters.
        "- NET/INFO             hat ein falsches Upload-Datum. Eintrag "
        "korregiert ",
    };
    // The net file board and the text board write nothing, nor do the messages that NET/INFO
    // loses, so WEG's box follows directly on the date repair.
    Append(lines, MissingDirectoryBox("WEG", "C:\\TORVEL\\BRETTER\\13"));
    // Two programs, since B.ZIP is entered during this run and not yet counted. The three messages
    // are 2@net, the one that got its id, and the old one on the text board.
    Append(lines, TotalLines("2", "0.00", "3", "1.50", "5", "2",
                             "15.03.2024 / 10:00:00"));
    return lines;
  }

  TBoardRecord files_ = ZeroRecord<TBoardRecord>();
  TBoardRecord netFiles_ = ZeroRecord<TBoardRecord>();
  TBoardRecord net_ = ZeroRecord<TBoardRecord>();
  TBoardRecord text_ = ZeroRecord<TBoardRecord>();
};

TEST_F(WholeReorganisation, LeavesTheTreeTheReportAndTheStatus) {
  // The expiry goes first because its line opens the report; the full reorganisation continues
  // that file instead of starting it anew.
  ExpirePrivateMail(run_);
  EXPECT_EQ(RunFullReorganisation(run_), ReorgResult::kCompleted);

  EXPECT_EQ(ReportLines(), ExpectedReport());
  EXPECT_EQ(Report().substr(Report().size() - 2), "\r\n");
  EXPECT_EQ(tree_.ReadFile(Program("STATUS.TVL")), "2\r\n3\r\n");
  EXPECT_FALSE(run_.Report.IsOpen());
  // The pass enters several board directories and has to end where it began.
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");

  // Private mail: the expired one and the orphan body are gone.
  EXPECT_EQ(IndexIds("C:\\TORVEL\\PROGRAMM"),
            std::vector<std::string>{"101@x"});
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\MAILS"),
            std::vector<std::string>{"101"});

  // The board list: dates repaired or set by name, nothing else changed.
  std::vector<TBoardRecord> boards = StoredBoards();
  ASSERT_EQ(boards.size(), 5u);
  // The expected record starts as the one written, with only the changed fields set, so the byte
  // comparison also catches a change anywhere else in it.
  TBoardRecord files = files_;
  files.LastDate = "15.03.2024";
  files.LastTime = "10:00:00";
  EXPECT_EQ(RecordToBytes(boards[0]), RecordToBytes(files));
  EXPECT_EQ(RecordToBytes(boards[1]), RecordToBytes(netFiles_));
  // Here the date alone moves back from tomorrow to today; the time must stay as it was.
  TBoardRecord net = net_;
  net.LastDate = "15.03.2024";
  EXPECT_EQ(RecordToBytes(boards[2]), RecordToBytes(net));
  EXPECT_EQ(RecordToBytes(boards[3]), RecordToBytes(text_));
  EXPECT_EQ(boards[4].Name.Get(), "WEG");

  // The file board: GONE.ZIP's entry removed, A.ZIP's uploader and C.ZIP's
  // date repaired, B.ZIP entered, the batch file deleted.
  const std::string fileDir = BoardDir("10");
  std::vector<TFileEntry> entries = Contents(fileDir);
  // Three entries went in and three come out, but not the same ones: GONE.ZIP is dropped, the
  // others keep their order and B.ZIP is added at the end.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].FileName.Get(), "A.ZIP");
  EXPECT_EQ(entries[0].Uploader.Get(), "Olaf Sysop");
  EXPECT_EQ(entries[0].UploadDate.Get(), "01.02.2024");
  EXPECT_EQ(entries[1].FileName.Get(), "C.ZIP");
  EXPECT_EQ(entries[1].UploadDate.Get(), "15.03.2024");
  EXPECT_EQ(entries[1].UploadTime.Get(), "10:00:00");
  EXPECT_EQ(entries[1].Description[0].Get(), "Keine DIZ vorhanden !!");
  EXPECT_EQ(entries[2].FileName.Get(), "B.ZIP");
  // A new entry begins with SYSTEM as uploader; the sysop's name is put in by the next run's
  // check.
  EXPECT_EQ(entries[2].Uploader.Get(), "SYSTEM");
  EXPECT_EQ(entries[2].Description[0].Get(), "Spiel B");
  EXPECT_EQ(entries[2].Description[1].Get(), "|aFarbe");
  EXPECT_EQ(
      tree_.HostNames(fileDir),
      (std::vector<std::string>{"A.ZIP", "B.ZIP", "C.ZIP", "TORVEL.TVL"}));

  // The net board: the expired message and the one without body are gone,
  // the message without id has one now.
  std::vector<TMailIndexRecord> net11 = Index(BoardDir("11"));
  // Of four records, the two that are neither expired nor without a body remain, in their old
  // order.
  ASSERT_EQ(net11.size(), 2u);
  EXPECT_EQ(net11[0].MessageId.Get(), "2@net");
  EXPECT_EQ(net11[1].FileName.Get(), "4");
  EXPECT_FALSE(net11[1].MessageId.Empty());
  // The id made up for it is a plain number written as text.
  EXPECT_TRUE(IsAllDigits(net11[1].MessageId.Get()));
  EXPECT_EQ(tree_.HostNames(BoardDir("11")),
            (std::vector<std::string>{"2", "4", "TVLMAIL.TVL"}));

  // The text board keeps its old message; the net file board got its index.
  EXPECT_EQ(IndexIds(BoardDir("12")), std::vector<std::string>{"alt"});
  EXPECT_TRUE(tree_.Exists(BoardDir("14") + "\\Tvlmail.TVL"));
  EXPECT_FALSE(tree_.Exists(BoardDir("15")));

  // The totals stand on the screen of node 001.
  EXPECT_EQ(TextOf(screen_, 4, 10, 65).find("Re-Organisation V1.00"), 17u);
  EXPECT_EQ(TrimRight(TextOf(screen_, 8, 12, 64)), "Anzahl Programme..: 2");
  // The sizes come from the entries: 2000 for A.ZIP and 500 for C.ZIP, too little to show in
  // megabytes.
  EXPECT_EQ(TrimRight(TextOf(screen_, 9, 12, 64)),
            "Bytes  Programme..: 2500 (0.00 MB)");
  EXPECT_EQ(TrimRight(TextOf(screen_, 10, 12, 64)), "Anzahl Nachrichten: 3");
  // 1572864 bytes from 2@net and 200 from the other two messages together.
  EXPECT_EQ(TrimRight(TextOf(screen_, 11, 12, 64)),
            "Bytes  Nachrichten: 1573064 (1.50 MB)");
}

// Works on the tree the first run leaves behind. What was repaired must stay quiet now, so the
// only lines left come from WEG, which nobody has removed, and from B.ZIP.
TEST_F(WholeReorganisation, ASecondRunHasLittleLeftToDo) {
  ExpirePrivateMail(run_);
  RunFullReorganisation(run_);
  // The state after the first run is the base of the comparison; further down, two fields of B.ZIP
  // are changed in it and everything else has to match.
  std::vector<TFileEntry> entries = Contents(BoardDir("10"));
  const std::string netIndex = tree_.ReadFile(BoardDir("11") + "\\Tvlmail.TVL");
  // Starting the report anew empties it. The full reorganisation would otherwise write on behind
  // the lines of the first run.
  run_.Report.Start(ReportPathOf(node_));
  EXPECT_EQ(RunFullReorganisation(run_), ReorgResult::kCompleted);
  // The inactive board is named again; B.ZIP, entered by the first run,
  // gets the sysop as uploader and counts now.
  std::vector<std::string> expected = {
      "- WEG ist INAKTIV !!!",
      "- B.ZIP       " + Padded(" UPLOADER=SYSTEM. Jetzt -> Olaf Sysop", 60)};
  Append(expected, MissingDirectoryBox("WEG", "C:\\TORVEL\\BRETTER\\13"));
  // Three programs now that B.ZIP counts; the rest of the totals is as before.
  Append(expected, TotalLines("3", "0.00", "3", "1.50", "5", "2",
                              "15.03.2024 / 10:00:00"));
  EXPECT_EQ(ReportLines(), expected);
  // B.ZIP's entry also gets its request name from the content check.
  entries[2].Uploader = "Olaf Sysop";
  entries[2].RequestName = "B.ZIP";
  EXPECT_EQ(
      testing::DifferingRange(tree_.ReadFile(BoardDir("10") + "\\TORVEL.TVL"),
                              BytesOfAll(entries)),
      (std::pair<long, long>{-1, -1}));
  // The id given in the first run was stored, so the second one finds nothing to fill in and
  // leaves the index alone.
  EXPECT_EQ(tree_.ReadFile(BoardDir("11") + "\\Tvlmail.TVL"), netIndex);
  EXPECT_EQ(tree_.ReadFile(Program("STATUS.TVL")), "3\r\n3\r\n");
}

// The text board is dated tomorrow and neither board has a directory. Had the pass looked at them,
// the date would be repaired and boxes would stand in the report.
TEST_F(BoardPass, TheNetBoardRunLooksAtNetBoardsOnly) {
  WriteUsers(3);
  TBoardRecord text = MakeBoard(kBoardText, "TEXTE", "1");
  text.LastDate = "16.03.2024";
  WriteBoards({text, MakeBoard(kBoardFiles, "DATEIEN", "2")});
  tree_.WriteFile(Program("BERICHT.TVL"), "alter Bericht\r\n");
  EXPECT_EQ(RunNetBoardReorganisation(run_), ReorgResult::kCompleted);
  std::vector<std::string> expected = {"+++ CHECK nur NETZBRETTER +++", ""};
  // No program or message is counted, yet both boards and all three users are, as those figures
  // come from the files.
  Append(expected, TotalLines("0", "0.00", "0", "0.00", "2", "3",
                              "15.03.2024 / 10:00:00"));
  EXPECT_EQ(ReportLines(), expected);
  EXPECT_EQ(StoredBoards()[0].LastDate.Get(), "16.03.2024");
  EXPECT_EQ(tree_.ReadFile(Program("STATUS.TVL")), "0\r\n0\r\n");
}

// An empty list is not a missing one: the pass completes, writes its totals and stores zeros in
// STATUS.TVL.
TEST_F(BoardPass, AnEmptyBoardListGivesZeroTotals) {
  WriteBoards({});
  run_.Report.Start(ReportPathOf(node_));
  EXPECT_EQ(ReorganiseBoards(run_, true), ReorgResult::kCompleted);
  EXPECT_EQ(ReportLines(), TotalLines("0", "0.00", "0", "0.00", "0", "0",
                                      "15.03.2024 / 10:00:00"));
  EXPECT_EQ(tree_.ReadFile(Program("STATUS.TVL")), "0\r\n0\r\n");
}

TEST_F(BoardPass, WithoutBoardListAnEmptyOneIsMade) {
  tree_.WriteFile(Program("STATUS.TVL"), "7\r\n8\r\n");
  run_.Report.Start(ReportPathOf(node_));
  run_.Report.WriteLine("Anfang");
  EXPECT_EQ(ReorganiseBoards(run_, true), ReorgResult::kNoBoardList);
  EXPECT_TRUE(tree_.Exists(Program("bretter.TVL")));
  EXPECT_EQ(tree_.ReadFile(Program("bretter.TVL")), "");
  EXPECT_FALSE(run_.Report.IsOpen());
  EXPECT_EQ(Report(), "Anfang\r\n");
  EXPECT_EQ(tree_.ReadFile(Program("STATUS.TVL")), "7\r\n8\r\n");
}

TEST_F(BoardPass, ADamagedBoardListIsLeftAsItIs) {
  TBoardRecord board = MakeBoard(kBoardText, "TEXTE", "1");
  board.LastDate = "16.03.2024";
  // One whole record and 100 bytes more, so the size is no multiple of the record size and reading
  // the list raises the error.
  tree_.WriteFile(Program("bretter.TVL"),
                  RecordToBytes(board) + std::string(100, 'x'));
  const std::string before = tree_.ReadFile(Program("bretter.TVL"));
  // No board owns directory 17. In an ordinary run it would be deleted like 15 above; with a list
  // that cannot be read it has to stay.
  WriteContents(BoardDir("17"), {});
  run_.Report.Start(ReportPathOf(node_));
  try {
    RunFullReorganisation(run_);
    FAIL() << "a damaged list was taken";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kDiskReadError);
  }
  // The board's date is tomorrow, so even a single repair would show in the bytes.
  EXPECT_EQ(tree_.ReadFile(Program("bretter.TVL")), before);
  EXPECT_TRUE(tree_.Exists(BoardDir("17")));
}

// Both boards have a date to repair and a message without id. Whatever the pass touches therefore
// leaves a trace, and the second board must show none.
TEST_F(BoardPass, EscStopsThePassBeforeTheNextBoard) {
  TBoardRecord first = MakeBoard(kBoardText, "EINS", "1");
  first.LastDate = "16.03.2024";
  TBoardRecord second = MakeBoard(kBoardText, "ZWEI", "2");
  second.LastDate = "16.03.2024";
  WriteBoards({first, second});
  WriteMessages(BoardDir("1"), {MakeMessage("", "1", "14.03.2024")}, {"1"});
  WriteMessages(BoardDir("2"), {MakeMessage("", "1", "14.03.2024")}, {"1"});
  const std::string secondIndex =
      tree_.ReadFile(BoardDir("2") + "\\Tvlmail.TVL");
  tree_.WriteFile(Program("STATUS.TVL"), "7\r\n8\r\n");
  // The first board's look takes "x"; the second's finds ESC.
  PushKeys("\"x\" ESC");
  run_.Report.Start(ReportPathOf(node_));
  EXPECT_EQ(ReorganiseBoards(run_, true), ReorgResult::kStopped);
  // The first board's repair is the only line; a stopped pass writes no totals.
  EXPECT_EQ(ReportLines(),
            std::vector<std::string>{
                "- EINS                 hat ein falsches Upload-Datum. "
                "Eintrag korregiert "});
  EXPECT_FALSE(run_.Report.IsOpen());
  EXPECT_EQ(tree_.ReadFile(Program("STATUS.TVL")), "7\r\n8\r\n");
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_FALSE(Index(BoardDir("1"))[0].MessageId.Empty());
  EXPECT_EQ(tree_.ReadFile(BoardDir("2") + "\\Tvlmail.TVL"), secondIndex);
  EXPECT_EQ(StoredBoards()[1].LastDate.Get(), "16.03.2024");
}

// Each of the three boards names a directory that is no plain file name. The batch file is the
// probe for "..": a file board scan deletes batch files, as it does with UPLOAD.BAT, and would
// also leave a TORVEL.TVL in the root.
TEST_F(BoardPass, ABoardDirectoryOutsideItsPlaceIsNeverEntered) {
  // "" would be BRETTER itself, ".." the tree's root and "..\MAILS" the
  // private mail, whose bodies a file board scan would offer for download.
  WriteOldFile("C:\\TORVEL\\MAILS\\55", "privat");
  tree_.WriteFile("C:\\TORVEL\\START.BAT", "@echo off");
  WriteBoards({MakeBoard(kBoardText, "LEER", ""),
               MakeBoard(kBoardFiles, "OBEN", ".."),
               MakeBoard(kBoardFiles, "POST", "..\\MAILS")});
  run_.Report.Start(ReportPathOf(node_));
  ReorganiseBoards(run_, true);
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\START.BAT"));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\TORVEL.TVL"));
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\MAILS"),
            std::vector<std::string>{"55"});
  EXPECT_TRUE(tree_.HostNames("C:\\TORVEL\\BRETTER").empty());
  std::vector<std::string> expected =
      MissingDirectoryBox("LEER", "C:\\TORVEL\\BRETTER\\");
  Append(expected, MissingDirectoryBox("OBEN", "C:\\TORVEL\\BRETTER\\.."));
  Append(expected,
         MissingDirectoryBox("POST", "C:\\TORVEL\\BRETTER\\..\\MAILS"));
  std::vector<std::string> lines = ReportLines();
  // The totals follow the three boxes and are cut off, as they are not the subject here.
  lines.resize(expected.size());
  EXPECT_EQ(lines, expected);
}

TEST_F(BoardPass, AContentsFileShorterThanAnEntryIsMadeEmpty) {
  TBoardRecord board = MakeBoard(kBoardFiles, "DATEIEN", "3");
  // With the content check switched off, the emptying cannot come from there; the short file is
  // replaced whether or not the board is checked.
  board.SkipFileCheck = 1;
  WriteBoards({board});
  // 100 bytes are less than one entry, so there is nothing in the file to keep.
  tree_.WriteFile(BoardDir("3") + "\\TORVEL.TVL", std::string(100, 'x'));
  run_.Report.Start(ReportPathOf(node_));
  ReorganiseBoards(run_, true);
  EXPECT_EQ(tree_.ReadFile(BoardDir("3") + "\\TORVEL.TVL"), "");
  EXPECT_TRUE(Saw("DATEIEN Inhalts-Datei kaputt. Erstelle neue..."));
}

TEST_F(BoardPass, TheBoxIsDrawnOnNode001Only) {
  WriteBoards({});
  node_.Port = "002";
  // The second node needs its own configuration file; a copy of the first node's will do.
  tree_.WriteFile(Program("TVLMODEM.002"),
                  tree_.ReadFile(Program("TVLMODEM.001")));
  RunNetBoardReorganisation(run_);
  EXPECT_FALSE(Saw("Re-Organisation V1.00"));
  // The pass writes at its places all the same.
  EXPECT_EQ(TrimRight(TextOf(screen_, 6, 32, 80)),
            "Überprüfe Brett-Inhalt..."_cp);
  // The same run on node 001 shows that the missing box was due to the node alone.
  node_.Port = "001";
  RunNetBoardReorganisation(run_);
  EXPECT_TRUE(Saw("[ESC] Reorganisation abbrechen"));
  EXPECT_TRUE(Saw("STATUS............: Überprüfe Brett-Inhalt..."_cp));
}

}  // namespace
}  // namespace torvel
