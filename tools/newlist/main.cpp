// NEWLIST <DD.MM.YYYY> <HH:MM:SS>: the new files of the file boards, posted.
#include "base/program_frame.h"
#include "tools/newlist/new_files_list.h"

int main(int argc, char** argv) {
  torvel::ProgramOptions options;
  options.PortIsFirstArgument = false;
  options.UsesScreen = false;
  return torvel::RunProgramMain(
      argc, argv, options,
      [](torvel::ProgramContext& c) { return torvel::RunNewList(c); });
}
