// TVLMBD <port> [ANTRAG]: the mailbox database for the caller on the
// node's line; ANTRAG enters the new user's own mailbox and ends.
#include "modules/common/caller_module.h"
#include "modules/tvlmbd/mailbox_menu.h"

int main(int argc, char** argv) {
  using namespace torvel;
  return RunCallerModule(
      argc, argv, CallerModuleKind::kTvlmbd, [](CallerModule& module) {
        MailboxSession().ZmodemFileSwitch = module.Flags.ZmodemFileSwitch != 0;
        if (module.Mode == "ANTRAG")
          EnterOwnMailbox();
        else
          InitMailboxDatabase();
      });
}
