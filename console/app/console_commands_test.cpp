/*
 * Runs the console's commands by number against a temporary DOS file tree and checks the files,
 * messages and exit codes they leave behind. Keys are queued before a command, since its dialogs
 * read them while it runs. The fixture collects the files opened in the viewer in Viewed and the
 * reported messages in Errors. Some helpers, such as BoardNameMatches and FindUserLines, are also
 * tested directly, without a dialog in between.
 */
#include "console/app/console_commands.h"

#include <gtest/gtest.h>

#include <set>

#include "base/board_file.h"
#include "base/switches.h"
#include "base/text_routines.h"
#include "console/app/console_test_fixture.h"
#include "mail/mail_index.h"

namespace torvel {
namespace {

using testing::ConsoleTest;

class CommandTest : public ConsoleTest {
 protected:
  // Runs a command; every box it opens must be answered by the keys
  // given before.
  int Command(uint16_t number) {
    // ExitCodeOf gives -1 when the command returns and otherwise the exit code with which it ended
    // the program. In that second case the EXPECT_TRUE is never reached, so it checks only
    // commands that come back.
    return ExitCodeOf(
        [&] { EXPECT_TRUE(RunConsoleCommand(number)) << number; });
  }
};

TEST(CommandTable, EveryNumberOnceAndOnlyTheConsolesOwn) {
  std::set<uint16_t> seen;
  for (const ConsoleCommandEntry& entry : ConsoleCommandTable()) {
    // insert reports false in second when the number is already there, so a duplicate entry fails
    // with its number shown.
    EXPECT_TRUE(seen.insert(entry.Command).second) << entry.Command;
    EXPECT_NE(entry.Run, nullptr) << entry.Command;
  }
  // These numbers must stay without an entry; the longer list below names commands that must not
  // get lost from the table.
  for (int number : {105, 171, 183, 191, 999})
    EXPECT_EQ(seen.count(static_cast<uint16_t>(number)), 0u) << number;
  for (int number :
       {103, 104, 110, 111, 112, 114, 115, 125, 131, 144, 145, 152, 155,
        159, 160, 163, 165, 173, 174, 175, 188, 192, 194, 202, 203, 204,
        205, 209, 214, 216, 220, 222, 223, 224, 233, 235, 244})
    EXPECT_EQ(seen.count(static_cast<uint16_t>(number)), 1u) << number;
  EXPECT_FALSE(RunConsoleCommand(999));
}

TEST_F(CommandTest, BoardDirectoriesAreListed) {
  EXPECT_EQ(Command(125), -1);
  const std::vector<std::string> lines = Lines(Program("LISTE.TVL"));
  ASSERT_EQ(lines.size(), 2u);
  // One line per board: the name padded to 40 columns, the vertical bar of the DOS code page, a
  // right-aligned number and the drive.
  EXPECT_EQ(lines[0], PadRight("PLAUDEREI", 40) + " \xB3      1 C:");
  EXPECT_EQ(lines[1], PadRight("TVL-NET/ALLGEMEIN", 40) + " \xB3      0 C:");
  EXPECT_EQ(Viewed, std::vector<std::string>{"LISTE.TVL"});
}

TEST_F(CommandTest, AnEmptyBoardListGivesAnEmptyList) {
  tree_.WriteFile(Program("BRETTER.TVL"), "");
  EXPECT_EQ(Command(125), -1);
  EXPECT_EQ(tree_.ReadFile(Program("LISTE.TVL")), "");
}

TEST_F(CommandTest, TheOrderableBoardsAreRequestedFromTheServer) {
  const std::string path = WriteBoardListRequest("BESTELLBARE BRETTER");
  ASSERT_EQ(path.substr(0, 14), "C:\\TORVEL\\NET\\");
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "SYSTEM@TVLHAUPT");
  EXPECT_EQ(lines[1], "BESTELLBARE BRETTER");
  EXPECT_EQ(lines[2], "SYSOP@TVLDEMO");
  // Two digits each for year, month, day, hour and minute: 15.03.2024, 10:00.
  EXPECT_EQ(lines[3], "2403151000");
  EXPECT_EQ(lines[4], "");
  EXPECT_TRUE(IsAllDigits(lines[5])) << lines[5];
  EXPECT_EQ(lines[6], "T");
  // The length of the body in bytes: 19 characters of text plus CR and LF.
  EXPECT_EQ(lines[7], "21");
  EXPECT_EQ(lines[8], "BESTELLBARE BRETTER");
  // Compares the last 21 bytes of the packet, so nothing may follow the body.
  EXPECT_EQ(tree_.ReadFile(path).substr(tree_.ReadFile(path).size() - 21),
            "BESTELLBARE BRETTER\r\n");
}

TEST_F(CommandTest, TwoRequestsNeverShareAPacket) {
  std::set<std::string> paths;
  // The test does not move the clock between the requests, so the time alone cannot keep the names
  // apart. A repeated name would make the set smaller than 20.
  for (int i = 0; i < 20; ++i)
    paths.insert(WriteBoardListRequest("BESTELLTE BRETTER"));
  EXPECT_EQ(paths.size(), 20u);
  // The length follows the subject: "BESTELLTE BRETTER" has 17 characters, and CR and LF make 19.
  EXPECT_EQ(Lines(*paths.begin())[7], "19");
}

TEST_F(CommandTest, TheRequestIsAnnounced) {
  EXPECT_EQ(Command(147), -1);
  EXPECT_EQ(Errors,
            std::vector<std::string>{
                "Bestellte Bretter beim Server: TVLHAUPT angefordert!"});
}

TEST_F(CommandTest, BoardsAreDeletedByTheBeginningOfTheirName) {
  // The input is in lower case and still matches TVL-NET/ALLGEMEIN, as both sides are upper-cased
  // first. The names of the deleted boards go to LISTE.TVL.
  Keys("\"tvl-\" ENTER");
  EXPECT_EQ(Command(157), -1);
  auto boards = Records<TBoardRecord>(Program("BRETTER.TVL"));
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].Name.Get(), "PLAUDEREI");
  EXPECT_EQ(Lines(Program("LISTE.TVL")),
            std::vector<std::string>{"TVL-NET/ALLGEMEIN"});
}

