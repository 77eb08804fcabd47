// A program of a node in tests: line_user <com> <baud> [text]
// opens the node's port through the serial driver, sends the text (with
// "\r" for CR), waits until it is out and ends without closing the port
// itself, as the programs of a node hand the line on.  Exit code 2 when
// the port does not open.
#include <cstdlib>
#include <string>

#include "base/serial_driver.h"

int main(int argc, char** argv) {
  using namespace torvel;
  if (argc < 3)
    return 3;
  int com = std::atoi(argv[1]);
  InitSerialUnit();
  if (com >= 1 && com <= 8)
    SerialState().PortTable[static_cast<std::size_t>(com - 1)].Base = 0x3F8;
  if (!OpenPort(std::atoi(argv[2]), com))
    return 2;
  if (argc > 3) {
    std::string text = argv[3];
    for (std::size_t at; (at = text.find("\\r")) != std::string::npos;)
      text.replace(at, 2, "\r");
    SendToModem(text);
    FlushOutput();
  }
  return 0;
}
