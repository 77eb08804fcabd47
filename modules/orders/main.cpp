// ORDERS <port>: the order system for the caller on the node's line.
#include "modules/common/caller_module.h"
#include "modules/orders/order_session.h"

int main(int argc, char** argv) {
  using namespace torvel;
  return RunCallerModule(argc, argv, CallerModuleKind::kOrdersOnline,
                         [](CallerModule& module) {
                           StartOrderSession(module.Port, module.Flags, false);
                           InitOrderSession();
                           RunOrderMenu();
                         });
}
