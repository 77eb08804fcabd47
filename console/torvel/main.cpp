// TORVEL [port]: the sysop's console for one node.
#include "base/program_frame.h"
#include "console/app/console_start.h"

int main(int argc, char** argv) {
  torvel::ProgramOptions options;
  // The console reads its port itself: letters are allowed there.
  options.PortIsFirstArgument = false;
  return torvel::RunProgramMain(
      argc, argv, options,
      [](torvel::ProgramContext& c) { return torvel::RunConsole(c); });
}
