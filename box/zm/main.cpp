// ZM [-f] -c<com> sz <file> | rz <directory>: the Z-modem transfer program
// of \TORVEL\PROTOS.  It sends a file to the caller on the node's line, or
// receives the caller's files into a directory, with sz and rz of lrzsz
// talking straight on the line of COM <com>.  DOS names are turned into
// host paths here; the transfer's exit code is ZM's.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/program_frame.h"
#include "platform/dos/dos_path.h"
#include "platform/serial/serial_line.h"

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
    SerialLine line;
    std::string reason;
    if (!line.Open(DeviceForComPort(request.Com), LineSettings{}, &reason)) {
      std::fprintf(stderr, "ZM: COM%d: %s\n", request.Com, reason.c_str());
      return kLineError;
    }
    // The transfer program talks on the line as its standard input and
    // output, and waits for the line's bytes as a program on a terminal
    // does; its messages go to the standard error.
    const int flags = fcntl(line.Descriptor(), F_GETFL);
    if (flags < 0 || fcntl(line.Descriptor(), F_SETFL, flags & ~O_NONBLOCK) < 0)
      return kLineError;
    if (dup2(line.Descriptor(), STDIN_FILENO) < 0 ||
        dup2(line.Descriptor(), STDOUT_FILENO) < 0)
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
