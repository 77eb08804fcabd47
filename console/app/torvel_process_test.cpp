// The console as the sysop runs it: the built TORVEL in a terminal (a
// pane of a private tmux server) on a tree made by torvel-install --demo,
// driven by keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/board_file.h"
#include "mail/board_contents.h"
#include "platform/text/record_fields.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace torvel {
namespace {

using testing::TmuxSession;
using testing::WaitUntil;

// Each test gets a newly installed demo tree and one terminal session. The tests wait for a text
// before sending the next key, because the console runs as a separate process and a key sent too
// early could reach the wrong dialog.
class TorvelProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available())
      GTEST_SKIP() << "tmux is not installed";
    const std::string install = std::string(TORVEL_BIN_DIR) + "/torvel-install";
    const std::string root = dir_.Path().string();
    ASSERT_EQ(testing::RunInChild([&] {
                execl(install.c_str(), install.c_str(), "--demo", root.c_str(),
                      static_cast<char*>(nullptr));
                // Reached only when execl fails, since a successful call does not return; the code
                // then fails the assertion.
                return 127;
              }),
              0);
  }

  std::filesystem::path Program(const std::string& name) const {
    return dir_.Path() / "TORVEL" / "PROGRAMM" / name;
  }

  // Binary mode keeps the DOS line ends for exact comparison. A file that is missing gives an
  // empty string.
  std::string Read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Creates missing directories such as IMPORT. The stream is a temporary, so the file is closed
  // and complete when the function returns.
  void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // TORVEL_DRIVES makes the temporary directory drive C, and the program directory is the working
  // directory, where the console looks for its files.
  bool Start(const std::string& port = "001") {
    return tmux_.Start(
        80, 25,
        {"/usr/bin/env", "TORVEL_DRIVES=C=" + dir_.Path().string(),
         std::string(TORVEL_BIN_DIR) + "/TORVEL", port},
        dir_.Path() / "TORVEL" / "PROGRAMM");
  }

  bool Shows(const std::string& text) { return tmux_.WaitForScreen(text); }
  // Polls, because the process ends some time after the key that causes it.
  bool EndsWith(int code) {
    return WaitUntil([&] { return tmux_.ExitStatus() == code; });
  }

  // Declared before the session and so destroyed after it: the tree still exists while the session
  // is taken down.
  testing::TempDirectory dir_;
  TmuxSession tmux_;
};

TEST_F(TorvelProcess, TheDemoNodeComesUpRunsAListAndQuits) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Shows("Reorganisation  Mailer  Listen  Zusatz"))
      << tmux_.Capture();
  ASSERT_TRUE(Shows("F1 Hilfe  F10 Menü")) << tmux_.Capture();
  EXPECT_TRUE(Shows("░░░░░░░░░░")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("F10"));
  // Six steps to the right lead from the first menu to the one whose first item lists the board
  // directories.
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(tmux_.SendKey("Right"));
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  ASSERT_TRUE(Shows("Verzeichnisse der Bretter")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  ASSERT_TRUE(Shows("LISTE.TVL")) << tmux_.Capture();
  EXPECT_TRUE(Shows("TVL-NET/ALLGEMEIN")) << tmux_.Capture();
  // M-x is how tmux writes Alt-X, which ends the console with code 3.
  ASSERT_TRUE(tmux_.SendKey("M-x"));
  ASSERT_TRUE(EndsWith(3)) << tmux_.ExitStatus() << tmux_.Capture();
  // The screen can still be read after the process has ended.
  EXPECT_TRUE(Shows("Mailbox-Port: 001 wird runtergefahren..."))
      << tmux_.Capture();
}

TEST_F(TorvelProcess, WithoutTheSysopFlagTheNodeGoesToTheMailbox) {
  std::filesystem::remove(Program("SYSOP.001"));
  ASSERT_TRUE(Start());
  ASSERT_TRUE(EndsWith(1)) << tmux_.ExitStatus() << tmux_.Capture();
  // The word stands in the menu bar, so its absence shows that the desktop was not on the screen
  // at the end.
  EXPECT_EQ(tmux_.Capture().find("Mailer"), std::string::npos);
}

