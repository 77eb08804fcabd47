/*
 * Connects the batch interpreter to the real system: its questions about drives, files, programs
 * and variables are passed on to the DOS layer, to RunDosProgram and to the process environment.
 * The methods keep no state here; the current directories belong to the DOS layer and the
 * variables to the environment, which started programs inherit. Failures come back as false,
 * nullopt or a count of 0.
 */
#include <cstdlib>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/exec/batch_interpreter.h"

// Declared outside the namespace so that it names the C library's variable.
extern char** environ;

namespace torvel {

std::string DosBatchServices::CurrentDirectory(char drive) {
  return GetCurrentDirectory(drive);
}

bool DosBatchServices::ChangeDrive(char drive) {
  return SetCurrentDrive(drive);
}

bool DosBatchServices::ChangeDirectory(const std::string& dosPath) {
  return ChangeDriveDirectory(dosPath);
}

// A name without wildcards is asked for directly; a pattern such as *.BAK is true as soon as one
// file matches.
bool DosBatchServices::FileExists(const std::string& dosPattern) {
  if (!HasDosWildcard(dosPattern)) {
    DosFileInfo info = GetDosFileInfo(dosPattern);
    // IF EXIST finds files and devices (the old "DIR\NUL" test), not
    // directories.
    return info.Exists && (!info.IsDirectory || info.IsDevice);
  }
  return AnyFileMatches(dosPattern);
}

// Deletes what the pattern matches and gives the number deleted. A file that cannot be deleted is
// left out of the count and does not stop the others.
int DosBatchServices::DeleteFiles(const std::string& dosPattern) {
  auto files = FindFiles(dosPattern);
  if (!files)
    return 0;
  std::string directory = DosDirectoryPart(dosPattern);
  int deleted = 0;
  for (const FoundFile& file : *files) {
    std::string path = directory;
    // No backslash after a colon: "C:" + "A.TXT" means the current directory of C:, while
    // "C:\A.TXT" would be its root.
    if (!path.empty() && path.back() != '\\' && path.back() != ':')
      path += '\\';
    path += file.Name;
    if (DeleteDosFile(path) == kDosOk)
      ++deleted;
  }
  return deleted;
}

std::optional<std::vector<std::string>> DosBatchServices::ReadBatchFile(
    const FoundProgram& batch) {
  auto lines = ReadTextLines(batch.DosName);
  // nullopt means the file could not be read; an empty batch file gives an empty list instead.
  if (!lines)
    return std::nullopt;
  return std::move(*lines);
}

std::optional<FoundProgram> DosBatchServices::FindProgram(
    const std::string& name) {
  return FindDosProgram(name);
}

std::optional<std::filesystem::path> DosBatchServices::OutputFile(
    const std::string& dosName) {
  auto resolved = ResolveDosPath(dosName);
  if (!resolved)
    return std::nullopt;
  // A device has no host file to write to, so output redirected to one is discarded.
  if (resolved->IsDevice)
    return std::filesystem::path("/dev/null");
  return std::filesystem::path(resolved->Host);
}

ProcessResult DosBatchServices::RunProgram(
    const FoundProgram& program, const std::vector<std::string>& arguments,
    const std::optional<OutputRedirection>& output) {
  return RunDosProgram(program, arguments, output);
}

std::optional<std::string> DosBatchServices::GetVariable(
    const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value)
    return std::nullopt;
  // Copied at once, because a later setenv or unsetenv may make the pointer from getenv invalid.
  return std::string(value);
}

// nullopt removes the variable, while an empty string keeps it, set to nothing.
void DosBatchServices::SetVariable(const std::string& name,
                                   const std::optional<std::string>& value) {
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
}

std::vector<std::string> DosBatchServices::Variables() {
  std::vector<std::string> variables;
  // Entries come as "NAME=value" and a null pointer ends the list; environ itself can be null
  // after the environment was cleared.
  for (char** entry = environ; entry && *entry; ++entry)
    variables.emplace_back(*entry);
  return variables;
}

}  // namespace torvel
