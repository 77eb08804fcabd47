// The externals dialog over EXT.TVL and the two counter boxes.
#include <gtest/gtest.h>

#include "base/config_file.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/console_setup.h"
#include "console/dialogs/dialog_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel::testing {
namespace {

class Externals : public DialogTest {
 protected:
  // The setup routine is global state, and a test may install a lambda that refers to its own
  // local variables. Emptying it here keeps a later test from calling it after those are gone.
  void TearDown() override {
    SetFirstStartSetup(nullptr);
    DialogTest::TearDown();
  }
  // Each field takes 51 bytes, a length byte and 50 characters, so byte 60 lies in the second
  // field (51 to 101), whose text is empty. It shows whether unused bytes are kept.
  static std::string Fixture() {
    TExternalsRecord record = ZeroRecord<TExternalsRecord>();
    record.VirusScanner = "SCAN.EXE";
    record.Free6 = "ARGS";
    std::string bytes = RecordToBytes(record);
    bytes[60] = '\x7F';  // a stray byte behind a field's text
    return bytes;
  }
};

// The file is written back even after Esc, so equal bytes mean that the trip through the dialog
// lost nothing, the stray byte included.
TEST_F(Externals, UnchangedDialogKeepsEveryByte) {
  WriteProgram("EXT.TVL", Fixture());
  Keys("CTRL-PRTSC ESC");
  EditExternalSettings(node_);
  EXPECT_EQ(Program("EXT.TVL"), Fixture());
  EXPECT_TRUE(Shot(0, "Weitere EXTERNE-Einstellungen"));
  EXPECT_TRUE(Shot(0, "SCAN.EXE"));
}

struct EndCase {
  const char* Name;
  const char* Keys;
};

class ExternalsEnd : public Externals,
                     public ::testing::WithParamInterface<EndCase> {};

// The third line (external user editor) is typed into, then the dialog
// is left.
TEST_P(ExternalsEnd, SavesWhatWasTyped) {
  WriteProgram("EXT.TVL", Fixture());
  Keys(std::string("TAB TAB \"UED.EXE\" ") + GetParam().Keys);
  EditExternalSettings(node_);
  const std::string bytes = Program("EXT.TVL");
  // Nine fields of 51 bytes make 459. The third starts at 2 * 51 = 102 with its length, 7 for
  // "UED.EXE", and the fourth at 153; everything outside the third must be unchanged.
  ASSERT_EQ(bytes.size(), 459u);
  EXPECT_EQ(bytes.substr(102, 8), "\x07UED.EXE");
  EXPECT_EQ(bytes.substr(0, 102), Fixture().substr(0, 102));
  EXPECT_EQ(bytes.substr(153), Fixture().substr(153));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExternalsEnd,
                         ::testing::Values(EndCase{"Esc", "ESC"},
                                           EndCase{"Weiter", "ALT-W"}),
                         [](const auto& p) {
                           // The name becomes part of the test's name, where gtest takes only
                           // letters, digits and underscores.
                           return std::string(p.param.Name);
                         });

// The setup writes the file during the call, so the single Esc already meets the dialog over that
// new file.
TEST_F(Externals, MissingFileRunsTheFirstStartSetupFirst) {
  int runs = 0;
  SetFirstStartSetup([&] {
    ++runs;
    WriteProgram("EXT.TVL", Fixture());
  });
  Keys("ESC");
  EditExternalSettings(node_);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Program("EXT.TVL"), Fixture());
}

// No keys are queued, because the routine has to return without opening a dialog.
TEST_F(Externals, StillMissingAfterTheSetupStops) {
  SetFirstStartSetup([] {});
  EditExternalSettings(node_);
  EXPECT_FALSE(ProgramExists("EXT.TVL"));
}

// Before and After are the complete contents of the counter file, line end included.
struct CounterCase {
  const char* Name;
  const char* Before;
  const char* Keys;
  const char* After;
};

class Counters : public Externals,
                 public ::testing::WithParamInterface<CounterCase> {};

TEST_P(Counters, StoreOnlyWholeNumbers) {
  const CounterCase& c = GetParam();
  WriteProgram("TVLMAIL.001", c.Before);
  Keys(c.Keys);
  EditMailCounter(node_);
  EXPECT_EQ(Program("TVLMAIL.001"), c.After);
}

// CTRL-Y clears the old number before the new one is typed. 40000 lies above 32767, the signed
// 16-bit limit. For "12a" the first ENTER sends the text, the second closes the error box, and
// then the input box is back. In LowerRefused the first ESC declines the question and the second
// leaves the input box that returns.
INSTANTIATE_TEST_SUITE_P(
    Cases, Counters,
    ::testing::Values(
        CounterCase{"LeadingZeros", "5\r\n", "CTRL-Y \"0012\" ENTER", "12\r\n"},
        CounterCase{"Cancel", "5\r\n", "CTRL-Y \"77\" ESC", "5\r\n"},
        CounterCase{"LargerThan16Bits", "5\r\n", "CTRL-Y \"40000\" ENTER",
                    "40000\r\n"},
        // Not a number: an error box, then the box asks again.
        CounterCase{"NotANumber", "5\r\n",
                    "CTRL-Y \"12a\" ENTER ENTER CTRL-Y \"13\" ENTER", "13\r\n"},
        CounterCase{"Negative", "5\r\n", "CTRL-Y \"-1\" ENTER ENTER ESC",
                    "5\r\n"},
        // Lower than before: only after the question.
        CounterCase{"LowerConfirmed", "500\r\n", "CTRL-Y \"3\" ENTER ENTER",
                    "3\r\n"},
        CounterCase{"LowerRefused", "500\r\n", "CTRL-Y \"3\" ENTER ESC ESC",
                    "500\r\n"}),
    [](const auto& p) { return std::string(p.param.Name); });

// Leaving with Esc must also keep the file as it was.
TEST_F(Externals, CounterBoxShowsTheNumberAndTheTitle) {
  WriteProgram("TORVEL.NR", "41\r\n");
  Keys("CTRL-PRTSC ESC");
  EditDirectoryCounter(node_);
  EXPECT_TRUE(Shot(0, "Verzeichnis-Zähler"));
  EXPECT_TRUE(Shot(0, "41"));
  EXPECT_EQ(Program("TORVEL.NR"), "41\r\n");
}

}  // namespace
}  // namespace torvel::testing
