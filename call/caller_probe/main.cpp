// A caller program of a node in tests: caller_probe <port>
// starts as the caller modules do (the node's settings, the hand-over files
// and call flags of the call, the line), asks the caller for a name and
// then for a key, writes both into PROBE.<port> and ends the call with
// Logoff.
#include <string>

#include "base/handover.h"
#include "base/program_frame.h"
#include "base/serial_driver.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "platform/dos/dos_file.h"

int main(int argc, char** argv) {
  using namespace torvel;
  ProgramOptions options;
  options.LoadsPortSettings = true;
  return RunProgramMain(argc, argv, options, [](ProgramContext& context) {
    PrepareCallState(context.Node);
    TakeHandover(ReadHandoverFiles(context.Port));
    if (auto flags = ReadCallFlags(context.Port))
      TakeCallFlags(*flags);
    CallState().TimeCheckOn = true;
    if (!IsLocalCall() &&
        !OpenPort(context.Node.BaudRate, context.Node.ComNumber))
      return 2;
    const std::string name = ReadCallerLine("Name: ", {.UpperCase = true,
                                                       .MaxLength = 20,
                                                       .SysopKeys = true,
                                                       .NewLineAfter = true});
    const uint8_t key = ReadCallerKey(true, true);
    WriteFileAtomic("PROBE." + context.Port,
                    name + " " + std::string(1, static_cast<char>(key)));
    Logoff();
  });
}
