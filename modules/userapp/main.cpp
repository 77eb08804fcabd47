// USERAPP <port> STELLEN|ANTRAG: the new-user application for the caller
// on the node's line; any other mode word ends at once.
#include "modules/common/caller_module.h"
#include "modules/userapp/application.h"

int main(int argc, char** argv) {
  using namespace torvel;
  return RunCallerModule(argc, argv, CallerModuleKind::kUserapp,
                         [](CallerModule& module) {
                           ApplicationSession().Flags = module.Flags;
                           if (module.Mode == "STELLEN")
                             RunNewUserApplication();
                           else if (module.Mode == "ANTRAG")
                             AskNewUserName();
                         });
}
