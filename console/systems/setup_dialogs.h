// The console's setup dialogs over the box's settings files: the general
// box setup (TVL_SETUP.CFG), the node's modem (TVLMODEM.<port>), the net
// standard settings (POLL.TVL), the defaults for new net boards
// (NET_STAND.TVL), the external programs (EXT.TVL) and the binary transfer
// protocols (TVLPROT.TVL).  Each reads its file (a missing one gives an
// empty record), and writes it whole when the dialog is left with OK.
#pragma once

#include "base/port_settings.h"

namespace torvel {

// The dialogs give true when they saved; the node's settings in memory
// then hold the saved record where they keep one.
bool EditBoxSetup(NodeSettings& node);
bool EditModemSetup(NodeSettings& node);
bool EditNetStandardSettings(const NodeSettings& node);
bool EditNetBoardDefaults(const NodeSettings& node);
bool EditExternalPrograms(const NodeSettings& node);

// The list of the binary transfer protocols with insert, edit and delete.
void EditTransferProtocols(const NodeSettings& node);

}  // namespace torvel
