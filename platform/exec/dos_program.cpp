/*
 * Finds programs by DOS rules and runs them with the DOS state passed to the child and back. A
 * search builds candidate paths and lets ExistingProgram accept the first that resolves to a
 * regular host file. RunDosProgram wraps RunProcess in a StateFile, which names a temporary file
 * in the environment, saves our state there, loads what the child left and then restores the
 * variable. The command interpreter is found through COMSPEC and run the same way. The checks for
 * plain names keep outside file names from being read as more than one word of a command line.
 */
#include "platform/exec/dos_program.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/exec/batch_line.h"

namespace torvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStateVariable = "TORVEL_DOSSTATE";
// The order is the search order: with A.COM and A.BAT in one directory, the name A finds A.COM.
constexpr std::array<std::string_view, 3> kProgramExtensions = {".COM", ".EXE",
                                                                ".BAT"};

bool EndsWithBat(std::string_view dosName) {
  std::string name = DosNamePart(dosName);
  // The length test keeps a file named just ".BAT" from counting as a batch file. The comparison
  // is for capitals, so a lower-case name would not match.
  return name.size() > 4 && name.ends_with(".BAT");
}

// The one place where a path becomes a FoundProgram: devices, directories and missing files are
// all refused here.
std::optional<FoundProgram> ExistingProgram(std::string_view dosPath) {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved || !resolved->Exists || resolved->IsDevice)
    return std::nullopt;
  // With an error code the check gives false on a host failure instead of throwing.
  std::error_code error;
  if (!fs::is_regular_file(resolved->Host, error))
    return std::nullopt;
  FoundProgram program;
  program.DosName = resolved->Dos.ToString();
  program.HostPath = resolved->Host;
  program.IsBatchFile = EndsWithBat(program.DosName);
  return program;
}

std::optional<FoundProgram> FindInDirectory(std::string_view directory,
                                            std::string_view name) {
  std::string base(directory);
  // An empty directory adds nothing, so the name is resolved as it stands. "C:" gets no backslash,
  // which would turn the current directory of C: into its root.
  if (!base.empty() && base.back() != '\\' && base.back() != ':')
    base += '\\';
  base += name;
  // The dot is looked for in the last component alone, so "A.B\PROG" still tries the extensions. A
  // name with a dot gets a single attempt.
  if (DosNamePart(name).find('.') != std::string::npos)
    return ExistingProgram(base);
  for (auto extension : kProgramExtensions)
    if (auto program = ExistingProgram(base + std::string(extension)))
      return program;
  return ExistingProgram(base);
}

bool NamesAPlace(std::string_view name) {
  return name.find('\\') != std::string_view::npos ||
         name.find('/') != std::string_view::npos ||
         (name.size() >= 2 && name[1] == ':');
}

// The DOS directories of PATH; a host PATH ("/usr/bin:/bin") is none.
std::vector<std::string> DosSearchPath() {
  const char* path = std::getenv("PATH");
  std::vector<std::string> directories;
  if (!path)
    return directories;
  std::string_view rest(path);
  while (!rest.empty()) {
    std::size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    // A colon at index 1 belongs to a drive letter; one further on separates a host list. "C:\DOS"
    // is kept, "bin:sbin" is passed over.
    bool hostStyle = entry.find('/') != std::string_view::npos ||
                     entry.find(':', 2) != std::string_view::npos;
    if (!entry.empty() && !hostStyle)
      directories.emplace_back(entry);
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }
  return directories;
}

