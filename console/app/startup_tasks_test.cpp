/*
 * Calls RunStartupTasks on a demo tree and checks what it leaves behind: contents entries, copied
 * and deleted files, error boxes and the exit code. StartupTaskTest adds a file board to the tree;
 * its tests write a task file, queue the keys the boxes will use up and then call RunTasks. The
 * exit code is -1 when the startup work returned and 1 when it halted. Where a dialog or routine
 * matters, the test sets its callback in Services() and records the call.
 */
#include "console/app/startup_tasks.h"

#include <gtest/gtest.h>

#include "base/board_file.h"
#include "base/text_routines.h"
#include "console/app/console_test_fixture.h"
#include "mail/board_contents.h"

namespace torvel {
namespace {

using testing::ConsoleTest;

class StartupTaskTest : public ConsoleTest {
 protected:
  void SetUp() override {
    // Must come first: creating the board below needs the tree and the node.
    ConsoleTest::SetUp();
    // A file board beside the demo's boards.
    auto board = ZeroRecord<TBoardRecord>();
    board.Kind = kBoardFiles;
    board.Name = "DATEIEN";
    board.Drive = "C";
    board.DeleteDays = "0";
    ASSERT_EQ(CreateBoardDirectory(ConsoleNode(), board),
              CreateBoardResult::kCreated);
    // Reads the stored record back, because the directory name is not set here but given when the
    // board is created.
    ASSERT_TRUE(FindBoard(ConsoleNode(), board));
    boardDir_ = "C:\\TORVEL\\BRETTER\\" + board.Directory.Get();
  }

  // The extension is the port, which is 001 for the console in these tests.
  void WriteTask(std::string_view text) {
    tree_.WriteFile(Program("TVLT.001"), text);
  }

  // Every box the tasks open must be answered by the keys given before.
  int RunTasks() {
    return ExitCodeOf([] { RunStartupTasks(); });
  }

  // Read from disk on each call, so a test sees what the run really wrote.
  std::vector<TFileEntry> Entries() {
    return Records<TFileEntry>(boardDir_ + "\\TORVEL.TVL");
  }

  std::string boardDir_;
};

TEST_F(StartupTaskTest, PickedFilesAreImportedWithTheirDescriptions) {
  tree_.WriteFile("C:\\IMPORT\\SPIEL.ZIP", "spiel");
  tree_.WriteFile("C:\\IMPORT\\TOOL.ARJ", "tool!");
  // Descriptions are matched by position in the list: SPIEL.ZIP is first and gets "1", the empty
  // line takes 2, and TOOL.ARJ gets "3".
  tree_.WriteFile(Program("1"), "Ein Spiel\r\nzweite Zeile\r\n");
  tree_.WriteFile(Program("1.REQ"), "SPIEL\r\n");
  tree_.WriteFile(Program("3"), "Ein Werkzeug\r\n");
  // Only the existence of the flag counts, so it can be empty.
  tree_.WriteFile(Program("ALL.001"), "");
  WriteTask(
      "2\r\nDATEIEN\r\n0\r\nC:\\IMPORT\r\n7\r\nSPIEL.ZIP    \r\n\r\n"
      "TOOL.ARJ\r\n");
  Keys("ENTER ENTER");  // the file-entry dialog of each file
  EXPECT_EQ(RunTasks(), -1);

  auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].FileName.Get(), "SPIEL.ZIP");
  EXPECT_EQ(entries[0].Description[0].Get(), "Ein Spiel");
  EXPECT_EQ(entries[0].Description[1].Get(), "zweite Zeile");
  EXPECT_EQ(entries[0].RequestName.Get(), "SPIEL");
  EXPECT_EQ(entries[0].Uploader.Get(), "SYSOP");
  EXPECT_EQ(entries[0].ImportTag.Get(), "0.00");
  EXPECT_EQ(entries[0].Downloads.Get(), "0");
  // The size in bytes of the copied content "spiel".
  EXPECT_EQ(entries[0].SizeText.Get(), "5");
  EXPECT_EQ(entries[0].UploadDate.Get(), "15.03.2024");
  EXPECT_EQ(entries[1].FileName.Get(), "TOOL.ARJ");
  EXPECT_EQ(entries[1].Description[0].Get(), "Ein Werkzeug");
  // There is no 3.REQ, so the file name serves as the request name.
  EXPECT_EQ(entries[1].RequestName.Get(), "TOOL.ARJ");
  EXPECT_EQ(tree_.ReadFile(boardDir_ + "\\SPIEL.ZIP"), "spiel");
  // ALL.001: the sources went without a question; the hand-over files are
  // used up, the task file and the flag are gone.
  EXPECT_FALSE(tree_.Exists("C:\\IMPORT\\SPIEL.ZIP"));
  EXPECT_FALSE(tree_.Exists("C:\\IMPORT\\TOOL.ARJ"));
  for (const char* name : {"1", "1.REQ", "3", "TVLT.001", "ALL.001"})
    EXPECT_FALSE(tree_.Exists(Program(name))) << name;
  // A fresh record with only the name set, so the date checked below must come from the board
  // file.
  auto board = ZeroRecord<TBoardRecord>();
  board.Name = "DATEIEN";
  ASSERT_TRUE(FindBoard(ConsoleNode(), board));
  EXPECT_EQ(board.LastDate.Get(), "15.03.2024");
}

