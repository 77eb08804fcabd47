// The server's side of a poll, played on a ModemSimulator's line: the
// login prompts, the data request, then the real lrzsz programs relayed
// to the line - rz takes the box's buffer, sz sends the server's one.
// Failure cases the test can ask for: a refused login (the server says
// so and hangs up), silence after the login name, and a receiver that
// breaks off.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/modem_simulator.h"

namespace torvel::testing {

class PollServerSimulator {
 public:
  enum class Ending {
    kComplete,         // buffer taken, own buffer sent
    kRefuseLogin,      // "Passwort FALSCH" and hang-up
    kSilentAfterName,  // never asks for the system name
    kBreakTransfer,    // the server cancels the transfer at once
  };
  struct Script {
    std::string Login;
    std::string Node;
    std::string Password;
    // Sent before the first prompt (a banner; may hold "RETURN").
    std::string Banner = "Willkommen beim Server\r\n";
    Ending End = Ending::kComplete;
    // From the connect to the greeting; a box on real time reads the
    // modem's answer for a while after it dialled.
    std::chrono::milliseconds GreetingDelay{300};
    // The server's buffer to send (a host file), none when empty.
    std::filesystem::path Outgoing;
  };

  // Plays `script` once the modem connects; received files go to
  // `receiveDirectory`.
  PollServerSimulator(ModemSimulator& modem, Script script,
                      std::filesystem::path receiveDirectory);
  ~PollServerSimulator();
  PollServerSimulator(const PollServerSimulator&) = delete;
  PollServerSimulator& operator=(const PollServerSimulator&) = delete;

  // What the box answered to the prompts, in order ("login", "node",
  // "password"), and how far the script came.
  std::vector<std::string> Answers() const;
  std::string Stage() const;
  int ReceiverExit() const { return receiverExit_; }
  int SenderExit() const { return senderExit_; }

 private:
  void Run();
  bool AwaitLine(std::string& line);
  void BreakTransfer();
  int Relay(const std::vector<std::string>& command,
            const std::filesystem::path& directory, bool receiver);
  void SetStage(const std::string& stage);

  ModemSimulator& modem_;
  Script script_;
  std::filesystem::path receiveDirectory_;
  mutable std::mutex mutex_;
  std::vector<std::string> answers_;
  std::string stage_ = "waiting";
  std::string pending_;
  std::atomic<int> receiverExit_{-1};
  std::atomic<int> senderExit_{-1};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace torvel::testing
