#include "base/port_settings.h"

#include "base/text_routines.h"

namespace torvel {

BaudChoice BaudIndexTable(unsigned index) {
  static constexpr int32_t kRates[] = {300,   1200,  2400,  4800,  9600,
                                       19200, 38400, 57600, 115200};
  if (index < std::size(kRates))
    return {true, kRates[index], false};
  if (index == 9)
    return {true, 115200, true};
  return {};
}

char MapBoardDrive(const NodeSettings& node, char letter) {
  char upper = UpperCaseChar(letter);
  if (upper < 'A' || upper > 'Z')
    return letter;
  const PascalString<1>& entry =
      node.NodeRecord.DriveMap[static_cast<std::size_t>(upper - 'A')];
  return entry.Empty() ? upper : entry.Chars[0];
}

}  // namespace torvel
