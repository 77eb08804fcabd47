// CALLSTAT <port> [PORT_STATISTIK]: the callers' statistics.  With the
// mode word the day statistics of every node run without prompts (for
// the day in LASTRE.TVL); otherwise the statistics menu.
#include "modules/callstat/hardware.h"
#include "modules/callstat/port_load.h"
#include "modules/callstat/statistics_menu.h"
#include "modules/common/caller_module.h"

int main(int argc, char** argv) {
  using namespace torvel;
  return RunCallerModule(argc, argv, CallerModuleKind::kCallstat,
                         [](CallerModule& module) {
                           if (module.Mode == "PORT_STATISTIK") {
                             ShowAllPortsLoad(false);
                             return;
                           }
                           LinuxHardwareProbe probe;
                           ShowStatisticsMenu(module.Port, probe);
                         });
}
