// The simulated serial line of the tests.  A pseudo-terminal has no modem
// lines, so a directory beside it carries them:
//   <dir>/tty    the pseudo-terminal's device (a link to its slave)
//   <dir>/dcd    one byte, '1' while the modem holds carrier
//   <dir>/lines  what the programs did to DTR and the line, one event a
//                line ("DTR 1", "DTR 0", "BREAK", "OPEN", "CLOSE")
// A program reaches it through the device name "sim:<dir>" (for example
// TORVEL_COM2=sim:/tmp/line); everything else is the code of a real line.
// SimulatedLine is the other end: the test's modem.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

inline constexpr std::string_view kSimulatedDevicePrefix = "sim:";

namespace simulated_line {
inline constexpr const char* kTtyFile = "tty";
inline constexpr const char* kCarrierFile = "dcd";
inline constexpr const char* kEventsFile = "lines";
inline constexpr std::string_view kDtrUp = "DTR 1";
inline constexpr std::string_view kDtrDown = "DTR 0";
inline constexpr std::string_view kBreak = "BREAK";
inline constexpr std::string_view kOpened = "OPEN";
inline constexpr std::string_view kClosed = "CLOSE";
}  // namespace simulated_line

class SimulatedLine {
 public:
  // Makes the line in `directory` (created when missing), carrier off.
  explicit SimulatedLine(const std::filesystem::path& directory);
  ~SimulatedLine();
  SimulatedLine(const SimulatedLine&) = delete;
  SimulatedLine& operator=(const SimulatedLine&) = delete;

  // "sim:<dir>", the device name for TORVEL_COM<n>.
  std::string Device() const;
  const std::filesystem::path& Directory() const { return directory_; }
  std::string SlavePath() const { return slavePath_; }

  void SetCarrier(bool on);
  bool Carrier() const;

  // Every event the programs left, oldest first.
  std::vector<std::string> Events() const;
  int CountEvents(std::string_view event) const;

  // Bytes to the program, and what the program sent so far (taken).
  void Send(std::string_view bytes);
  std::string TakeReceived();
  // Takes what the program sends until `count` bytes came or `limit` (real
  // time) passed.
  std::string Receive(std::size_t count, std::chrono::milliseconds limit);

  int MasterDescriptor() const { return master_; }
  // Ends the pseudo-terminal as a pulled cable would; later calls that
  // move bytes do nothing.
  void CloseMaster();

 private:
  std::filesystem::path directory_;
  std::string slavePath_;
  int master_ = -1;
  int keepOpenSlave_ = -1;
  int carrier_ = -1;
};

}  // namespace torvel
