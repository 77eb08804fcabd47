// Starting other programs: a program with the memory swapped out (or a
// batch file through the command interpreter), any command line through
// the command interpreter, and the hand-over through the node's batch
// file that the start batch runs after the program has ended.
#pragma once

#include <string_view>

#include "base/handover.h"

namespace torvel {

struct NodeSettings;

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

// What RunModule needs of the caller I/O units.
class ModuleCallerIo {
 public:
  virtual ~ModuleCallerIo() = default;
  virtual void ClearScreenWithStatusLine() = 0;
  virtual void NewLine() = 0;
  virtual void SetForeground(int colour) = 0;
  // To the caller and the local screen.
  virtual void WriteText(std::string_view text) = 0;
  virtual void ShowFramedMessage(std::string_view text) = 0;
  // The continue prompt.
  virtual void AskContinue() = 0;
};

// The call a module starts another module for: the node, the values of
// the hand-over files and the call flags as the module read them at its
// start.
struct ModuleCall {
  const NodeSettings& Node;
  const CallHandover& Handover;
  TCallFlags Flags;
  ModuleCallerIo& Io;
};

// Starts another caller module for the caller, when the caller's level
// reaches `minimumLevel`: the hand-over files are written, the module
// runs (through the node's batch file with `viaBatch`, which ends this
// program), and the line and the directory are taken back afterwards.
// `program` may carry the arguments behind a blank.
void RunModule(ModuleCall& call, std::string_view program,
               std::string_view arguments, std::string_view minimumLevel,
               bool viaBatch);

}  // namespace torvel