// A host file for the DOS state of one child, gone with the object.
class StateFile {
 public:
  StateFile() {
    // mkstemp needs the six X at the end of the pattern and replaces them in place, so pattern
    // holds the real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "TVLSTXXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd >= 0) {
      // Just the name is needed, since the state is written and read by path. If no file could be
      // made, path_ stays empty, and HandOver and TakeBack do nothing.
      close(fd);
      path_ = pattern;
    }
    if (const char* previous = std::getenv(kStateVariable))
      previous_ = previous;
  }
  ~StateFile() {
    // The earlier value has to come back: COMMAND may itself have been started with a state file,
    // and its own SaveDosStateFile at the end must reach the parent's file, not this one.
    if (previous_)
      setenv(kStateVariable, previous_->c_str(), 1);
    else
      unsetenv(kStateVariable);
    if (!path_.empty())
      unlink(path_.c_str());
  }
  // A copy would delete the file and reset the variable a second time.
  StateFile(const StateFile&) = delete;
  StateFile& operator=(const StateFile&) = delete;

  // Names the file for the child and writes our state into it.
  void HandOver() {
    if (path_.empty())
      return;
    // The variable is set first, because SaveDosStateFile gets no path and must find the new file
    // through it.
    setenv(kStateVariable, path_.c_str(), 1);
    SaveDosStateFile();
  }
  // Must be called before the object goes, while the variable still names the file and the file
  // exists.
  void TakeBack() {
    if (!path_.empty())
      LoadDosStateFile();
  }

 private:
  std::string path_;
  std::optional<std::string> previous_;
};

fs::path RunningProgramDirectory() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace

// Takes off a drive letter and one leading backslash, then checks each component: "C:\A\B.TXT" is
// checked as "A" and "B.TXT". "C:", "\" and the empty name leave no component and are refused.
bool IsPlainCommandFileName(std::string_view dosPath) {
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    char drive = rest[0];
    bool letter =
        (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    if (!letter)
      return false;
    rest.remove_prefix(2);
  }
  if (!rest.empty() && rest.front() == '\\')
    rest.remove_prefix(1);
  if (rest.empty())
    return false;
  while (true) {
    std::size_t end = rest.find('\\');
    if (!IsPlainDosFileName(rest.substr(0, end)))
      return false;
    if (end == std::string_view::npos)
      return true;
    rest.remove_prefix(end + 1);
  }
}

bool AppendFileNameWord(std::string& commandLine, std::string_view dosPath) {
  // Checked before the line is touched, so a refused name leaves no stray blank behind.
  if (!IsPlainCommandFileName(dosPath))
    return false;
  commandLine += ' ';
  commandLine += dosPath;
  return true;
}

std::optional<FoundProgram> FindDosProgram(std::string_view name) {
  if (name.empty())
    return std::nullopt;
  // A name with a place gets no second chance in the search path, even when nothing is found
  // there.
  if (NamesAPlace(name))
    return FindInDirectory("", name);
  if (auto program = FindInDirectory("", name))
    return program;
  for (const auto& directory : DosSearchPath())
    if (auto program = FindInDirectory(directory, name))
      return program;
  return std::nullopt;
}

std::optional<FoundProgram> FindExactDosProgram(std::string_view name) {
  if (name.empty())
    return std::nullopt;
  return ExistingProgram(name);
}

ProcessResult RunDosProgram(const FoundProgram& program,
                            const std::vector<std::string>& arguments,
                            const std::optional<OutputRedirection>& output) {
  ProcessRequest request;
  request.Program = program.HostPath;
  request.Arguments = arguments;
  request.Output = output;
  StateFile state;
  state.HandOver();
  ProcessResult result = RunProcess(request);
  // If the child could not be started, the file still holds what HandOver wrote, so loading it
  // brings back our own state.
  state.TakeBack();
  return result;
}

std::optional<FoundProgram> FindCommandInterpreter() {
  const char* comspec = std::getenv("COMSPEC");
  if (!comspec || !*comspec) {
    FoundProgram program;
    program.HostPath = RunningProgramDirectory() / "COMMAND";
    program.DosName = "COMMAND";
    std::error_code error;
    if (!fs::is_regular_file(program.HostPath, error))
      return std::nullopt;
    return program;
  }
  // A host path is taken without looking whether it exists; a missing one shows up as the
  // ExecError of the run.
  if (comspec[0] == '/') {
    FoundProgram program;
    program.HostPath = comspec;
    program.DosName = comspec;
    return program;
  }
  return FindExactDosProgram(comspec);
}

ProcessResult RunCommandInterpreter(std::string_view commandLine) {
  auto interpreter = FindCommandInterpreter();
  if (!interpreter)
    return ProcessResult{kDosFileNotFound, 0};
  // The whole line travels as one argument, so its blanks reach the interpreter unchanged.
  return RunDosProgram(*interpreter, {"/C", std::string(commandLine)});
}

}  // namespace torvel
