/*
 * Runs CheckBoardDirectories on a temporary DOS tree and checks what is left on disk, in the
 * report and in the stored board records. A test first writes the board list and the numbered
 * directories, then calls Check, which closes the report before its lines are read. Keys come
 * either from PushKeys before the call or from TypingClock, which types while the code under test
 * is waiting. Tests that need the report to stay open, or that expect the program to end, call
 * CheckBoardDirectories directly.
 */
#include "console/reorg/directory_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/poll_settings.h"
#include "console/reorg/reorg_test_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/text/cp_literal.h"
#include "tests/support/exit_code.h"

namespace torvel {
namespace {

using testing::ExitCodeOf;
using testing::MakeBoard;
using testing::MakeEntry;
using testing::ReorgTest;
using testing::TempTreeOptions;

class DirectoryCheck : public ReorgTest {
 protected:
  // The report is started here because the check writes into run_.Report; a test has to have it
  // open before the first call.
  explicit DirectoryCheck(TempTreeOptions options = {}) : ReorgTest(options) {
    run_.Report.Start(ReportPathOf(node_));
  }
  // Closes the report as well, so a further pass in the same test goes through
  // CheckBoardDirectories itself.
  void Check(std::string_view drive = "C") {
    CheckBoardDirectories(run_, drive);
    run_.Report.Close();
  }
  // A directory that was a file board: a contents file and a file.
  void WriteFileBoardDirectory(const std::string& dir) const {
    WriteContents(dir, {MakeEntry("SPIEL.ZIP")});
    tree_.WriteFile(dir + "\\SPIEL.ZIP", "Daten");
  }
  bool Exists(const std::string& dosPath) const {
    return tree_.Exists(dosPath);
  }
  // Sets the node name by which the check recognises the own net's boards. All other poll settings
  // stay zero.
  void WriteOwnNode(std::string_view name) const {
    TPollSettings poll = ZeroRecord<TPollSettings>();
    poll.OwnNode = name;
    tree_.WriteFile(Program("POLL.TVL"), RecordToBytes(poll));
  }
};

// Nobody types here, and an unanswered question would keep the directory. That 17 is gone
// therefore shows that a contents file without entries raises no question.
TEST_F(DirectoryCheck, DirectoriesWithoutBoardGo) {
  WriteBoards({MakeBoard(kBoardText, "TEXTE", "20")});
  WriteContents(BoardDir("17"), {});                        // only its contents
  tree_.WriteFile(BoardDir("18") + "\\1234", "Nachricht");  // a text board's
  tree_.MakeDirectories(BoardDir("19"));                    // empty
  tree_.WriteFile(BoardDir("20") + "\\1", "Nachricht");     // owned
  tree_.WriteFile(BoardDir("ARCHIV") + "\\ALT.ZIP", "des Sysops eigenes");
  Check();
  EXPECT_FALSE(Exists(BoardDir("17")));
  EXPECT_FALSE(Exists(BoardDir("18")));
  EXPECT_FALSE(Exists(BoardDir("19")));
  EXPECT_TRUE(Exists(BoardDir("20") + "\\1"));
  // Only numbered directories are board directories.
  EXPECT_TRUE(Exists(BoardDir("ARCHIV") + "\\ALT.ZIP"));
  // Directory 20 is owned and ARCHIV is not a number, so neither may leave a line in the report.
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"- Lösche Verz: 17 Laufwerk: C:"_cp,
                                      "- Lösche Verz: 18 Laufwerk: C:"_cp,
                                      "- Lösche Verz: 19 Laufwerk: C:"_cp}));
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
}

