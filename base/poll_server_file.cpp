#include "base/poll_server_file.h"

namespace torvel {

std::vector<std::string> GatePollIniLines(const TPollServerRecord& server,
                                          std::string_view port) {
  return {server.OwnNode.Get(),     server.DialAttempts.Get(),
          server.PhoneNumber.Get(), server.GateName.Get(),
          server.BaudRate.Get(),    std::string(port),
          server.InitString.Get(),  server.DialCommand.Get(),
          server.Password.Get(),    NoGatingSet(server) ? "NEIN" : "JA"};
}

}  // namespace torvel
