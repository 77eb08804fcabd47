/*
 * Wraps a program's own flow, passed in as a function, from the start of the DOS environment to
 * the exit code. RunProgramMain builds the context from the command line and calls RunGuarded,
 * which opens the terminal, loads the node's settings when asked and turns exits and run-time
 * errors into codes. A std::exception that still gets out of it becomes 255, and the DOS state is
 * saved afterwards in either case.
 */
#include "base/program_frame.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "base/text_routines.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/terminal.h"
#include "platform/text/cp437.h"

namespace torvel {

std::string ProgramContext::Argument(std::size_t n) const {
  if (n == 0 || n > Arguments.size())
    return std::string();
  return Arguments[n - 1];
}

std::string PortFromArgument(std::string_view argument) {
  // The text is kept as given, without padding: 7 stays 7, while 0001 is too long and gives 001.
  if (argument.empty() || argument.size() > 3 || !IsAllDigits(argument))
    return "001";
  return std::string(argument);
}

std::string ArgumentFromHost(std::string_view word) {
  auto cp437 = Utf8ToCp437(word);
  return cp437 ? *cp437 : std::string(word);
}

namespace {

int RunGuarded(const std::function<int(ProgramContext&)>& body,
               ProgramContext& context, const ProgramOptions& options) {
  // Declared outside the try so that the handler for run-time errors can close it before printing;
  // on the other ways out its destructor does so.
  std::optional<TerminalSession> terminal;
  if (options.UsesScreen)
    terminal.emplace();
  try {
    if (options.LoadsPortSettings)
      LoadPortSettings(context.Node, context.Port);
    return body(context);
  } catch (const ProgramExit& exit) {
    return exit.Code;
  } catch (const RunTimeError& error) {
    terminal.reset();  // the message must not vanish with the screen
    std::fprintf(stderr, "%s\n", DescribeRunTimeError(error).c_str());
    return error.Code();
  }
}

}  // namespace

int RunProgramMain(int argc, char** argv, const ProgramOptions& options,
                   const std::function<int(ProgramContext&)>& body) {
  InitDosEnvironment();
  ProgramContext context;
  for (int i = 1; i < argc; ++i)
    context.Arguments.push_back(ArgumentFromHost(argv[i]));
  if (options.PortIsFirstArgument)
    context.Port = PortFromArgument(context.Argument(1));
  int code = 0;
  try {
    code = RunGuarded(body, context, options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    code = 255;
  }
  // As on DOS, the drive and directories the program changed to stay for
  // the batch that started it.
  SaveDosStateFile();
  return code;
}

}  // namespace torvel
