/*
 * Plays the modem for the tests: it owns the master side of a pseudo-terminal and a directory that
 * carries what such a terminal lacks. The constructor lays out the link, the carrier byte and an
 * empty event file; a program then opens the link, reads the byte and appends its events. Bytes
 * pass through the master, and once that is closed the calls that move them return at once.
 */
#include "platform/serial/simulated_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace torvel {

namespace {

[[noreturn]] void FailWithErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

int OpenMaster(std::string& slavePath) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0)
    FailWithErrno("posix_openpt");
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 ||
      ptsname_r(master, name, sizeof name) != 0) {
    close(master);
    FailWithErrno("pseudo-terminal set-up");
  }
  slavePath = name;
  return master;
}

// Raw from the start, so nothing the modem sends before a program opens
// the line is echoed back to it.
int OpenRawSlave(const std::string& path) {
  int slave = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0)
    FailWithErrno("open " + path);
  termios settings{};
  tcgetattr(slave, &settings);
  cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL;
  settings.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  tcsetattr(slave, TCSANOW, &settings);
  return slave;
}

}  // namespace

SimulatedLine::SimulatedLine(const std::filesystem::path& directory)
    : directory_(directory) {
  std::filesystem::create_directories(directory_);
  master_ = OpenMaster(slavePath_);
  // Held open between programs: on Linux, reading the master fails once no slave is open, and the
  // modem has to outlive each program that closes the line.
  keepOpenSlave_ = OpenRawSlave(slavePath_);
  auto link = directory_ / simulated_line::kTtyFile;
  // A link left by an earlier run would make create_symlink fail; remove does nothing when there
  // is none.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(slavePath_, link);
  auto carrierPath = directory_ / simulated_line::kCarrierFile;
  carrier_ =
      open(carrierPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (carrier_ < 0)
    FailWithErrno("open " + carrierPath.string());
  SetCarrier(false);
  // The temporary stream closes at the end of the statement and leaves an empty file, without
  // events of an earlier run.
  std::ofstream(directory_ / simulated_line::kEventsFile, std::ios::trunc);
}

SimulatedLine::~SimulatedLine() {
  CloseMaster();
  if (keepOpenSlave_ >= 0)
    close(keepOpenSlave_);
  if (carrier_ >= 0)
    close(carrier_);
}

std::string SimulatedLine::Device() const {
  return std::string(kSimulatedDevicePrefix) + directory_.string();
}

// Overwrites the byte at offset 0, so the file stays one byte long and the next HasCarrier sees
// the change.
void SimulatedLine::SetCarrier(bool on) {
  char byte = on ? '1' : '0';
  if (pwrite(carrier_, &byte, 1, 0) != 1)
    FailWithErrno("write dcd");
}

bool SimulatedLine::Carrier() const {
  char byte = '0';
  return pread(carrier_, &byte, 1, 0) == 1 && byte == '1';
}

std::vector<std::string> SimulatedLine::Events() const {
  std::ifstream in(directory_ / simulated_line::kEventsFile);
  std::vector<std::string> events;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty())
      events.push_back(line);
  return events;
}

int SimulatedLine::CountEvents(std::string_view event) const {
  int count = 0;
  for (const auto& line : Events())
    if (line == event)
      ++count;
  return count;
}

// A partial write goes on from where it stopped. EAGAIN means the queue is full, and poll then
// waits up to 10 ms for room before the next try.
void SimulatedLine::Send(std::string_view bytes) {
  while (master_ >= 0 && !bytes.empty()) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd wait{master_, POLLOUT, 0};
      poll(&wait, 1, 10);
    } else {
      return;
    }
  }
}

std::string SimulatedLine::TakeReceived() {
  std::string bytes;
  char buffer[512];
  while (master_ >= 0) {
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// May return more than count bytes, since TakeReceived takes all that is waiting. Each poll lasts
// at most 5 ms, so the deadline is checked often.
std::string SimulatedLine::Receive(std::size_t count,
                                   std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  std::string bytes = TakeReceived();
  while (master_ >= 0 && bytes.size() < count &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd wait{master_, POLLIN, 0};
    poll(&wait, 1, 5);
    bytes += TakeReceived();
  }
  return bytes;
}

void SimulatedLine::CloseMaster() {
  if (master_ >= 0)
    close(master_);
  // The -1 ends the loops above and makes the destructor's own call harmless after a test has
  // pulled the cable.
  master_ = -1;
}

}  // namespace torvel