// The sysop types once the question is on the screen: the keys arrive at
// the first wait of the question's loop.
class TypingClock : public VirtualClock {
 public:
  // The keyboard is held by reference and must outlive the clock; the key script is copied.
  TypingClock(Keyboard& keyboard, std::string_view keys)
      : VirtualClock(DateTime{2024, 3, 15, 10, 0, 0, 0, 5}),
        keyboard_(keyboard),
        keys_(keys) {}
  // Time moves on first, then the keys are pushed once. With an empty script nothing but time
  // passes, which lets the question run into its timeout.
  void Sleep(std::chrono::microseconds duration) override {
    VirtualClock::Sleep(duration);
    if (keys_.empty())
      return;
    auto keys = ParseKeyScript(keys_);
    ASSERT_TRUE(keys.has_value()) << keys_;
    keyboard_.PushKeys(*keys);
    // Emptied so that later waits do not type the same answer again into a following question.
    keys_.clear();
  }

 private:
  Keyboard& keyboard_;
  std::string keys_;
};

// Either case of J removes the directory and n keeps it. In the third case x, F1 and ESC are
// passed over and the j behind them still counts; the empty script stands for a sysop who is away.
TEST_F(DirectoryCheck, TheSysopDecidesOnAFileBoardsDirectory) {
  struct Case {
    const char* keys;
    bool kept;
  };
  const Case cases[] = {{"\"J\"", false},
                        {"\"n\"", true},
                        {"\"x\" F1 ESC \"j\"", false},
                        {"", true}};
  WriteBoards({});
  for (const Case& c : cases) {
    // Written anew for every case, because a J in the case before has removed it.
    WriteFileBoardDirectory(BoardDir("19"));
    // Each case gets its own clock, so the time measured for the unanswered question does not
    // include the earlier cases. The clock is declared before its scope and so is destroyed after
    // it.
    TypingClock typing(keyboard_, c.keys);
    ScopedClock scope(typing);
    // Not Check, which would close the report after the first of the four cases.
    CheckBoardDirectories(run_, "C");
    EXPECT_EQ(Exists(BoardDir("19") + "\\SPIEL.ZIP"), c.kept) << c.keys;
    if (*c.keys == '\0') {
      // No answer: after 30 seconds the directory stays.
      EXPECT_GT(typing.MonotonicMicros(), 30'000'000);
      EXPECT_LT(typing.MonotonicMicros(), 31'000'000);
    }
  }
  EXPECT_TRUE(Saw("TORVEL: REORGANISATION"));
  EXPECT_TRUE(Saw("Verz   : 19 auf Laufwerk C: hat kein zugewiesenes Brett."));
  EXPECT_TRUE(Saw("HINWEIS: Es handelt sich hierbei um ein BIN-BRETT!"));
  EXPECT_TRUE(Saw("1. Eintrag in der Inhaltsdatei..."));
  EXPECT_TRUE(Saw("Beschreibung von SPIEL.ZIP"));
  EXPECT_TRUE(Saw("Verzeichnis löschen (Ja/Nein) ?"_cp));
}

// Neither an extension nor the lack of one protects a loose file, and no question has to be
// answered.
TEST_F(DirectoryCheck, FilesLyingInTheBoardRootAreDeleted) {
  WriteBoards({});
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\LISTE.TXT", "liegt lose");
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\README", "ohne Endung");
  Check();
  EXPECT_TRUE(tree_.HostNames("C:\\TORVEL\\BRETTER").empty());
}

