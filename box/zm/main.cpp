// ZM [-f] -c<com> sz <file> | rz <directory>: the Z-modem transfer program
// of \TORVEL\PROTOS.  It sends a file to the caller on the node's line, or
// receives the caller's files into a directory, with sz and rz of lrzsz
// talking straight on the line of COM <com>.  DOS names are turned into
// host paths here; the transfer's exit code is ZM's.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/program_frame.h"
#include "platform/dos/dos_path.h"
#include "platform/serial/serial_line.h"
#include "platform/serial/simulated_line.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kLineError = 3;
constexpr int kExecError = 127;

struct ZmodemRequest {
  int Com = 0;
  std::string Direction;  // "sz" or "rz"
  std::vector<std::string> Names;
};

bool ParseRequest(const torvel::ProgramContext& context,
                  ZmodemRequest& request) {
  for (const std::string& word : context.Arguments) {
    if (word.empty() || word == "-f" || word == "-F")
      continue;  // the FOSSIL switch means nothing on this line
    if (request.Direction.empty() && word.size() > 2 &&
        (word.rfind("-c", 0) == 0 || word.rfind("-C", 0) == 0)) {
      request.Com = std::atoi(word.c_str() + 2);
      continue;
    }
    if (request.Direction.empty() && (word == "sz" || word == "rz")) {
      request.Direction = word;
      continue;
    }
    if (request.Direction.empty())
      return false;
    request.Names.push_back(word);
  }
  return request.Com >= 1 && request.Com <= 8 && !request.Direction.empty() &&
         request.Names.size() == 1;
}

// The rate the node's program set for the call: the transfer keeps it.
int RateOfCall(const std::string& device) {
  constexpr int kUsualRate = 38400;
  std::string path = device;
  if (path.rfind(torvel::kSimulatedDevicePrefix, 0) == 0)
    path = path.substr(torvel::kSimulatedDevicePrefix.size()) + "/" +
           torvel::simulated_line::kTtyFile;
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return kUsualRate;
  termios settings{};
  const bool known = tcgetattr(fd, &settings) == 0;
  close(fd);
  if (!known)
    return kUsualRate;
  static constexpr std::pair<speed_t, int> kRates[] = {
      {B300, 300},       {B1200, 1200},    {B2400, 2400},   {B4800, 4800},
      {B9600, 9600},     {B19200, 19200},  {B38400, 38400}, {B57600, 57600},
      {B115200, 115200}, {B230400, 230400}};
  const speed_t speed = cfgetospeed(&settings);
  for (const auto& [code, rate] : kRates)
    if (code == speed)
      return rate;
  return kUsualRate;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace torvel;
  ProgramOptions options;
  options.PortIsFirstArgument = false;
  options.UsesScreen = false;
  return RunProgramMain(argc, argv, options, [](ProgramContext& context) {
    ZmodemRequest request;
    if (!ParseRequest(context, request)) {
      std::fprintf(stderr, "ZM [-f] -c<port> sz <datei> | rz <verzeichnis>\n");
      return kUsageError;
    }
    DosResult<ResolvedPath> place = ResolveDosPath(request.Names.front());
    if (!place || (request.Direction == "sz" && !place->Exists)) {
      std::fprintf(stderr, "ZM: %s nicht gefunden\n",
                   request.Names.front().c_str());
      return kUsageError;
    }
    const std::string device = DeviceForComPort(request.Com);
    SerialLine line;
    std::string reason;
    LineSettings settingsOfCall;
    settingsOfCall.Baud = RateOfCall(device);
    if (!line.Open(device, settingsOfCall, &reason)) {
      std::fprintf(stderr, "ZM: COM%d: %s\n", request.Com, reason.c_str());
      return kLineError;
    }
    // The transfer program talks on the line as its standard input and
    // output, and waits for the line's bytes as a program on a terminal
    // does; its messages go to the standard error.
    const int fd = line.Descriptor();
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
      return kLineError;
    // A read that returns nothing at once would be the end of the line to
    // the transfer program, which then misses the other side's last bytes.
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
      return kLineError;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
      return kLineError;
    if (dup2(fd, STDIN_FILENO) < 0 || dup2(fd, STDOUT_FILENO) < 0)
      return kLineError;
    std::vector<std::string> words;
    if (request.Direction == "sz") {
      words = {"sz", "-q", "-b", place->Host};
    } else {
      if (chdir(place->Host.c_str()) != 0)
        return kUsageError;
      // Names the caller chose: never a path, never over an existing file.
      words = {"rz", "-q", "-b", "-p", "-R"};
    }
    std::vector<char*> args;
    for (std::string& word : words)
      args.push_back(word.data());
    args.push_back(nullptr);
    execvp(args.front(), args.data());
    std::perror("ZM");
    return kExecError;
  });
}
