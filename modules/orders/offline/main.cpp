// ORDEROFF: the order system as a stand-alone program on a customer's own
// PC, on the local screen, with the catalogue files of its start
// directory; the order is kept as BESTELL.UNG for the customer to send.
#include "modules/common/caller_module.h"
#include "modules/orders/order_session.h"

int main(int argc, char** argv) {
  using namespace torvel;
  return RunCallerModule(argc, argv, CallerModuleKind::kOrdersOffline,
                         [](CallerModule& module) {
                           StartOrderSession(module.Port, module.Flags, true);
                           InitOrderSession();
                           RunOrderMenu();
                         });
}