// Six records, each differing in one respect, go through one pass on drive C. The board on D and
// the one with SkipFileCheck are inactive too, but must be neither reported nor changed.
TEST_F(DirectoryCheck, TheBoardRecordsAreLookedOver) {
  WriteOwnNode("TORVEL");
  TBoardRecord inactive = MakeBoard(kBoardText, "ALT", "1");
  inactive.Switches = 0;
  TBoardRecord inactiveNet = MakeBoard(kBoardNet, "TVL-NET/INFO", "2");
  inactiveNet.Switches = 1u << 5;  // seen, but not active
  TBoardRecord otherDrive = MakeBoard(kBoardText, "AUF D", "3", "D");
  otherDrive.Switches = 0;
  TBoardRecord skipped = MakeBoard(kBoardFiles, "CDROM", "4");
  skipped.Switches = 0;
  skipped.SkipFileCheck = 1;
  TBoardRecord ownNet = MakeBoard(kBoardNet, "TVL-NET/NEU", "5");
  ownNet.Switches = 0;
  TBoardRecord tagless = MakeBoard(kBoardText, "/Z-NETZ/TEST", "6");
  tagless.BoardTag = " ";
  WriteBoards({inactive, inactiveNet, otherDrive, skipped, ownNet, tagless});
  Check();
  std::vector<TBoardRecord> boards = StoredBoards();
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"- ALT ist INAKTIV !!!",
                                      "- TVL-NET/INFO ist INAKTIV !!!"}));
  // Reporting a board does not activate it: ALT keeps its 0.
  EXPECT_EQ(boards[0].Switches.Get(), 0);
  // 0x34 is 4 + 16 + 32. This board started with bit 5 alone (0x20) and was reported as inactive;
  // TVL-NET/NEU started with 0, ends on the same value and has no report line.
  EXPECT_EQ(boards[1].Switches.Get(), 0x34);  // bits 2, 4 and 5
  EXPECT_EQ(boards[2].Switches.Get(), 0);
  EXPECT_EQ(boards[3].Switches.Get(), 0);
  EXPECT_EQ(boards[4].Switches.Get(), 0x34);  // own node TORVEL
  EXPECT_EQ(boards[5].BoardTag.Get(), "X");   // first of the default "XY"
  EXPECT_EQ(boards[5].Name.Get(), "/Z-NETZ/TEST");
  // Nothing else of a record changes.
  TBoardRecord expected = tagless;
  expected.BoardTag = "X";
  EXPECT_EQ(RecordToBytes(boards[5]), RecordToBytes(expected));
}

// With no default there is no first character to take. The whole stored list is compared, so even
// a rewrite that altered another byte would show.
TEST_F(DirectoryCheck, AnEmptyTagDefaultLeavesTheTagEmpty) {
  node_.Setup.BoardTagDefault = "";
  TBoardRecord board = MakeBoard(kBoardText, "TEXTE", "1");
  board.BoardTag = "";
  WriteBoards({board});
  const std::string before = tree_.ReadFile(Program("bretter.TVL"));
  Check();
  EXPECT_EQ(tree_.ReadFile(Program("bretter.TVL")), before);
}

// The key is waiting before the check begins. The tag is still filled, since the records come
// first, but directory 17, which has no owner, survives.
TEST_F(DirectoryCheck, EscStopsTheDirectoriesAfterTheRecords) {
  TBoardRecord board = MakeBoard(kBoardText, "TEXTE", "1");
  board.BoardTag = "";
  WriteBoards({board});
  WriteContents(BoardDir("17"), {});
  PushKeys("ESC");
  Check();
  EXPECT_EQ(StoredBoards()[0].BoardTag.Get(), "X");
  EXPECT_TRUE(Exists(BoardDir("17")));
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
}

// The stop itself must close the report, which is why the test does not go through Check. The
// program ends with exit code 0.
TEST_F(DirectoryCheck, WithoutTheBoardRootTheRunStopsWithItsReport) {
  TBoardRecord board = MakeBoard(kBoardText, "ALT", "1");
  board.Switches = 0;
  WriteBoards({board});
  std::filesystem::remove_all(tree_.HostPath("C:\\TORVEL\\BRETTER"));
  EXPECT_EQ(ExitCodeOf([&] { CheckBoardDirectories(run_, "C"); }), 0);
  EXPECT_TRUE(Saw("(1) Verz: C:\\TORVEL\\BRETTER nicht gefunden!"));
  EXPECT_GE(screen_.BellCount(), 3);
  // The report holds what was found before the stop.
  EXPECT_FALSE(run_.Report.IsOpen());
  EXPECT_EQ(ReportLines(), std::vector<std::string>{"- ALT ist INAKTIV !!!"});
}

