// COMMAND: the command interpreter of the system, what COMSPEC names.
//   COMMAND /C <line>             runs one command line
//   COMMAND <file>.BAT [args]     runs a batch file with %1.. = args
// Its exit code is the ERRORLEVEL of the last program it ran.  The drive
// and directories it ends in go back to the program that started it.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"
#include "platform/exec/batch_interpreter.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace {

using namespace torvel;

constexpr int kUsageError = 1;

// Lines to the terminal in UTF-8; elsewhere (a file, a pipe) as DOS wrote
// them, CP437 with CR LF.
void ShowLine(std::string_view text) {
  static const bool toTerminal = isatty(STDOUT_FILENO) != 0;
  std::string out =
      toTerminal ? Cp437ToUtf8(text) + "\n" : std::string(text) + "\r\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

std::string JoinWords(const std::vector<std::string>& words,
                      std::size_t first) {
  std::string line;
  for (std::size_t i = first; i < words.size(); ++i) {
    if (i > first)
      line += ' ';
    line += words[i];
  }
  return line;
}

bool IsCommandSwitch(std::string_view word) {
  return word.size() >= 2 && word[0] == '/' &&
         (word[1] == 'C' || word[1] == 'c');
}

// Words typed at a host shell are UTF-8; words from our programs are
// CP437 already and stay as they are.
std::string WordFromHost(const char* word) {
  auto cp437 = Utf8ToCp437(word);
  return cp437 ? *cp437 : std::string(word);
}

int Run(const std::vector<std::string>& words) {
  InitDosEnvironment();
  DosBatchServices services;
  BatchInterpreter interpreter(services, ShowLine);
  if (words.size() < 2) {
    ShowLine("COMMAND /C <Befehlszeile> | COMMAND <Datei>.BAT [Parameter]");
    return kUsageError;
  }
  if (IsCommandSwitch(words[1])) {
    // "/C line" and "/Cline" both, as the DOS interpreter takes them.
    std::string line = words[1].substr(2);
    std::string rest = JoinWords(words, 2);
    if (!line.empty() && !rest.empty())
      line += ' ';
    interpreter.RunCommandLine(line + rest);
  } else {
    std::vector<std::string> arguments(words.begin() + 2, words.end());
    interpreter.RunBatchFile(words[1], arguments);
  }
  SaveDosStateFile();
  return interpreter.ErrorLevel();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i)
    words.push_back(WordFromHost(argv[i]));
  try {
    return Run(words);
  } catch (const ProgramExit& exit) {
    return exit.Code;
  } catch (const RunTimeError& error) {
    std::fprintf(stderr, "%s\n", DescribeRunTimeError(error).c_str());
    return error.Code();
  }
}
