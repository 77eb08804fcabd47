// The console's notice line: a short text on the status line that stays
// until the line is drawn again.
#pragma once

#include <string_view>

namespace torvel {

void ShowNotice(std::string_view text);

}  // namespace torvel
