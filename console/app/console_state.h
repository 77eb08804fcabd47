// What the console keeps for its whole run beside the call state of
// call/: the node's port, the console drive, and the records it reads at
// start (externals, poll settings, net-board defaults, origin lines).
#pragma once

#include <string>

#include "base/config_file.h"
#include "base/net_board_defaults.h"
#include "base/poll_settings.h"
#include "base/port_settings.h"
#include "platform/text/record_fields.h"

namespace torvel {

inline constexpr int kOriginRecordSize = 426;  // six string[70]

struct ConsoleState {
  // The node port: 1 to 3 letters or digits.
  std::string Port = "001";
  // The drive of the current directory at start; every event sets it to
  // the node's drive afterwards.
  char ConsoleDrive = 'C';
  TExternalsRecord Externals = ZeroRecord<TExternalsRecord>();
  TPollSettings Poll = ZeroRecord<TPollSettings>();
  TNetBoardDefaults NetDefaults = ZeroRecord<TNetBoardDefaults>();
  std::string Origin;  // the ORIGIN.TVL record as read, empty without one
  // The ANSI painter's program name (ANSIEDIT.TVL).
  std::string PainterName = "A3E.EXE";
  // The drive under which the board in work is reached.
  char CurrentBoardDrive = 'C';
  // The line was taken with the busy command at start: the farewell hangs
  // up again.
  bool LineTaken = false;
};

ConsoleState& Console();

// The node's settings, kept in the call state for the shared code.
NodeSettings& ConsoleNode();

// The node's drive letter ('C' while none is known).
char NodeDrive();

// <node drive>:\TORVEL\<name> and <node drive>:\TORVEL\PROGRAMM\<name>.
std::string TreePath(std::string_view name);
std::string ProgramPath(std::string_view name);

// A fresh console state and call state for as long as this object lives
// (tests).
class ScopedConsoleState {
 public:
  ScopedConsoleState();
  ~ScopedConsoleState();
  ScopedConsoleState(const ScopedConsoleState&) = delete;
  ScopedConsoleState& operator=(const ScopedConsoleState&) = delete;

 private:
  ConsoleState saved_;
};

}  // namespace torvel
