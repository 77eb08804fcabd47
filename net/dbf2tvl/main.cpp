// DBF2TVL <POINTS|WELT|NEW_BLISTE|BRETTER|NETMAILS|MELT> [<port>]
#include "base/program_frame.h"
#include "net/net_list_tool.h"

// Runs RunNetListTool under RunProgramMain; the mode is the first argument here, so
// PortIsFirstArgument is switched off.
int main(int argc, char** argv) {
  torvel::ProgramOptions options;
  options.PortIsFirstArgument = false;
  return torvel::RunProgramMain(
      argc, argv, options,
      [](torvel::ProgramContext& c) { return torvel::RunNetListTool(c); });
}
