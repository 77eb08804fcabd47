// torvel-install [--demo] <directory>: makes <directory> the drive C: of a
// TORVEL installation (<directory>/TORVEL/...), adding what is missing.
#include <cstdio>
#include <string>

#include "install/installation.h"
#include "platform/runtime/program_exit.h"

int main(int argc, char** argv) {
  torvel::InstallOptions options;
  std::string directory;
  // The last word other than --demo is taken as the directory, so the two may come in either
  // order.
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "--demo")
      options.Demo = true;
    else
      directory = word;
  }
  if (directory.empty()) {
    std::fprintf(stderr, "usage: torvel-install [--demo] <directory>\n");
    return 2;
  }
  try {
    auto report = torvel::InstallOnHostDirectory(directory, options);
    // Errors do not suppress the count below: a run that failed in part may still have added
    // files.
    for (const auto& error : report.Errors)
      std::fprintf(stderr, "torvel-install: %s\n", error.c_str());
    std::printf("%zu entries created in %s\n", report.Created.size(),
                directory.c_str());
    // 0 is a full install, 1 one with errors in the report; a wrong call has returned 2 above.
    return report.Ok() ? 0 : 1;
  } catch (const torvel::ProgramExit& exit) {
    return exit.Code;
  } catch (const torvel::RunTimeError& error) {
    std::fprintf(stderr, "%s\n", torvel::DescribeRunTimeError(error).c_str());
    return error.Code();
  }
}
