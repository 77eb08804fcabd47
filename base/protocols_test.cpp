/*
 * Checks the protocol code at two levels. The ProtocolMacros tests call the text and record
 * helpers directly, without any files. The CommandLines tests write a protocol file into a
 * temporary tree and run the two builders through a fake caller I/O, then look at the returned
 * command, the recorded calls, the screen and the simulated clock. Expected strings are written
 * out in full, blanks included, because the blanks left by an empty macro are part of the result.
 */
#include "base/protocols.h"

#include <gtest/gtest.h>

#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/settings_test_fixture.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

// Sets only the port values; FileName and UploadDirectory stay empty until the test fills them.
ProtocolMacroValues Com2At38400(bool fossil) {
  ProtocolMacroValues values;
  values.BaudRate = 38400;
  values.ComNumber = 2;
  values.FossilInUse = fossil;
  return values;
}

TEST(ProtocolMacros, ExpandTable) {
  struct Case {
    const char* line;
    bool fossil;
    const char* file;
    const char* uploads;
    const char* expected;
  };
  // The templates mix upper and lower case on purpose, since macro names match in either while the
  // other text must come out unchanged.
  const Case cases[] = {
      {"ZM $fossil -c$port sz $dateiname", true, "C:\\X.ZIP", "",
       "ZM -f -c2 sz C:\\X.ZIP"},
      // Without FOSSIL the macro goes, the blanks on both sides stay.
      {"ZM $fossil -c$port sz $dateiname", false, "C:\\X.ZIP", "",
       "ZM  -c2 sz C:\\X.ZIP"},
      {"ZM $fossil -c$port rz $uploadverz", false, "", "C:\\TORVEL\\GET",
       "ZM  -c2 rz C:\\TORVEL\\GET"},
      {"X -b$BAUD -p$Port", false, "", "", "X -b38400 -p2"},
      // Each macro at its first place only.
      {"X $PORT $PORT", false, "", "", "X 2 $PORT"},
      // Values are inserted as they are, never expanded again.
      {"X $DATEINAME $FOSSIL", true, "C:\\$FOSSIL.ZIP", "",
       "X C:\\$FOSSIL.ZIP -f"},
      {"X $DATEINAME -c$PORT", false, "D:\\UP\\$PORT.ZIP", "",
       "X D:\\UP\\$PORT.ZIP -c2"},
      {"X $UPLOADVERZ $BAUD", false, "", "C:\\$BAUD", "X C:\\$BAUD 38400"},
      {"no macros here", true, "F", "U", "no macros here"},
      {"", true, "F", "U", ""},
      // A macro that ends the line, and one not quite spelt out.
      {"rz $uploadver", false, "", "C:\\U", "rz $uploadver"},
      {"sz$dateiname", false, "A.B", "", "szA.B"},
  };
  // The template is printed on failure, as it is what tells the rows apart.
  for (const Case& c : cases) {
    ProtocolMacroValues values = Com2At38400(c.fossil);
    values.FileName = c.file;
    values.UploadDirectory = c.uploads;
    EXPECT_EQ(ExpandProtocolMacros(c.line, values), c.expected) << c.line;
  }
}

TEST(ProtocolMacros, ReplaceAtWorksLikeDeleteAndInsert) {
  std::string text = "abcdef";
  // Position 2 is index 1, so "bcd" goes and "XY" takes its place.
  ReplaceAt(text, "XY", 2, 3);
  EXPECT_EQ(text, "aXYef");
  // The text has five characters, so position 6 is index 5, just behind the last one. Nothing is
  // left to delete, whatever the count.
  ReplaceAt(text, "!", 6, 10);  // past the end: appended
  EXPECT_EQ(text, "aXYef!");
  // A count of 0 deletes nothing, which makes this a pure insertion at the front.
  ReplaceAt(text, "-", 1, 0);
  EXPECT_EQ(text, "-aXYef!");
}

