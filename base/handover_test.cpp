/*
 * Tests the hand-over files from both sides, mostly by placing files in a temporary PROGRAMM
 * directory and reading them as port 002. Reads go through a helper that turns a program exit into
 * a number while run-time errors pass through as exceptions, so each test can tell a normal
 * return, a quiet end and an error apart. One test writes in a child process and reads in the
 * parent, which shows that nothing but the files carries the call.
 */
#include "base/handover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/settings_test_fixture.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/exit_code.h"
#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::RecordFixture;
using testing::TempTree;
using std::string_literals::operator""s;

constexpr const char* kProgram = "C:\\TORVEL\\PROGRAMM\\";

std::string Program(std::string_view name) {
  return kProgram + std::string(name);
}

// Fills three fields by byte offset and leaves the rest to the fixture, so a comparison of whole
// records also notices a field that moved.
TUserRecord Caller() {
  RecordFixture f(sizeof(TUserRecord));
  f.String(0, 30, "Anna").String(62, 20, "geheim").Byte(384, 3);
  return RecordFromBytes<TUserRecord>(f.Bytes());
}

class Handover : public testing::SettingsTest {
 protected:
  // Lays down the smallest complete call: three files, with neither LOC nor POLL.TVL. Tests then
  // damage or remove one of them.
  void WriteCall() {
    tree_.WriteFile(Program("D_USER.002"), RecordToBytes(Caller()));
    tree_.WriteFile(Program("Z_USER.002"), "1800\r\n");
    tree_.WriteFile(Program("ZEIT.002"), "\x91\x00\x00\x80\xBF\x28"s);
  }

  // The exit code when the reader ends the program, -1 when it returns.
  int Read(CallHandover& call) {
    return testing::ExitCodeOf([&] { call = ReadHandoverFiles("002"); });
  }
};

TEST_F(Handover, WrittenByOneProcessReadByAnother) {
  // FurtherCallByte is 7 rather than 0 or 1 to show that the byte passes through unchanged.
  TCallFlags flags = {1, 1, 0, 7, 1, 0, 1};
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int code = 0;
    try {
      ChangeDirectory("C:\\TORVEL");  // the writer enters PROGRAMM itself
      CallHandover call;
      call.User = Caller();
      call.RemainingSeconds = 1234;
      call.LoginTime = 86399.0;
      WriteHandoverFiles(node_, "002", call);
      WriteCallFlags("002", flags);
    } catch (...) {
      code = 1;
    }
    // _exit leaves the child at once, without running the rest of the test program or its exit
    // handlers a second time.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(tree_.ReadFile(Program("Z_USER.002")), "1234\r\n");
  // Checks the stored bytes themselves, since a write and read that shared one mistake would still
  // agree with each other.
  EXPECT_EQ(tree_.ReadFile(Program("ZEIT.002")), "\x91\x00\x00\x80\xBF\x28"s);
  EXPECT_EQ(tree_.ReadFile(Program("LOC.002")),
            "\x01\x01\x00\x07\x01\x00\x01"s);

  CallHandover call;
  ASSERT_EQ(Read(call), -1);
  EXPECT_EQ(RecordToBytes(call.User), RecordToBytes(Caller()));
  EXPECT_EQ(call.RemainingSeconds, 1234);
  // Exact comparison works because a whole number of this size fits the six-byte real without
  // rounding.
  EXPECT_EQ(call.LoginTime, 86399.0);
  // The parent never set this time itself; it can come only from the SetLoginTime call in the
  // reader.
  EXPECT_EQ(GetLoginTime(), 86399.0);
  EXPECT_FALSE(call.Poll);

  std::optional<TCallFlags> read = ReadCallFlags("002");
  ASSERT_TRUE(read);
  EXPECT_EQ(RecordToBytes(*read), RecordToBytes(flags));
  EXPECT_EQ(read->FossilAllowed, 1);
  EXPECT_EQ(read->FossilActive, 1);
  EXPECT_EQ(read->LocalCall, 0);
  EXPECT_EQ(read->FurtherCallByte, 7);
  EXPECT_EQ(read->DealerPrices, 1);
  EXPECT_EQ(read->MayOrder, 0);
  EXPECT_EQ(read->ZmodemFileSwitch, 1);
}

TEST_F(Handover, TheCallersRecordIsKeptFromOthers) {
  CallHandover call;
  call.User = Caller();
  WriteHandoverFiles(node_, "002", call);
  struct stat info {};
  ASSERT_EQ(stat(tree_.HostPath(Program("D_USER.002")).c_str(), &info), 0);
  // The mask 0007 picks the read, write and execute bits of users outside owner and group; all
  // three must be clear.
  EXPECT_EQ(info.st_mode & 0007, 0u);
}

