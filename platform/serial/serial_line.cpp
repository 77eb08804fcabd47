/*
 * Drives a serial device through termios, ioctl and poll, with reads and writes that do not block.
 * Open finds out the kind of line, Configure makes it raw starting from the saved settings, and
 * Close puts those settings back; the calls in between share one descriptor and do nothing to a
 * device while it is -1. Where carrier comes from depends on the kind: a real line asks the
 * driver, a pseudo-terminal is judged by its other end, and a simulated one also reads a byte from
 * a file.
 */
#include "platform/serial/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/runtime/clock.h"
#include "platform/serial/simulated_line.h"

namespace torvel {

namespace {

constexpr int kFirstCom = 1;
constexpr int kLastCom = 8;

// Termios takes speed codes, not plain numbers. A rate outside the table, such as 14400, gives
// nothing, and Configure and SetBaud then refuse it.
std::optional<speed_t> SpeedForBaud(int baud) {
  static constexpr std::array<std::pair<int, speed_t>, 13> kSpeeds{{
      {300, B300},
      {600, B600},
      {1200, B1200},
      {2400, B2400},
      {4800, B4800},
      {9600, B9600},
      {19200, B19200},
      {38400, B38400},
      {57600, B57600},
      {115200, B115200},
      {230400, B230400},
      {460800, B460800},
      {921600, B921600},
  }};
  for (const auto& [rate, speed] : kSpeeds)
    if (rate == baud)
      return speed;
  return std::nullopt;
}

void SetReason(std::string* reason, std::string text) {
  if (reason)
    *reason = std::move(text);
}

std::string ErrnoText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

int OpenDescriptor(const std::string& path, int flags) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Leaves -1 in the caller's variable, so a second call does nothing and the member reads as
// closed.
void CloseDescriptor(int& fd) {
  if (fd >= 0)
    close(fd);
  fd = -1;
}

}  // namespace

std::string DeviceForComPort(int com) {
  if (com < kFirstCom || com > kLastCom)
    return "";
  std::string variable = "TORVEL_COM" + std::to_string(com);
  // A variable that is set but empty counts as unset: COM3 then gives /dev/ttyS2.
  if (const char* device = std::getenv(variable.c_str()); device && *device)
    return device;
  return "/dev/ttyS" + std::to_string(com - 1);
}

bool IsSupportedBaud(int baud) {
  return SpeedForBaud(baud).has_value();
}

SerialLine::~SerialLine() {
  Close();
}

bool SerialLine::Open(const std::string& device, const LineSettings& settings,
                      std::string* reason) {
  // Must come before tcgetattr below, which overwrites the settings that Close gives back to the
  // earlier device.
  Close();
  std::string path = device;
  bool simulated = device.starts_with(kSimulatedDevicePrefix);
  std::filesystem::path simDirectory;
  if (simulated) {
    simDirectory = device.substr(kSimulatedDevicePrefix.size());
    path = (simDirectory / simulated_line::kTtyFile).string();
  }
  // O_NOCTTY keeps the line from becoming the controlling terminal; O_NONBLOCK keeps open from
  // waiting for carrier and later reads and writes from stalling.
  fd_ = OpenDescriptor(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) {
    SetReason(reason, ErrnoText(path));
    return false;
  }
  // Also the test for a serial device: /dev/null opens but has no termios settings. Only the
  // descriptor is closed here, since Close would write back settings that were not read from this
  // device.
  if (tcgetattr(fd_, &saved_) != 0) {
    SetReason(reason, path + " is no serial line");
    CloseDescriptor(fd_);
    return false;
  }
  device_ = device;
  if (simulated) {
    kind_ = ModemLineKind::Simulated;
    simCarrier_ = OpenDescriptor(
        (simDirectory / simulated_line::kCarrierFile).string(), O_RDONLY);
    simEvents_ =
        OpenDescriptor((simDirectory / simulated_line::kEventsFile).string(),
                       O_WRONLY | O_APPEND | O_CREAT);
  } else {
    int bits = 0;
    // A pseudo-terminal has no modem lines and refuses TIOCMGET, so a failure here is what tells
    // the two kinds apart.
    kind_ = ioctl(fd_, TIOCMGET, &bits) == 0 ? ModemLineKind::Real
                                             : ModemLineKind::PseudoTerminal;
  }
  if (!Configure(settings, reason)) {
    Close();
    return false;
  }
  AddSimulatedEvent(simulated_line::kOpened);
  SetDtr(true);
  return true;
}

bool SerialLine::Configure(const LineSettings& settings, std::string* reason) {
  auto speed = SpeedForBaud(settings.Baud);
  if (!speed) {
    SetReason(reason, "unknown baud rate " + std::to_string(settings.Baud));
    return false;
  }
  termios raw = saved_;
  cfmakeraw(&raw);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | HUPCL | CRTSCTS);
  // CLOCAL: without it the descriptor is hung up the moment carrier goes,
  // and the program could not even send the modem its hang-up command.
  raw.c_cflag |= CS8 | CREAD | CLOCAL;
  if (settings.HardwareFlow)
    raw.c_cflag |= CRTSCTS;
  // With both at 0 a read returns at once with whatever is waiting, which lets ReadInto stop when
  // the device is empty.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  cfsetispeed(&raw, *speed);
  cfsetospeed(&raw, *speed);
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) {
    SetReason(reason, ErrnoText(device_));
    return false;
  }
  baud_ = settings.Baud;
  return true;
}

