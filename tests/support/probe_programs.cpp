#include "tests/support/probe_programs.h"

#include <cstdlib>
#include <fstream>

#include "platform/dos/dos_path.h"

namespace torvel::testing {

namespace fs = std::filesystem;

ProbePrograms::ProbePrograms(const TempTree& tree, const fs::path& binDir)
    : tree_(tree),
      probe_(binDir.parent_path() / "tests" / "child_probe"),
      interpreter_(binDir / "COMMAND") {
  SetVariable("PROBE_LOG", (logDirectory_.Path() / "runs.log").string());
  SetVariable("COMSPEC", interpreter_.string());
}

ProbePrograms::~ProbePrograms() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second)
      setenv(it->first.c_str(), it->second->c_str(), 1);
    else
      unsetenv(it->first.c_str());
  }
}

void ProbePrograms::SetVariable(const std::string& name,
                                const std::string& value) {
  const char* old = std::getenv(name.c_str());
  saved_.emplace_back(name,
                      old ? std::optional<std::string>(old) : std::nullopt);
  setenv(name.c_str(), value.c_str(), 1);
}

void ProbePrograms::Install(std::string_view dosPath) {
  std::string directory = DosDirectoryPart(FullDosPath(dosPath));
  if (!directory.empty())
    tree_.MakeDirectories(directory);
  fs::path target = tree_.HostPath(dosPath);
  fs::copy_file(probe_, target, fs::copy_options::overwrite_existing);
}

void ProbePrograms::SetExitCode(const std::string& name, int code) {
  SetVariable("PROBE_EXIT_" + name, std::to_string(code));
}

void ProbePrograms::SetOutput(const std::string& name,
                              const std::string& text) {
  SetVariable("PROBE_OUTPUT_" + name, text);
}

void ProbePrograms::SetChangeDirectory(const std::string& name,
                                       const std::string& dosDir) {
  SetVariable("PROBE_CD_" + name, dosDir);
}

std::vector<std::string> ProbePrograms::Runs() const {
  std::ifstream in(logDirectory_.Path() / "runs.log");
  std::vector<std::string> runs;
  for (std::string line; std::getline(in, line);)
    runs.push_back(line);
  return runs;
}

}  // namespace torvel::testing
