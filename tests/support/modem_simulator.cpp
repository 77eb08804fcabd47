#include "tests/support/modem_simulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace torvel::testing {

namespace {

std::string UpperCase(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "AT" alone, or a command letter of the Hayes set first.
bool IsKnownCommand(const std::string& command) {
  if (command.size() == 2)
    return true;
  static const std::string kCommandCharacters = "ABCEFILMNQSTVWXYZ&\\%+#";
  return kCommandCharacters.find(command[2]) != std::string::npos;
}

}  // namespace

ModemSimulator::ModemSimulator(const std::filesystem::path& directory)
    : ModemSimulator(directory, Options{}) {}

ModemSimulator::ModemSimulator(const std::filesystem::path& directory,
                               Options options)
    : line_(directory), options_(options) {
  thread_ = std::thread([this] { Run(); });
}

ModemSimulator::~ModemSimulator() {
  stop_ = true;
  thread_.join();
}

void ModemSimulator::SetAnswer(const std::string& command,
                               const std::string& answer) {
  std::lock_guard lock(mutex_);
  answers_[UpperCase(command)] = answer;
}

void ModemSimulator::SetDialResult(const std::string& result) {
  std::lock_guard lock(mutex_);
  dialResult_ = result;
}

void ModemSimulator::SetSilent(bool silent) {
  std::lock_guard lock(mutex_);
  silent_ = silent;
}

void ModemSimulator::DropCarrier() {
  std::lock_guard lock(mutex_);
  line_.SetCarrier(false);
  bool wasConnected = connected_;
  connected_ = false;
  dataMode_ = false;
  if (wasConnected)
    Answer("NO CARRIER");
}

std::vector<std::string> ModemSimulator::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

bool ModemSimulator::IsConnected() const {
  std::lock_guard lock(mutex_);
  return connected_;
}

int ModemSimulator::DtrDrops() const {
  std::lock_guard lock(mutex_);
  return dtrDrops_;
}

int ModemSimulator::HangUps() const {
  std::lock_guard lock(mutex_);
  return hangUps_;
}

std::string ModemSimulator::TakeData() {
  std::lock_guard lock(mutex_);
  return std::exchange(data_, {});
}

void ModemSimulator::SendData(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  line_.Send(bytes);
}

bool ModemSimulator::WaitUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds limit) const {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void ModemSimulator::Run() {
  while (!stop_) {
    pollfd wait{line_.MasterDescriptor(), POLLIN, 0};
    poll(&wait, 1, 5);
    std::string bytes = line_.TakeReceived();
    std::lock_guard lock(mutex_);
    if (!bytes.empty())
      HandleBytes(bytes);
    WatchDtr();
    FinishDial();
  }
}

void ModemSimulator::HandleBytes(std::string_view bytes) {
  for (char byte : bytes) {
    if (!dataMode_) {
      HandleCommandByte(byte);
      continue;
    }
    data_ += byte;
    escapeRun_ = byte == '+' ? escapeRun_ + byte : std::string();
    if (escapeRun_ == "+++") {
      dataMode_ = false;
      escapeRun_.clear();
      data_.resize(data_.size() - 3);
      Answer("OK");
    }
  }
}

void ModemSimulator::HandleCommandByte(char byte) {
  if (options_.Echo)
    line_.Send(std::string_view(&byte, 1));
  if (byte == '\r') {
    std::string command = std::exchange(commandLine_, {});
    if (!command.empty())
      HandleCommand(command);
  } else if (byte != '\n') {
    commandLine_ += byte;
  }
}

void ModemSimulator::HandleCommand(const std::string& line) {
  commands_.push_back(line);
  if (silent_)
    return;
  // A Hayes modem skips everything before the "AT" that starts a command.
  std::string upper = UpperCase(line);
  std::size_t start = upper.find("AT");
  if (auto known = answers_.find(upper); known != answers_.end()) {
    if (!known->second.empty())
      Answer(known->second);
    return;
  }
  if (start == std::string::npos)
    return;
  std::string command = upper.substr(start);
  if (command.starts_with("ATD") || command == "ATA") {
    Dial();
  } else if (command.starts_with("ATH")) {
    HangUp();
    Answer("OK");
  } else if (command == "ATO") {
    dataMode_ = connected_;
    Answer(connected_ ? "CONNECT " + std::to_string(options_.ConnectBaud)
                      : "NO CARRIER");
  } else if (IsKnownCommand(command)) {
    Answer("OK");
  } else {
    Answer("ERROR");
  }
}

void ModemSimulator::Dial() {
  dialDone_ = std::chrono::steady_clock::now() + options_.ConnectDelay;
}

void ModemSimulator::FinishDial() {
  if (!dialDone_ || std::chrono::steady_clock::now() < *dialDone_)
    return;
  dialDone_.reset();
  if (dialResult_) {
    if (!dialResult_->empty())
      Answer(*dialResult_);
    return;
  }
  connected_ = true;
  dataMode_ = true;
  line_.SetCarrier(true);
  Answer("CONNECT " + std::to_string(options_.ConnectBaud));
}

void ModemSimulator::HangUp() {
  if (connected_ || dialDone_)
    ++hangUps_;
  connected_ = false;
  dataMode_ = false;
  dialDone_.reset();
  line_.SetCarrier(false);
}

void ModemSimulator::WatchDtr() {
  auto events = line_.Events();
  for (; eventsSeen_ < events.size(); ++eventsSeen_) {
    if (events[eventsSeen_] != simulated_line::kDtrDown)
      continue;
    ++dtrDrops_;
    // AT&D2: a DTR drop ends the call and returns to command mode.
    HangUp();
  }
}

void ModemSimulator::Answer(std::string_view word) {
  std::string text = "\r\n";
  text += word;
  text += "\r\n";
  line_.Send(text);
}

}  // namespace torvel::testing