void SerialLine::Close() {
  if (fd_ >= 0) {
    // Restored as it was, except for hang-up on close: a device that came
    // with HUPCL would otherwise drop DTR here and the modem the caller.
    termios restored = saved_;
    restored.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    tcsetattr(fd_, TCSANOW, &restored);
    // Written before simEvents_ is closed below, and inside the check of fd_, so closing twice
    // logs one event.
    AddSimulatedEvent(simulated_line::kClosed);
  }
  CloseDescriptor(fd_);
  CloseDescriptor(simCarrier_);
  CloseDescriptor(simEvents_);
  device_.clear();
  baud_ = 0;
}

// Changes the settings now in force, not the saved ones, so a switch of flow control survives it.
// baud_ follows only after the device has accepted the rate.
bool SerialLine::SetBaud(int baud) {
  auto speed = SpeedForBaud(baud);
  termios settings{};
  if (fd_ < 0 || !speed || tcgetattr(fd_, &settings) != 0)
    return false;
  cfsetispeed(&settings, *speed);
  cfsetospeed(&settings, *speed);
  if (tcsetattr(fd_, TCSANOW, &settings) != 0)
    return false;
  baud_ = baud;
  return true;
}

bool SerialLine::SetHardwareFlow(bool on) {
  termios settings{};
  if (fd_ < 0 || tcgetattr(fd_, &settings) != 0)
    return false;
  if (on)
    settings.c_cflag |= CRTSCTS;
  else
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  return tcsetattr(fd_, TCSANOW, &settings) == 0;
}

bool SerialLine::IsOtherEndGone() {
  // No events are asked for, because poll reports POLLHUP and POLLERR regardless; the timeout of 0
  // makes it a look without a wait.
  pollfd state{fd_, 0, 0};
  return poll(&state, 1, 0) == 1 && (state.revents & (POLLHUP | POLLERR));
}

bool SerialLine::HasCarrier() {
  if (fd_ < 0)
    return false;
  switch (kind_) {
    case ModemLineKind::Real: {
      int bits = 0;
      return ioctl(fd_, TIOCMGET, &bits) == 0 && (bits & TIOCM_CD);
    }
    case ModemLineKind::PseudoTerminal:
      return !IsOtherEndGone();
    case ModemLineKind::Simulated: {
      char byte = '0';
      // Reading at offset 0 sees the current byte on every call. The other end must be open as
      // well: after a pulled cable the file may still say '1'.
      return pread(simCarrier_, &byte, 1, 0) == 1 && byte == '1' &&
             !IsOtherEndGone();
    }
  }
  return false;
}

