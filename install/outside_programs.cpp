/*
 * Translates the DOS command lines of the archiver and the Z-modem program into runs of host
 * programs. Both entry points sort the words, resolve DOS paths to host paths, find the host
 * program and hand the work to RunHost, which starts a child process, waits for it and returns its
 * exit code. Exit code 2 stands for a bad call and 127 for a run that could not begin, whether the
 * program was not found or the child failed to start it.
 */
#include "install/outside_programs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/serial/serial_line.h"
#include "platform/serial/simulated_line.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace fs = std::filesystem;

namespace {

constexpr int kUsage = 2;
constexpr int kNotStarted = 127;

void Say(const char* program, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", program, Cp437ToUtf8(text).c_str());
}

// A program of the host's search path.
std::string FindHostProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // For "/usr/bin:/bin" the entries end at 8 and 13; start then becomes 14, past the size of 13,
  // and the loop ends.
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos)
      end = list.size();
    fs::path candidate = fs::path(list.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
    start = end + 1;
  }
  return {};
}

// These share RunHost's `line` parameter with real descriptors, which are never negative.
constexpr int kQuiet = -1;       // output to the error channel
constexpr int kKeepOutput = -2;  // output where ours goes

// Runs `program` with `arguments` in `directory`; `line` (when >= 0)
// becomes its standard input and output.  Its exit code.
int RunHost(const std::string& program,
            const std::vector<std::string>& arguments,
            const std::string& directory, int line) {
  pid_t pid = fork();
  if (pid < 0)
    return kNotStarted;
  if (pid == 0) {
    if (line >= 0) {
      dup2(line, 0);
      dup2(line, 1);
      // If `line` were 0 or 1, closing it would take away the channel just set up.
      if (line > 2)
        close(line);
    } else {
      // The archiver asks nothing of a batch run: it reads no keys.
      int null = open("/dev/null", O_RDONLY);
      if (null >= 0)
        dup2(null, 0);
      // The screen of the program that started the archiver belongs to
      // that program.
      if (line == kQuiet)
        dup2(2, 1);
    }
    // An empty directory leaves the child where the parent is. _exit ends the child without
    // flushing stdio buffers copied from the parent or running its exit handlers.
    if (!directory.empty() && chdir(directory.c_str()) != 0)
      _exit(kNotStarted);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& word : arguments)
      argv.push_back(const_cast<char*>(word.c_str()));
    // execv needs the null at the end and returns only on failure. No shell is involved, so a name
    // with blanks stays one argument.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(kNotStarted);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status))
    return WEXITSTATUS(status);
  // A child ended by a signal gives 128 plus the signal number: SIGKILL, 9, becomes 137.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string HostPathOf(const std::string& dosPath) {
  auto resolved = ResolveDosPath(dosPath);
  return resolved ? resolved->Host : std::string();
}

std::string HostArchiver() {
  // A set, non-empty TORVEL_LHA goes before the search path. execv does no search of its own, so
  // the variable has to hold a path.
  if (const char* own = std::getenv("TORVEL_LHA"); own && *own)
    return own;
  return FindHostProgram("lha");
}

// The files of the DOS patterns, grouped by their host directory, so that
// the archive holds bare names.
std::map<std::string, std::vector<std::string>> FilesByDirectory(
    const std::vector<std::string>& patterns) {
  std::map<std::string, std::vector<std::string>> groups;
  for (const std::string& pattern : patterns) {
    // The directory of the pattern as it stands ("C:\TORVEL\NET\", "C:",
    // or nothing for the current directory); wildcards are no path.
    std::size_t cut = pattern.find_last_of("\\:");
    // "C:\TORVEL\NET\*.PKT" gives "C:\TORVEL\NET\", to which each found name is joined.
    std::string dir =
        cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    auto found = FindFiles(pattern);
    if (!found)
      continue;
    for (const FoundFile& file : *found) {
      if (file.IsDirectory)
        continue;
      std::string host = HostPathOf(dir + file.Name);
      if (host.empty())
        continue;
      fs::path path(host);
      groups[path.parent_path().string()].push_back(path.filename().string());
    }
  }
  return groups;
}

}  // namespace

