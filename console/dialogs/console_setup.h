// Routines of the console that lie outside this folder but that dialogs
// here start: the console sets them at its start.
#pragma once

#include <functional>

namespace torvel {

// The first-start setup, which creates EXT.TVL among others; empty until
// the console sets it.
using FirstStartSetupRoutine = std::function<void()>;
void SetFirstStartSetup(FirstStartSetupRoutine routine);
const FirstStartSetupRoutine& FirstStartSetup();

}  // namespace torvel
