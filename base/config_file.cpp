#include "base/config_file.h"

namespace torvel {

namespace {

// TEMPORARY until base/text_routines lands.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}
std::string TrimRightBlanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string()
                                       : std::string(text.substr(0, end + 1));
}

}  // namespace

std::string ConfigKeyOf(std::string_view line) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  return TrimRightBlanks(line.substr(0, equals));
}

std::string ConfigValueOf(std::string_view line) {
  std::size_t equals = line.find('=');
  std::size_t start = equals == std::string_view::npos ? 1 : equals + 2;
  if (start >= line.size()) return {};
  return TrimRightBlanks(line.substr(start));
}

std::string FindConfigValue(const std::vector<std::string>& lines,
                            std::string_view key) {
  std::string wanted = UpperAscii(key);
  std::string value = "0";
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == ';') continue;
    if (UpperAscii(ConfigKeyOf(line)) == wanted) value = ConfigValueOf(line);
  }
  return value;
}

}  // namespace torvel