TEST_F(Handover, EachCallFlagHasItsOwnByte) {
  // Sets one byte at a time and expects exactly that field to be 1, so two swapped fields cannot
  // cancel out as they could with equal values.
  for (std::size_t byte = 0; byte < 7; ++byte) {
    std::string bytes(7, '\0');
    bytes[byte] = '\x01';
    tree_.WriteFile(Program("LOC.002"), bytes);
    std::optional<TCallFlags> flags = ReadCallFlags("002");
    ASSERT_TRUE(flags);
    const uint8_t values[] = {flags->FossilAllowed,   flags->FossilActive,
                              flags->LocalCall,       flags->FurtherCallByte,
                              flags->DealerPrices,    flags->MayOrder,
                              flags->ZmodemFileSwitch};
    for (std::size_t i = 0; i < 7; ++i)
      EXPECT_EQ(values[i], i == byte ? 1 : 0) << byte << "/" << i;
  }
  // Six bytes are enough for a reader of six; seven needs seven.
  tree_.WriteFile(Program("LOC.002"), "\x01\x00\x01\x00\x00\x01"s);
  std::optional<TCallFlags> six = ReadCallFlags("002", 6);
  ASSERT_TRUE(six);
  EXPECT_EQ(six->LocalCall, 1);
  EXPECT_EQ(six->ZmodemFileSwitch, 0);
  // The same six-byte file that satisfied count 6 is too short for the default of 7.
  EXPECT_THROW(ReadCallFlags("002"), RunTimeError);
  DeleteDosFile(Program("LOC.002"));
  EXPECT_FALSE(ReadCallFlags("002"));
}

TEST_F(Handover, RemainingSecondsAreTheNumberAtTheStartOfTheLine) {
  struct Case {
    std::string text;
    int32_t seconds;
  };
  // The last two cases mark the edges: an empty file has no line and counts as 0, and 2147483647
  // is the largest value that still fits.
  const Case cases[] = {{"0\r\n", 0},
                        {"123 rest of line\r\n", 123},
                        {"  -60\r\n", -60},
                        {"+5", 5},
                        {"", 0},
                        {"2147483647\r\n", 2147483647}};
  for (const Case& c : cases) {
    WriteCall();
    tree_.WriteFile(Program("Z_USER.002"), c.text);
    CallHandover call;
    ASSERT_EQ(Read(call), -1) << c.text;
    EXPECT_EQ(call.RemainingSeconds, c.seconds) << c.text;
  }
  // One case for each way to fail: no digits at all, a sign without digits, and a number too large
  // for 32 bits.
  for (const char* bad : {"abc\r\n", "-\r\n", "99999999999\r\n"}) {
    WriteCall();
    tree_.WriteFile(Program("Z_USER.002"), bad);
    try {
      CallHandover call;
      Read(call);
      ADD_FAILURE() << bad;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Code(), kInvalidNumericFormat) << bad;
    }
  }
}

TEST_F(Handover, AModuleStartedWithoutACallEndsQuietly) {
  WriteCall();
  DeleteDosFile(Program("Z_USER.002"));
  CallHandover call;
  // 0 is the exit code of Halt(0); a normal return would give -1.
  EXPECT_EQ(Read(call), 0);
  EXPECT_EQ(Row(1), "TORVEL: Externes-System");
  EXPECT_EQ(Row(2), "");
  // Two lines were written from row 1, the second one empty, so the cursor stands in row 3.
  EXPECT_EQ(screen_.WhereY(), 3);
}

TEST_F(Handover, BrokenFilesEndWithTheirRunTimeErrors) {
  struct Case {
    const char* file;
    bool remove;
    std::string bytes;
    int code;
  };
  // Each file is tried missing and too short, except POLL.TVL, whose absence is no error.
  const Case cases[] = {
      {"D_USER.002", true, "", kFileNotFound},
      {"D_USER.002", false, std::string(1329, 'x'), kDiskReadError},
      {"ZEIT.002", true, "", kFileNotFound},
      {"ZEIT.002", false, "\x91\x00\x00\x80\xBF"s, kDiskReadError},
      {"POLL.TVL", false, std::string(170, '\0'), kDiskReadError},
  };
  for (const Case& c : cases) {
    WriteCall();
    // A short POLL.TVL from an earlier case would otherwise raise its own error in a later one.
    DeleteFileIfExists(Program("POLL.TVL"));
    if (c.remove)
      DeleteDosFile(Program(c.file));
    else
      tree_.WriteFile(Program(c.file), c.bytes);
    // D_USER is read first: without it the missing Z_USER is not noticed.
    if (std::string(c.file) == "D_USER.002")
      DeleteDosFile(Program("Z_USER.002"));
    try {
      CallHandover call;
      Read(call);
      ADD_FAILURE() << c.file;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Code(), c.code) << c.file;
      // The message must name the file at fault; upper-casing it makes the search independent of
      // how the message spells the name.
      EXPECT_NE(UpperCaseText(error.what()).find(c.file), std::string::npos)
          << error.what();
    }
  }
}

TEST_F(Handover, ThePollRecordIsReadWhenThere) {
  WriteCall();
  auto poll = ZeroRecord<TPollSettings>();
  poll.PollServer = "SERVER";
  tree_.WriteFile(Program("POLL.TVL"), RecordToBytes(poll));
  CallHandover call;
  ASSERT_EQ(Read(call), -1);
  // Without POLL.TVL the optional stays empty, as the round-trip test checks; here the file alone
  // must fill it.
  ASSERT_TRUE(call.Poll);
  EXPECT_EQ(call.Poll->PollServer.Get(), "SERVER");
}

}  // namespace
}  // namespace torvel
