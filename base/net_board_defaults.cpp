#include "base/net_board_defaults.h"

#include "base/text_routines.h"
#include "platform/dos/record_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

TNetBoardDefaults ReadNetBoardDefaults(std::string_view dosPath) {
  auto file = RecordFile<TNetBoardDefaults>::Open(dosPath, OpenMode::kRead);
  if (!file) {
    if (file.Error() == kFileNotFound)
      return ZeroRecord<TNetBoardDefaults>();
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath) + ": cannot open");
  }
  if (file->Count() < 1)
    RaiseRunTimeError(kDiskReadError,
                      Cp437ToUtf8(dosPath) + ": shorter than one record");
  return file->Read(0);
}

uint8_t DefaultLevel(const PascalString<1>& digit) {
  int16_t level = TextToInteger(digit.Get());
  return level < 0 || level > 255 ? 0 : static_cast<uint8_t>(level);
}

}  // namespace torvel