TEST_F(StartupTaskTest, WithoutTheFlagTheSysopIsAskedBeforeTheSourceGoes) {
  tree_.WriteFile("C:\\IMPORT\\A.ZIP", "a");
  tree_.WriteFile("C:\\IMPORT\\B.ZIP", "b");
  WriteTask("2\r\nDATEIEN\r\n0\r\nC:\\IMPORT\r\n0\r\nA.ZIP\r\nB.ZIP\r\n");
  // The entry and OK for A.ZIP, the entry and Cancel for B.ZIP.
  Keys("ENTER ENTER ENTER ESC");
  EXPECT_EQ(RunTasks(), -1);
  EXPECT_FALSE(tree_.Exists("C:\\IMPORT\\A.ZIP"));
  EXPECT_TRUE(tree_.Exists("C:\\IMPORT\\B.ZIP"));
  // Cancel only keeps the source file; both files are in the board all the same.
  EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(StartupTaskTest, ARunThatStoppedHalfwayAddsNoSecondEntry) {
  tree_.WriteFile("C:\\IMPORT\\A.ZIP", "a");
  tree_.WriteFile(Program("ALL.001"), "");
  const std::string task = "2\r\nDATEIEN\r\n0\r\nC:\\IMPORT\r\n0\r\nA.ZIP\r\n";
  WriteTask(task);
  Keys("ENTER");
  EXPECT_EQ(RunTasks(), -1);
  // The first run used up source, flag and task file. Putting them back gives the state of a run
  // that stopped after the entry was written but before the task file was deleted.
  tree_.WriteFile("C:\\IMPORT\\A.ZIP", "a");
  tree_.WriteFile(Program("ALL.001"), "");
  WriteTask(task);
  // The entry dialog appears in the second run too, because the check for an existing entry comes
  // after it.
  Keys("ENTER");
  EXPECT_EQ(RunTasks(), -1);
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(StartupTaskTest, NamesWithPathsAreNotImported) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\KEEP.TXT", "keep");
  tree_.WriteFile(Program("ALL.001"), "");
  // Cut to 12 characters this becomes "..\PROGRAMM\", which starts with a dot and so has an empty
  // base name. No key is queued, as the entry dialog is not reached.
  WriteTask("2\r\nDATEIEN\r\n0\r\nC:\\IMPORT\r\n0\r\n..\\PROGRAMM\\K\r\n");
  EXPECT_EQ(RunTasks(), -1);
  EXPECT_TRUE(Entries().empty());
  ASSERT_FALSE(Errors.empty());
  EXPECT_NE(Errors.front().find("..\\PROGRAMM"), std::string::npos);
}

TEST(TaskFileNames, PlainNamesOnly) {
  // The refused names cover the separate rules: empty, parent directory, base too long, extension
  // too long, drive, both slashes, wildcard and a second dot.
  const struct {
    const char* Name;
    bool Plain;
  } kCases[] = {
      {"SPIEL.ZIP", true}, {"README", true},   {"A.B", true},
      {"", false},         {"..", false},      {"LONGNAME1.ZIP", false},
      {"A.ZIPX", false},   {"C:X.ZIP", false}, {"A\\B.ZIP", false},
      {"A/B", false},      {"*.ZIP", false},   {"A.B.C", false}};
  for (const auto& c : kCases)
    EXPECT_EQ(IsPlainTaskFileName(c.Name), c.Plain) << c.Name;
}

TEST_F(StartupTaskTest, TheCdromReportEndsTheConsole) {
  tree_.WriteFile(Program("AUTOREORG.TVL"), "");
  // After the code come the twelve fields, the last of them "4"; the handler passes it on as "5".
  WriteTask(
      "3\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\n1\r\nI\r\nJ\r\nK\r\n4\r\n");
  std::vector<std::string> handed;
  Services().CdromImported = [&](const std::vector<std::string>& fields) {
    handed = fields;
  };
  // The handler halts, so the remaining startup work does not run.
  EXPECT_EQ(RunTasks(), 1);
  ASSERT_EQ(handed.size(), 12u);
  EXPECT_EQ(handed.front(), "A");
  EXPECT_EQ(handed.back(), "5");
  EXPECT_FALSE(tree_.Exists(Program("TVLT.001")));
  EXPECT_FALSE(tree_.Exists(Program("AUTOREORG.TVL")));
  // The reorganisation notice goes through the error box as well and is therefore counted here.
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0],
            "CD-ROM wurde eingelesen - Führe REORGANISATION durch..."_cp);
}

