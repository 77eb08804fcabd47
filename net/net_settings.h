// What the network program knows of the box while it runs: the node's
// settings, POLL.TVL, NET_STAND.TVL, the switches, the command line and
// the environment, read once at its start.
#pragma once

#include <string>
#include <string_view>

#include "base/net_board_defaults.h"
#include "base/poll_settings.h"
#include "base/port_settings.h"
#include "base/switches.h"

namespace torvel {

struct NetSettings {
  NodeSettings Node;
  TPollSettings Poll = ZeroRecord<TPollSettings>();  // SERVER applied
  TNetBoardDefaults BoardDefaults = ZeroRecord<TNetBoardDefaults>();
  TSwitches Switches;
  std::string Mode;        // the second command-line word as given
  std::string ModeServer;  // the third
  bool TopOfNet = false;   // TVLNET=HAUPTSERVER: nothing goes upstream
  bool Debug = false;      // TVL=1: the 50-line screens and NET_PMS.<port>
  // The per-run tables of the lookups; off, every lookup reads its file
  // as the line-by-line rules do (the reference the tables are held to).
  bool UseCaches = true;

  const std::string& Port() const { return Node.Port; }
  std::string OwnNode() const { return Poll.OwnNode.Get(); }
  std::string PollServer() const { return Poll.PollServer.Get(); }
  std::string SysopName() const { return Node.Setup.SysopName.Get(); }
  bool PollSwitchOn(unsigned bit) const { return PollSwitchSet(Poll, bit); }
  // <node drive>:\TORVEL\<name>, and a file of \TORVEL\PROGRAMM.
  std::string TreeDir(std::string_view name) const;
  std::string ProgramFile(std::string_view name) const;
  // Ids of messages made on this box: MakeUniqueNumber, then the node part
  // and the domain of the setup, with or without the '@' between.
  std::string MessageIdWithAt() const;
  std::string MessageIdWithoutAt() const;
};

// TVL, TVLNET and SERVER (the last replaces the poll server, 8
// characters).
void ApplyNetEnvironment(NetSettings& settings);

}  // namespace torvel
