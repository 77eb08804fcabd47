/*
 * Runs the interpreter against a temporary DOS tree: batch files and probe programs are put there,
 * a line or a batch runs through DosBatchServices, and the lines shown, the runs the probes logged
 * and the files and directories left behind are compared. Within one test a single interpreter is
 * kept, so the error level and the collected lines carry over from one call to the next. The tests
 * of refused names and of the program search call those functions directly, without the
 * interpreter.
 */
#include "platform/exec/batch_interpreter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"
#include "tests/support/probe_programs.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using Lines = std::vector<std::string>;

// Batch files are CP437 text with CR LF.
std::string BatchText(const Lines& lines) {
  // The last line gets its CR LF too; an empty list gives an empty file.
  std::string text;
  for (const auto& line : lines)
    text += line + "\r\n";
  return text;
}

// The order of the members matters: probes_ is built on tree_, and interpreter_ keeps a reference
// to services_ and a callback that writes to shown_, so each is declared after what it uses.
class BatchTest : public ::testing::Test {
 protected:
  BatchTest() : probes_(tree_, TORVEL_BIN_DIR) {}

  void WriteBatch(std::string_view dosPath, const Lines& lines) {
    tree_.WriteFile(dosPath, BatchText(lines));
  }
  // The host directory of a DOS one, as the probe logs its cwd.
  std::string Host(std::string_view dosDir) {
    return tree_.HostPath(dosDir).string();
  }

  testing::TempTree tree_;
  testing::ProbePrograms probes_;
  DosBatchServices services_;
  Lines shown_;
  BatchInterpreter interpreter_{
      services_, [this](std::string_view text) { shown_.emplace_back(text); }};
};

TEST_F(BatchTest, NamesFromOutsideAreRefusedBeforeALineIsBuilt) {
  // The flag says whether the name may become a word of a command line. A path in front of an 8.3
  // name is accepted; a blank, a shell character, '>', "..", a trailing backslash or more than
  // eight characters before the dot is not.
  const std::pair<const char*, bool> names[] = {
      {"PUFFER.LZH", true},
      {"C:\\TORVEL\\SERVER\\PUFFER.LZH", true},
      {"\\TORVEL\\GET\\", false},
      {"A;B.ZIP", false},
      {"$HOME.ZIP", false},
      {"X Y.ZIP", false},
      {"X.ZIP >C:\\TORVEL\\PROGRAMM\\TVLUSER.TVL", false},
      {"X.ZIP>TVLUSER.TVL", false},
      {"..\\PROGRAMM\\TVLUSER.TVL", false},
      {"C:\\TORVEL\\..\\X.ZIP", false},
      {"LANGERNAME.ZIP", false},
      {"COM1", false},
      {"C:", false},
      {"", false},
      {"/etc/passwd", false},
  };
  for (const auto& [name, plain] : names) {
    // The double blank must survive: an accepted name is added after one blank, and a refused one
    // leaves the line exactly as it was.
    std::string line = "C:\\TORVEL\\PROTOS\\ZM  -c2 sz";
    EXPECT_EQ(AppendFileNameWord(line, name), plain) << name;
    EXPECT_EQ(line, plain
                        ? "C:\\TORVEL\\PROTOS\\ZM  -c2 sz " + std::string(name)
                        : "C:\\TORVEL\\PROTOS\\ZM  -c2 sz")
        << name;
  }
}

TEST_F(BatchTest, IfErrorLevelHoldsForThatCodeAndEveryHigherOne) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ENDE.EXE");
  WriteBatch(
      "C:\\TORVEL\\PROGRAMM\\PRUEF.BAT",
      {"@echo off", "ENDE", "IF ERRORLEVEL 2 ECHO ab zwei",
       "IF NOT ERRORLEVEL 2 ECHO unter zwei", "IF ERRORLEVEL 0 ECHO immer"});
  // Code 1 shows both sides of the comparison: 1 is below 2, so the NOT line speaks, while
  // ERRORLEVEL 0 holds for every code in the table.
  const std::pair<int, Lines> cases[] = {
      {0, {"unter zwei", "immer"}},
      {1, {"unter zwei", "immer"}},
      {2, {"ab zwei", "immer"}},
      {255, {"ab zwei", "immer"}},
  };
  for (const auto& [code, expected] : cases) {
    probes_.SetExitCode("ENDE", code);
    // shown_ outlives the pass, so without this the lines of the previous exit code would be
    // compared again.
    shown_.clear();
    ASSERT_TRUE(interpreter_.RunBatchFile("PRUEF", {}));
    EXPECT_EQ(shown_, expected) << code;
    EXPECT_EQ(interpreter_.ErrorLevel(), code);
  }
}

