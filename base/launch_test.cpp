#include "base/launch.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_state.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"
#include "tests/support/probe_programs.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using Lines = std::vector<std::string>;

class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() : probes_(tree_, TORVEL_BIN_DIR) {}

  // Runs RunAfterExit and gives the exit code it ended with.
  int HandOver(std::string_view batchName, bool makeTemplate,
               std::string_view port, std::string_view command) {
    try {
      RunAfterExit(batchName, makeTemplate, port, command);
    } catch (const ProgramExit& exit) {
      return exit.Code;
    }
    return -1;
  }
  std::string ScreenText() { return DumpScreenText(screen_); }
  std::string Programm() {
    return tree_.HostPath("C:\\TORVEL\\PROGRAMM").string();
  }

  testing::TempTree tree_;
  testing::ProbePrograms probes_;
  Screen screen_;
  ScopedScreen useScreen_{screen_};
  VirtualClock clock_{DateTime{2024, 5, 17, 10, 0, 0}};
  ScopedClock useClock_{clock_};
};

TEST_F(LaunchTest, RunProgramAddsExeAndPassesTheWords) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ZM.EXE");
  RunProgram("ZM", "-f x");
  EXPECT_EQ(probes_.Runs(), Lines{"ZM " + Programm() + " -f|x"});
  EXPECT_EQ(ScreenText().find("Datei"), std::string::npos);
  EXPECT_EQ(clock_.SleptMicros(), 0);
}

TEST_F(LaunchTest, RunProgramHandsBatchFilesToTheInterpreter) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ZEIGE.EXE");
  tree_.WriteFile("C:\\TORVEL\\X.BAT", "@echo off\r\nZEIGE %1 %0\r\n");
  RunProgram("C:\\TORVEL\\X.BAT", "1");
  EXPECT_EQ(probes_.Runs(),
            Lines{"ZEIGE " + Programm() + " 1|C:\\TORVEL\\X.BAT"});
}

TEST_F(LaunchTest, MissingProgramIsWarnedAboutAndStillHandedToExec) {
  RunProgram("FEHLT", "1");
  std::string text = ScreenText();
  std::size_t at = text.find("Datei: FEHLT.EXE nicht gefunden !!");
  ASSERT_NE(at, std::string::npos) << text;
  // Row 2 (after the empty line), in yellow; no second message follows,
  // since EXEC's "not found" counts as a working swap.
  EXPECT_EQ(RowText(screen_, 2).substr(0, 34),
            "Datei: FEHLT.EXE nicht gefunden !!");
  EXPECT_EQ(screen_.CellAt(1, 2).Attribute, 0x0E);
  EXPECT_EQ(screen_.TextAttr(), 0x07);
  EXPECT_EQ(text.find("konnte nicht geladen"), std::string::npos);
  EXPECT_EQ(screen_.BellCount(), 1);
  EXPECT_EQ(clock_.SleptMicros(), 300000 + 5000000);
}

TEST_F(LaunchTest, LoadHighNamesGetNoWarning) {
  RunProgram("LH TEST", "");
  EXPECT_EQ(ScreenText().find("Datei"), std::string::npos);
  EXPECT_EQ(screen_.BellCount(), 0);
}

TEST_F(LaunchTest, RunAfterExitWritesThePortBatchExactly) {
  struct Case {
    const char* batchName;
    const char* command;
    const char* file;
    const char* bytes;
  };
  const Case cases[] = {
      {"", "BOX.EXE 002 LOKAL LOKAL", "C:\\TORVEL\\PROGRAMM\\002.BAT",
       "@echo off\r\nBOX.EXE 002 LOKAL LOKAL\r\nchecker.exe 002\r\n"},
      {"", "DOS.EXE 002 DOSSHELL", "C:\\TORVEL\\PROGRAMM\\002.BAT",
       "@echo off\r\nDOS.EXE 002 DOSSHELL\r\n"},
      {"MAIL002.BAT", "MOLVARIK SERVER MAIL",
       "C:\\TORVEL\\PROGRAMM\\MAIL002.BAT",
       "@echo off\r\nMOLVARIK SERVER MAIL\r\n"},
      {"", "KORBIN.EXE 002 ", "C:\\TORVEL\\PROGRAMM\\002.BAT",
       "@echo off\r\nKORBIN.EXE 002 \r\n"},
  };
  for (const auto& c : cases) {
    screen_.Write("alter Inhalt");
    EXPECT_EQ(HandOver(c.batchName, false, "002", c.command), 1) << c.command;
    EXPECT_EQ(tree_.ReadFile(c.file), c.bytes) << c.command;
    EXPECT_EQ(ScreenText(), std::string(25, '\n')) << c.command;
    EXPECT_EQ(screen_.TextAttr(), 0x07);
  }
}

TEST_F(LaunchTest, RunAfterExitWritesInTheCurrentDirectory) {
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\NET"));
  EXPECT_EQ(HandOver("", false, "001", "TVLNEWS.EXE"), 1);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\NET\\001.BAT"),
            "@echo off\r\nTVLNEWS.EXE\r\n");
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\001.BAT"));
}

TEST_F(LaunchTest, PainterTemplateOnlyForAMissingOrEmptyPicture) {
  const std::string picture = "C:\\TORVEL\\TEXTE\\SYSOP.ANS";
  const std::string command =
      "C:\\TORVEL\\ANSPAINT\\A3E.EXE C:\\TORVEL\\TEXTE\\SYSOP.ans";
  const std::string expected =
      "\r\n Gestallten Sie dieses ANSI-Bild nach Ihren Wünschen !!\r\n\r\n"
      " ** TORVEL-Mailboxsoftware - die Alternative **\r\n\r\n"_cp;
  EXPECT_EQ(HandOver("", true, "001", command), 1);
  std::string made = tree_.ReadFile(picture);
  EXPECT_TRUE(made.starts_with(expected)) << made;
  EXPECT_EQ(std::count(made.begin(), made.end(), '\n'), 6);

  tree_.WriteFile(picture, "");
  EXPECT_EQ(HandOver("", true, "001", command), 1);
  EXPECT_TRUE(tree_.ReadFile(picture).starts_with(expected));

  tree_.WriteFile(picture, "mein Bild");
  EXPECT_EQ(HandOver("", true, "001", command), 1);
  EXPECT_EQ(tree_.ReadFile(picture), "mein Bild");

  tree_.WriteFile(picture, "");
  EXPECT_EQ(HandOver("", false, "001", command), 1);
  EXPECT_EQ(tree_.ReadFile(picture), "");
}

TEST_F(LaunchTest, EmptyPictureListStartsThePainterWithoutATemplate) {
  EXPECT_EQ(HandOver("", true, "001",
                     "C:\\TORVEL\\ANSPAINT\\A3E.EXE C:\\TORVEL\\TEXTE\\"),
            1);
  EXPECT_EQ(
      tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\001.BAT"),
      "@echo off\r\nC:\\TORVEL\\ANSPAINT\\A3E.EXE C:\\TORVEL\\TEXTE\\\r\n");
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\TEXTE"), Lines{});
}

TEST_F(LaunchTest, BatchFileThatCannotBeWrittenIsARunTimeError) {
  EXPECT_THROW(HandOver("C:\\TORVEL\\FEHLT\\001.BAT", false, "001", "X.EXE"),
               RunTimeError);
}

}  // namespace
}  // namespace torvel
