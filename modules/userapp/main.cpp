// USERAPP <port> STELLEN|ANTRAG: the new-user application for the caller
// on the node's line.
#include "base/program_frame.h"
#include "modules/module_start/module_start.h"
#include "modules/userapp/application.h"

int main(int argc, char** argv) {
  using namespace torvel;
  ProgramOptions options;
  options.PortIsFirstArgument = false;
  return RunProgramMain(argc, argv, options, [](ProgramContext& context) {
    ModuleStart start = StartCallerModule(context, true);
    TApplicationSession& session = ApplicationSession();
    session.Handover = start.Handover;
    session.Flags = start.Flags;
    const std::string mode = context.Argument(2);
    if (mode == "STELLEN")
      RunNewUserApplication();
    else if (mode == "ANTRAG")
      AskNewUserName();
    EndCallerModule(false);
    return 0;
  });
}
