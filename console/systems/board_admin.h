// The console's board administration (command 110): the boards of
// bretter.TVL in a list, with new boards made together with their
// directory, boards edited in place and boards deleted after a question.
#pragma once

#include "base/port_settings.h"

namespace torvel {

// `OpenBoardManagement`: the window "BRETT-VERWALTUNG:".
void OpenBoardManagement(const NodeSettings& node);

}  // namespace torvel