// Directory 21 loses its visible file but cannot itself go. Its failure adds a line to the report,
// and 22 must still be handled afterwards.
TEST_F(DirectoryCheck,
       ADirectoryThatCannotBeRemovedIsReportedAndTheCheckGoesOn) {
  WriteBoards({});
  // A file DOS does not see keeps the directory from being removed.
  tree_.WriteFile(BoardDir("21") + "\\1", "Nachricht");
  testing::WriteHostFile(tree_.HostPath(BoardDir("21")) / ".versteckt", "x");
  tree_.WriteFile(BoardDir("22") + "\\1", "Nachricht");
  Check();
  EXPECT_FALSE(Exists(BoardDir("21") + "\\1"));
  EXPECT_FALSE(Exists(BoardDir("22")));
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{
                "- Lösche Verz: 21 Laufwerk: C:"_cp,
                "(3) C:\\TORVEL\\BRETTER\\21 konnte nicht gelöscht werden.",
                "- Lösche Verz: 22 Laufwerk: C:"_cp}));
}

// 23 looks like a board directory without an owner. Deleting through the link would empty
// C:\WICHTIG, which lies outside the board root.
TEST_F(DirectoryCheck, ALinkToADirectoryIsNeverFollowed) {
  WriteBoards({});
  tree_.WriteFile("C:\\WICHTIG\\DATEN.TXT", "nicht löschen");
  std::filesystem::create_directory_symlink(
      tree_.HostPath("C:\\WICHTIG"),
      tree_.HostPath("C:\\TORVEL\\BRETTER") / "23");
  Check();
  EXPECT_TRUE(Exists("C:\\WICHTIG\\DATEN.TXT"));
}

class DirectoryCheckTwoDrives : public DirectoryCheck {
 protected:
  DirectoryCheckTwoDrives() : DirectoryCheck(TempTreeOptions{true}) {}
};

// The number alone does not make an owner: board 17 on D must not protect directory 17 on C, and
// the pass over D must leave that board's own directory alone.
TEST_F(DirectoryCheckTwoDrives, ABoardOwnsItsDirectoryOnItsOwnDrive) {
  WriteBoards({MakeBoard(kBoardText, "AUF D", "17", "D"),
               MakeBoard(kBoardText, "klein", "18", "c")});
  tree_.WriteFile(BoardDir("17", 'C') + "\\1", "Nachricht");
  tree_.WriteFile(BoardDir("17", 'D') + "\\1", "Nachricht");
  tree_.WriteFile(BoardDir("18", 'C') + "\\1", "Nachricht");
  Check("C");
  EXPECT_FALSE(Exists(BoardDir("17", 'C')));
  // A drive letter stored in lower case is the same drive.
  EXPECT_TRUE(Exists(BoardDir("18", 'C') + "\\1"));
  // The drive is passed in lower case here, the reverse of the stored "c" above.
  CheckBoardDirectories(run_, "d");
  EXPECT_TRUE(Exists(BoardDir("17", 'D') + "\\1"));
}

// Comparing letters would find no owner for C's directory 17 and delete the messages of a live
// board, so the drives must be recognised as the same place.
TEST_F(DirectoryCheckTwoDrives, ADriveKnownUnderTwoLettersKeepsItsBoards) {
  // E: is the same host directory as C:, as a network drive may be.
  ASSERT_TRUE(SetDriveRoot('E', tree_.Root('C').string()));
  WriteBoards({MakeBoard(kBoardText, "UEBER E", "17", "E")});
  tree_.WriteFile(BoardDir("17", 'C') + "\\1", "Nachricht");
  Check("C");
  EXPECT_TRUE(Exists(BoardDir("17", 'C') + "\\1"));
}

// If a missing list counted as an empty one, every numbered directory would seem to have no owner.
// The first test removes a directory 17 of just this kind; here it has to stay.
TEST_F(DirectoryCheck, NothingHappensWithoutABoardList) {
  WriteContents(BoardDir("17"), {});
  Check();
  EXPECT_TRUE(Exists(BoardDir("17")));
  EXPECT_EQ(Report(), "");
}

}  // namespace
}  // namespace torvel
