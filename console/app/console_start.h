// The console's main block: the node it serves, its settings, the test
// that the node belongs to the sysop (SYSOP.<port>), the application, and
// the farewell with exit code 3.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/program_frame.h"

namespace torvel {

inline constexpr int kConsoleEndCode = 3;
inline constexpr int kNodeToMailboxCode = 1;
inline constexpr int kRunBatchCode = 0;

// The port of the command line: "001" without an argument, else its first
// three characters, upper-cased.  Empty when they are not all letters and
// digits: such a text would change the names of the node's files and the
// command lines of its batch files.
std::optional<std::string> ConsolePortOf(std::string_view argument);

// `RunConsole`: the whole run; gives the exit code (the hand-over
// commands end the program from inside).
int RunConsole(ProgramContext& context);

// Reads the node's settings as the console needs them (the program
// directory becomes the current one) and the switches.
void LoadConsoleSettings(std::string_view port);

// `CreateMissingDataFiles`: the empty data files and counters of a new
// installation, and the node list with this node.
void CreateMissingDataFiles();

// "Text mode 80 x 25 colour": the plain screen, grey on black, before
// the console hands the screen to someone else.
void PlainTextMode();

// The farewell text, the modem put back.
void ShowFarewell();

}  // namespace torvel
