/*
 * Starts a host program with posix_spawn, waits for it, and turns the outcome into a DOS error
 * number or an exit code. RunProcess checks the working directory, collects directory change,
 * redirection and signal settings in a SpawnSetup, gives up the terminal, ignores the interrupt
 * keys and then spawns. The terminal comes back whether or not the start succeeded. The two helper
 * classes release or restore in their destructors what they set up.
 */
#include "platform/exec/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/screen/terminal.h"

extern char** environ;

namespace torvel {

namespace {

// Ctrl-C of the sysop stops the child, not the program that waits for it.
class IgnoredInterrupts {
 public:
  // Keeps the previous settings, so the destructor brings back a handler the program had
  // installed.
  IgnoredInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  ~IgnoredInterrupts() {
    sigaction(SIGINT, &savedInterrupt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  // A copy would restore the saved settings a second time, perhaps over newer ones.
  IgnoredInterrupts(const IgnoredInterrupts&) = delete;
  IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;

 private:
  struct sigaction savedInterrupt_ {};
  struct sigaction savedQuit_ {};
};

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // The child gets default signal handling back, whatever the parent
    // ignores while it waits.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGPIPE);
    // An ignored signal stays ignored across exec, unlike one with a handler. Without this the
    // child would inherit SIG_IGN from IgnoredInterrupts and Ctrl-C would not stop it.
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask is inherited as well, so a signal blocked in the parent would stay blocked
    // in the child.
    posix_spawnattr_setsigmask(&attributes_, &none);
    // Without these flags posix_spawn disregards both sets above.
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  // Both members need exactly one destroy call, so the object is not copied.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t* Actions() { return &actions_; }
  posix_spawnattr_t* Attributes() { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// The pointers lead into storage, which must outlive the result and stay unchanged. That is why
// all words are stored first and pointed at afterwards: a growing vector moves its strings.
std::vector<char*> MakeArgv(const ProcessRequest& request,
                            std::vector<std::string>& storage) {
  storage.clear();
  storage.push_back(request.ProgramName.empty() ? request.Program.string()
                                                : request.ProgramName);
  for (const auto& argument : request.Arguments)
    storage.push_back(argument);
  std::vector<char*> argv;
  for (auto& word : storage)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// An exit code passes through; a child killed by signal 2 gives 130, by signal 9 gives 137. A
// status that is neither gives 255.
int ExitCodeOf(int status) {
  if (WIFEXITED(status))
    return WEXITSTATUS(status);
  if (WIFSIGNALED(status))
    return 128 + WTERMSIG(status);
  return 255;
}

// A directory that is not there makes the program "not found" at EXEC,
// where DOS would have said path not found.
int CheckWorkingDirectory(const std::filesystem::path& directory) {
  if (directory.empty())
    return kDosExecOk;
  std::error_code error;
  return std::filesystem::is_directory(directory, error) ? kDosExecOk
                                                         : kDosPathNotFound;
}

}  // namespace

// Maps host errors to the nearest DOS number; those without a counterpart become
// kDosGeneralFailure.
int DosErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return kDosExecOk;
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kDosAccessDenied;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return kDosNotEnoughMemory;
    // The host found neither a program format nor a #! line it knows.
    case ENOEXEC:
      return kDosBadFormat;
    default:
      return kDosGeneralFailure;
  }
}

ProcessResult RunProcess(const ProcessRequest& request) {
  ProcessResult result;
  result.ExecError = CheckWorkingDirectory(request.WorkingDirectory);
  if (!result.Ran())
    return result;
  SpawnSetup setup;
  // The child carries out these actions in the order they were added and then starts the program.
  // A relative Program or Target is therefore looked up in the new directory.
  if (!request.WorkingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(setup.Actions(),
                                         request.WorkingDirectory.c_str());
  if (request.Output) {
    int flags =
        O_WRONLY | O_CREAT | (request.Output->Append ? O_APPEND : O_TRUNC);
    // The file is opened in the child as its standard output, so our own stays as it is. The umask
    // still reduces the mode 0666.
    posix_spawn_file_actions_addopen(setup.Actions(), STDOUT_FILENO,
                                     request.Output->Target.c_str(), flags,
                                     0666);
  }
  std::vector<std::string> storage;
  std::vector<char*> argv = MakeArgv(request, storage);

  SuspendTerminal();
  // In place before the spawn, so that a Ctrl-C in between cannot end the parent.
  IgnoredInterrupts quiet;
  pid_t child = 0;
  // posix_spawn returns the error number itself and does not report it through errno.
  int error = posix_spawn(&child, request.Program.c_str(), setup.Actions(),
                          setup.Attributes(), argv.data(), environ);
  if (error == 0) {
    int status = 0;
    // A signal handled here can interrupt the wait; giving up then would lose the exit code and
    // leave the child unreaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.ExitCode = ExitCodeOf(status);
  }
  result.ExecError = DosErrorFromErrno(error);
  // Reached on failure too, and before quiet is destroyed, so an interrupt key cannot break into
  // the repainting.
  ResumeTerminal();
  return result;
}

}  // namespace torvel
