// BOX <port> [SYSOP LOKAL | LOKAL LOKAL]: the online mailbox of one node.
#include "base/program_frame.h"
#include "box/box_call.h"

int main(int argc, char** argv) {
  using namespace torvel;
  ProgramOptions options;
  options.LoadsPortSettings = true;
  return RunProgramMain(argc, argv, options, [](ProgramContext& context) {
    return RunBox(context);
  });
}