TEST_F(StartupTaskTest, TheAnsiScreensTaskIsDoneOnce) {
  WriteTask("5\r\n");
  int opened = 0;
  Services().EditAnsiScreens = [&] { ++opened; };
  EXPECT_EQ(RunTasks(), -1);
  EXPECT_EQ(opened, 1);
  // The file must be gone although the callback did nothing with it, or the editor would open at
  // every start.
  EXPECT_FALSE(tree_.Exists(Program("TVLT.001")));
}

TEST_F(StartupTaskTest, ABoardTaskForAnUnknownBoardIsDropped) {
  WriteTask("1\r\nGIBTSNICHT\r\n0\r\n0\r\n0\r\n");
  int opened = 0;
  Services().OpenBoardRoutine = [&](char, std::string_view, int) { ++opened; };
  EXPECT_EQ(RunTasks(), -1);
  // The unknown name stops the task before the routine, yet the file is dropped so the message
  // does not return at each start.
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(tree_.Exists(Program("TVLT.001")));
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors[0], "Brett nicht gefunden: GIBTSNICHT");
}

TEST_F(StartupTaskTest, ABoardTaskOpensTheBoardRoutine) {
  // The fifth line carries the number for the routine; the third and fourth are not used by code
  // 1.
  WriteTask("1\r\nDATEIEN\r\n3\r\n4\r\n300\r\n");
  std::string dir;
  int small = -1;
  Services().OpenBoardRoutine = [&](char drive, std::string_view d, int s) {
    dir = std::string(1, drive) + ":" + std::string(d);
    small = s;
  };
  EXPECT_EQ(RunTasks(), -1);
  // The routine gets the drive and the bare directory name, so the two characters "C:" are cut off
  // and the full path is built for the comparison.
  EXPECT_EQ("C:\\TORVEL\\BRETTER\\" + dir.substr(2), boardDir_);
  EXPECT_EQ(small, 0);  // past 255: read as 0
  EXPECT_FALSE(tree_.Exists(Program("TVLT.001")));
}

TEST_F(StartupTaskTest, UnknownCodesDoNothing) {
  WriteTask("7\r\nDATEIEN\r\n");
  EXPECT_EQ(RunTasks(), -1);
  // Only the handlers delete the task file, and no handler matched.
  EXPECT_TRUE(tree_.Exists(Program("TVLT.001")));
}

