#include "tools/filepick/file_picker.h"

#include <gtest/gtest.h>

#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/text/cp_literal.h"
#include "tests/support/exit_code.h"
#include "tools/filepick/filepick_test_fixture.h"

namespace torvel {
namespace {

constexpr const char* kSysopFlag = "Sysop laden...\r\n";

class FilePicker : public testing::FilePickTest {
 protected:
  FilePicker() { InstallUnpacker(); }

  void WriteTask(std::string_view startDir) const {
    tree_.WriteFile(Program("TVLT.001"), "2\r\nBRETT\r\n0\r\n" +
                                             std::string(startDir) +
                                             "\r\n7\r\nALTE ZEILE\r\n");
  }

  int Run(std::string_view keys,
          std::vector<std::string> arguments = {"001", "C:"}) {
    PushKeys(keys);
    ProgramContext context;
    context.Arguments = std::move(arguments);
    return RunFilePicker(context);
  }

  std::vector<std::string> Task() const { return Lines(Program("TVLT.001")); }
  // The task lines behind the five kept ones: one per list line.
  std::vector<std::string> PickedLines() const {
    std::vector<std::string> lines = Task();
    return std::vector<std::string>(lines.begin() + 5, lines.end());
  }
  std::string Description(int n) const {
    return tree_.ReadFile(Program(std::to_string(n)));
  }
};

// D:\ holds, after the drive lines A, C and D (list lines 1 to 3):
//   4 A&B.ZIP  5 CLR.ZIP  6 NET.RUL  7 PROG.ZIP  8 REQ.ZIP  9 SONG.MOD
//   10 SUB  11 TEXT.TXT
void WriteDriveD(const testing::TempTree& tree) {
  using testing::UnpackerArchive;
  tree.WriteFile("D:\\A&B.ZIP",
                 UnpackerArchive({{"FILE_ID.DIZ", {"Spiel mit & und $"}}}));
  tree.WriteFile("D:\\CLR.ZIP",
                 UnpackerArchive({{"FILE_ID.DIZ", {"schlicht"}},
                                  {"FILE_ID.CLR", {"|Bfarbig"}}}));
  tree.WriteFile("D:\\NET.RUL", "Regeln");
  tree.WriteFile("D:\\PROG.ZIP",
                 UnpackerArchive({{"FILE_ID.DIZ", {"aus dem Archiv"}}}));
  tree.WriteFile("D:\\PROG.TVL", "Zeile 1\r\nZeile 2\r\n");
  tree.WriteFile("D:\\REQ.ZIP",
                 UnpackerArchive({{"REQUEST.TVL", {"PROG.ZIP"}}}));
  tree.WriteFile("D:\\SONG.MOD", "my song            \x01\x02rest");
  tree.WriteFile("D:\\SUB\\X.ZIP", "");
  tree.WriteFile("D:\\TEXT.TXT", "1234");
}

TEST_F(FilePicker, TheMarkedFileStandsOnTheTaskLineOfItsListLine) {
  WriteDriveD(tree_);
  WriteTask("D:\\");
  tree_.WriteFile(Program("SYSOP.001"), "alt");
  // Down to line 7, mark it (the cursor goes to 8), mark 8, back up to 8
  // and unmark it again.
  EXPECT_EQ(Run("DOWN DOWN DOWN DOWN DOWN DOWN SPACE SPACE UP SPACE ESC"), 0);
  const std::vector<std::string> task = Task();
  ASSERT_EQ(task.size(), 5u + 11u);
  EXPECT_EQ(std::vector<std::string>(task.begin(), task.begin() + 5),
            (std::vector<std::string>{"2", "BRETT", "0", "D:\\", "7"}));
  std::vector<std::string> picked(11);
  picked[6] = "PROG.ZIP     ";
  EXPECT_EQ(PickedLines(), picked);
  EXPECT_EQ(tree_.ReadFile(Program("SYSOP.001")), kSysopFlag);
  EXPECT_EQ(tree_.ReadFile(Program("LISTE.001")).substr(7 * 25, 25),
            "  REQ.ZIP            33\r\n");
}

TEST_F(FilePicker, EveryFileLineGetsItsDescriptionFile) {
  WriteDriveD(tree_);
  InstallUnpacker(
      "[ \"$2\" = FILE_ID.DIZ ] && case \"$1\" in *TEXT.ZIP) "
      "ln -sf /etc/hostname FILE_ID.DIZ ;; esac\nexit 0\n");
  tree_.WriteFile("D:\\TEXT.ZIP", "kein Archiv");
  WriteTask("D:\\");
  EXPECT_EQ(Run("ESC"), 0);
  EXPECT_EQ(Description(4), "Spiel mit & und $\r\n");
  EXPECT_EQ(Description(5), "|Bfarbig\r\n");  // the coloured one wins
  EXPECT_EQ(Description(6),
            "NET.RUL: fidokompatibles Netz\r\n"
            "RULES/REGELN f\x81r dieses Brett\r\n");
  EXPECT_EQ(Description(7), "Zeile 1\r\nZeile 2\r\n");  // the side file wins
  EXPECT_EQ(Description(8), "");
  EXPECT_EQ(tree_.ReadFile(Program("8.REQ")), "PROG.ZIP\r\n");
  EXPECT_EQ(Description(9), "SONG.MOD:\r\nMY SONG\r\n");
  EXPECT_FALSE(tree_.Exists(Program("10")));  // a directory line
  EXPECT_EQ(Description(11), "");             // TEXT.TXT
  EXPECT_EQ(Description(12), "");  // a member that is a link is no member
  EXPECT_TRUE(tree_.Exists(Program("11")));
  for (const char* member : {"FILE_ID.DIZ", "FILE_ID.CLR", "REQUEST.TVL"})
    EXPECT_FALSE(tree_.Exists(Program(member))) << member;
  // Three runs per archive, each with the archive's path as one word, in
  // the program directory where the members are looked for.
  const std::vector<std::string> runs = UnpackerRuns();
  ASSERT_EQ(runs.size(), 5u * 3u);
  const std::string programDir = tree_.HostPath(Program("")).string();
  EXPECT_EQ(runs[0], "D:\\A&B.ZIP|FILE_ID.DIZ|/N|" + programDir);
  EXPECT_EQ(runs[1], "D:\\A&B.ZIP|FILE_ID.CLR|/N|" + programDir);
  EXPECT_EQ(runs[2], "D:\\A&B.ZIP|REQUEST.TVL|/N|" + programDir);
  // The unpacker's screen output went into TEMP.TVL.
  EXPECT_EQ(tree_.ReadFile(Program("TEMP.TVL")),
            "GUS: REQUEST.TVL aus D:\\TEXT.ZIP\n");
}

TEST_F(FilePicker, WithoutTheUnpackerArchivesGetNoDescription) {
  WriteDriveD(tree_);
  DeleteDosFile("C:\\TORVEL\\PACKER\\GUS.EXE");
  WriteTask("D:\\");
  EXPECT_EQ(Run("ESC", {"001"}), 0);
  EXPECT_EQ(Description(4), "");
  EXPECT_EQ(Description(7), "Zeile 1\r\nZeile 2\r\n");
  EXPECT_TRUE(UnpackerRuns().empty());
}

TEST_F(FilePicker, TheUnpackerIsLookedForOnTheGivenDrive) {
  WriteDriveD(tree_);
  WriteTask("D:\\SUB");
  tree_.WriteFile("D:\\SUB\\X.ZIP",
                  testing::UnpackerArchive({{"FILE_ID.DIZ", {"von D"}}}));
  // No unpacker on D:, so none runs; without a drive the node's drive C:.
  EXPECT_EQ(Run("ESC", {"001", "d:"}), 0);
  EXPECT_TRUE(UnpackerRuns().empty());
  WriteTask("D:\\SUB");
  EXPECT_EQ(Run("ESC", {"001"}), 0);
  EXPECT_EQ(UnpackerRuns().size(), 3u);
  EXPECT_EQ(Description(6), "von D\r\n");
}

TEST_F(FilePicker, DrivesDotsAndDirectoriesAreNeitherMarkedNorDeleted) {
  WriteDriveD(tree_);
  tree_.MakeDirectories("D:\\SUB\\INNER");
  WriteTask("D:\\SUB");
  // Lines: A: C: D: . .. INNER X.ZIP.  Space and D on each of the first
  // six; F10, Ctrl-F7 and Alt-D on the file do nothing either.
  const std::string spaceAndD = "SPACE \"D\" ";
  EXPECT_EQ(Run(spaceAndD + spaceAndD + "DOWN " + spaceAndD + "DOWN " +
                spaceAndD + "DOWN " + spaceAndD + "DOWN " + spaceAndD +
                "DOWN " + spaceAndD + "DOWN F10 CTRL-F7 ALT-D ESC"),
            0);
  EXPECT_EQ(PickedLines(), std::vector<std::string>(7));
  EXPECT_TRUE(tree_.Exists("D:\\SUB\\X.ZIP"));
  EXPECT_TRUE(tree_.Exists("D:\\SUB\\INNER"));
  EXPECT_EQ(Task()[3], "D:\\SUB");
}

TEST_F(FilePicker, DeletingAFileDropsItsMarkAndSaysSoInItsDescription) {
  WriteDriveD(tree_);
  WriteTask("D:\\SUB");
  // X.ZIP is the last line, 6: mark it (the cursor stays) and delete it
  // with a small d.
  EXPECT_EQ(Run("DOWN DOWN DOWN DOWN DOWN SPACE \"d\" ESC"), 0);
  EXPECT_FALSE(tree_.Exists("D:\\SUB\\X.ZIP"));
  EXPECT_EQ(Description(6), "+++ Datei wurde gel\x94scht +++\r\n");
  EXPECT_EQ(PickedLines(), std::vector<std::string>(6));
}

TEST_F(FilePicker, EnterChangesDirectoryAndDriveAndLosesTheMarks) {
  WriteDriveD(tree_);
  WriteTask("D:\\SUB");
  // Mark X.ZIP (line 6), up to ".." and Enter: D:\ is listed; SUB is line
  // 10 there, Enter again; then drive C: (line 2), whose directory is the
  // program directory.
  EXPECT_EQ(Run("DOWN DOWN DOWN DOWN DOWN SPACE UP UP ENTER DOWN DOWN DOWN "
                "DOWN DOWN DOWN DOWN DOWN DOWN ENTER ESC"),
            0);
  EXPECT_EQ(Task()[3], "D:\\SUB");
  EXPECT_EQ(PickedLines(), std::vector<std::string>(6));
  WriteTask("D:\\SUB");
  EXPECT_EQ(Run("DOWN ENTER ESC"), 0);
  EXPECT_EQ(Task()[3], "C:\\TORVEL\\PROGRAMM");
}

TEST_F(FilePicker, AStartDirectoryThatIsGoneGivesWayToItsRoot) {
  WriteDriveD(tree_);
  WriteTask("D:\\WEG\\AUCH");
  EXPECT_EQ(Run("ESC"), 0);
  EXPECT_EQ(Task()[3], "D:\\");
  WriteTask("");
  EXPECT_EQ(Run("ESC"), 0);
  EXPECT_EQ(Task()[3], "C:\\TORVEL\\PROGRAMM");
}

TEST_F(FilePicker, ANewListClearsTheDescriptionsOfTheLastOneButNoOtherFile) {
  WriteDriveD(tree_);
  for (const char* name : {"40", "40.REQ", "RCALL", "NETMAILS"})
    tree_.WriteFile(Program(name), "x");
  WriteTask("D:\\SUB");
  EXPECT_EQ(Run("ESC"), 0);
  EXPECT_FALSE(tree_.Exists(Program("40")));
  EXPECT_FALSE(tree_.Exists(Program("40.REQ")));
  EXPECT_TRUE(tree_.Exists(Program("RCALL")));
  EXPECT_TRUE(tree_.Exists(Program("NETMAILS")));
}

TEST_F(FilePicker, AListOfTheProgramDirectoryShowsNoOldDescriptionFile) {
  tree_.WriteFile(Program("33"), "alt");
  WriteTask("C:\\TORVEL\\PROGRAMM");
  EXPECT_EQ(Run("ESC"), 0);
  const std::string list = tree_.ReadFile(Program("LISTE.001"));
  EXPECT_NE(list.find("  TVLT.001"), std::string::npos);
  EXPECT_EQ(list.find("  33  "), std::string::npos);
}

TEST_F(FilePicker, WithoutTaskFileNothingIsWritten) {
  EXPECT_EQ(Run(""), 0);
  EXPECT_FALSE(tree_.Exists(Program("SYSOP.001")));
  EXPECT_FALSE(tree_.Exists(Program("LISTE.001")));
  EXPECT_FALSE(tree_.Exists(Program("TVLT.001")));
}

TEST_F(FilePicker, AListThatCannotBeWrittenStillBringsTheConsoleBack) {
  WriteTask("D:\\");
  const std::string task = tree_.ReadFile(Program("TVLT.001"));
  tree_.MakeDirectories(Program("LISTE.001"));
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(TrimRight(TextOf(screen_, 1)),
            "Konnte auf Datei: C:\\TORVEL\\PROGRAMM\\LISTE.001 nicht "
            "zugreifen !");
  EXPECT_EQ(clock_.SleptMicros(), 300000 + 2000000);  // the beep, the wait
  EXPECT_EQ(tree_.ReadFile(Program("TVLT.001")), task);
  EXPECT_EQ(tree_.ReadFile(Program("SYSOP.001")), kSysopFlag);
}

TEST_F(FilePicker, AnEndedKeyboardStillBringsTheConsoleBack) {
  WriteTask("D:\\");
  const std::string task = tree_.ReadFile(Program("TVLT.001"));
  EXPECT_THROW(Run("DOWN"), RunTimeError);
  EXPECT_EQ(tree_.ReadFile(Program("TVLT.001")), task);
  EXPECT_EQ(tree_.ReadFile(Program("SYSOP.001")), kSysopFlag);
}

TEST_F(FilePicker, ThePortIsCutToThreeCharacters) {
  tree_.WriteFile(Program("TVLT.002"), "2\r\nB\r\n\r\nD:\\\r\n\r\n");
  EXPECT_EQ(Run("ESC", {"0025", "C:"}), 0);
  EXPECT_EQ(tree_.ReadFile(Program("SYSOP.002")), kSysopFlag);
  EXPECT_EQ(Lines(Program("TVLT.002"))[3], "D:\\");
  EXPECT_TRUE(tree_.Exists(Program("LISTE.002")));
}

}  // namespace
}  // namespace torvel
