// DORNAT <port> ANRUFER: writes the top-callers list ANRUFER.TXT into the
// program directory, where the statistics menu shows it.
#include "base/install_tree.h"
#include "base/program_frame.h"
#include "modules/dornat/top_callers.h"

int main(int argc, char** argv) {
  using namespace torvel;
  ProgramOptions options;
  options.UsesScreen = false;
  return RunProgramMain(argc, argv, options, [](ProgramContext& context) {
    if (context.Argument(2) != "ANRUFER")
      return 0;
    ChangeToProgramDir("\\TORVEL\\PROGRAMM");
    WriteTopCallers();
    return 0;
  });
}