TEST_F(BatchTest, OwnCommandsLeaveTheErrorLevel) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ENDE.EXE");
  probes_.SetExitCode("ENDE", 4);
  interpreter_.RunCommandLine("ENDE");
  interpreter_.RunCommandLine("ECHO Hallo");
  // A name that is not found shows its message but ran no program, so the 4 that ENDE returned
  // stays.
  interpreter_.RunCommandLine("GIBTSNICHT 1 2");
  EXPECT_EQ(interpreter_.ErrorLevel(), 4);
  EXPECT_EQ(shown_, (Lines{"Hallo", "Befehl oder Dateiname nicht gefunden"}));
}

TEST_F(BatchTest, EchoShowsLinesWithThePromptUntilEchoOff) {
  WriteBatch("C:\\TORVEL\\PROGRAMM\\ZEIGEN.BAT",
             {"ECHO eins", "REM nichts", "@ECHO zwei", "ECHO OFF", "ECHO drei",
              "ECHO.", "ECHO", "@ECHO ON", "CD"});
  ASSERT_TRUE(interpreter_.RunBatchFile("ZEIGEN.BAT", {}));
  // An echoed line is an empty line, then the prompt with the command. The "" right after "drei"
  // is different: it is the output of "ECHO.". "ECHO" alone reports the state, and '@' keeps "ECHO
  // ON" itself from being shown.
  EXPECT_EQ(shown_, (Lines{"", "C:\\TORVEL\\PROGRAMM>ECHO eins", "eins", "",
                           "C:\\TORVEL\\PROGRAMM>REM nichts", "zwei", "",
                           "C:\\TORVEL\\PROGRAMM>ECHO OFF", "drei", "",
                           "ECHO ist ausgeschaltet (OFF)", "",
                           "C:\\TORVEL\\PROGRAMM>CD", "C:\\TORVEL\\PROGRAMM"}));
}

TEST_F(BatchTest, ParametersAndVariablesReachTheProgramAsWords) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ZEIGE.EXE");
  WriteBatch("C:\\TORVEL\\PROGRAMM\\PARAM.BAT",
             {"@echo off", "SET TVLTEST=Wert",
              "ZEIGE %0 %1 %2 [%3] %TVLTEST% 100%%", "SET TVLTEST="});
  ASSERT_TRUE(interpreter_.RunBatchFile("PARAM.BAT", {"001", "SYSOP"}));
  // "SET NAME=" removes the variable rather than leaving it empty, and it does so in the
  // environment of this very process, where getenv looks.
  EXPECT_EQ(std::getenv("TVLTEST"), nullptr);
  // The log holds the program name, its host directory and the arguments joined by '|'. %0 arrives
  // as the full DOS path although the batch was started as "PARAM.BAT"; the missing %3 leaves just
  // the brackets.
  EXPECT_EQ(probes_.Runs(),
            Lines{"ZEIGE " + Host("C:\\TORVEL\\PROGRAMM") +
                  " C:\\TORVEL\\PROGRAMM\\PARAM.BAT|001|SYSOP|[]|Wert|100%"});
}

TEST_F(BatchTest, NoShellEverSeesTheLine) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ZEIGE.EXE");
  interpreter_.RunCommandLine("ZEIGE a;b $HOME *.* `id` $(id) x|y & z");
  // "x|y" reaches the program as one word; it looks like two here only because the log joins the
  // words with the same character.
  EXPECT_EQ(probes_.Runs(), Lines{"ZEIGE " + Host("C:\\TORVEL\\PROGRAMM") +
                                  " a;b|$HOME|*.*|`id`|$(id)|x|y|&|z"});
}

