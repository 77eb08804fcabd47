// What every program of the package does around its own flow: the DOS
// environment (drives, the current drive and directories handed over by
// the batch that started it), the node's port argument, the terminal, and
// the way out - `Halt`, an untested I/O error or the normal end all become
// the exit code, with files, the line and the terminal closed on the way.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/port_settings.h"

namespace torvel {

struct ProgramContext {
  // The command-line words after the program name, as CP437 texts.
  std::vector<std::string> Arguments;
  // The node's port text: the first argument when it is 1 to 3 digits,
  // else "001" (programs that take other arguments first ignore it).
  std::string Port = "001";

  // The node's settings, when the program asked for them to be loaded.
  NodeSettings Node;

  // Pascal's ParamStr(n): 1-based, "" when there is no such word.
  std::string Argument(std::size_t n) const;
  std::size_t ArgumentCount() const { return Arguments.size(); }
};

struct ProgramOptions {
  // Programs that read their port from elsewhere (DBF2TVL, TXT2PKT, ...).
  bool PortIsFirstArgument = true;
  // Batch tools never touch the terminal.
  bool UsesScreen = true;
  // Load the node's settings (LoadPortSettings, which also changes to the
  // program directory) before the program's own flow.
  bool LoadsPortSettings = false;
};

// The port text of a first argument.
std::string PortFromArgument(std::string_view argument);

// A command-line word from the host (UTF-8) as CP437; words that are no
// UTF-8 (CP437 bytes passed on by the batch interpreter) stay as they are.
std::string ArgumentFromHost(std::string_view word);

// Runs `body` and gives the exit code: the body's result, the code of a
// `Halt`, or the run-time error number of an untested I/O error (with its
// one-line message on stderr).
int RunProgramMain(int argc, char** argv, const ProgramOptions& options,
                   const std::function<int(ProgramContext&)>& body);

}  // namespace torvel
