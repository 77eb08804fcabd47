// HOMEDIR [port]: back to the program directory for the calling batch.
#include "base/program_frame.h"
#include "tools/homedir/program_directory.h"

int main(int argc, char** argv) {
  torvel::ProgramOptions options;
  options.PortIsFirstArgument = false;
  options.UsesScreen = false;
  return torvel::RunProgramMain(
      argc, argv, options,
      [](torvel::ProgramContext& c) { return torvel::RunHomeDir(c); });
}