TEST(ProtocolMacros, FindProtocolIgnoresCaseAndTrailingBlanks) {
  TProtocolRecord zmodem = DefaultProtocolRecord();
  auto ymodem = ZeroRecord<TProtocolRecord>();
  // Blanks in the stored name and blanks in the wanted name are separate cases: this record covers
  // the first, the search for "zmodem " the second.
  ymodem.ProtocolName = "Ymodem  ";
  // ZMODEM stands second, so finding it proves that the search goes past a record that does not
  // match.
  std::vector<TProtocolRecord> protocols = {ymodem, zmodem};
  auto found = FindProtocol(protocols, "zmodem ");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ProtocolName.Get(), "ZMODEM");
  EXPECT_TRUE(FindProtocol(protocols, "YMODEM"));
  EXPECT_FALSE(FindProtocol(protocols, "KERMIT"));
  EXPECT_FALSE(FindProtocol({}, "ZMODEM"));
}

// A Pascal string takes a length byte plus its capacity: 11 bytes for the name and 81 for each
// command, which gives the offsets 0, 11 and 92 and the size 173. The last check writes the record
// back and must get the same bytes.
TEST(ProtocolMacros, RecordFieldsSitWhereTheLayoutPutsThem) {
  std::string image = testing::RecordFixture(173)
                          .String(0, 10, "HSLINK")
                          .String(11, 80, "HS -p$port $dateiname")
                          .String(92, 80, "HS -p$port -u$uploadverz")
                          .Bytes();
  auto record = RecordFromBytes<TProtocolRecord>(image);
  EXPECT_EQ(record.ProtocolName.Get(), "HSLINK");
  EXPECT_EQ(record.SendCommand.Get(), "HS -p$port $dateiname");
  EXPECT_EQ(record.ReceiveCommand.Get(), "HS -p$port -u$uploadverz");
  EXPECT_EQ(RecordToBytes(record), image);
}

// The command line tests below expect text expanded from these templates, so a change here changes
// their results too.
TEST(ProtocolMacros, DefaultRecordIsTheZmodemEntry) {
  TProtocolRecord record = DefaultProtocolRecord();
  EXPECT_EQ(record.ProtocolName.Get(), "ZMODEM");
  EXPECT_EQ(record.SendCommand.Get(), "ZM $fossil -c$port sz $dateiname");
  EXPECT_EQ(record.ReceiveCommand.Get(), "ZM $fossil -c$port rz $uploadverz");
}

TEST(ProtocolMacros, LocalDownloadTargetCutsADriveRoot) {
  EXPECT_EQ(LocalDownloadTarget("D:\\", "C:\\TORVEL\\BRETTER\\7\\X.ZIP"),
            "D:\\X.ZIP");
  EXPECT_EQ(LocalDownloadTarget("D:\\DL", "C:\\FILES\\A.TXT"), "D:\\DL\\A.TXT");
  // "A:" has two characters and is not cut; it gives the same form as a drive root.
  EXPECT_EQ(LocalDownloadTarget("A:", "NAME.EXT"), "A:\\NAME.EXT");
}

using testing::TempTree;
using testing::TempTreeOptions;

constexpr const char* kProtocols = "C:\\TORVEL\\PROGRAMM\\TVLPROT.TVL";

// Stands in for the caller: it notes what it is asked to do and replies from `local` and `answer`.
// CopyFileWithProgress only records its arguments, so no target file ever appears in the tree.
class FakeCallerIo : public ProtocolCallerIo {
 public:
  void WriteLine(std::string_view text) override { lines.emplace_back(text); }
  bool IsLocalCall() override { return local; }
  void ClearScreenWithStatusLine() override { ++clears; }
  std::string AskLine(std::string_view prompt, std::size_t maxLength) override {
    prompts.emplace_back(prompt);
    lastMaxLength = maxLength;
    return answer;
  }
  void CopyFileWithProgress(const std::string& source,
                            const std::string& target,
                            const std::string& title) override {
    copies.push_back({source, target, title});
  }

  // Tests run as a remote call unless they set this.
  bool local = false;
  std::string answer;
  std::vector<std::string> lines;
  std::vector<std::string> prompts;
  std::size_t lastMaxLength = 0;
  int clears = 0;
  struct Copy {
    std::string source, target, title;
  };
  std::vector<Copy> copies;
};