int RunLhaStandIn(const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  // With the /switches dropped, words[0] is the command and words[1] the archive.
  for (const std::string& word : arguments)
    if (!word.empty() && word[0] != '/')
      words.push_back(word);
  if (words.size() < 2) {
    Say("LHA", "Aufruf: LHA A|U|E|L <Archiv> [Dateien...]");
    return kUsage;
  }
  std::string archiver = HostArchiver();
  if (archiver.empty()) {
    Say("LHA", "no LZH archiver (lha) on this machine");
    return kNotStarted;
  }
  std::string command = UpperCaseText(words[0]);
  std::string archive = words[1];
  // Only the last part of the path is searched for a dot: MAIL becomes MAIL.LZH, MAIL.001 stays.
  if (ExtractFileName(archive).find('.') == std::string::npos)
    archive += ".LZH";
  std::string host = HostPathOf(archive);
  if (host.empty()) {
    Say("LHA", archive + ": no such path");
    return kUsage;
  }
  // RunHost changes the directory before it starts the archiver; a relative archive path would
  // then point elsewhere.
  host = fs::absolute(host).string();
  std::string current = HostPathOf(GetCurrentDirectory());
  if (command == "E" || command == "X")
    return RunHost(archiver, {"eifq", host}, current, kQuiet);
  if (command == "L" || command == "V")
    return RunHost(archiver, {"l", host}, current, kKeepOutput);
  if (command != "A" && command != "U") {
    Say("LHA", "unknown command " + command);
    return kUsage;
  }
  std::vector<std::string> patterns(words.begin() + 2, words.end());
  auto groups = FilesByDirectory(patterns);
  if (groups.empty()) {
    Say("LHA", "no files to add");
    return 1;
  }
  // The host archiver keeps the archive it replaced as <name>.bak; the
  // DOS archiver left no such file behind.
  fs::path backup = fs::path(host).replace_extension(".bak");
  // Noted before the run, so that a .bak that was there earlier is not deleted below.
  bool hadBackup = fs::exists(backup);
  int code = 0;
  // One run per directory, all into the same archive. The first failure ends the loop and gives
  // the exit code.
  for (const auto& [directory, names] : groups) {
    std::vector<std::string> call = {command == "A" ? "aq" : "uq", host};
    call.insert(call.end(), names.begin(), names.end());
    code = RunHost(archiver, call, directory, kQuiet);
    if (code != 0)
      break;
  }
  std::error_code error;
  if (!hadBackup)
    fs::remove(backup, error);
  return code;
}

int RunZmodemStandIn(const std::vector<std::string>& arguments) {
  int com = 0;
  std::size_t i = 0;
  // "-c2" carries its number in the same word, "-c 2" in the next. The first other word ends the
  // loop and is the mode; without -c the port stays 0 and the range test rejects it.
  for (; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (UpperCaseText(word) == "-F")
      continue;
    if (UpperCaseText(word).starts_with("-C")) {
      std::string number = word.substr(2);
      if (number.empty() && i + 1 < arguments.size())
        number = arguments[++i];
      com = TextToInteger(number);
      continue;
    }
    break;
  }
  if (com < 1 || com > 8 || i + 1 >= arguments.size()) {
    Say("ZM", "Aufruf: ZM [-f] -c<port> sz <datei> | rz <verzeichnis>");
    return kUsage;
  }
  std::string mode = UpperCaseText(arguments[i]);
  std::string target = HostPathOf(arguments[i + 1]);
  std::string device = DeviceForComPort(com);
  if (device.starts_with(kSimulatedDevicePrefix))
    device = (fs::path(device.substr(kSimulatedDevicePrefix.size())) /
              simulated_line::kTtyFile)
                 .string();
  std::string program = FindHostProgram(mode == "SZ" ? "sz" : "rz");
  if (target.empty() || program.empty() || (mode != "SZ" && mode != "RZ")) {
    Say("ZM", "cannot run " + mode + " for " + arguments[i + 1]);
    return kNotStarted;
  }
  // Opened for both directions, because RunHost makes this one descriptor input and output.
  // O_NOCTTY keeps the line from becoming the controlling terminal.
  int line = open(device.c_str(), O_RDWR | O_NOCTTY);
  if (line < 0) {
    Say("ZM", "cannot open " + device);
    return kNotStarted;
  }
  int code = 0;
  // sz gets the file as an absolute path; rz gets no path and runs inside the target directory,
  // where the received files land.
  if (mode == "SZ") {
    code =
        RunHost(program, {"-b", "-q", fs::absolute(target).string()}, "", line);
  } else {
    // Restricted: no directories from the sender; protected: no file of
    // the directory is overwritten.
    code = RunHost(program, {"-b", "-q", "-R", "-p"}, target, line);
  }
  close(line);
  return code;
}

std::string OwnProgramDirectory() {
  std::error_code error;
  // The link names the real program file, also when it was started through a symbolic link such as
  // those in PROGRAMM.
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace torvel