TEST_F(TorvelProcess, AFirstStartEndsAfterTheSetup) {
  std::filesystem::remove(Program("EXT.TVL"));
  ASSERT_TRUE(Start());
  // The setup dialogs of a first start, one after the other.
  ASSERT_TRUE(Shows("Allgemeine Box-Einstellungen")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Escape"));
  ASSERT_TRUE(Shows("Schalter & Optionen:")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Escape"));
  ASSERT_TRUE(EndsWith(1)) << tmux_.ExitStatus() << tmux_.Capture();
  // Written even though the dialogs were left with Escape, so the missing file does not cause
  // another first start.
  EXPECT_TRUE(std::filesystem::exists(Program("EXT.TVL")));
}

TEST_F(TorvelProcess, TheFilesPickedInFilepickGoIntoTheBoard) {
  Write(dir_.Path() / "IMPORT" / "SPIEL.ZIP", "spiel");
  // Named after the first position in the file list, which is how the import finds the
  // description.
  Write(Program("1"), "Ein Spiel\r\n");
  // As FILEPICK leaves it: lines 1 to 5, then a line per listed file.
  Write(Program("TVLT.001"),
        "2\r\nPLAUDEREI\r\n0\r\nC:\\IMPORT\r\n7\r\nSPIEL.ZIP    \r\n\r\n");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Shows("Datei-Eintrag")) << tmux_.Capture();
  EXPECT_TRUE(Shows("Ein Spiel")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  // No ALL.001 was written, so the question about deleting the source must appear.
  ASSERT_TRUE(Shows("nun nach dem Einfügen ins Brett löschen ?"))
      << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  // Then the board routine shows the board's contents with the new entry.
  ASSERT_TRUE(Shows("BRETT-INHALT:")) << tmux_.Capture();
  EXPECT_TRUE(Shows("SPIEL.ZIP")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Escape"));
  ASSERT_TRUE(Shows("F1 Hilfe  F10 Menü")) << tmux_.Capture();
  // Polled because the file system is seen from another process than the one that changes it.
  EXPECT_TRUE(WaitUntil([&] {
    return !std::filesystem::exists(Program("TVLT.001"));
  })) << tmux_.Capture();
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "IMPORT" / "SPIEL.ZIP"));
  const std::filesystem::path board = dir_.Path() / "TORVEL" / "BRETTER" / "1";
  EXPECT_EQ(Read(board / "SPIEL.ZIP"), "spiel");
  const std::string contents = Read(board / "TORVEL.TVL");
  // Exactly one record: the board was empty before and the file was entered once.
  ASSERT_EQ(contents.size(), sizeof(TFileEntry));
  EXPECT_NE(contents.find("Ein Spiel"), std::string::npos);
  ASSERT_TRUE(tmux_.SendKey("M-x"));
  EXPECT_TRUE(EndsWith(3));
}

TEST_F(TorvelProcess, TheSysopLoginIsHandedToTheStartBatch) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Shows("F1 Hilfe  F10 Menü")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("F3"));
  ASSERT_TRUE(EndsWith(1)) << tmux_.ExitStatus() << tmux_.Capture();
  EXPECT_EQ(Read(Program("001.BAT")),
            "@echo off\r\nBOX.EXE 001 SYSOP LOKAL\r\nchecker.exe 001\r\n");
  // With the flag gone the next console start would go straight to the mailbox, as the test
  // without the flag shows.
  EXPECT_FALSE(std::filesystem::exists(Program("SYSOP.001")));
}

