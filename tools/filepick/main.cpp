// FILEPICK <port> <drive>: the sysop's file browser for board imports.
#include "base/program_frame.h"
#include "tools/filepick/file_picker.h"

int main(int argc, char** argv) {
  torvel::ProgramOptions options;
  options.PortIsFirstArgument = false;
  return torvel::RunProgramMain(
      argc, argv, options,
      [](torvel::ProgramContext& c) { return torvel::RunFilePicker(c); });
}
