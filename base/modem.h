// AT commands to a Hayes modem on the node's line, with the answer reduced
// to one word.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

// Sends the command and waits for the modem's answer: "OK", "CONNECT",
// "RING", "NO CARRIER", "BUSY", "ERROR" or, after ESC on the local
// keyboard, "CANCEL" (the port is then closed).  limitSeconds 0 waits without a
// limit; a limit that runs out gives "NO CARRIER".  The command uses the
// program's login time as its stopwatch.
std::string SendModemCommand(std::string_view command, int limitSeconds);

}  // namespace torvel
