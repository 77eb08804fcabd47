// For tests of the console: an installation tree made by the installer
// (with the demo's users and boards), the node's settings loaded as the
// console loads them, a fresh screen, keyboard and virtual clock, and an
// application on the screen for the boxes and windows the commands open.
// The viewer and error box are recorded and then shown as usual.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/user_file.h"
#include "call/call_state.h"
#include "console/app/console_services.h"
#include "console/app/console_start.h"
#include "console/app/console_state.h"
#include "install/installation.h"
#include "platform/dos/record_file.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/temp_tree.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallOptions options;
    options.Demo = true;
    options.ProgramDirectory = TORVEL_BIN_DIR;
    InstallReport report = InstallTree(options);
    ASSERT_TRUE(report.Ok()) << report.Errors.front();
    UsePort("001");
    savedServices_ = Services();
    Services().OpenTextViewer = [this](std::string_view file) {
      Viewed.push_back(std::string(file));
      savedServices_.OpenTextViewer(file);
    };
    Services().ShowErrorBox = [this](std::string_view text) {
      Errors.push_back(std::string(text));
    };
    // The board routine's window has tests of its own.
    Services().OpenBoardRoutine = [this](char drive, std::string_view directory,
                                         int) {
      BoardRoutines.push_back(std::string(1, drive) + ":" +
                              std::string(directory));
    };
    app_ = std::make_unique<TestApp>();
    app_->Init();
  }
  void TearDown() override {
    app_.reset();
    Services() = savedServices_;
  }

  void UsePort(const std::string& port) {
    Console().Port = port;
    LoadConsoleSettings(port);
    auto poll = ReadAllRecords<TPollSettings>("POLL.TVL");
    ASSERT_TRUE(poll && !poll->Records.empty());
    Console().Poll = poll->Records.front();
  }

  void Keys(std::string_view script) {
    auto keys = ParseKeyScript(script);
    ASSERT_TRUE(keys.has_value()) << script;
    keyboard_.PushKeys(*keys);
  }

  // Runs a routine; the exit code when it ended the program, -1 when it
  // returned.
  static int ExitCodeOf(const std::function<void()>& routine) {
    try {
      routine();
    } catch (const ProgramExit& exit) {
      return exit.Code;
    }
    return -1;
  }

  static std::string Program(std::string_view name) {
    return "C:\\TORVEL\\PROGRAMM\\" + std::string(name);
  }

  template <typename T>
  std::vector<T> Records(std::string_view dosPath) const {
    auto all = ReadAllRecords<T>(dosPath);
    return all ? all->Records : std::vector<T>{};
  }

  // The lines of a text file of the tree, without their CR LF.
  std::vector<std::string> Lines(std::string_view dosPath) const {
    std::vector<std::string> lines;
    const std::string text = tree_.ReadFile(dosPath);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos)
        end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  std::vector<std::string> Viewed;
  std::vector<std::string> BoardRoutines;
  std::vector<std::string> Errors;

  TempTree tree_;
  Screen screen_;
  ScopedScreen screenScope_{screen_};
  Keyboard keyboard_;
  ScopedKeyboard keyboardScope_{keyboard_};
  VirtualClock clock_{DateTime{2024, 3, 15, 10, 0, 0, 0, 5}};
  ScopedClock clockScope_{clock_};
  ScopedCallState callScope_;
  ScopedConsoleState consoleScope_;
  ConsoleServices savedServices_;
  std::unique_ptr<TestApp> app_;
};

}  // namespace torvel::testing
