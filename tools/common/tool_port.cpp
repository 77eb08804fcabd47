#include "tools/common/tool_port.h"

#include <algorithm>
#include <cctype>

#include "base/text_routines.h"

namespace torvel {

std::string ToolPortFromArgument(std::string_view argument) {
  const std::string port(argument.substr(0, 3));
  const bool plain = std::all_of(port.begin(), port.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  return port.empty() || !plain ? "001" : UpperCaseText(port);
}

}  // namespace torvel
