/*
 * Moves the origin record between its file and memory as a raw byte image, which is why the packed
 * layout of the struct is also the file format.
 */
#include "console/dialogs/origin_file.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos_file.h"

namespace torvel {

bool ReadOriginFile(std::string_view dosPath, TOriginRecord& origin) {
  auto bytes = ReadWholeFile(dosPath);
  if (!bytes)
    return false;
  // Clearing comes after the read has succeeded, so a failed read leaves the caller's record
  // alone, and before the copy, so a short file leaves zeros behind its last byte.
  origin = ZeroRecord<TOriginRecord>();
  std::memcpy(&origin, bytes->data(),
              std::min(bytes->size(), sizeof(TOriginRecord)));
  for (auto& line : origin.Lines)
    line.Length = static_cast<uint8_t>(line.Size());
  return true;
}

int WriteOriginFile(std::string_view dosPath, const TOriginRecord& origin) {
  return WriteFileAtomic(dosPath, RecordToBytes(origin));
}

}  // namespace torvel
