// KOLBURT <word> [<level>] [<port>]
#include "base/program_frame.h"
#include "tools/kolburt/top_lists.h"

int main(int argc, char** argv) {
  torvel::ProgramOptions options;
  options.PortIsFirstArgument = false;
  options.UsesScreen = false;
  // The first argument is the word that selects the job, not a port; RunKolburt picks the port out
  // of the words itself.
  return torvel::RunProgramMain(
      argc, argv, options, [](torvel::ProgramContext& c) {
        std::vector<std::string> words(c.Arguments.begin(), c.Arguments.end());
        return torvel::RunKolburt(words);
      });
}
