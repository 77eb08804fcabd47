// GATPOL [port] [EINGANG] [server]
#include "base/program_frame.h"
#include "net/gatpol/gate_poll.h"

// The exit code of RunGatePoll is passed back through RunProgramMain.
int main(int argc, char** argv) {
  return torvel::RunProgramMain(argc, argv, {}, [](torvel::ProgramContext& c) {
    return torvel::RunGatePoll(c);
  });
}
