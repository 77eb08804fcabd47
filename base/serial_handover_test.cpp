// A caller stays online while one program of the node ends and the next
// one takes the line.
#include <gtest/gtest.h>
#include <termios.h>

#include "base/serial_test_support.h"
#include "platform/exec/process.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;

const fs::path kLineUser =
    fs::path(TORVEL_BIN_DIR).parent_path() / "tests" / "line_user";

class SerialHandOverTest : public testing::SerialNodeTest {};

int RunLineUser(const std::vector<std::string>& arguments) {
  ProcessRequest request;
  request.Program = kLineUser;
  request.Arguments = arguments;
  ProcessResult result = RunProcess(request);
  EXPECT_TRUE(result.Ran());
  return result.ExitCode;
}

TEST_F(SerialHandOverTest, CallSurvivesTheHandOverToTheNextProgram) {
  ASSERT_EQ(RunLineUser({"2", "38400", "ATDT0815\\r"}), 0);
  ASSERT_TRUE(modem_.WaitUntil([&] { return modem_.IsConnected(); }));
  ASSERT_EQ(RunLineUser({"2", "38400", "Hallo vom zweiten Programm"}), 0);
  std::string data;
  ASSERT_TRUE(modem_.WaitUntil([&] {
    data += modem_.TakeData();
    return data == "Hallo vom zweiten Programm";
  }));
  EXPECT_TRUE(modem_.IsConnected());
  EXPECT_EQ(modem_.DtrDrops(), 0);
  EXPECT_EQ(modem_.HangUps(), 0);
  EXPECT_EQ(modem_.Line().CountEvents("OPEN"), 2);
  EXPECT_EQ(modem_.Line().CountEvents("CLOSE"), 2);

  // The third program finds the call too.
  OpenNodePort();
  EXPECT_TRUE(HasCarrier());
  termios settings{};
  tcgetattr(SerialState().Line.Descriptor(), &settings);
  EXPECT_EQ(settings.c_cflag & HUPCL, 0u);
}

TEST_F(SerialHandOverTest, ProgramOnAMissingDeviceGetsNoPort) {
  setenv("TORVEL_COM2", (temp_.Path() / "kein-geraet").c_str(), 1);
  EXPECT_EQ(RunLineUser({"2", "38400"}), 2);
}

}  // namespace
}  // namespace torvel
