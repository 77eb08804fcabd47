// The port argument of the file-area tools: the node's port text, cut to
// three characters, "001" when it is missing or empty.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

// The port becomes a file extension (TVLT.<port>, TVLMODEM.<port>), so a
// word that is not all letters and digits is taken as "001" too.
std::string ToolPortFromArgument(std::string_view argument);

}  // namespace torvel
