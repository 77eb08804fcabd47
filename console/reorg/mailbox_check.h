// Command 163 ("Prüfen der Mailbox-Datenbank"): every user who runs a
// mailbox of the mailbox database TVLMBD.TVL gets its telephone number.
#pragma once

#include "base/port_settings.h"

namespace torvel {

// `CheckMailboxDatabase`: in the node's program directory.  A user runs a
// mailbox when its sysop name equals his real name (his user name when
// that is empty) or his user name, upper-cased and without trailing
// blanks; the first such mailbox in file order counts.  ESC ends the check
// after the user in work.  A missing user file is run-time error 2.
void CheckMailboxDatabase(const NodeSettings& node);

}  // namespace torvel
