/*
 * Runs the logoff, the hang-up, the protocol question and the number-list writer against the
 * simulated file tree, serial line, screen and clock of the CallerTest bed. Logoff and HangUp do
 * not return, so ExitCode wraps them and the tests judge by what is left behind: the stored
 * record, files, bytes sent and line events. Each test prepares the call state and files first,
 * then makes the call. The protocol and list tests compare screen rows and file contents instead.
 */
#include "call/call_end.h"

#include <gtest/gtest.h>

#include "base/protocols.h"
#include "base/switches.h"
#include "call/call_state.h"
#include "call/caller_output.h"
#include "call/caller_test_bed.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::CallerTest;

class CallEndTest : public CallerTest {
 protected:
  static constexpr const char* kBatch = "C:\\TORVEL\\PROGRAMM\\001.BAT";
  static constexpr const char* kNetMessage = "C:\\TORVEL\\PROGRAMM\\TVLNET.001";

  // The seconds set here reach the record only while TimeCheckOn is off; with it on, the logoff
  // works them out anew before storing them.
  int LogoffWith(int32_t remaining) {
    CallState().RemainingSeconds = remaining;
    return ExitCode([] { Logoff(); });
  }
};

TEST_F(CallEndTest, LogoffStoresTheTimeAndEndsTheCall) {
  tree_.WriteFile(kBatch, "@echo off\r\nBOX.EXE 001\r\n");
  tree_.WriteFile(kNetMessage, "Hallo\r\n");
  CallState().Node.Modem.HangUpCommand = "~~~+++~~~ATH0";
  // Starting outside PROGRAMM lets the directory check further down show that the program's end
  // changes back to it.
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\TEXTE"));
  // 30 seconds lie under the logoff's floor, so the record gets 120.
  EXPECT_EQ(LogoffWith(30), 0);
  EXPECT_EQ(StoredCaller().RemainingTime.Get(), 120);
  EXPECT_EQ(tree_.ReadFile(kBatch), "");
  // The batch is emptied, not deleted: it must still exist with no content.
  EXPECT_TRUE(tree_.Exists(kBatch));
  EXPECT_FALSE(tree_.Exists(kNetMessage));
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  const std::string sent = Sent();
  const std::size_t goodbye = sent.find(
      "TORVEL-Mailbox-System legt nun auf. Tschüss bis zum nächsten Mal..."_cp);
  ASSERT_NE(goodbye, std::string::npos);
  // The hang-up command goes out raw, behind the goodbye, as the last
  // bytes of the call.
  const std::string command = "~~~+++~~~ATH0\r";
  ASSERT_GE(sent.size(), command.size());
  EXPECT_EQ(sent.substr(sent.size() - command.size()), command);
  EXPECT_GT(sent.size() - command.size(), goodbye);
  const std::vector<std::string> events = line_.Events();
  const std::vector<std::string> tail(events.end() - 3, events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"DTR 0", "DTR 1", "CLOSE"}));
  EXPECT_EQ(screen_.BellCount(), 0);
}

TEST_F(CallEndTest, LogoffKeepsAMoreGenerousTime) {
  EXPECT_EQ(LogoffWith(500), 0);
  EXPECT_EQ(StoredCaller().RemainingTime.Get(), 500);
}

TEST_F(CallEndTest, LogoffStoresTheTimeOfThisMoment) {
  // No input loop has checked the time for ten minutes.
  CallState().TimeCheckOn = true;
  CallState().User.RemainingTime = 3600;
  CallState().RemainingSeconds = 3600;
  // 600 of the 3600 seconds pass unnoticed by RemainingSeconds, so a stored 3000 proves that the
  // logoff recomputed the value.
  clock_.Advance(std::chrono::minutes(10));
  EXPECT_EQ(ExitCode([] { Logoff(); }), 0);
  EXPECT_EQ(StoredCaller().RemainingTime.Get(), 3000);
}

TEST_F(CallEndTest, ApplicantIsNeverWrittenBack) {
  const std::string before = StoredCallerBytes();
  CallState().User.Level = 0;
  // 900 would turn up in the stored bytes if level 0 did not skip the save.
  EXPECT_EQ(LogoffWith(900), 0);
  EXPECT_EQ(StoredCallerBytes(), before);
}

TEST_F(CallEndTest, LocalLogoffLeavesTheLineAlone) {
  // A local call leaves HangUpModem at its first check, so neither the configured command nor a
  // DTR drop may reach the line.
  MakeLocalCall();
  CallState().Node.Modem.HangUpCommand = "ATH0";
  CallState().Switches.Set(SwitchName::SignalTones, true);
  EXPECT_EQ(LogoffWith(600), 0);
  EXPECT_EQ(TakeSent(), "");
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 0);
  EXPECT_EQ(StoredCaller().RemainingTime.Get(), 600);
  EXPECT_EQ(screen_.BellCount(), 2);
}