class CommandLines : public testing::SettingsTest {
 protected:
  CommandLines() : SettingsTest(TempTreeOptions{true}) {
    node_.BaudRate = 38400;
    node_.ComNumber = 2;
    node_.FossilAllowed = true;
    // The YMODEM templates use $baud, the default ZMODEM ones $fossil and $port, so the two
    // records together reach every macro. YMODEM comes first in the file.
    auto ymodem = ZeroRecord<TProtocolRecord>();
    ymodem.ProtocolName = "YMODEM";
    ymodem.SendCommand = "YM -b$baud $dateiname";
    ymodem.ReceiveCommand = "YM -b$baud -r $uploadverz";
    tree_.WriteFile(kProtocols, RecordToBytes(ymodem) +
                                    RecordToBytes(DefaultProtocolRecord()));
  }

  FakeCallerIo io_;
};

TEST_F(CommandLines, SendAndReceiveCommandsOfTheNamedProtocol) {
  EXPECT_EQ(BuildSendCommand(node_, true, io_, "zmodem ", "C:\\X.ZIP"),
            "C:\\TORVEL\\PROTOS\\ZM -f -c2 sz C:\\X.ZIP");
  // FOSSIL allowed but the port not opened through it: no "-f".
  EXPECT_EQ(BuildSendCommand(node_, false, io_, "ZMODEM", "C:\\X.ZIP"),
            "C:\\TORVEL\\PROTOS\\ZM  -c2 sz C:\\X.ZIP");
  // The reverse of the case above: the port runs through FOSSIL but the node does not allow it.
  // "-f" needs both, and its absence leaves two blanks before "-c2".
  node_.FossilAllowed = false;
  EXPECT_EQ(BuildSendCommand(node_, true, io_, "ZMODEM", "C:\\X.ZIP"),
            "C:\\TORVEL\\PROTOS\\ZM  -c2 sz C:\\X.ZIP");
  EXPECT_EQ(BuildReceiveCommand(node_, false, io_, "Ymodem", "C:\\TORVEL\\GET"),
            "C:\\TORVEL\\PROTOS\\YM -b38400 -r C:\\TORVEL\\GET");
  // The node drive decides both where the protocol file is read and which PROTOS directory starts
  // the command, so the D: tree needs a file of its own.
  node_.NodeDrive = "D";
  tree_.WriteFile("D:\\TORVEL\\PROGRAMM\\TVLPROT.TVL",
                  RecordToBytes(DefaultProtocolRecord()));
  EXPECT_EQ(BuildReceiveCommand(node_, false, io_, "ZMODEM", "D:\\UP"),
            "D:\\TORVEL\\PROTOS\\ZM  -c2 rz D:\\UP");
  // A request that succeeds tells the caller nothing.
  EXPECT_TRUE(io_.lines.empty());
}

TEST_F(CommandLines, AFileNamedLikeAMacroStaysAsItIs) {
  // A file to send must be a plain DOS name ('$' is none); a directory of
  // the box may hold a macro name and is inserted as it is.
  EXPECT_EQ(BuildSendCommand(node_, true, io_, "ZMODEM", "C:\\$UPLOADVERZ.ZIP"),
            "");
  // The template's own $fossil expands to nothing and leaves two blanks; the one inside the
  // directory came in as a value and stays.
  EXPECT_EQ(BuildReceiveCommand(node_, false, io_, "ZMODEM", "C:\\$FOSSIL"),
            "C:\\TORVEL\\PROTOS\\ZM  -c2 rz C:\\$FOSSIL");
}

