/*
 * Builds paths and message ids from the node's settings and lays environment values over settings
 * already filled in.
 */
#include "net/net_settings.h"

#include "base/install_tree.h"
#include "base/text_routines.h"

namespace torvel {

std::string NetSettings::TreeDir(std::string_view name) const {
  return TreeDirectoryOf(Node, name);
}

std::string NetSettings::ProgramFile(std::string_view name) const {
  return ProgramFileOf(Node, name);
}

std::string NetSettings::MessageIdWithAt() const {
  return std::to_string(MakeUniqueNumber()) + "@" + Node.Setup.IdNode.Get() +
         "." + Node.Setup.IdDomain.Get();
}

std::string NetSettings::MessageIdWithoutAt() const {
  // With number 17, node OWN and domain TVL.DE this gives 17OWN.TVL.DE.
  return std::to_string(MakeUniqueNumber()) + Node.Setup.IdNode.Get() + "." +
         Node.Setup.IdDomain.Get();
}

void ApplyNetEnvironment(NetSettings& settings) {
  settings.Debug = GetEnvValue("TVL=") == "1";
  settings.TopOfNet = GetEnvValue("TVLNET=") == "HAUPTSERVER";
  std::string server = GetEnvValue("SERVER=");
  // Without SERVER the poll server already in Poll stays. A longer name is cut: ABCDEFGHIJ becomes
  // ABCDEFGH.
  if (!server.empty())
    settings.Poll.PollServer = server.substr(0, 8);
}

}  // namespace torvel
