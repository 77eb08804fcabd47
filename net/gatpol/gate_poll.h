// GATPOL: one poll of a second server (a gate).  The mail the network
// program collected for that server is rewritten so that this box's users
// appear under the box in the other net, packed and sent with the poll
// routine of the network program; what comes back is rewritten into one
// packet that the network program distributes as gate mail.
#pragma once

#include <string>
#include <vector>

#include "base/program_frame.h"
#include "net/poll/poll_node.h"

namespace torvel {

// The settings of one gate poll: POLL.TVL with GATPOL.INI read over it.
struct GatePoll {
  PollNode& Poll;
  std::string Server;      // the second server's node name (the gate)
  bool Gating = true;      // line 10 of GATPOL.INI is not "NEIN"
  std::string GatingText;  // line 10 as written
};

// Reads the ten lines of GATPOL.INI in the current directory over the poll
// settings; false when the file is missing.
bool ReadGatePollIni(TPollSettings& poll, std::string& gatingText);

// `GateOutgoingMail`: \TORVEL\SEND\*.PKT rewritten for the gate into one
// packet, packed into \TORVEL\<server>\PUFFER.LZH.
void GateOutgoingMail(const GatePoll& gate);

// `GateIncomingMail`: \TORVEL\TEMPPKT\*.PKT from the gate rewritten into
// \TORVEL\NET_TMP\POLLDAT.<port>.  While it runs NET_TMP\STOP.TVL holds
// the distribution back.
void GateIncomingMail(const GatePoll& gate);

// `RunGatePoll`: the program; the exit code.
int RunGatePoll(ProgramContext& context);

}  // namespace torvel
