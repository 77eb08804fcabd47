// Small text helpers of the network program's files and bodies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/text_file.h"

namespace torvel {

// The lines of a text file; none when it is missing.
std::vector<std::string> TextLinesIfPresent(
    std::string_view dosPath, std::size_t maxLength = kMaxLineLength);

// The lines of a text held in memory: CR LF or LF end a line; with
// `ctrlZEnds` a Ctrl-Z ends the text, as for a text file; each line cut to
// `maxLength`.
std::vector<std::string> TextLinesOf(std::string_view text, bool ctrlZEnds,
                                     std::size_t maxLength = kUnlimitedLine);

}  // namespace torvel
