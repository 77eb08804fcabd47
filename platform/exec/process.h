// Running a host program as DOS ran a child: the parent waits, the child's
// exit code comes back, and a program that could not be started gives the
// DOS error number EXEC would have given.  There is no shell in between:
// the arguments are argv words as they are.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// DOS error numbers of a failed EXEC.
enum DosExecError : int {
  kDosExecOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosAccessDenied = 5,
  kDosNotEnoughMemory = 8,
  kDosBadFormat = 11,
  kDosGeneralFailure = 31,
};

int DosErrorFromErrno(int error);

struct OutputRedirection {
  std::filesystem::path Target;  // a host file ("/dev/null" for NUL)
  bool Append = false;
};

struct ProcessRequest {
  std::filesystem::path Program;           // the host executable
  std::string ProgramName;                 // argv[0]; the path when empty
  std::vector<std::string> Arguments;      // argv[1..]
  std::filesystem::path WorkingDirectory;  // inherited when empty
  std::optional<OutputRedirection> Output;
};

struct ProcessResult {
  int ExecError = kDosExecOk;  // 0: the program ran
  int ExitCode = 0;            // 128 + signal for a killed child
  bool Ran() const { return ExecError == kDosExecOk; }
};

// Starts the program, waits for it, and gives its result.  While it runs
// the child has the terminal (the screen is repainted afterwards), and
// Ctrl-C and Ctrl-\ of the terminal reach the child only, as system()
// arranges it.
ProcessResult RunProcess(const ProcessRequest& request);

}  // namespace torvel
