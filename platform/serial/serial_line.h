// One serial line of the host: a termios device opened raw 8N1.  On DOS
// every program of a node drives the UART itself and a caller stays online
// while one program ends and the next takes the port; here the line is
// opened without an exclusive lock and never hangs up on close, so the
// same holds.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/serial/receive_ring.h"

namespace torvel {

// The host device of COM n (1..8): $TORVEL_COM<n>, else /dev/ttyS<n-1>;
// "" for a number outside 1..8.
std::string DeviceForComPort(int com);

// Whether a line can run at this rate (300 .. 115200 and the usual
// higher ones).
bool IsSupportedBaud(int baud);

struct LineSettings {
  int Baud = 38400;
  bool HardwareFlow = false;  // RTS/CTS
};

// Where DTR and carrier come from.
enum class ModemLineKind {
  Real,            // a serial device: TIOCMGET and friends
  PseudoTerminal,  // no modem lines: carrier while the other end is open
  Simulated,       // a pseudo-terminal with the lines of simulated_line.h
};

class SerialLine {
 public:
  SerialLine() = default;
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens `device` (a path, or "sim:<dir>") raw 8N1 at the given rate with
  // DTR and RTS up.  false, with a reason, when it is no serial device or
  // the rate is unknown.
  bool Open(const std::string& device, const LineSettings& settings,
            std::string* reason = nullptr);
  // Gives the device its former settings back, but never with hang-up on
  // close: DTR stays as it is, for the next program of the node.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  ModemLineKind Kind() const { return kind_; }
  const std::string& Device() const { return device_; }
  int Descriptor() const { return fd_; }

  bool SetBaud(int baud);
  int Baud() const { return baud_; }
  bool SetHardwareFlow(bool on);

  bool HasCarrier();
  bool HasClearToSend();
  // Whether the device takes a byte now.
  bool CanWrite();
  // Writes one byte when the device takes it now.
  bool WriteByte(uint8_t byte);
  // Moves waiting input into the ring, as much as it has room for; the
  // rest stays with the device.  The number of bytes moved.
  std::size_t ReadInto(ReceiveRing& ring);

  // Up: DTR and RTS on.  Down: DTR off, RTS stays on.
  void SetDtr(bool up);
  void SendBreak(std::chrono::milliseconds length);
  void DiscardInput();
  void DiscardOutput();
  // Waits until the device has sent its output, at most `limit`; false
  // when output was left.
  bool DrainOutput(std::chrono::milliseconds limit);

 private:
  bool Configure(const LineSettings& settings, std::string* reason);
  void AddSimulatedEvent(std::string_view event);
  bool IsOtherEndGone();

  int fd_ = -1;
  int simCarrier_ = -1;  // <dir>/dcd of a simulated line
  int simEvents_ = -1;   // <dir>/lines of a simulated line
  ModemLineKind kind_ = ModemLineKind::Real;
  std::string device_;
  int baud_ = 0;
  termios saved_{};
};

}  // namespace torvel