TEST_F(BatchTest, RedirectionAnywhereInTheLine) {
  probes_.Install("C:\\TORVEL\\PACKER\\GUS.EXE");
  probes_.Install("C:\\TORVEL\\PROGRAMM\\UART.COM");
  probes_.SetOutput("GUS", "Beschreibung");
  probes_.SetOutput("UART", "Meldung");
  // "/N" stands after the file name and must still reach the program as its third argument.
  interpreter_.RunCommandLine(
      "C:\\TORVEL\\PACKER\\GUS.EXE A.ZIP FILE_ID.DIZ "
      ">C:\\TORVEL\\PROGRAMM\\temp.tvl /N");
  interpreter_.RunCommandLine("UART.COM 2 >NUL");
  interpreter_.RunCommandLine("ECHO zweite Zeile>>TEMP.TVL");
  // The probe writes its text without a line end, so the line that ECHO appends follows directly;
  // ECHO adds the CR LF itself.
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TEMP.TVL"),
            "Beschreibungzweite Zeile\r\n");
  // "temp.tvl" is created in upper case, which lets the later ">>TEMP.TVL" find the same file, and
  // ">NUL" leaves no file behind.
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\PROGRAMM"),
            (Lines{"TEMP.TVL", "UART.COM"}));
  Lines runs = probes_.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].ends_with(" A.ZIP|FILE_ID.DIZ|/N")) << runs[0];
  EXPECT_TRUE(runs[1].ends_with(" 2")) << runs[1];
  EXPECT_TRUE(shown_.empty());
}

TEST_F(BatchTest, DirectoryAndDriveChangesStayAfterTheLine) {
  // The interpreter is not handed this tree: its services work on the DOS state of the process,
  // which is also what GetCurrentDirectory reads.
  testing::TempTree twoDrives({true});
  testing::ProbePrograms probes(twoDrives, TORVEL_BIN_DIR);
  twoDrives.MakeDirectories("D:\\DATEN");
  interpreter_.RunCommandLine("CD\\TORVEL\\NET");
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\NET");
  interpreter_.RunCommandLine("CD ..");
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL");
  // CD with another drive sets the directory of that drive without changing to it. C: stays
  // current until "d:", which then lands in D:\DATEN.
  interpreter_.RunCommandLine("CD D:\\DATEN");
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL");
  interpreter_.RunCommandLine("d:");
  EXPECT_EQ(GetCurrentDirectory(), "D:\\DATEN");
  // A failed change of directory or drive shows its message and leaves the position as it was.
  interpreter_.RunCommandLine("CD \\FEHLT");
  interpreter_.RunCommandLine("Q:");
  EXPECT_EQ(GetCurrentDirectory(), "D:\\DATEN");
  EXPECT_EQ(shown_, (Lines{"Ungültiges Verzeichnis"_cp,
                           "Ungültige Laufwerksangabe"_cp}));
}

TEST_F(BatchTest, ChildProgramLeavesItsDirectoryToTheBatch) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\HEIM.EXE");
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ZEIGE.EXE");
  probes_.SetChangeDirectory("HEIM", "C:\\TORVEL\\NET_TMP");
  // The last line needs the full path, since after HEIM the current directory is no longer the one
  // that holds ZEIGE.
  WriteBatch("C:\\TORVEL\\PROGRAMM\\HEIM.BAT",
             {"@echo off", "HEIM", "C:\\TORVEL\\PROGRAMM\\ZEIGE"});
  ASSERT_TRUE(interpreter_.RunBatchFile("HEIM.BAT", {}));
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\NET_TMP");
  Lines runs = probes_.Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The trailing blank is the separator before an empty argument list.
  EXPECT_EQ(runs[1], "ZEIGE " + Host("C:\\TORVEL\\NET_TMP") + " ");
}

TEST_F(BatchTest, IfExistAndDelete) {
  tree_.WriteFile("C:\\TORVEL\\NET_TMP\\A.PKT", "x");
  tree_.WriteFile("C:\\TORVEL\\NET_TMP\\B.PKT", "y");
  tree_.WriteFile("C:\\TORVEL\\NET_TMP\\C.TXT", "z");
  WriteBatch("C:\\TORVEL\\PROGRAMM\\AUFR.BAT",
             {"@echo off", "IF EXIST \\TORVEL\\NET_TMP\\*.PKT ECHO Pakete",
              "IF NOT EXIST \\TORVEL\\NET_TMP\\X.PKT ECHO kein X",
              "IF EXIST \\TORVEL\\NET_TMP ECHO Verzeichnis",
              "DEL \\TORVEL\\NET_TMP\\*.PKT",
              "IF EXIST \\TORVEL\\NET_TMP\\*.PKT ECHO noch Pakete",
              "DEL \\TORVEL\\NET_TMP\\*.PKT", "IF EXIST %1 ECHO %1 da"});
  ASSERT_TRUE(interpreter_.RunBatchFile("AUFR", {"\\TORVEL\\NET_TMP\\C.TXT"}));
  // "Verzeichnis" is absent because IF EXIST does not count a directory as a file. The message
  // comes from the second DEL, which finds nothing left to delete.
  EXPECT_EQ(shown_, (Lines{"Pakete", "kein X", "Datei nicht gefunden",
                           "\\TORVEL\\NET_TMP\\C.TXT da"}));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\NET_TMP\\A.PKT"));
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\NET_TMP\\C.TXT"));
}

