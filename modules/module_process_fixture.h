// For the tests of a caller module as the online mailbox starts it: the
// program in its own process on node 001's line (COM2, a real
// pseudo-terminal with a simulated carrier), in a fresh installation tree
// with the node's settings and the hand-over files of a call, and the
// caller at the other end of the line, in real time.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/handover.h"
#include "base/port_settings.h"
#include "base/protocols.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "modules/common/module_test_fixture.h"
#include "platform/exec/process.h"
#include "platform/serial/simulated_line.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_tree.h"

extern char** environ;

namespace torvel::testing {

class ModuleProcessTest : public ::testing::Test {
 protected:
  static constexpr std::chrono::milliseconds kPatience{15000};

  ModuleProcessTest() : line_(tree_.Root() / "com2") {
    WriteModuleNodeSettings(tree_);
    tree_.WriteFile(std::string(kModuleProgramDir) + "TVLPORTS.TVL",
                    RecordToBytes(ModuleNodeRecord("001", "Testbox")));
    setup_ = ZeroRecord<TSetupRecord>();
    setup_.BoxName = "Testbox";
    setup_.SysopName = "Sysop Sam";
    setup_.IdNode = "tbox";
    setup_.IdDomain = "de";
    setup_.StartOnlineTime = "1800";
    setup_.StartRatio = "50000";
    auto protocol = ZeroRecord<TProtocolRecord>();
    protocol.ProtocolName = "ZMODEM";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLPROT.TVL",
                    RecordToBytes(protocol));
    caller_ = ZeroRecord<TUserRecord>();
    caller_.UserName = "ANNA APFEL";
    caller_.RealName = "Anna Apfel";
    caller_.Street = "Apfelweg 1";
    caller_.Town = "12345 Obsthausen";
    caller_.Password = "GEHEIM";
    caller_.Level = 5;
    caller_.RemainingTime = 3600;
    flags_ = ZeroRecord<TCallFlags>();
    line_.SetCarrier(true);
  }

  ~ModuleProcessTest() override {
    line_.SetCarrier(false);
    if (program_.joinable())
      program_.join();
  }

  // The files of the call as the online mailbox leaves them, then the
  // module with its arguments.
  void Start(std::string_view program, std::vector<std::string> arguments) {
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVL_SETUP.CFG",
                    RecordToBytes(setup_));
    if (!FindUserRecord(caller_.UserName.Get()) && storeCaller_)
      InsertUserRecord(caller_);
    WriteModuleHandover(tree_, caller_, "001", flags_, 7, GetClockSeconds());
    ProcessRequest request;
    request.Program = std::filesystem::path(TORVEL_BIN_DIR) / program;
    request.Arguments = std::move(arguments);
    program_ = std::thread([this, request] { result_ = RunProcess(request); });
  }

  int Finish() {
    program_.join();
    EXPECT_TRUE(result_.Ran());
    received_ += line_.TakeReceived();
    return result_.ExitCode;
  }

  // Waits until `text` came from the program behind what earlier waits
  // consumed, then for the line to fall quiet (the program waits for
  // input by then).
  bool WaitFor(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      received_ += line_.Receive(1, std::chrono::milliseconds(20));
      const std::size_t at = received_.find(text, consumed_);
      if (at != std::string::npos) {
        consumed_ = at + text.size();
        Settle();
        return true;
      }
    }
    ADD_FAILURE() << "no " << text << " in what came:\n"
                  << received_.substr(consumed_);
    return false;
  }

  // Until nothing more comes for a moment.
  void Settle() {
    for (;;) {
      std::string more = line_.Receive(4096, std::chrono::milliseconds(300));
      if (more.empty())
        return;
      received_ += more;
    }
  }

  void Send(std::string_view bytes) { line_.Send(bytes); }
  // Picks entry `n` of a pick list that starts on entry 1.
  void Pick(int n) {
    std::string keys;
    for (int i = 1; i < n; ++i)
      keys += "\x1b[B";
    Send(keys + "\r");
  }
  void Type(std::string_view text) { Send(std::string(text) + "\r"); }

  // Runs a host program with the caller's end of the line as its
  // standard input and output, in `directory`; its exit code.
  int RunOnCallerSide(const std::vector<std::string>& argv,
                      const std::filesystem::path& directory) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, line_.MasterDescriptor(), 0);
    posix_spawn_file_actions_adddup2(&actions, line_.MasterDescriptor(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The caller's program reads and waits as on a terminal of its own.
    const int master = line_.MasterDescriptor();
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags & ~O_NONBLOCK);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    std::filesystem::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      fcntl(master, F_SETFL, flags);
      return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    fcntl(master, F_SETFL, flags);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string Received() const { return received_; }

  // The tree's Z-modem sender: sz on the node's line, as the set-up's
  // wrapper runs it (the argument text arrives as one word).
  void InstallZmodemSender() {
    const std::string name = "C:\\TORVEL\\PROTOS\\ZM.EXE";
    tree_.WriteFile(name,
                    "#!/bin/sh\n"
                    "set -- $*\n"
                    "for a; do case \"$a\" in -c*) com=\"${a#-c}\";; esac; "
                    "file=\"$a\"; done\n"
                    "eval dev=\\$TORVEL_COM$com\n"
                    "dev=\"${dev#sim:}/tty\"\n"
                    "exec sz -q \"$file\" <\"$dev\" >\"$dev\"\n");
    std::filesystem::permissions(tree_.HostPath(name),
                                 std::filesystem::perms::owner_all);
  }

  // Receives what the program sends by Z-modem into `directory` with rz
  // on the caller's side; rz's exit code.
  int ReceiveByZmodem(const std::filesystem::path& directory) {
    return RunOnCallerSide({"rz", "-q", "-y"}, directory);
  }

  TempTree tree_;
  SimulatedLine line_;
  ScopedVariable com2_{"TORVEL_COM2", line_.Device().c_str()};
  ScopedVariable headless_{"TORVEL_SCREEN", "headless"};
  TSetupRecord setup_;
  TUserRecord caller_;
  TCallFlags flags_;
  bool storeCaller_ = true;
  std::thread program_;
  ProcessResult result_;
  std::string received_;
  std::size_t consumed_ = 0;
};

}  // namespace torvel::testing
