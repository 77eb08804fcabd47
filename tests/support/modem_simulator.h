// A Hayes modem for tests, on a simulated serial line (see
// platform/serial/simulated_line.h).  A thread of the test plays the modem:
// it answers AT commands with OK, unknown ones with ERROR (or what the
// test asks for), ignores lines without AT, dials with
// CONNECT <baud> after a delay and raises carrier, hangs up on ATH, on a
// DTR drop of the program and when the test drops carrier, and passes
// bytes both ways while connected.  "+++" in data mode returns to command
// mode with the call kept.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/serial/simulated_line.h"

namespace torvel::testing {

class ModemSimulator {
 public:
  struct Options {
    int ConnectBaud = 14400;
    std::chrono::milliseconds ConnectDelay{50};
    bool Echo = false;  // ATE1: commands come back before the answer
  };

  explicit ModemSimulator(const std::filesystem::path& directory);
  ModemSimulator(const std::filesystem::path& directory, Options options);
  ~ModemSimulator();
  ModemSimulator(const ModemSimulator&) = delete;
  ModemSimulator& operator=(const ModemSimulator&) = delete;

  // The device name for TORVEL_COM<n>.
  std::string Device() const { return line_.Device(); }
  SimulatedLine& Line() { return line_; }

  // The answer to one command (as sent, upper case, without CR); an empty
  // answer leaves it unanswered.
  void SetAnswer(const std::string& command, const std::string& answer);
  // What a dial gives instead of CONNECT ("BUSY", "NO CARRIER"; "" for no
  // answer at all).
  void SetDialResult(const std::string& result);
  // A modem that answers nothing.
  void SetSilent(bool silent);

  // The other side hangs up: carrier goes, "NO CARRIER" comes.
  void DropCarrier();

  // Every command line received, oldest first.
  std::vector<std::string> Commands() const;
  bool IsConnected() const;
  int DtrDrops() const;
  // Hang-ups of a call by ATH or by DTR.
  int HangUps() const;

  // Bytes received while connected (taken), and bytes for the program.
  std::string TakeData();
  void SendData(std::string_view bytes);

  // Waits in real time until `condition` holds; false after `limit`.
  bool WaitUntil(
      const std::function<bool()>& condition,
      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const;

 private:
  void Run();
  void HandleBytes(std::string_view bytes);
  void HandleCommandByte(char byte);
  void HandleCommand(const std::string& line);
  void Dial();
  void HangUp();
  void WatchDtr();
  void FinishDial();
  void Answer(std::string_view word);

  SimulatedLine line_;
  Options options_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::optional<std::string> dialResult_;
  bool silent_ = false;
  bool connected_ = false;
  bool dataMode_ = false;
  std::string commandLine_;
  std::string escapeRun_;
  std::vector<std::string> commands_;
  std::string data_;
  std::optional<std::chrono::steady_clock::time_point> dialDone_;
  std::size_t eventsSeen_ = 0;
  int dtrDrops_ = 0;
  int hangUps_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace torvel::testing
