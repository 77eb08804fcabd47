/*
 * Ends programs by exception and maps host errors to run-time error numbers. Halt throws a
 * ProgramExit and RaiseRunTimeError a RunTimeError, so destructors run on the way to the handler.
 */
#include "platform/runtime/program_exit.h"

#include <cerrno>
#include <cstdio>

namespace torvel {

void Halt(int code) {
  // ProgramExit does not derive from std::exception, so a handler for that type does not stop a
  // Halt.
  throw ProgramExit{code};
}

RunTimeError::RunTimeError(int code, const std::string& detail)
    : std::runtime_error(detail), code_(code) {}

void RaiseRunTimeError(int code, const std::string& detail) {
  throw RunTimeError(code, detail);
}

int RunTimeCodeFromErrno(int error, bool writing) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return kFileAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidFileHandle;
    case EXDEV:
      return kCannotRenameAcrossDrives;
    case EROFS:
      return kDiskWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWriteError;
    // `writing` matters only from here on; the cases above give the same number for both
    // directions.
    case EIO:
      return writing ? kDiskWriteError : kDiskReadError;
    default:
      return writing ? kDiskWriteError : kDiskReadError;
  }
}

std::string DescribeRunTimeError(const RunTimeError& error) {
  char number[16];
  // Padded to three digits: code 2 reads "Runtime error 002: " and then the detail.
  std::snprintf(number, sizeof number, "%03d", error.Code());
  return std::string("Runtime error ") + number + ": " + error.what();
}

}  // namespace torvel
