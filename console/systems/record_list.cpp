/*
 * Writes the given bytes through WriteFileAtomic and turns a DOS error code into a run-time error
 * that names the path in UTF-8.
 */
#include "console/systems/record_list.h"

#include "platform/dos/dos_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

void WriteRecordBytesOrRaise(const std::string& path,
                             const std::string& bytes) {
  if (int error = WriteFileAtomic(path, bytes); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
}

}  // namespace torvel
