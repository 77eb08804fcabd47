#include "base/protocols.h"

#include <algorithm>
#include <array>

#include "base/port_settings.h"
#include "base/text_routines.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

struct MacroPlace {
  std::size_t Position;  // 0-based in the template
  std::size_t Length;
  std::string Value;
};

std::vector<MacroPlace> FindMacroPlaces(std::string_view line,
                                        const ProtocolMacroValues& values) {
  const std::array<std::pair<std::string_view, std::string>, 5> macros = {{
      {"$BAUD", std::to_string(values.BaudRate)},
      {"$PORT", std::to_string(values.ComNumber)},
      {"$DATEINAME", values.FileName},
      {"$UPLOADVERZ", values.UploadDirectory},
      {"$FOSSIL", values.FossilInUse ? "-f" : ""},
  }};
  std::string upper = UpperCaseText(line);
  std::vector<MacroPlace> places;
  for (const auto& [name, value] : macros) {
    std::size_t at = upper.find(name);
    if (at != std::string::npos)
      places.push_back({at, name.size(), value});
  }
  std::sort(places.begin(), places.end(),
            [](const MacroPlace& a, const MacroPlace& b) {
              return a.Position < b.Position;
            });
  return places;
}

}  // namespace

TProtocolRecord DefaultProtocolRecord() {
  auto record = ZeroRecord<TProtocolRecord>();
  record.ProtocolName = "ZMODEM";
  record.SendCommand = "ZM $fossil -c$port sz $dateiname";
  record.ReceiveCommand = "ZM $fossil -c$port rz $uploadverz";
  return record;
}

void ReplaceAt(std::string& text, std::string_view insertion,
               std::size_t position, std::size_t count) {
  if (position == 0)
    return;
  std::size_t at = position - 1;
  if (at > text.size())
    at = text.size();
  text.erase(at, count);
  text.insert(at, insertion);
}

std::string ExpandProtocolMacros(std::string_view line,
                                 const ProtocolMacroValues& values) {
  // No two macros can overlap: each begins with '$' and holds no other.
  std::string result;
  std::size_t copied = 0;
  for (const MacroPlace& place : FindMacroPlaces(line, values)) {
    result += line.substr(copied, place.Position - copied);
    result += place.Value;
    copied = place.Position + place.Length;
  }
  result += line.substr(copied);
  return result;
}

std::optional<TProtocolRecord> FindProtocol(
    const std::vector<TProtocolRecord>& protocols, std::string_view name) {
  std::string wanted = UpperCaseText(TrimRight(name));
  for (const TProtocolRecord& record : protocols)
    if (UpperCaseText(TrimRight(record.ProtocolName.Get())) == wanted)
      return record;
  return std::nullopt;
}

std::string LocalDownloadTarget(std::string_view target,
                                std::string_view file) {
  std::string directory(target);
  if (directory.size() == 3)
    directory.resize(2);
  std::size_t slash = file.find_last_of("\\:");
  std::string_view name =
      slash == std::string_view::npos ? file : file.substr(slash + 1);
  return directory + "\\" + std::string(name);
}

}  // namespace torvel
