// The batch with which the poll sends its buffer: the send line built from
// TVLPROT.TVL, the ERRORLEVEL of the transfer program deciding between
// KOLBURT OK and KOLBURT FALSE, run as RunProgram runs a .BAT.
#include <gtest/gtest.h>

#include "base/launch.h"
#include "base/port_settings.h"
#include "base/protocols.h"
#include "platform/dos/text_file.h"
#include "tests/support/probe_programs.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using Lines = std::vector<std::string>;

// A caller at the far end of a line that answers no question and copies nothing. What would be
// shown is collected in `lines`, so the command can be built without a screen.
class RemoteCall : public ProtocolCallerIo {
 public:
  void WriteLine(std::string_view text) override { lines.emplace_back(text); }
  bool IsLocalCall() override { return false; }
  void ClearScreenWithStatusLine() override {}
  std::string AskLine(std::string_view, std::size_t) override { return ""; }
  void CopyFileWithProgress(const std::string&, const std::string&,
                            const std::string&) override {}
  Lines lines;
};

class UploadBatchTest : public ::testing::Test {
 protected:
  UploadBatchTest() : probes_(tree_, TORVEL_BIN_DIR) {
    node_.Port = "001";
    node_.NodeDrive = "C";
    node_.ComNumber = 2;
    node_.BaudRate = 38400;
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLPROT.TVL",
                    RecordToBytes(DefaultProtocolRecord()));
    // The transfer program as the protocol names it: no extension.
    probes_.Install("C:\\TORVEL\\PROTOS\\ZM");
    probes_.Install("C:\\TORVEL\\PROGRAMM\\KOLBURT.EXE");
  }

  std::string SendLine(std::string_view file) {
    return BuildSendCommand(node_, false, io_, "ZMODEM", file);
  }

  // IF ERRORLEVEL n holds for every code from n upwards, so the test for 1 has to come before the
  // test for 0: code 3 jumps to `not` at once, code 0 falls through to `ok`. The labels differ in
  // case from their GOTOs (NOT and :not, Ende and :ENDE), so the batch also needs labels to be
  // matched without regard to case.
  void WriteUploadBatch(const std::string& sendLine) {
    const Lines lines = {
        "ECHO BATCH-UPLOAD mit ERROR-LEVEL-CHECK !!",
        sendLine,
        "IF ERRORLEVEL 1 GOTO not",
        "IF ERRORLEVEL 0 GOTO ok",
        "GOTO NOT",
        ":ok",
        "C:\\TORVEL\\PROGRAMM\\KOLBURT OK 001",
        "GOTO Ende",
        ":not",
        "C:\\TORVEL\\PROGRAMM\\KOLBURT FALSE 001",
        ":ENDE",
    };
    // An ASSERT in a helper leaves the helper alone; the test itself goes on.
    ASSERT_EQ(WriteTextFileAtomic("UPLOAD.BAT", lines), kDosOk);
  }

  // Has to be declared before `probes_`, which is constructed from it.
  testing::TempTree tree_;
  testing::ProbePrograms probes_;
  NodeSettings node_;
  RemoteCall io_;
};

TEST_F(UploadBatchTest, TransferResultPicksTheKolburtBranch) {
  const std::string send = SendLine("C:\\TORVEL\\SERVER\\PUFFER.LZH");
  ASSERT_EQ(send,
            "C:\\TORVEL\\PROTOS\\ZM  -c2 sz C:\\TORVEL\\SERVER\\PUFFER.LZH");
  WriteUploadBatch(send);
  const std::string programm = tree_.HostPath("C:\\TORVEL\\PROGRAMM").string();
  for (const auto& [transferExit, marker] :
       std::vector<std::pair<int, std::string>>{
           {0, "OK"}, {1, "FALSE"}, {3, "FALSE"}}) {
    probes_.SetExitCode("ZM", transferExit);
    // The log of runs grows over the three passes, so each pass looks at what was added behind
    // this count.
    std::size_t before = probes_.Runs().size();
    RunProgram("UPLOAD.BAT", "");
    Lines runs = probes_.Runs();
    // Two new runs: ZM and one KOLBURT. A batch that ran on from `ok` into `not` would give three.
    ASSERT_EQ(runs.size(), before + 2);
    EXPECT_EQ(runs[before],
              "ZM " + programm + " -c2|sz|C:\\TORVEL\\SERVER\\PUFFER.LZH");
    EXPECT_EQ(runs[before + 1], "KOLBURT " + programm + " " + marker + "|001");
  }
}

// A blank, a dollar, a semicolon, a redirection and a ".." step each make the builder return an
// empty line.
TEST_F(UploadBatchTest, NamesWithBlanksDollarsOrSemicolonsGetNoCommand) {
  for (const char* name :
       {"C:\\TORVEL\\SERVER\\PUF FER.LZH", "C:\\TORVEL\\SERVER\\$HOME.LZH",
        "C:\\TORVEL\\SERVER\\A;B.LZH", "C:\\TORVEL\\SERVER\\X.LZH>Y",
        "C:\\TORVEL\\..\\PROGRAMM\\TVLUSER.TVL"}) {
    EXPECT_EQ(SendLine(name), "") << name;
  }
  EXPECT_TRUE(probes_.Runs().empty());
}

}  // namespace
}  // namespace torvel
