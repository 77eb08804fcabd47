#include "base/key_codes.h"

#include "platform/keyboard/keyboard.h"

namespace torvel {

uint8_t MapExtendedKey(uint8_t scan) {
  for (const KeyCodeEntry& entry : KeyCodeTable)
    if (entry.Scan == scan)
      return entry.Code;
  return 0;
}

uint8_t ReadKeyCode() {
  const uint8_t c = ReadKey();
  if (c == 27)
    return kEscapeKeyCode;
  if (c != 0)
    return c;
  return MapExtendedKey(ReadKey());
}

}  // namespace torvel