bool SerialLine::HasClearToSend() {
  if (fd_ < 0)
    return false;
  if (kind_ != ModemLineKind::Real)
    return true;
  int bits = 0;
  return ioctl(fd_, TIOCMGET, &bits) == 0 && (bits & TIOCM_CTS);
}

bool SerialLine::CanWrite() {
  if (fd_ < 0)
    return false;
  pollfd state{fd_, POLLOUT, 0};
  return poll(&state, 1, 0) == 1 && (state.revents & POLLOUT);
}

bool SerialLine::WriteByte(uint8_t byte) {
  if (fd_ < 0)
    return false;
  ssize_t written;
  // Only an interrupted write is repeated. A full device gives EAGAIN, which ends the loop and
  // returns false, so the caller still has the byte to send.
  do {
    written = write(fd_, &byte, 1);
  } while (written < 0 && errno == EINTR);
  return written == 1;
}

std::size_t SerialLine::ReadInto(ReceiveRing& ring) {
  if (fd_ < 0)
    return 0;
  std::size_t moved = 0;
  std::array<uint8_t, 1024> buffer;
  while (ring.FreeSpace() > 0) {
    // Asking for no more than the free space means no Put below can overflow. With 100 places
    // left, 100 bytes are read and the others stay queued in the device.
    std::size_t want = std::min(buffer.size(), ring.FreeSpace());
    ssize_t got = read(fd_, buffer.data(), want);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    for (ssize_t i = 0; i < got; ++i)
      ring.Put(buffer[static_cast<std::size_t>(i)]);
    moved += static_cast<std::size_t>(got);
  }
  return moved;
}

void SerialLine::SetDtr(bool up) {
  if (fd_ < 0)
    return;
  if (kind_ == ModemLineKind::Real) {
    int bits = up ? (TIOCM_DTR | TIOCM_RTS) : TIOCM_DTR;
    ioctl(fd_, up ? TIOCMBIS : TIOCMBIC, &bits);
  }
  AddSimulatedEvent(up ? simulated_line::kDtrUp : simulated_line::kDtrDown);
}

void SerialLine::SendBreak(std::chrono::milliseconds length) {
  if (fd_ < 0)
    return;
  // tcsendbreak holds the line for a quarter to half a second; the modem
  // commands want the break as long as they ask for.
  ioctl(fd_, TIOCSBRK);
  AddSimulatedEvent(simulated_line::kBreak);
  SleepFor(length);
  ioctl(fd_, TIOCCBRK);
}

void SerialLine::DiscardInput() {
  if (fd_ >= 0)
    tcflush(fd_, TCIFLUSH);
}

void SerialLine::DiscardOutput() {
  if (fd_ >= 0)
    tcflush(fd_, TCOFLUSH);
}

bool SerialLine::DrainOutput(std::chrono::milliseconds limit) {
  if (fd_ < 0)
    return true;
  // Polled rather than tcdrain, which would wait for ever on a modem that
  // holds CTS down.
  Clock& clock = GetClock();
  const int64_t deadline =
      clock.MonotonicMicros() +
      std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  // The queue is checked before the deadline, so even a limit of 0 returns true when nothing is
  // pending. Otherwise it looks again every 10 ms.
  for (;;) {
    int pending = 0;
    if (ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending == 0)
      return true;
    if (clock.MonotonicMicros() >= deadline)
      return false;
    SleepMilliseconds(10);
  }
}

// On other kinds of line simEvents_ is -1 and this does nothing, so callers need not check the
// kind.
void SerialLine::AddSimulatedEvent(std::string_view event) {
  if (simEvents_ < 0)
    return;
  std::string line(event);
  line += '\n';
  // One write with O_APPEND, so events of several programs never mix.
  if (write(simEvents_, line.data(), line.size()) < 0)
    return;
}

}  // namespace torvel
