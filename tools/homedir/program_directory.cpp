#include "tools/homedir/program_directory.h"

#include <cstdio>

#include "base/install_tree.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"
#include "tools/common/tool_port.h"

namespace torvel {

void LoadPortSettingsFromCfg(NodeSettings& node, std::string_view port) {
  try {
    LoadPortSettings(
        node, port,
        PortLoaderForm{.SetupFile = {}, .TestUartTableFirst = false});
  } catch (const RunTimeError& error) {
    // The batch knows only 0 and 1 from this program; a run-time error
    // number would read as neither.
    std::fprintf(stderr, "%s\n", DescribeRunTimeError(error).c_str());
    Halt(1);
  }
}

int RunHomeDir(ProgramContext& context) {
  const std::string port = ToolPortFromArgument(context.Argument(1));
  if (!FileExists("ADR&IRQ.TVL"))
    return 0;
  LoadPortSettingsFromCfg(context.Node, port);
  // The drive of the TORVEL= entry stands for the node's drive from here
  // on, also in the fall-backs of the change below.
  const std::string drive =
      (GetEnvValue("TORVEL=") + "\\TORVEL\\PROGRAMM").substr(0, 1);
  SetNodeDriveLetter(drive);
  ChangeToProgramDir(drive + ":\\TORVEL\\PROGRAMM");
  return 0;
}

}  // namespace torvel
