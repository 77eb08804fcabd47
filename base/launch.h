// Starting other programs: a program with the memory swapped out (or a
// batch file through the command interpreter), any command line through
// the command interpreter, and the hand-over through the node's batch
// file that the start batch runs after the program has ended.
#pragma once

#include <string_view>

namespace torvel {

// Runs `name` (".EXE" added when it has no extension) with `arguments`;
// a name holding ".BAT" goes to the command interpreter.  A missing file
// is warned about on the local screen and handed to EXEC all the same.
// The child's exit code is not looked at.
void RunProgram(std::string_view name, std::string_view arguments);

// COMSPEC /C <command>, without swapping.
void RunShellCommand(std::string_view command);

// Writes the node's batch file - `batchName`, else <port>.BAT, in the
// current directory - with "@echo off", the command and, for the online
// mailbox, the crash-packet check behind it; clears the local screen and
// ends the program with exit code 1, so that the start batch runs it.
// With `makeTemplate` the ANSI painter gets a picture to start from.
[[noreturn]] void RunAfterExit(std::string_view batchName, bool makeTemplate,
                               std::string_view port, std::string_view command);

}  // namespace torvel
