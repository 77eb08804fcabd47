/*
 * Runs RunModule against a temporary directory tree, a simulated modem, and probe programs that
 * record how they were started instead of doing real work. The fixture prepares the node, the
 * caller's data and the process-wide serial state. A test opens the line where it needs one and
 * calls Run. It then compares what the caller saw, which probes ran, which files were written and
 * what happened on the line. The serial state outlives a single test, so the fixture sets it on
 * entry and cleans it on exit.
 */
#include <gtest/gtest.h>

#include "base/launch.h"
#include "base/port_settings.h"
#include "base/serial_driver.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"
#include "tests/support/modem_simulator.h"
#include "tests/support/paced_clock.h"
#include "tests/support/probe_programs.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using Lines = std::vector<std::string>;

// The caller's side of the call, as the caller I/O units would show it.
class CallerScreen : public ModuleCallerIo {
 public:
  // Each call leaves one tagged entry, so comparing Shown as a whole checks the order of the calls
  // as well as their contents.
  void ClearScreenWithStatusLine() override { Shown.push_back("clear"); }
  void NewLine() override { Shown.push_back("newline"); }
  void SetForeground(int colour) override {
    Shown.push_back("colour " + std::to_string(colour));
  }
  void WriteText(std::string_view text) override {
    Shown.push_back("text " + std::string(text));
  }
  void ShowFramedMessage(std::string_view text) override {
    Shown.push_back("framed " + std::string(text));
  }
  void AskContinue() override { Shown.push_back("continue"); }
  Lines Shown;
};

// Node 001 on COM2 through the modem simulator, a caller of level 5
// online.
class RunModuleTest : public ::testing::Test {
 protected:
  RunModuleTest()
      : modem_(tree_.Root() / "com2"), probes_(tree_, TORVEL_BIN_DIR) {
    node_.Port = "001";
    node_.NodeDrive = "C";
    node_.ComNumber = 2;
    node_.BaudRate = 38400;
    handover_.User.Level = 5;
    handover_.User.Interface = "EINTASTEN";
    handover_.RemainingSeconds = 1200;
    handover_.LoginTime = 36000;
    flags_.FossilAllowed = 1;
    flags_.MayOrder = 1;
    InitSerialUnit();
    // InitSerialUnit leaves these fields as they were, so values from an earlier test would
    // otherwise decide whether OpenPort succeeds.
    TSerialState& state = SerialState();
    state.LocalCall = false;
    state.NoModem = false;
    state.FossilActive = false;
    state.PortTable = {};
    // The index is the COM number less one, so entry 1 is COM2. With a base of 0 the own driver
    // would refuse to open.
    state.PortTable[1].Base = 0x2F8;
  }
  ~RunModuleTest() override {
    // The destructor body runs before the members go, so the port is closed while the simulated
    // modem still exists. FossilActive is cleared by hand because neither ClosePort nor
    // InitSerialUnit does it.
    ClosePort();
    InitSerialUnit();
    SerialState().FossilActive = false;
  }

  void OpenLine(bool fossil) {
    // OpenPort reads FossilAllowed, so it must be set first. OpenPort also refuses a port that is
    // already open, so a test that changes the driver has to call ClosePort in between.
    SerialState().FossilAllowed = fossil;
    ASSERT_TRUE(OpenPort(node_.BaudRate, node_.ComNumber));
  }
  void Run(std::string_view program, std::string_view arguments,
           std::string_view level, bool viaBatch = false) {
    // Built anew for each run, so changes a test makes to handover_ between two runs take effect.
    ModuleCall call{node_, handover_, flags_, caller_};
    RunModule(call, program, arguments, level, viaBatch);
  }
  std::string Programm() {
    return tree_.HostPath("C:\\TORVEL\\PROGRAMM").string();
  }

  // The order of the members matters: modem_ and probes_ need tree_, com2_ needs the device of
  // modem_, and the scoped clock and screen need the objects they install. Destruction runs the
  // other way round.
  testing::TempTree tree_;
  testing::ModemSimulator modem_;
  testing::ScopedVariable com2_{"TORVEL_COM2", modem_.Device().c_str()};
  testing::ProbePrograms probes_;
  testing::PacedVirtualClock clock_;
  ScopedClock useClock_{clock_};
  Screen screen_;
  ScopedScreen useScreen_{screen_};
  NodeSettings node_;
  CallHandover handover_;
  TCallFlags flags_ = ZeroRecord<TCallFlags>();
  CallerScreen caller_;
};

TEST_F(RunModuleTest, CallerBelowTheLevelGetsTheMessageOnly) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\ORDERS.EXE");
  for (const char* interface : {"EINTASTEN", "GEONET"}) {
    // Level 2 is below the required 5, so the module is refused. With the interface GEONET the
    // same message comes without the final wait for the caller.
    handover_.User.Level = 2;
    handover_.User.Interface = interface;
    caller_.Shown.clear();
    Run("ORDERS.EXE", "", "5");
    Lines expected = {
        "clear", "newline", "colour 6",
        "framed Ihr Userlevel reicht für dieses Modul nicht aus !!"_cp,
        "newline"};
    if (std::string(interface) != "GEONET")
      expected.push_back("continue");
    EXPECT_EQ(caller_.Shown, expected) << interface;
  }
  // The refusal comes before the hand-over files are written, so neither of these may exist.
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\D_USER.001"));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\LOC.001"));
  EXPECT_TRUE(probes_.Runs().empty());
}

