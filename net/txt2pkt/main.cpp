// TXT2PKT <source file> <sender> <sender> <recipient> <subject words...>
#include "base/program_frame.h"
#include "net/support_programs.h"

int main(int argc, char** argv) {
  torvel::ProgramOptions options;
  options.PortIsFirstArgument = false;
  options.UsesScreen = false;
  return torvel::RunProgramMain(
      argc, argv, options,
      [](torvel::ProgramContext& c) { return torvel::RunTextToPacket(c); });
}
