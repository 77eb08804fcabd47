// TVLMBD <port> [ANTRAG]: the mailbox database for the caller on the
// node's line; ANTRAG enters the new user's own mailbox and ends.
#include "base/program_frame.h"
#include "modules/module_start/module_start.h"
#include "modules/tvlmbd/mailbox_menu.h"

int main(int argc, char** argv) {
  using namespace torvel;
  ProgramOptions options;
  options.PortIsFirstArgument = false;
  return RunProgramMain(argc, argv, options, [](ProgramContext& context) {
    ModuleStart start = StartCallerModule(context, false);
    MailboxSession().ZmodemFileSwitch = start.Flags.ZmodemFileSwitch != 0;
    if (context.Argument(2) == "ANTRAG")
      EnterOwnMailbox();
    else
      InitMailboxDatabase();
    EndCallerModule(true);
    return 0;
  });
}