TEST_F(CommandTest, ACancelledDeletionDeletesNothing) {
  // "P" would match PLAUDEREI, so it is ESC alone that keeps both boards.
  Keys("\"P\" ESC");
  EXPECT_EQ(Command(157), -1);
  EXPECT_EQ(Records<TBoardRecord>(Program("BRETTER.TVL")).size(), 2u);
}

TEST(BoardNames, TheDeletionTest) {
  EXPECT_TRUE(BoardNameMatches("TVL", "TVL-NET/ALLGEMEIN"));
  EXPECT_TRUE(BoardNameMatches("PLAUDEREI", "PLAUDEREI"));
  // NET occurs inside the name but not at its start, so it does not count.
  EXPECT_FALSE(BoardNameMatches("NET", "TVL-NET/ALLGEMEIN"));
  // An empty text begins every name; without this exception an empty input would delete all
  // boards.
  EXPECT_FALSE(BoardNameMatches("", "PLAUDEREI"));
  // An input longer than the name never matches, even if the whole name agrees with its beginning.
  EXPECT_FALSE(BoardNameMatches("PLAUDEREIEN", "PLAUDEREI"));
}

TEST_F(CommandTest, TheUserAddressesCountTheUsers) {
  // The name is set beforehand to show that listing all users leaves the console's own user as it
  // was.
  CallState().User.UserName = "SYSOP";
  EXPECT_EQ(Command(216), -1);
  EXPECT_EQ(CallState().User.UserName.Get(), "SYSOP");
  const std::vector<std::string> lines = Lines(Program("USER.TXT"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "*** Alle User der TVLDEMO vom 15.03.2024 ***");
  EXPECT_EQ(lines[2], "USERNAME: ANNA BEISPIEL");
  EXPECT_EQ(lines[3], "REALNAME: Anna Beispiel");
  EXPECT_EQ(lines[5], "        : 12345 Musterstadt");
  EXPECT_EQ(lines.back(), "Gesamt-User: 3");
  // No password in the list.
  EXPECT_EQ(tree_.ReadFile(Program("USER.TXT")).find("DEMO\r"),
            std::string::npos);
}

TEST_F(CommandTest, TheUserSearchFindsNamesAndAddresses) {
  Keys("\"muster\" ENTER");
  EXPECT_EQ(Command(178), -1);
  const std::vector<std::string> lines = Lines(Program("LISTE.TVL"));
  // All three live in Musterstadt; BERND MUSTER is found by name too.
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(FindUserLines("BERND").size(), 1u);
  EXPECT_EQ(FindUserLines("BERND")[0].substr(0, 12), "BERND MUSTER");
  EXPECT_TRUE(FindUserLines("NIEMAND").empty());
  // The empty text is contained in every field, so it has to be turned away explicitly or it would
  // list all users.
  EXPECT_TRUE(FindUserLines("").empty());
}

TEST_F(CommandTest, OnlyTheSysopsSystemMailIsDeleted) {
  auto mail = [](const char* sender, const char* recipient) {
    auto record = ZeroRecord<TMailIndexRecord>();
    record.Sender = sender;
    record.Recipient = recipient;
    record.FileName = "1";
    return record;
  };
  // Only the first record meets both conditions. The second has another recipient, the third
  // another sender, and the fourth fails because "sysop" is compared with case.
  ASSERT_EQ(WriteAllRecordsAtomic<TMailIndexRecord>(
                Program("Tvlmail.TVL"),
                {mail("SYSTEM@TVLHAUPT", "SYSOP"),
                 mail("SYSTEM@TVLHAUPT", "ANNA BEISPIEL"),
                 mail("BERND MUSTER", "SYSOP"), mail("SYSTEM@X", "sysop")}),
            0);
  EXPECT_EQ(Command(217), -1);
  auto kept = Records<TMailIndexRecord>(Program("Tvlmail.TVL"));
  // The kept records stay in their old order, which the index checks below rely on.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].Recipient.Get(), "ANNA BEISPIEL");
  EXPECT_EQ(kept[1].Sender.Get(), "BERND MUSTER");
  EXPECT_EQ(kept[2].Recipient.Get(), "sysop");
}

TEST_F(CommandTest, StandbyKeepsTheBatchOfNode001) {
  tree_.WriteFile(Program("001.BAT"), "x");
  // Exit code 1 means the command ended the console instead of returning to it.
  EXPECT_EQ(Command(111), 1);
  EXPECT_TRUE(tree_.Exists(Program("001.BAT")));
}

TEST_F(CommandTest, StandbyDeletesTheBatchOfOtherNodes) {
  // The batch is named after the port, so with this setting 002.BAT belongs to the running node
  // and is removed.
  Console().Port = "002";
  tree_.WriteFile(Program("002.BAT"), "x");
  EXPECT_EQ(Command(111), 1);
  EXPECT_FALSE(tree_.Exists(Program("002.BAT")));
}

TEST_F(CommandTest, TheLoginsHandTheNodeToTheMailbox) {
  const struct {
    uint16_t Command;
    const char* Line;
  } kCases[] = {{130, "BOX.EXE 002 SYSOP LOKAL"},
                {113, "BOX.EXE 002 LOKAL LOKAL"}};
  for (const auto& c : kCases) {
    Console().Port = "002";
    // Written anew in each round because the login deletes it.
    tree_.WriteFile(Program("SYSOP.002"), "Sysop laden...\r\n");
    EXPECT_EQ(Command(c.Command), 1);
    EXPECT_FALSE(tree_.Exists(Program("SYSOP.002")));
    // In the second round 002.BAT still holds the lines of the first. Comparing the whole file
    // shows that it is replaced and not added to.
    EXPECT_EQ(
        Lines(Program("002.BAT")),
        (std::vector<std::string>{"@echo off", c.Line, "checker.exe 002"}));
  }
}

TEST_F(CommandTest, HandOverCommandLines) {
  // The file may be empty but has to exist: command 226 looks for the program before it hands
  // over.
  tree_.WriteFile("C:\\TORVEL\\BIN\\TERM.EXE", "");
  // The setup belongs to the shared ConsoleNode(), so it is saved here and put back at the end.
  auto setup = ConsoleNode().Setup;
  ConsoleNode().Setup.TerminalProgram = "C:\\TORVEL\\BIN\\TERM.EXE";
  const struct {
    uint16_t Command;
    const char* Line;
  } kCases[] = {
      {108, "DOS.EXE 001 DOSSHELL"},
      {226, "call C:\\TORVEL\\BIN\\TERM.EXE"},
      {118, "C:\\TORVEL\\ANSPAINT\\A3E.EXE C:\\TORVEL\\TEXTE\\SYSOP.ans"},
      {119, "C:\\TORVEL\\ANSPAINT\\A3E.EXE C:\\TORVEL\\TEXTE\\LOGOFF.ans"},
      {193, "C:\\TORVEL\\ANSPAINT\\A3E.EXE C:\\TORVEL\\TEXTE\\VORLOGOF.ans"},
      {121, "C:\\TORVEL\\ANSPAINT\\A3E.EXE \\TORVEL\\MENUES\\HAUPTMEN.ans"},
      {232, "KORBIN.EXE 001"},
  };
  for (const auto& c : kCases) {
    // Without this, a command that wrote no batch could pass on the file left by the previous
    // case.
    std::filesystem::remove(tree_.HostPath(Program("001.BAT")));
    EXPECT_EQ(Command(c.Command), 1) << c.Command;
    EXPECT_EQ(Lines(Program("001.BAT")),
              (std::vector<std::string>{"@echo off", c.Line}))
        << c.Command;
  }
  ConsoleNode().Setup = setup;
}

TEST_F(CommandTest, AMissingTerminalProgramIsReported) {
  ConsoleNode().Setup.TerminalProgram = "C:\\TORVEL\\BIN\\FEHLT.EXE";
  // The missing program is noticed before anything is written, so the console goes on and no batch
  // is left behind.
  EXPECT_EQ(Command(226), -1);
  EXPECT_FALSE(tree_.Exists(Program("001.BAT")));
  EXPECT_EQ(Errors, std::vector<std::string>{
                        "Eingetragnes Terminal-Programm nicht gefunden: "
                        "C:\\TORVEL\\BIN\\FEHLT.EXE"});
}

TEST_F(CommandTest, TheFaxViewerRunsFromTheBatch) {
  // Without VIEW.EXE the command reports the directory and returns; once the file exists, the same
  // command ends the console.
  EXPECT_EQ(Command(200), -1);
  EXPECT_EQ(Errors,
            std::vector<std::string>{
                "BGFAX wurde im Verz. C:\\TORVEL\\BGFAX nicht gefunden !"});
  tree_.WriteFile("C:\\TORVEL\\BGFAX\\VIEW.EXE", "");
  EXPECT_EQ(Command(200), 0);
  // The batch changes into the viewer's directory and back again, so whatever runs next starts
  // from the program directory. Unlike the other hand-overs, this one ends with exit code 0.
  EXPECT_EQ(Lines(Program("001.BAT")),
            (std::vector<std::string>{"CD \\TORVEL\\BGFAX", "VIEW.EXE",
                                      "CD \\TORVEL\\PROGRAMM"}));
}

TEST_F(CommandTest, TheCompleteReorganisationIsLeftToTheStartBatch) {
  // The file is put there to show that the command removes it before ending with exit code 0.
  tree_.WriteFile(Program("AUTOREORG.TVL"), "");
  EXPECT_EQ(Command(155), 0);
  EXPECT_FALSE(tree_.Exists(Program("AUTOREORG.TVL")));
}

TEST_F(CommandTest, TheFidoMailerGetsItsOwnBatch) {
  // The mailer's directory must exist, or the command stops with a message, as the next test
  // shows.
  tree_.MakeDirectories("C:\\TORVEL\\MOLVARIK");
  Keys("\"FIDONET\" ENTER");
  EXPECT_EQ(Command(240), 1);
  // The server name typed in becomes the first argument of the mailer's line. The batch is MAIL
  // plus the port, in the mailer's directory, and the node's own 001.BAT is not written.
  EXPECT_EQ(Lines("C:\\TORVEL\\MOLVARIK\\MAIL001.BAT"),
            (std::vector<std::string>{"@echo off", "MOLVARIK FIDONET SCAN"}));
  EXPECT_FALSE(tree_.Exists(Program("001.BAT")));
}

TEST_F(CommandTest, WithoutTheFidoMailerNothingIsHandedOver) {
  Keys("\"FIDONET\" ENTER");
  EXPECT_EQ(Command(239), -1);
  EXPECT_FALSE(tree_.Exists(Program("MAIL001.BAT")));
  EXPECT_EQ(Errors, std::vector<std::string>{
                        "Verzeichnis nicht gefunden: C:\\TORVEL\\MOLVARIK"});
}

TEST_F(CommandTest, TheFidoServerNameIsAPlainName) {
  tree_.MakeDirectories("C:\\TORVEL\\MOLVARIK");
  // The name would become part of a batch line, where "&", "*" and a blank do not stand for
  // themselves. ENTER is therefore refused with a message, and ESC leaves the input.
  Keys("\"A&DEL *\" ENTER ESC");
  EXPECT_EQ(Command(239), -1);
  Keys("ESC");
  EXPECT_EQ(Command(241), -1);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\MOLVARIK\\MAIL001.BAT"));
  // The one message comes from the refused name; the plain ESC of the second command reports
  // nothing.
  EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(CommandTest, TheBusyToggleFlipsOnlyItsSwitch) {
  tree_.WriteFile(Program("SCHALTER.TVL"), "33\r\n5\r\n");
  LoadSwitchSettings(CallState().Switches);
  EXPECT_EQ(Command(233), 1);
  // 545 is 33 + 512, so a single bit has been set while the other bits and the second line are
  // unchanged.
  EXPECT_EQ(tree_.ReadFile(Program("SCHALTER.TVL")), "545\r\n5\r\n");
  // The command changed the file and ended the console, so the switches are read back as at a new
  // start before toggling again. The second toggle takes the 512 off and gives 33.
  LoadSwitchSettings(CallState().Switches);
  EXPECT_EQ(Command(233), 1);
  EXPECT_EQ(tree_.ReadFile(Program("SCHALTER.TVL")), "33\r\n5\r\n");
}

TEST_F(CommandTest, ALogIsDeletedOnlyWhenTheSysopSaysSo) {
  tree_.WriteFile(Program("POLLPROT.TVL"), "Poll um 10:00\r\n");
  // ESC answers the question with no and ENTER with yes.
  Keys("ESC");
  EXPECT_EQ(Command(141), -1);
  EXPECT_TRUE(tree_.Exists(Program("POLLPROT.TVL")));
  Keys("ENTER");
  EXPECT_EQ(Command(141), -1);
  EXPECT_FALSE(tree_.Exists(Program("POLLPROT.TVL")));
  // The log was opened both times, before the question, whatever the answer was.
  EXPECT_EQ(Viewed.size(), 2u);
  // Without the log the viewer says so, and there is nothing to ask.
  Keys("ENTER");
  EXPECT_EQ(Command(141), -1);
  EXPECT_FALSE(tree_.Exists(Program("POLLPROT.TVL")));
}

TEST_F(CommandTest, TheReorganisationsEndInTheirReport) {
  for (uint16_t command : {uint16_t{131}, uint16_t{188}}) {
    Viewed.clear();
    // The report is removed first, so finding it afterwards proves that this run wrote it and not
    // the command before.
    std::filesystem::remove(tree_.HostPath(Program("BERICHT.TVL")));
    EXPECT_EQ(Command(command), -1);
    EXPECT_EQ(Viewed, std::vector<std::string>{Program("BERICHT.TVL")})
        << command;
    EXPECT_TRUE(tree_.Exists(Program("BERICHT.TVL"))) << command;
  }
}

TEST_F(CommandTest, ThePrivateMailExpiryWritesTheReport) {
  // Removed beforehand, so that an older report cannot make the test pass.
  std::filesystem::remove(tree_.HostPath(Program("BERICHT.TVL")));
  EXPECT_EQ(Command(192), -1);
  EXPECT_TRUE(tree_.Exists(Program("BERICHT.TVL")));
}

TEST_F(CommandTest, TheProgramSearchLooksThroughTheFileBoards) {
  auto board = ZeroRecord<TBoardRecord>();
  board.Kind = kBoardFiles;
  board.Name = "DATEIEN";
  board.Drive = "C";
  ASSERT_EQ(CreateBoardDirectory(ConsoleNode(), board),
            CreateBoardResult::kCreated);
  // The directory was not set above; after the board is looked up, board.Directory holds the one
  // that the path below needs.
  ASSERT_TRUE(FindBoard(ConsoleNode(), board));
  auto entry = ZeroRecord<TFileEntry>();
  entry.FileName = "SPIEL.ZIP";
  entry.SizeText = "1234";
  entry.UploadDate = "01.02.2024";
  entry.Description[0] = "Ein Spiel";
  const std::string contents =
      "C:\\TORVEL\\BRETTER\\" + board.Directory.Get() + "\\TORVEL.TVL";
  ASSERT_EQ(WriteAllRecordsAtomic<TFileEntry>(contents, {entry}), 0);
  // The search text is in lower case and still finds SPIEL.ZIP, since it is upper-cased before the
  // comparison. Each hit gives a line with name, size, date and board, followed here by one
  // indented line for the single description line.
  const std::vector<std::string> lines = FindProgramLines("spiel");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "SPIEL.ZIP        1234 01.02.2024  DATEIEN");
  EXPECT_EQ(lines[1], "             Ein Spiel");
  EXPECT_TRUE(FindProgramLines("TOOL").empty());
  // An empty text would be part of every file name, so it is made to find nothing.
  EXPECT_TRUE(FindProgramLines("").empty());
}

}  // namespace
}  // namespace torvel