// Counted from 0, bit 9 has the value 1 << 9 = 512, which is the first number in the file when no
// other switch is set.
TEST_F(TorvelProcess, F5TellsTheMailboxTheSysopIsAtTheConsole) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Shows("F1 Hilfe  F10 Menü")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("F5"));
  ASSERT_TRUE(EndsWith(1)) << tmux_.ExitStatus() << tmux_.Capture();
  // "Sysop an der Konsole" (bit 9) set, the rest of the words as they were.
  EXPECT_EQ(Read(Program("SCHALTER.TVL")), "512\r\n0\r\n");
}

TEST_F(TorvelProcess, F8HandsTheScreenToTheDosShell) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Shows("F1 Hilfe  F10 Menü")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("F8"));
  ASSERT_TRUE(EndsWith(1)) << tmux_.ExitStatus() << tmux_.Capture();
  // The console does not run the shell itself: it ends with code 1 and leaves the command in the
  // batch named after the port.
  EXPECT_EQ(Read(Program("001.BAT")), "@echo off\r\nDOS.EXE 001 DOSSHELL\r\n");
}

TEST_F(TorvelProcess, TheFaxViewerEndsWithCodeZero) {
  // An empty file will do, since this test reads the batch and does not run it.
  Write(dir_.Path() / "TORVEL" / "BGFAX" / "VIEW.EXE", "");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Shows("F1 Hilfe  F10 Menü")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("C-F1"));
  ASSERT_TRUE(EndsWith(0)) << tmux_.ExitStatus() << tmux_.Capture();
  // The last line returns to the program directory, which the next console start needs as its
  // working directory.
  EXPECT_EQ(Read(Program("001.BAT")),
            "CD \\TORVEL\\BGFAX\r\nVIEW.EXE\r\nCD \\TORVEL\\PROGRAMM\r\n");
}

// The node's start batch as the installer wrote it, run by COMMAND: the
// fax viewer's batch runs between two console runs, Alt-X ends the node.
TEST_F(TorvelProcess, TheStartBatchRunsTheHandOverAndTheConsoleAgain) {
  const std::filesystem::path marker = dir_.Path() / "viewed";
  const std::filesystem::path viewer =
      dir_.Path() / "TORVEL" / "BGFAX" / "VIEW.EXE";
  // A shell script takes the viewer's place and creates the marker, which proves that the batch
  // really ran it.
  Write(viewer, "#!/bin/sh\necho gesehen > '" + marker.string() + "'\n");
  // Without execute permission the script could not be started.
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  // Start() is not used because it launches the console directly. Here COMMAND runs the start
  // batch, and drive B with PATH lets it find the built programs by name.
  ASSERT_TRUE(
      tmux_.Start(80, 25,
                  {"/usr/bin/env",
                   "TORVEL_DRIVES=C=" + dir_.Path().string() +
                       ";B=" + std::string(TORVEL_BIN_DIR),
                   "PATH=B:\\", std::string(TORVEL_BIN_DIR) + "/COMMAND",
                   "TVLSTART.BAT", "001"},
                  dir_.Path() / "TORVEL" / "PROGRAMM"));
  ASSERT_TRUE(Shows("F1 Hilfe  F10 Menü")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("C-F1"));
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(marker); }))
      << tmux_.Capture();
  // The console is up again.
  ASSERT_TRUE(WaitUntil([&] {
    // The menu line could still be on the screen from the first run, so the hand-over batch must
    // be gone as well.
    return tmux_.Capture().find("F1 Hilfe  F10 Menü") != std::string::npos &&
           !std::filesystem::exists(Program("001.BAT"));
  })) << tmux_.Capture();
  // -1 means still running: the start batch has looped and not ended with the viewer.
  EXPECT_EQ(tmux_.ExitStatus(), -1);
  ASSERT_TRUE(tmux_.SendKey("M-x"));
  // The console's code 3 comes out through the batch and COMMAND.
  ASSERT_TRUE(EndsWith(3)) << tmux_.ExitStatus() << tmux_.Capture();
}

}  // namespace
}  // namespace torvel
