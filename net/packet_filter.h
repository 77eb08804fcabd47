// DBF2TVL NETMAILS: before every poll of the main server, the outgoing
// packets in \TORVEL\NET that the server must not receive are deleted -
// messages to boards the sysop keeps away from the server (SERVER.INI),
// messages from boxes the net does not know, private messages whose route
// does not lead through the server, and board messages to boards the
// server does not carry.  What is left goes into the server's buffer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/port_settings.h"
#include "base/switch_words.h"
#include "mail/net_packet.h"
#include "net/net_settings.h"

namespace torvel {

inline constexpr const char* kServerIniFileName = "SERVER.INI";

// `DecodeBoardFlags`: DBF2TVL's own decoding of a board's switch word;
// flag 3 marks a board that may go to the server although the server's
// list lacks it.
SwitchFlags DecodeBoardFlags(uint16_t word);
inline constexpr int kBoardFlagToServer = 3;

// The boards the server carries: the names of BLISTE.TXT, and the boards
// of bretter.TVL with flag 3; read once for a run.
class KnownBoards {
 public:
  explicit KnownBoards(const NodeSettings& node);

  // `IsKnownBoard`.  Names compare upper-cased with trailing blanks
  // removed, as the distributor compares the names it takes from the
  // server.
  bool IsKnownBoard(std::string_view name) const;

 private:
  std::optional<BoardList> listed_;  // none without BLISTE.TXT
  std::unordered_set<std::string> sentAnyway_;
};

// `IsExcludedByServerIni`: some non-empty line of SERVER.INI occurs in
// the recipient (case counts).
bool IsExcludedByServerIni(std::string_view recipient,
                           const std::vector<std::string>& serverIniLines);

// `FilterServerMail`: the mode NETMAILS.  Reads POLL.TVL first (a missing
// one ends the program with its run-time error).
void FilterServerMail(NetSettings& settings);

}  // namespace torvel