TEST_F(RunModuleTest, OwnDriverStartsThroughTheInterpreterFossilSwapped) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\CALLSTAT.EXE");
  // A stand-in interpreter shows which way the module went; it starts
  // nothing itself.
  probes_.Install("C:\\TORVEL\\BIN\\COMMAND");
  testing::ScopedVariable comspec{"COMSPEC", "C:\\TORVEL\\BIN\\COMMAND"};
  OpenLine(false);
  Run("CALLSTAT.EXE", "PORT_STATISTIK", "1");
  ClosePort();  // open again after the module: now through the FOSSIL
  OpenLine(true);
  Run("CALLSTAT.EXE", "PORT_STATISTIK", "1");
  // The first run has the own driver and gives the interpreter one command line behind /C. The
  // second has the FOSSIL and starts the module directly, with node and argument as separate
  // pieces.
  EXPECT_EQ(
      probes_.Runs(),
      (Lines{"COMMAND " + Programm() + " /C|CALLSTAT.EXE 001 PORT_STATISTIK",
             "CALLSTAT " + Programm() + " 001|PORT_STATISTIK"}));
  EXPECT_EQ(
      caller_.Shown,
      (Lines{"newline", "text Lade Mailbox-Modul der TORVEL...", "continue",
             "newline", "text Lade Mailbox-Modul der TORVEL...", "continue"}));
  std::string screen = DumpScreenText(screen_);
  // The text spans a line break, so both forms must stand on neighbouring rows, the second with
  // the node number in it.
  EXPECT_NE(screen.find("CALLSTAT.EXE PORT_STATISTIK\n"
                        "CALLSTAT.EXE 001 PORT_STATISTIK"),
            std::string::npos)
      << screen;
}

TEST_F(RunModuleTest, HandOverFilesAreWrittenAndTheLineTakenBack) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\TVLMBD.EXE");
  // The probe leaves for another directory, so the check of the current directory below would
  // notice if that change were left standing.
  probes_.SetChangeDirectory("TVLMBD", "C:\\TORVEL\\NET");
  OpenLine(false);
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\TEXTE"));
  // The arguments behind the program's blank replace the given ones.
  Run("TVLMBD.EXE ANTRAG", "ALT", "0");
  EXPECT_EQ(probes_.Runs(), Lines{"TVLMBD " + Programm() + " 001|ANTRAG"});
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\Z_USER.001"), "1200\r\n");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\D_USER.001"),
            RecordToBytes(handover_.User));
  // The length is given because the text contains zero bytes; without it the string would end
  // after the first byte.
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\LOC.001"),
            std::string("\x01\x00\x00\x00\x00\x01\x00", 7));
  // Back where the module was when it started the other one, with the
  // line open again and DTR never down.
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\TEXTE");
  EXPECT_TRUE(SerialState().PortOpen);
  // The first OPEN and DTR 1 come from OpenLine. RunModule raises DTR once more, closes the line
  // for the module and opens it again afterwards.
  EXPECT_EQ(modem_.Line().Events(),
            (Lines{"OPEN", "DTR 1", "DTR 1", "CLOSE", "OPEN", "DTR 1"}));
  EXPECT_EQ(modem_.DtrDrops(), 0);
}

TEST_F(RunModuleTest, MissingModuleIsReportedAfterTheHandOverFiles) {
  OpenLine(false);
  Run("USERAPP.EXE", "STELLEN", "0");
  EXPECT_EQ(caller_.Shown,
            (Lines{"colour 7",
                   "framed Modul: USERAPP.EXE nicht gefunden oder nicht "
                   "installiert !!",
                   "continue"}));
  // Unlike a refusal for the level, a missing module leaves the caller's record behind.
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\D_USER.001"));
  EXPECT_TRUE(probes_.Runs().empty());
}

TEST_F(RunModuleTest, ViaBatchHandsTheModuleToTheStartBatch) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\KORBIN.EXE");
  OpenLine(false);
  // Starts at a value the test does not expect, so a run that returns without ProgramExit fails
  // the check below.
  int exitCode = -1;
  try {
    Run("KORBIN.EXE", "", "0", true);
  } catch (const ProgramExit& exit) {
    exitCode = exit.Code;
  }
  EXPECT_EQ(exitCode, 1);
  // The empty arguments still leave the blank behind the node number.
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\001.BAT"),
            "@echo off\r\nKORBIN.EXE 001 \r\n");
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\LOC.001"));
  EXPECT_TRUE(probes_.Runs().empty());
  // No purge and no DTR: the line stays as the caller had it.
  EXPECT_EQ(modem_.Line().Events(), (Lines{"OPEN", "DTR 1"}));
}

}  // namespace
}  // namespace torvel
