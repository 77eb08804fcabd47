// The sysop's user panel: in the 43/50-line mode the caller's 25 rows stay
// on top and rows 26 to 43 show the caller's record and the state of the
// call, written straight into the screen buffer; nothing of it reaches
// the caller.
#pragma once

#include <cstdint>

namespace torvel {

// Frame, labels and values; nothing outside the 43/50-line mode.
void ShowUserPanel();
// The values only, in every pass of the key input and of the time check.
void FillUserPanel();

// The 43/50-line mode with the panel, and back to 80 x 25; the screen's
// contents stay.
void EnterLargeScreen();
void LeaveLargeScreen();

// The free memory the panel shows: what the host reports as available.
int64_t FreeMemoryBytes();

}  // namespace torvel
