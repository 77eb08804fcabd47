#include "base/printer_output.h"

#include <cstdlib>
#include <fstream>

namespace torvel {

bool PrintTextLines(const std::vector<std::string>& lines) {
  const char* setting = std::getenv("TORVEL_PRINTER");
  const std::string device =
      setting != nullptr && *setting != '\0' ? setting : "/dev/lp0";
  // The printer takes the bytes as they are: no conversion from CP437.
  std::ofstream out(device, std::ios::binary | std::ios::app);
  if (!out)
    return false;
  for (const std::string& line : lines)
    out << line << "\r\n";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace torvel
