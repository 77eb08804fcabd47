// A stand-in for an outside program in tests.  Copied into a test's tree
// under the name of the program it stands for (ZM.EXE, KOLBURT.EXE, ...),
// it appends one line to the file named by PROBE_LOG:
//   <NAME> <host working directory> <argument>|<argument>|...
// writes PROBE_OUTPUT_<NAME> to its standard output, changes the DOS
// directory to PROBE_CD_<NAME> (and leaves that to its caller, as our
// programs do), and ends with the exit code in PROBE_EXIT_<NAME> (NAME the
// upper-cased file name without extension), else 0.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"

namespace {

std::string ProgramName() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string name = self.stem().string();
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = ProgramName();
  if (const char* log = std::getenv("PROBE_LOG")) {
    std::ofstream out(log, std::ios::app);
    out << name << ' ' << std::filesystem::current_path().string() << ' ';
    for (int i = 1; i < argc; ++i)
      out << (i > 1 ? "|" : "") << argv[i];
    out << '\n';
  }
  if (const char* text = std::getenv(("PROBE_OUTPUT_" + name).c_str()))
    std::fputs(text, stdout);
  if (const char* directory = std::getenv(("PROBE_CD_" + name).c_str())) {
    torvel::InitDosEnvironment();
    if (!torvel::ChangeDirectory(directory))
      return 99;
    torvel::SaveDosStateFile();
  }
  if (const char* code = std::getenv(("PROBE_EXIT_" + name).c_str()))
    return std::atoi(code);
  return 0;
}
