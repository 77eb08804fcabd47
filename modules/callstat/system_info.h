// The system-information screen: the box's counts from the files the
// online mailbox and the reorganisation keep, and the machine it runs on.
#pragma once

#include "modules/callstat/hardware.h"

namespace torvel {

// `ShowSystemInfo`: the screen, then the continue prompt.
void ShowSystemInfo(HardwareProbe& probe);

}  // namespace torvel
