#include "tests/support/poll_server_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace torvel::testing {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kAnswerLimit{60000};
// The header of a Z-modem ZFIN frame: the end of a session.
constexpr std::string_view kZmodemFinish =
    "**\x18"
    "B08";

}  // namespace

PollServerSimulator::PollServerSimulator(ModemSimulator& modem, Script script,
                                         std::filesystem::path receiveDirectory)
    : modem_(modem),
      script_(std::move(script)),
      receiveDirectory_(std::move(receiveDirectory)) {
  thread_ = std::thread([this] { Run(); });
}

PollServerSimulator::~PollServerSimulator() {
  stop_ = true;
  thread_.join();
}

std::vector<std::string> PollServerSimulator::Answers() const {
  std::lock_guard lock(mutex_);
  return answers_;
}

std::string PollServerSimulator::Stage() const {
  std::lock_guard lock(mutex_);
  return stage_;
}

void PollServerSimulator::SetStage(const std::string& stage) {
  std::lock_guard lock(mutex_);
  stage_ = stage;
}

// A line the box typed, up to its CR; false when the call ended or the
// test is over.
bool PollServerSimulator::AwaitLine(std::string& line) {
  auto deadline = steady_clock::now() + kAnswerLimit;
  while (!stop_ && steady_clock::now() < deadline) {
    if (!modem_.IsConnected())
      return false;
    pending_ += modem_.TakeData();
    std::size_t cr = pending_.find('\r');
    if (cr != std::string::npos) {
      line = pending_.substr(0, cr);
      pending_.erase(0, cr + 1);
      std::lock_guard lock(mutex_);
      answers_.push_back(line);
      return true;
    }
    std::this_thread::sleep_for(milliseconds(2));
  }
  return false;
}

void PollServerSimulator::Run() {
  while (!stop_ && !modem_.IsConnected())
    std::this_thread::sleep_for(milliseconds(2));
  if (stop_)
    return;
  SetStage("connected");
  // A server greets a moment after the connect, when the modem of the
  // box has reported it.
  std::this_thread::sleep_for(script_.GreetingDelay);
  std::string line;
  modem_.SendData(script_.Banner);
  modem_.SendData("Bitte Ihren Name:");
  if (!AwaitLine(line))
    return;
  if (script_.End == Ending::kSilentAfterName) {
    SetStage("silent");
    return;
  }
  modem_.SendData("\r\nSystemname:");
  if (!AwaitLine(line))
    return;
  modem_.SendData("\r\nPasswort:");
  if (!AwaitLine(line))
    return;
  if (script_.End == Ending::kRefuseLogin || line != script_.Password) {
    SetStage("refused");
    modem_.SendData("\r\nPasswort FALSCH - Verbindung wird getrennt\r\n");
    std::this_thread::sleep_for(milliseconds(200));
    modem_.DropCarrier();
    return;
  }
  modem_.SendData("\r\nDaten bitte **");
  SetStage("receiving");
  if (script_.End == Ending::kBreakTransfer) {
    BreakTransfer();
    return;
  }
  // The receiver starts once the box's sender speaks, so its first frame
  // cannot arrive while the box is still reading the prompt.
  auto senderDeadline = steady_clock::now() + kAnswerLimit;
  while (!stop_ && pending_.empty() && steady_clock::now() < senderDeadline) {
    pending_ += modem_.TakeData();
    std::this_thread::sleep_for(milliseconds(2));
  }
  receiverExit_ =
      Relay({"rz", "-b", "-q", "-R", "-p"}, receiveDirectory_, true);
  if (!script_.Outgoing.empty()) {
    // The sender starts when the box's receiver calls for it.
    auto deadline = steady_clock::now() + kAnswerLimit;
    while (!stop_ && pending_.empty() && steady_clock::now() < deadline) {
      pending_ += modem_.TakeData();
      std::this_thread::sleep_for(milliseconds(2));
    }
    SetStage("sending");
    senderExit_ = Relay({"sz", "-b", "-q", script_.Outgoing.string()},
                        receiveDirectory_, false);
  }
  SetStage("done");
}

// The server cancels the transfer as soon as the box's sender starts:
// the Z-modem abort, eight CAN bytes and as many backspaces.
void PollServerSimulator::BreakTransfer() {
  auto deadline = steady_clock::now() + kAnswerLimit;
  while (!stop_ && steady_clock::now() < deadline && modem_.TakeData().empty())
    std::this_thread::sleep_for(milliseconds(2));
  const std::string cancel = std::string(8, '\x18') + std::string(8, '\x08');
  modem_.SendData(cancel);
  SetStage("broken");
  for (int i = 0; i < 4 && !stop_; ++i) {
    std::this_thread::sleep_for(milliseconds(200));
    modem_.SendData(cancel);
  }
}

// Runs the command with its standard input and output on the line
// (through pipes), until it ends; its exit code.  A receiver's session
// ends with its answer to the sender's closing frame: it is then ended,
// and what the box sends after belongs to the next transfer.
int PollServerSimulator::Relay(const std::vector<std::string>& command,
                               const std::filesystem::path& directory,
                               bool receiver) {
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0)
    return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0)
      dup2(null, 2);
    if (chdir(directory.c_str()) != 0)
      _exit(126);
    std::vector<char*> argv;
    for (const std::string& word : command)
      argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  signal(SIGPIPE, SIG_IGN);
  fcntl(fromChild[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  bool ended = false;
  auto deadline = steady_clock::now() + milliseconds(120000);
  std::string toSend = std::exchange(pending_, {});
  std::string seen;
  bool closing = false;
  steady_clock::time_point closedAt;
  while (!stop_ && steady_clock::now() < deadline) {
    std::string incoming = modem_.TakeData();
    // Once the program has sent its closing frame, what the box sends
    // belongs to the next transfer.
    if (closing)
      pending_ += incoming;
    else
      toSend += incoming;
    if (!toSend.empty()) {
      ssize_t written = write(toChild[1], toSend.data(), toSend.size());
      if (written > 0)
        toSend.erase(0, static_cast<std::size_t>(written));
    }
    char buffer[4096];
    ssize_t got = read(fromChild[0], buffer, sizeof buffer);
    std::string_view out(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    // After the closing frame only the final "OO" still goes out.
    if (closing && out.find_first_not_of('O') == std::string_view::npos)
      modem_.SendData(out);
    if (got > 0 && !closing) {
      modem_.SendData(out);
      seen += out;
      if (receiver && seen.find(kZmodemFinish) != std::string::npos) {
        // The session is over once the closing frame went out; repeats of
        // it would end the box's next transfer before it began.
        closing = true;
        closedAt = steady_clock::now();
      }
      if (seen.size() > 64)
        seen.erase(0, seen.size() - 64);
    }
    if (closing && !ended &&
        steady_clock::now() - closedAt > milliseconds(500)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      close(toChild[1]);
      close(fromChild[0]);
      return 0;
    }
    if (!ended && waitpid(pid, &status, WNOHANG) == pid)
      ended = true;
    if (ended && got <= 0)
      break;
    if (got <= 0)
      std::this_thread::sleep_for(milliseconds(1));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(toChild[1]);
  close(fromChild[0]);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace torvel::testing