TEST_F(BatchTest, CallReturnsAndAPlainBatchNameHandsOver) {
  WriteBatch("C:\\TORVEL\\PROGRAMM\\HAUPT.BAT",
             {"@echo off", "CALL UNTER.BAT eins", "ECHO zurück"_cp,
              "LETZTE zwei", "ECHO nie"});
  // Neither of these two batches turns echo off; they rely on the "@echo off" of HAUPT.BAT still
  // holding when they run.
  WriteBatch("C:\\TORVEL\\PROGRAMM\\UNTER.BAT", {"ECHO unter %1"});
  WriteBatch("C:\\TORVEL\\PROGRAMM\\LETZTE.BAT", {"ECHO letzte %1"});
  ASSERT_TRUE(interpreter_.RunBatchFile("HAUPT.BAT", {}));
  // CALL comes back to the line after it. A batch named without CALL takes the place of its
  // caller, so "ECHO nie" is not reached.
  EXPECT_EQ(shown_, (Lines{"unter eins", "zurück"_cp, "letzte zwei"}));
}

TEST_F(BatchTest, GotoToAMissingLabelEndsTheBatch) {
  // The first jump succeeds because only eight characters count: ":Verzeichnisse" and ":VERZEICH"
  // both become VERZEICH. The second has no target, which ends the batch before its last line.
  WriteBatch("C:\\TORVEL\\PROGRAMM\\SPRUNG.BAT",
             {"@echo off", "GOTO :Verzeichnisse", "ECHO nie", ":VERZEICH",
              "ECHO gefunden", "GOTO fehlt", "ECHO nie"});
  ASSERT_TRUE(interpreter_.RunBatchFile("SPRUNG.BAT", {}));
  EXPECT_EQ(shown_, (Lines{"gefunden", "Sprungmarke nicht gefunden"}));
}

TEST_F(BatchTest, LoadHighRunsTheProgram) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ATCAPI.COM");
  WriteBatch("C:\\TORVEL\\PROGRAMM\\002.BAT",
             {"@echo off", "LH ATCAPI.COM /D", "LOADHIGH ATCAPI.COM",
              "ECHO Vorgang Abgeschlossen. Starte TORVEL neu..."});
  ASSERT_TRUE(interpreter_.RunBatchFile("002.BAT", {}));
  Lines runs = probes_.Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The program sees only its own argument; LH and the program name are not passed on as words.
  EXPECT_TRUE(runs[0].ends_with(" /D"));
  EXPECT_EQ(shown_, Lines{"Vorgang Abgeschlossen. Starte TORVEL neu..."});
}

TEST_F(BatchTest, ProgramsAreFoundInDosOrderAndAlongTheDosPath) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\WAHL.EXE");
  probes_.Install("C:\\TORVEL\\PROGRAMM\\WAHL.COM");
  probes_.Install("C:\\TORVEL\\BIN\\WEIT");
  const char* oldPath = std::getenv("PATH");
  // Copied at once, because the pointer from getenv need not stay valid after setenv.
  std::string hostPath = oldPath ? oldPath : "";
  auto found = FindDosProgram("wahl");
  ASSERT_TRUE(found);
  // Both WAHL.COM and WAHL.EXE are there, and .COM is tried first.
  EXPECT_EQ(found->DosName, "C:\\TORVEL\\PROGRAMM\\WAHL.COM");
  EXPECT_FALSE(FindDosProgram("WEIT"));
  setenv("PATH", "C:\\DOS;C:\\TORVEL\\BIN", 1);
  found = FindDosProgram("WEIT");
  // Restored before the assertion below: a failing ASSERT leaves the test, and the changed PATH
  // would remain for the rest of the process.
  setenv("PATH", hostPath.c_str(), 1);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->DosName, "C:\\TORVEL\\BIN\\WEIT");
  EXPECT_FALSE(found->IsBatchFile);
  // A directory is not a program, even when the path names it exactly.
  EXPECT_FALSE(FindDosProgram("C:\\TORVEL\\BIN"));
  // The exact search adds no extension, so "WAHL" fails beside WAHL.COM and WAHL.EXE.
  EXPECT_FALSE(FindExactDosProgram("WAHL"));
  EXPECT_TRUE(FindExactDosProgram("WAHL.EXE"));
}

}  // namespace
}  // namespace torvel
