// What the poll of a server works with: the node's settings, the poll
// settings (POLL.TVL, or the gate poll's GATPOL.INI read over it) and the
// second command-line word of the program that polls.
#pragma once

#include <string>
#include <string_view>

#include "base/poll_settings.h"
#include "base/port_settings.h"

namespace torvel {

struct PollNode {
  NodeSettings& Node;
  TPollSettings& Poll;
  std::string Mode;  // "NOMODEM" (any case) skips the modem set-up
  // The poll-begin screen's method line.
  std::string Method = "NET410 - Hauptserver-Poll";
  bool SignalTones = false;  // the switch of SCHALTER.TVL
  int FailedDials = 0;       // RCALL: failed dials so far
  // The longest wait for one prompt of the server after the login; the
  // server that stays silent on a live line must not hold the node.
  int PromptLimitSeconds = 300;

  const std::string& Port() const { return Node.Port; }
  std::string TreeDir(std::string_view name) const {
    return TreeDirectoryOf(Node, name);
  }
  std::string ProgramFile(std::string_view name) const {
    return ProgramFileOf(Node, name);
  }
  // <drive>: of the node, for the paths written into batch lines.
  std::string Drive() const;
};

// A note for the sysop on the error channel, which the start batch keeps.
void LogPollNote(const std::string& text);

}  // namespace torvel