TEST_F(StartupTaskTest, AFirstStartRunsTheSetupAndEnds) {
  // The missing EXT.TVL is what makes this a first start.
  std::filesystem::remove(tree_.HostPath(Program("EXT.TVL")));
  // A waiting task shows the order: "ansi" must not appear among the steps.
  WriteTask("5\r\n");
  std::vector<std::string> steps;
  Services().EditBoxSetup = [&] { steps.push_back("box"); };
  Services().EditSwitches = [&] { steps.push_back("switches"); };
  Services().EditExternalSettings = [&] { steps.push_back("externals"); };
  Services().EditAnsiScreens = [&] { steps.push_back("ansi"); };
  EXPECT_EQ(RunTasks(), 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"box", "switches", "externals"}));
  // The task waits for the next start, which no longer is a first one.
  EXPECT_TRUE(tree_.Exists(Program("TVLT.001")));
  // The callbacks write nothing, so this is the zero record that the setup writes itself, at its
  // full size.
  EXPECT_EQ(tree_.ReadFile(Program("EXT.TVL")).size(), 459u);
}

TEST_F(StartupTaskTest, WithoutModemFileTheModemSetupRuns) {
  // EXT.TVL is still there, so the run passes the first-start check and stops at the modem check.
  std::filesystem::remove(tree_.HostPath(Program("TVLMODEM.001")));
  std::vector<std::string> steps;
  Services().EditModemSetup = [&](std::string_view port) {
    steps.push_back("modem " + std::string(port));
  };
  Services().EditNetStandardSettings = [&] { steps.push_back("net"); };
  Services().ShowAboutBox = [&] { steps.push_back("about"); };
  EXPECT_EQ(RunTasks(), 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"modem 001", "net", "about"}));
}

TEST_F(StartupTaskTest, AMissingProtocolFileGetsZmodem) {
  std::filesystem::remove(tree_.HostPath(Program("TVLPROT.TVL")));
  EXPECT_EQ(RunTasks(), -1);
  const std::string bytes = tree_.ReadFile(Program("TVLPROT.TVL"));
  ASSERT_EQ(bytes.size(), 173u);
  // Texts are stored with their length in front: 6 for "ZMODEM". The command starts at offset 11
  // with its length 0x20, so 1 + 32 = 33 bytes are compared.
  EXPECT_EQ(bytes.substr(0, 7), "\x06ZMODEM");
  EXPECT_EQ(bytes.substr(11, 33), "\x20ZM $fossil -c$port sz $dateiname");
}

TEST_F(StartupTaskTest, AnEmptyUserFileGetsTheSysopWithAPassword) {
  tree_.WriteFile(Program("TVLUSER.TVL"), "");
  Keys("ENTER \"geheim\" ENTER");  // an empty password is asked again
  EXPECT_EQ(RunTasks(), -1);
  auto users = Records<TUserRecord>(Program("TVLUSER.TVL"));
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].UserName.Get(), "SYSOP");
  EXPECT_EQ(users[0].Password.Get(), "geheim");
  EXPECT_EQ(users[0].Level, 9);
  EXPECT_EQ(users[0].DailyTime.Get(), 9999);
  EXPECT_EQ(users[0].RemainingTime.Get(), 9999);
  // The new record carries the name from the setup, so the sysop check finds it.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(StartupTaskTest, TheSettingsAreCheckedAgainstEachOther) {
  // Starts from the loaded settings so that only the node name differs.
  auto poll = Console().Poll;
  poll.OwnNode = "NODE1";
  ASSERT_EQ(WriteAllRecordsAtomic<TPollSettings>(Program("POLL.TVL"), {poll}),
            0);
  std::filesystem::remove(tree_.HostPath(Program("TVLUSER.TVL")));
  tree_.WriteFile(Program("TVLUSER.TVL"), "");
  // Leaving the password box creates no user, which causes the first message; NODE1 against
  // TVLDEMO causes the second.
  Keys("ESC");  // no sysop record
  EXPECT_EQ(RunTasks(), -1);
  ASSERT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Errors[0],
            "Der angebene Sysop-Name (Allgemeines-Setup) wurde in der "
            "Userdatenbank nicht gefunden !!");
  EXPECT_EQ(Errors[1],
            "Der SYSTEM-Name und der NODE-NAME sind unterschiedlich: "
            "TVLDEMO/NODE1 (siehe ALLG. SETUP & NET410-MAILER-EINSTELLUNGEN)");
}

}  // namespace
}  // namespace torvel
