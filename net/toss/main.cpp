// TVL_TOSS <port> [GATE|TOSS|NOMODEM|ZEIGE|CHECK] [server]
#include "base/program_frame.h"
#include "net/net_program.h"

// Passes default program options, unlike TXT2PKT, and leaves the work to RunNetProgram.
int main(int argc, char** argv) {
  return torvel::RunProgramMain(argc, argv, {}, [](torvel::ProgramContext& c) {
    return torvel::RunNetProgram(c);
  });
}
