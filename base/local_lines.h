// What the settings, user and board units show on the local screen while
// they work: a plain line, and the waiting box held for a while.
#pragma once

#include <string_view>

namespace torvel {

// The text and a line end at the cursor, as WriteLn puts it.
void WriteLocalLine(std::string_view text);

// `ShowWaitBox` with `text`, the beep when asked, then the wait.
void ShowWaitBoxFor(std::string_view text, int milliseconds, bool beep);

}  // namespace torvel
