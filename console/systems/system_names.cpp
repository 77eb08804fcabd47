#include <array>
#include <string_view>

#include "base/text_routines.h"
#include "console/systems/systems.h"
#include "platform/dos/dos_name.h"

namespace torvel {
namespace {

// The installation's own directories below \TORVEL: a server directory of
// such a name would be emptied with the server.
constexpr std::array<std::string_view, 16> kTreeDirectories = {
    "PROGRAMM", "BRETTER", "MAILS",  "NET",    "NET_TMP", "SEND",
    "SPOOL",    "GET",     "SERVER", "PROTOS", "PACKER",  "BIN",
    "TEMPPKT",  "TEXTE",   "MENUES", "SCHROTT"};

}  // namespace

bool IsValidSystemName(std::string_view name) {
  return !name.empty() && name.size() <= 8 &&
         name.find('.') == std::string_view::npos && IsPlainDosFileName(name);
}

bool IsValidGateName(std::string_view name) {
  if (!IsValidSystemName(name))
    return false;
  const std::string upper = UpperCaseText(name);
  for (std::string_view dir : kTreeDirectories)
    if (upper == dir)
      return false;
  return true;
}

}  // namespace torvel
