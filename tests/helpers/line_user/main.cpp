// A program of a node in tests: line_user <port> [text]
// loads the node's port settings, opens the node's line through the serial
// driver, sends the text (with "\r" for CR), waits until it is out and
// ends without closing the port itself, as the programs of a node hand the
// line on.  Exit code 2 when the port does not open.
#include <string>

#include "base/port_settings.h"
#include "base/program_frame.h"
#include "base/serial_driver.h"

int main(int argc, char** argv) {
  using namespace torvel;
  ProgramOptions options;
  options.UsesScreen = false;
  return RunProgramMain(argc, argv, options, [](ProgramContext& context) {
    NodeSettings node;
    LoadPortSettings(node, context.Port);
    if (!OpenPort(node.BaudRate, node.ComNumber))
      return 2;
    std::string text = context.Argument(2);
    for (std::size_t at; (at = text.find("\\r")) != std::string::npos;)
      text.replace(at, 2, "\r");
    SendToModem(text);
    FlushOutput();
    return 0;
  });
}
