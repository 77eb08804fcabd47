// The statistics menu of CALLSTAT: the menu picture, a pick list of ten
// items and the screen or list behind the chosen one, until the caller
// goes back to the mailbox; and the birthday list of the current month.
#pragma once

#include <string>
#include <string_view>

#include "modules/callstat/hardware.h"

namespace torvel {

// `ShowStatisticsMenu` for the caller on node `port` (the normalised port
// of the command line).
void ShowStatisticsMenu(std::string_view port, HardwareProbe& probe);

// `ShowBirthdays`: the users of TVLUser.TVL born in this month on today
// or a later day, in file order.
void ShowBirthdays();

// The command line of the menu's first item.
std::string TopCallersCommand(std::string_view port);

}  // namespace torvel
