// The time check of every caller input loop: online minutes, remaining
// seconds, the warnings at 5, 2 and 1 minutes, the end of the call when
// the time is used up or a system event is due, and the sysop's status row
// on the console; and the caller's status line on row 1.
#pragma once

#include <cstdint>
#include <string>

namespace torvel {

// What the sysop keys and the status row show, computed from the call
// state without acting on it.
void UpdateRemainingSeconds();

// Runs only when TimeCheckOn is set; may end the call (Logoff).
void CheckTime();
void WarnTimeLeft();
void ShowStatusLine();

// Whether an event starting at `startSeconds` (since midnight) is due at
// `nowSeconds`: from 60 seconds before its start up to the start, also
// across midnight.
bool IsEventDue(int32_t startSeconds, int32_t nowSeconds);

// The console's row 25 as the time check writes it.
std::string SysopStatusRowText();

}  // namespace torvel
