/*
 * Checks how a caller module starts and ends: the port text taken from its argument, the call
 * flags from a LOC file that may be short, the stops with their exit codes, the customer dialogue
 * of the offline orders and the last screen. The start tests run inside the test process on the
 * fixture's tree. They write or remove files, queue keys where the start will ask for input, run
 * StartCallerModule and then look at the returned module, CallState, the screen and the tree. The
 * end test fills in a module by hand and reads what goes out on the line.
 */
#include "modules/common/caller_module.h"

#include <gtest/gtest.h>

#include "call/caller_test_bed.h"
#include "modules/common/module_test_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/keyboard/key_pair.h"
#include "platform/text/cp_literal.h"
#include "tests/support/exit_code.h"

namespace torvel {
namespace {

using testing::ExitCodeOf;

// An argument is cut to three characters before it is judged, so "1234" gives "123". Anything but
// digits in the rest falls back to "001", even the trailing blank of "99 ". A short number is not
// padded: "12" stays "12".
TEST(ModulePort, IsNormalisedOnceForEveryUse) {
  struct Case {
    std::string_view Argument;
    std::string_view Port;
  };
  static constexpr Case kCases[] = {
      {"", "001"},    {"002", "002"},  {"1234", "123"}, {"12", "12"},
      {"a12", "001"}, {"..\\", "001"}, {"0;x", "001"},  {"99 ", "001"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(ModulePortFromArgument(c.Argument), c.Port) << c.Argument;
}

class CallerModuleStartTest : public testing::ModuleTest {};

TEST_F(CallerModuleStartTest, CallFlagsMissingBytesCountAsZero) {
  struct Case {
    std::size_t Written;
    std::size_t Read;
    uint8_t ExpectMayOrder;
    uint8_t ExpectZmodemSwitch;
  };
  // The rows also fix the record's layout: ZmodemFileSwitch is the seventh byte, lost as soon as
  // six are written or read, and MayOrder lies behind the third byte but within the first six.
  static constexpr Case kCases[] = {
      {7, 7, 1, 1},  // every byte
      {7, 6, 1, 0},  // CALLSTAT reads six of seven
      {6, 7, 1, 0},  // a six-byte file in a seven-byte module
      {3, 7, 0, 0},  // a write that died
      {0, 7, 0, 0},
  };
  // With every flag set to 1, a 0 in the result can only come from a byte that was not written or
  // not read.
  TCallFlags all{1, 1, 1, 1, 1, 1, 1};
  for (const Case& c : kCases) {
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\LOC.001",
                    RecordToBytes(all).substr(0, c.Written));
    auto flags = ReadModuleCallFlags("001", c.Read);
    ASSERT_TRUE(flags.has_value());
    EXPECT_EQ(flags->MayOrder, c.ExpectMayOrder) << c.Written << c.Read;
    EXPECT_EQ(flags->ZmodemFileSwitch, c.ExpectZmodemSwitch)
        << c.Written << c.Read;
    // LocalCall lies within the first three bytes, so it survives the three-byte file and is 0
    // only for the empty one.
    EXPECT_EQ(flags->LocalCall, c.Written > 2 ? 1 : 0);
  }
  // An absent file is not the same as an empty one: the row with 0 bytes written still gave flags,
  // all of them 0, while here there is no value at all.
  std::filesystem::remove(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\LOC.001"));
  EXPECT_FALSE(ReadModuleCallFlags("001", 7).has_value());
}

// The argument "1234" has to lead to the files of node 123 written here. Their modem settings name
// a usable port, so PortOpened stays false because of the LocalCall flag and not for want of a
// configuration.
TEST_F(CallerModuleStartTest, LocalCallStartsWithoutTheLine) {
  testing::WriteModuleNodeSettings(tree_, "123");
  TCallFlags flags{};
  flags.LocalCall = 1;
  testing::WriteModuleHandover(tree_, testing::ModuleCaller(), "123", flags);
  CallerModule module =
      StartCallerModule(CallerModuleKind::kTvlmbd, {"1234", "ANTRAG"});
  EXPECT_EQ(module.Port, "123");
  EXPECT_EQ(module.Mode, "ANTRAG");
  EXPECT_FALSE(module.PortOpened);
  EXPECT_TRUE(IsLocalCall());
  EXPECT_TRUE(CallState().TimeCheckOn);
  EXPECT_EQ(CallState().User.UserName.Get(), "ANNA APFEL");
}

// Which stop wins depends on each module's order of steps.
TEST_F(CallerModuleStartTest, StartStopsEndWithTheirExitCodes) {
  struct Case {
    const char* What;
    CallerModuleKind Kind;
    const char* Remove;  // in \TORVEL\PROGRAMM
    int ExitCode;
  };
  // Missing files of the call (LOC, Z_USER) end a module with 0, missing files of the node's
  // configuration with 1.
  static const Case kCases[] = {
      {"no LOC", CallerModuleKind::kCallstat, "LOC.001", 0},
      {"no LOC", CallerModuleKind::kTvlmbd, "LOC.001", 0},
      {"no LOC", CallerModuleKind::kUserapp, "LOC.001", 0},
      {"no LOC", CallerModuleKind::kOrdersOnline, "LOC.001", 0},
      {"no Z_USER", CallerModuleKind::kCallstat, "Z_USER.001", 0},
      {"no Z_USER", CallerModuleKind::kUserapp, "Z_USER.001", 0},
      {"no modem file", CallerModuleKind::kCallstat, "TVLMODEM.001", 1},
      {"no modem file", CallerModuleKind::kUserapp, "TVLMODEM.001", 1},
      {"no setup", CallerModuleKind::kTvlmbd, "TVL_SETUP.CFG", 1},
      {"no node list", CallerModuleKind::kCallstat, "TVLPORTS.TVL", 1},
      {"no node list", CallerModuleKind::kOrdersOnline, "TVLPORTS.TVL", 1},
  };
  for (const Case& c : kCases) {
    // The pass before removed one file, so each pass writes the full set again before it takes its
    // own away. Otherwise an earlier row's gap could cause the stop.
    WriteModuleNodeSettings(tree_);
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLPORTS.TVL",
                    RecordToBytes(testing::ModuleNodeRecord("001", "Testbox")));
    WriteLocalCall();
    std::filesystem::remove(
        tree_.HostPath(std::string("C:\\TORVEL\\PROGRAMM\\") + c.Remove));
    ChangeDirectory("C:\\TORVEL\\PROGRAMM");
    EXPECT_EQ(ExitCodeOf([&] { StartCallerModule(c.Kind, {"001"}); }),
              c.ExitCode)
        << c.What;
  }
}

TEST_F(CallerModuleStartTest, MissingModemFileSendsTheNodeToTheSetup) {
  WriteLocalCall();
  std::filesystem::remove(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\TVLMODEM.001"));
  EXPECT_EQ(ExitCodeOf([] {
              StartCallerModule(CallerModuleKind::kCallstat, {"001"});
            }),
            1);
  // Exit code 1 alone would not tell this stop from the other configuration stops; SYSOP.TVL in
  // the program directory is its mark.
  EXPECT_TRUE(ProgramFileExists("SYSOP.TVL"));
}

TEST_F(CallerModuleStartTest, CallstatStartedElsewhereOnTheDriveFindsItsNode) {
  WriteLocalCall();
  // The node's files are not in TEXTE, so the start must change to the program directory before it
  // looks for them. Checking too early would take the node for unconfigured and leave a SYSOP.TVL
  // behind, which is why both directories are searched for one.
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\TEXTE"));
  CallerModule module =
      StartCallerModule(CallerModuleKind::kCallstat, {"001", "X"});
  EXPECT_EQ(module.Mode, "X");
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\TEXTE\\SYSOP.TVL"));
  EXPECT_FALSE(ProgramFileExists("SYSOP.TVL"));
}

// LOC and Z_USER are both gone, and the screen must still stay free of the notice that TVLMBD
// shows in the next test when only Z_USER is missing.
TEST_F(CallerModuleStartTest, CallstatWithoutLocEndsWithoutAWord) {
  WriteLocalCall();
  std::filesystem::remove(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\LOC.001"));
  std::filesystem::remove(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\Z_USER.001"));
  EXPECT_EQ(ExitCodeOf([] {
              StartCallerModule(CallerModuleKind::kCallstat, {"001"});
            }),
            0);
  EXPECT_FALSE(ScreenShows("Externes"));
}

TEST_F(CallerModuleStartTest, MailboxModuleWithoutZUserShowsTheNotice) {
  WriteLocalCall();
  std::filesystem::remove(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\Z_USER.001"));
  EXPECT_EQ(
      ExitCodeOf([] { StartCallerModule(CallerModuleKind::kTvlmbd, {"001"}); }),
      0);
  EXPECT_TRUE(ScreenShows("TORVEL: Externes-System"));
}

TEST_F(CallerModuleStartTest, ProcessorBelow286Stops) {
  EXPECT_EQ(ExitCodeOf([] { RequireCpu286(false); }), 1);
  EXPECT_TRUE(
      ScreenShows("Programm braucht mindestens einen 286er Prozessor!"));
  EXPECT_EQ(ExitCodeOf([] { RequireCpu286(); }), -1);
}

class OrdersOfflineStartTest : public testing::ModuleTest {
 protected:
  void Type(std::string_view text) {
    // The cast keeps characters above 127 from turning negative where char is signed.
    for (char c : text)
      keyboard_.PushKey(CharKey(static_cast<uint8_t>(c)));
  }
  std::string Customer() {
    return tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\KUNDE.TXT");
  }
};

TEST_F(OrdersOfflineStartTest, AsksTheCustomerDataAndKeepsThem) {
  // The four entries are name, customer number, street and town, each ended by Enter. The customer
  // number is left empty and must stay as an empty line in KUNDE.TXT, or the lines behind it would
  // move up. The street is cut to 30 characters: "Lange Strasse " takes 14, which leaves room for
  // 16 digits.
  Type("Berta Birne\r\rLange Strasse 1234567890123456789012345\r12345 Ort\r");
  CallerModule module = StartCallerModule(CallerModuleKind::kOrdersOffline, {});
  // This test writes no LOC.001, so the right to order and the local call come from the offline
  // start itself and not from a file.
  EXPECT_EQ(module.Flags.MayOrder, 1);
  EXPECT_TRUE(IsLocalCall());
  EXPECT_TRUE(CallState().UnlimitedTime);
  EXPECT_FALSE(CallState().TimeCheckOn);
  EXPECT_EQ(CallState().Node.NodeDrive, "C");
  EXPECT_EQ(Customer(),
            "Berta Birne\r\n\r\nLange Strasse 1234567890123456\r\n"
            "12345 Ort\r\n");
  const TUserRecord& user = CallState().User;
  EXPECT_EQ(user.UserName.Get(), "Berta Birne");
  EXPECT_EQ(user.RealName.Get(), "Berta Birne");
  EXPECT_EQ(user.Street.Get(), "Lange Strasse 1234567890123456");
  EXPECT_EQ(user.Town.Get(), "12345 Ort");
  EXPECT_TRUE(ScreenShows(
      "Dieses Programm ist ein AUSZUG aus der TORVEL-MAILBOXSOFTWARE"));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\D_USER.001"));
}

TEST_F(OrdersOfflineStartTest, OldCustomerDataTakenOnYes) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\KUNDE.TXT",
                  "Carl Clown\r\nK-17\r\nWeg 2\r\n99999 Dorf\r\n");
  // A single key without Enter answers the question about the old data. No entries follow, so the
  // user's fields can only come from KUNDE.TXT.
  Type("J");
  StartCallerModule(CallerModuleKind::kOrdersOffline, {"001"});
  EXPECT_EQ(CallState().User.CustomerNumber.Get(), "K-17");
  EXPECT_EQ(CallState().User.RealName.Get(), "Carl Clown");
  EXPECT_TRUE(ScreenShows("Alte Kundendaten"));
}

TEST_F(OrdersOfflineStartTest, OldCustomerDataReplacedOnNo) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\KUNDE.TXT",
                  "Carl Clown\r\nK-17\r\nWeg 2\r\n99999 Dorf\r\n");
  Type("N");
  // After "N" all four entries are asked again, and the new lines replace the whole file.
  Type("Dora\rD-1\rPfad 3\r11111 Stadt\r");
  StartCallerModule(CallerModuleKind::kOrdersOffline, {"001"});
  EXPECT_EQ(Customer(), "Dora\r\nD-1\r\nPfad 3\r\n11111 Stadt\r\n");
  EXPECT_EQ(CallState().User.Town.Get(), "11111 Stadt");
}

TEST_F(OrdersOfflineStartTest, EndGoesBackToTheStartDirectory) {
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\TEXTE"));
  Type("E\rK\rS\rO\r");
  CallerModule module = StartCallerModule(CallerModuleKind::kOrdersOffline, {});
  // Moves away from TEXTE first, so that the check below passes only if EndCallerModule itself
  // changes back to the directory the module was started in.
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\PROGRAMM"));
  EndCallerModule(module);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\TEXTE");
  EXPECT_FALSE(ScreenShows("Zurück zur Mailbox"_cp));
}

// The end sequence as the caller receives it.
class CallerModuleEndTest : public testing::CallerTest {};

// The screen is cleared for each kind, but USERAPP must end without the return text. The line has
// to be closed in every case.
TEST_F(CallerModuleEndTest, EachModuleEndsWithItsOwnLastScreen) {
  struct Case {
    CallerModuleKind Kind;
    bool Text;
  };
  static constexpr Case kCases[] = {
      {CallerModuleKind::kCallstat, true},
      {CallerModuleKind::kTvlmbd, true},
      {CallerModuleKind::kOrdersOnline, true},
      {CallerModuleKind::kUserapp, false},
  };
  for (const Case& c : kCases) {
    // EndCallerModule closed the port in the pass before, so it is opened again for the next kind.
    if (!SerialState().PortOpen) {
      ASSERT_TRUE(OpenPort(kBaud, kCom));
    }
    CallerModule module;
    module.Kind = c.Kind;
    module.StartDirectory = "C:\\TORVEL\\PROGRAMM";
    // Drops what was sent so far, so that the clear and the text found below belong to the end
    // sequence.
    TakeSent();
    EndCallerModule(module);
    const std::string sent = TakeSent(1);
    EXPECT_NE(sent.find("\x1b[2J"), std::string::npos);
    // The colour is part of the expected text: bold and white must come directly before the words.
    const std::string text = "\x1b[1m\x1b[37m" + "Zurück zur Mailbox..."_cp;
    EXPECT_EQ(sent.find(text) != std::string::npos, c.Text) << sent;
    EXPECT_FALSE(SerialState().PortOpen);
  }
}

}  // namespace
}  // namespace torvel
