/*
 * Splits KEY = VALUE lines, looks up a key among them, and reads or writes the externals record as
 * a whole. ReadConfigValue loads the node's file and passes its lines to FindConfigValue, which
 * takes them apart with ConfigKeyOf and ConfigValueOf.
 */
#include "base/config_file.h"

#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"

namespace torvel {

std::string ConfigKeyOf(std::string_view line) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return {};
  return TrimRight(line.substr(0, equals));
}

std::string ConfigValueOf(std::string_view line) {
  std::size_t equals = line.find('=');
  // The 2 steps over '=' and the blank behind it: in "A = b" the '=' is at 2 and the value starts
  // at 4.
  std::size_t start = equals == std::string_view::npos ? 1 : equals + 2;
  // Also reached by "EDITOR=1": '=' at 6 gives start 8, which is the line's size, and substr
  // beyond the end would throw.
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

std::string ReadConfigValue(const NodeSettings& node, std::string_view key) {
  std::string path = ProgramFileOf(node, "CONFIG.TVL");
  auto lines = ReadTextLines(path);
  if (!lines) {
    if (lines.Error() == kFileNotFound)
      return {};
    RaiseRunTimeError(lines.Error(), Cp437ToUtf8(path));
  }
  return FindConfigValue(*lines, key);
}

std::optional<TExternalsRecord> ReadExternalsRecord(std::string_view dosPath) {
  if (!FileExists(dosPath))
    return std::nullopt;
  return ReadFirstRecord<TExternalsRecord>(dosPath);
}

int WriteExternalsRecord(std::string_view dosPath,
                         const TExternalsRecord& record) {
  return WriteFileAtomic(dosPath, RecordToBytes(record));
}

}  // namespace torvel