TEST_F(CommandLines, NoProtocolsOrAnUnknownOneGiveNoCommand) {
  EXPECT_EQ(BuildSendCommand(node_, true, io_, "KERMIT", "C:\\X.ZIP"), "");
  EXPECT_EQ(BuildReceiveCommand(node_, true, io_, "KERMIT", "C:\\UP"), "");
  const std::string gone =
      "Protokoll nicht mehr verfügbar. Bitte neues wählen unter SETUP."_cp;
  EXPECT_EQ(io_.lines, (std::vector<std::string>{gone, gone}));
  // Two lookups of 3000 ms each. The send path pauses no less here, as its shorter pause applies
  // only when no protocols exist.
  EXPECT_EQ(clock_.SleptMicros(), 6000000);

  const std::string none =
      "Es wurden keine Übertragungs-Protokolle gefunden !!"_cp;
  // A missing file and an empty one must look the same to the caller: both give an empty list.
  for (bool empty : {false, true}) {
    if (empty)
      tree_.WriteFile(kProtocols, "");
    else
      DeleteFileIfExists(kProtocols);
    io_.lines.clear();
    // Screen and clock keep counting through both rounds, so each round compares against its own
    // starting values.
    int bells = screen_.BellCount();
    int64_t slept = clock_.SleptMicros();
    EXPECT_EQ(BuildSendCommand(node_, true, io_, "ZMODEM", "C:\\X.ZIP"), "");
    EXPECT_EQ(screen_.BellCount() - bells, 1);
    EXPECT_EQ(BuildReceiveCommand(node_, true, io_, "ZMODEM", "C:\\UP"), "");
    EXPECT_EQ(io_.lines, (std::vector<std::string>{none, none}));
    // Sending pauses 2000 ms and beeps, and the beep accounts for the other 300000 microseconds;
    // receiving pauses 3000 ms without one.
    EXPECT_EQ(clock_.SleptMicros() - slept, 2300000 + 3000000);
  }
}

TEST_F(CommandLines, ALocalCallCopiesTheFileInstead) {
  tree_.WriteFile("C:\\FILES\\X.ZIP", "zip");
  io_.local = true;
  io_.answer = "D:\\";
  // Empty although the protocol exists and the copy was made: a local call leaves no command to
  // run.
  EXPECT_EQ(BuildSendCommand(node_, true, io_, "ZMODEM", "C:\\FILES\\X.ZIP"),
            "");
  EXPECT_EQ(io_.clears, 1);
  EXPECT_EQ(io_.prompts, std::vector<std::string>{"Ziel-Verzeichnis: "});
  EXPECT_EQ(io_.lastMaxLength, 60u);
  ASSERT_EQ(io_.copies.size(), 1u);
  EXPECT_EQ(io_.copies[0].source, "C:\\FILES\\X.ZIP");
  EXPECT_EQ(io_.copies[0].target, "D:\\X.ZIP");
  EXPECT_EQ(io_.copies[0].title, "Kopiere: C:\\FILES\\X.ZIP nach D:");
  const std::vector<std::string> expected = {
      "*** LOKAL DOWNLOAD der TORVEL ***",
      "",
      "Verzeichnis: C:\\TORVEL\\PROGRAMM",
      "Datei      : C:\\FILES\\X.ZIP",
      "",
      "",
      "Kopiere: C:\\FILES\\X.ZIP nach D:"};
  // Rows count from 1. The prompt is missing from the expected rows because the fake records it
  // instead of printing it.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(Row(static_cast<int>(i) + 1), expected[i]) << i;
}

TEST_F(CommandLines, ALocalCopyOntoItselfIsRefused) {
  tree_.WriteFile("C:\\FILES\\X.ZIP", "zip");
  io_.local = true;
  // Eight characters, so nothing is cut, and adding "\X.ZIP" gives exactly the source path.
  io_.answer = "C:\\FILES";
  EXPECT_EQ(BuildSendCommand(node_, true, io_, "ZMODEM", "C:\\FILES\\X.ZIP"),
            "");
  EXPECT_TRUE(io_.copies.empty());
  EXPECT_TRUE(Saw("Quelle und Ziel sind dieselbe Datei !!"));
  EXPECT_EQ(tree_.ReadFile("C:\\FILES\\X.ZIP"), "zip");
}

TEST_F(CommandLines, ADamagedProtocolFileEndsWithReadError) {
  // One whole record and one byte make 174 bytes. The remainder of 1 raises the error while the
  // file is being read, so even the intact ZMODEM record is not used.
  tree_.WriteFile(kProtocols, RecordToBytes(DefaultProtocolRecord()) + "x");
  EXPECT_THROW(BuildSendCommand(node_, true, io_, "ZMODEM", "C:\\X.ZIP"),
               RunTimeError);
}

}  // namespace
}  // namespace torvel
