// AT commands to a Hayes modem on the node's line, with the answer reduced
// to one word.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

// The local keys the modem commands watch: ESC cancels a command.
class ModemKeys {
 public:
  virtual ~ModemKeys() = default;
  virtual bool KeyPressed() = 0;
  virtual char ReadKey() = 0;
};

// The keys of the program's keyboard (nullptr: none); a test gives its own.
void SetModemKeys(ModemKeys* keys);

// Sends the command and waits for the modem's answer: "OK", "CONNECT",
// "RING", "NO CARRIER", "BUSY", "ERROR" or, after ESC, "CANCEL" (the port
// is then closed).  limitSeconds 0 waits without a limit; a limit that
// runs out gives "NO CARRIER".  The command uses the program's login time
// as its stopwatch.
std::string SendModemCommand(std::string_view command, int limitSeconds);

}  // namespace torvel
