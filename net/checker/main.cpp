// checker [<port>] [GET]
#include "base/program_frame.h"
#include "net/support_programs.h"

// Runs RunChecker under RunProgramMain with default options; the result becomes the exit status.
int main(int argc, char** argv) {
  return torvel::RunProgramMain(argc, argv, {}, [](torvel::ProgramContext& c) {
    return torvel::RunChecker(c);
  });
}
