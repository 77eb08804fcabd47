// BOX's "Nachricht schreiben" on the writers of the mail module.
#pragma once

#include "base/port_settings.h"
#include "box/message_writer.h"

namespace torvel {

// Loads the writers' setup of the node (origin lines, own node name) and
// makes the mail module's writers the engine's.
void UseMailModuleWriters(const NodeSettings& node);

}  // namespace torvel
