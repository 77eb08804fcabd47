// ORDERS <port>: the order system for the caller on the node's line.
#include "base/handover.h"
#include "base/program_frame.h"
#include "call/call_state.h"
#include "modules/module_start/module_start.h"
#include "modules/orders/order_session.h"
#include "platform/dos/dos_state.h"

int main(int argc, char** argv) {
  using namespace torvel;
  ProgramOptions options;
  options.PortIsFirstArgument = false;
  return RunProgramMain(argc, argv, options, [](ProgramContext& context) {
    const std::string startDirectory = GetCurrentDirectory();
    ModuleStart start = StartCallerModule(context, false);
    TOrderSession& session = OrderSession();
    session.Port = start.Port;
    session.DealerPrices = start.Flags.DealerPrices != 0;
    session.MayOrder = start.Flags.MayOrder != 0;
    session.ZmodemFileSwitch = start.Flags.ZmodemFileSwitch != 0;
    if (start.Handover.Poll)
      session.OwnNode = start.Handover.Poll->OwnNode.Get();
    InitOrderSession();
    RunOrderMenu();
    EndCallerModule(true);
    ChangeDirectory(startDirectory);
    return 0;
  });
}
