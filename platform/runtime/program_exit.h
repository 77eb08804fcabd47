// How a program ends.  `Halt` unwinds to the program's main (so files and
// the serial line are closed on the way), where `ProgramExit` becomes the
// exit code.  An I/O error that the flow does not test ends a batch
// program with the run-time error number of the DOS original.
#pragma once

#include <stdexcept>
#include <string>

namespace torvel {

struct ProgramExit {
  int Code;
};

[[noreturn]] void Halt(int code);

// Run-time error numbers of the original programs.
enum RunTimeErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kFileAccessDenied = 5,
  kInvalidFileHandle = 6,
  kInvalidDrive = 15,
  kCannotRemoveCurrentDirectory = 16,
  kCannotRenameAcrossDrives = 17,
  kFileExists = 80,  // DOS's own code for an exclusive create that clashed
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
  kInvalidNumericFormat = 106,
  kDiskWriteProtected = 150,
  kDriveNotReady = 152,
  kHardwareFailure = 162,
};

// An untested I/O error: the code is the exit code, the detail names the
// file and the cause for the one-line message.
class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int code, const std::string& detail);
  int Code() const { return code_; }

 private:
  int code_;
};

[[noreturn]] void RaiseRunTimeError(int code, const std::string& detail);

// The run-time error number for a host errno.
int RunTimeCodeFromErrno(int error, bool writing);

// The one line printed on stderr when a run-time error ends a program.
std::string DescribeRunTimeError(const RunTimeError& error);

}  // namespace torvel
