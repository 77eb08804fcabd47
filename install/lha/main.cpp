// The stand-in installed as the outside program LHA of the tree.
#include "base/program_frame.h"
#include "install/outside_programs.h"

int main(int argc, char** argv) {
  torvel::ProgramOptions options;
  options.PortIsFirstArgument = false;
  options.UsesScreen = false;
  return torvel::RunProgramMain(
      argc, argv, options, [](torvel::ProgramContext& context) {
        return torvel::RunLhaStandIn(context.Arguments);
      });
}