TEST_F(CallEndTest, LogoffGoesOnWhenTheBatchCannotBeWritten) {
  // A directory in the batch's place makes the write fail. RunLogoffStep reports the error
  // locally, and the save, the hang-up and the deletion of the message must still follow.
  tree_.MakeDirectories(kBatch);
  tree_.WriteFile(kNetMessage, "Hallo\r\n");
  EXPECT_EQ(LogoffWith(700), 0);
  EXPECT_EQ(StoredCaller().RemainingTime.Get(), 700);
  EXPECT_FALSE(tree_.Exists(kNetMessage));
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 1);
}

TEST_F(CallEndTest, HangUpSavesAndShowsNothing) {
  const std::string before = StoredCallerBytes();
  // Changed in memory only, so that a save by HangUp would show in the stored bytes.
  CallState().User.Level = 9;
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\TEXTE"));
  EXPECT_EQ(ExitCode([] { HangUp(); }), 0);
  EXPECT_EQ(TakeSent(), "");
  EXPECT_EQ(StoredCallerBytes(), before);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 1);
  EXPECT_FALSE(SerialState().PortOpen);
}

class ChooseProtocolTest : public CallerTest {
 protected:
  // The file is the bare records one behind the other, without a header; no names give an empty
  // file.
  void WriteProtocols(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& name : names) {
      auto record = ZeroRecord<TProtocolRecord>();
      record.ProtocolName = name;
      bytes += RecordToBytes(record);
    }
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLPROT.TVL", bytes);
  }
};

TEST_F(ChooseProtocolTest, FourToARowAndAskedUntilListed) {
  WriteProtocols({"ZMODEM", "YMODEM", "XMODEM", "KERMIT", "HSLINK"});
  // With five protocols, 7 is too high, and "ab" and the empty line give no number from 1 to 5.
  // Each is asked again until 2 fits.
  CallerSends("7\r");
  CallerSends("ab\r");
  CallerSends("\r");
  CallerSends("2\r");
  ChooseProtocol();
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(CallState().User.Protocol.Get(), "YMODEM");
  EXPECT_EQ(TrimRight(Row(1)),
            "Bitte wählen Sie ein Übertragungs-Protokoll:"_cp);
  EXPECT_EQ(TrimRight(Row(2)),
            "[  1] ZMODEM       [  2] YMODEM       [  3] XMODEM       [  4] "
            "KERMIT");
  EXPECT_EQ(TrimRight(Row(3)), "[  5] HSLINK");
  // Every new question starts at column 1 of the same row, so the last answer stands where the
  // refused ones were.
  EXPECT_EQ(TrimRight(Row(5)), "Ihre Wahl: 2");
}

TEST_F(ChooseProtocolTest, NoProtocolsNoEndlessQuestion) {
  // -1 stands for a call that returned without ending the program.
  EXPECT_EQ(ExitCode([] { ChooseProtocol(); }), -1);
  EXPECT_EQ(CallState().User.Protocol.Get(), "ZMODEM");
  EXPECT_NE(
      Sent().find("Es wurden keine Übertragungs-Protokolle gefunden !!"_cp),
      std::string::npos);
  // An empty protocol file must end the question just as having no protocols did above.
  WriteProtocols({});
  EXPECT_EQ(ExitCode([] { ChooseProtocol(); }), -1);
}

TEST_F(CallEndTest, NumberLists) {
  // In "5-3" the end lies below the start and nothing is written; in "0-2" the start is raised to
  // 1. An end too big for 32 bits counts as the maximum, so "3..99999999999999999999" with maximum
  // 5 gives 3 to 5, while a single number that big is dropped.
  struct Case {
    std::string List;
    bool Expand;
    int32_t Maximum;
    std::string Written;
  } cases[] = {
      {"1,3-5,7..8", true, 20, "1\r\n3\r\n4\r\n5\r\n7\r\n8\r\n"},
      {"*", true, 3, "1\r\n2\r\n3\r\n"},
      {"5-3", true, 20, ""},
      {"2 4", true, 20, "2\r\n4\r\n"},
      {"1,3-5", false, 20, "1,3-5\r\n"},
      // A typed range stops at the numbers there are.
      {"1-999999999", true, 4, "1\r\n2\r\n3\r\n4\r\n"},
      {"3..99999999999999999999", true, 5, "3\r\n4\r\n5\r\n"},
      {"99999999999999999999", true, 5, ""},
      {"0-2", true, 5, "1\r\n2\r\n"},
  };
  for (const Case& c : cases) {
    const std::string file = "C:\\TORVEL\\BRETTER\\TVLMRK.001";
    // The line already there must survive, because the writer appends.
    tree_.WriteFile(file, "9\r\n");
    WriteNumberList(c.List, file, c.Expand, c.Maximum);
    EXPECT_EQ(tree_.ReadFile(file), "9\r\n" + c.Written) << c.List;
  }
  // A relative name in lower case must reach the same file through the current directory.
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\BRETTER"));
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\TVLMRK.001", "");
  WriteNumberList("6", "tvlmrk.001", true, 10);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\BRETTER\\TVLMRK.001"), "6\r\n");
}

}  // namespace
}  // namespace torvel
