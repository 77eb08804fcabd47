#include "base/config_file.h"

#include "base/text_routines.h"

namespace torvel {

std::string ConfigKeyOf(std::string_view line) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return {};
  return TrimRight(line.substr(0, equals));
}

std::string ConfigValueOf(std::string_view line) {
  std::size_t equals = line.find('=');
  std::size_t start = equals == std::string_view::npos ? 1 : equals + 2;
  if (start >= line.size())
    return {};
  return TrimRight(line.substr(start));
}

std::string FindConfigValue(const std::vector<std::string>& lines,
                            std::string_view key) {
  std::string wanted = UpperCaseText(key);
  std::string value = "0";
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == ';')
      continue;
    if (UpperCaseText(ConfigKeyOf(line)) == wanted)
      value = ConfigValueOf(line);
  }
  return value;
}

}  // namespace torvel
