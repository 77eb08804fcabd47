// The edge between the poll and the distributor: the buffer received
// from a server unpacked into the unpack directory, and the packets a
// gate delivered rewritten so that its net looks like one node of ours.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "net/poll/poll_node.h"

namespace torvel {

// `UnpackBuffer`: \TORVEL\GET\PUFFER.LZH unpacked into `dosDir` (which
// becomes the current directory).  Packets, the gate's POLLDAT.*, the
// server's lists (*.DBF, *.NLI, *.BLI), LNB.TVL and PAKET are kept there,
// everything else goes to \TORVEL\BIN.  Only entries that are plain 8.3
// names without a directory are taken; the rest is refused and said so.
// The buffer is deleted only when the archiver unpacked it; a damaged one
// is kept in \TORVEL\SICHER under a unique name.  Without `noBackup` it is
// first copied to \TORVEL\TVL\<poll server>.LZH.
void UnpackBuffer(const PollNode& poll, std::string_view dosDir, bool noBackup);

// `ApplyGateLevel`: the sender <user>@<box> becomes <user>%<box>@<gate>;
// with `honourLevels` a sender that already holds '%' stays when
// \TORVEL\PROGRAMM\EBENE.TVL lists the poll server (the second server
// of a gate poll).
std::string ApplyGateLevel(const PollNode& poll, std::string_view sender,
                           std::string_view gate, bool honourLevels);

// `RewritePmAddress`: <user>%<box>@<own> becomes <user>@<box> (the last
// '%'), shown on the screen; other recipients stay.
std::string RewritePmAddress(std::string_view recipient, std::string_view own);

// The recipient test of both conversions: it holds '%' and "@" + own node
// followed by a blank occurs in it followed by a blank.
bool IsGatedReply(std::string_view recipient, std::string_view own);

// How one message is rewritten; the gate conversions of TVL_TOSS and of
// the gate poll differ only in their rules.
struct GateRules {
  // The new sender; `privateMessage` when the recipient holds '@'.
  std::function<std::string(const std::string& sender, bool privateMessage)>
      Sender;
  // The new recipient of a private message (unset: kept).
  std::function<std::string(const std::string& recipient)> Recipient;
  bool AppendOwnNode = false;  // the own node added to the route
  std::string OwnNode;
};

// Converts every packet matching `sourcePattern` into `target` (appended),
// deleting each converted source; the number of messages.  A message
// whose body ends early is written with the bytes that are there and a
// length line that says so.
int ConvertPackets(const std::string& sourcePattern, const std::string& target,
                   const GateRules& rules,
                   const std::function<void(int)>& onMessage = {});

// `ConvertGatePackets` (mode GATE of TVL_TOSS): \TORVEL\TEMPPKT\*.pkt into
// \TORVEL\TEMPPKT\<gate>, then copied to \TORVEL\NET_TMP\<gate>.PKT (a
// unique name when that is taken).  The poll server name is the gate's
// for the conversion only.
void ConvertGatePackets(const PollNode& poll, std::string_view gate);

}  // namespace torvel
