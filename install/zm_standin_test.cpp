// The stand-in of the Z-modem program \TORVEL\PROTOS\ZM.EXE on a
// pseudo-terminal, with the real sz or rz at the caller's end.
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/exec/process.h"
#include "platform/serial/serial_line.h"
#include "platform/serial/simulated_line.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_directory.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;

const fs::path kZm = fs::path(TORVEL_BIN_DIR) / "torvel-zm";

// Runs ZM and the caller's program as two processes over one simulated line. TORVEL_COM2 names the
// line's device while a test runs, which is why the tests pass -c2. The caller's program gets the
// master descriptor as its standard input and output.
class ZmStandInTest : public ::testing::Test {
 protected:
  ZmStandInTest() : line_(tree_.Root() / "com2") {
    line_.SetCarrier(true);
    // The node's program holds the line as it does during a call: raw.
    EXPECT_TRUE(node_.Open(line_.Device(), LineSettings{}));
  }

  // ZM with `words`, and at the caller's end `caller` (sz or rz words) in
  // `callerDir`; ZM's exit code.
  int Transfer(const std::vector<std::string>& words,
               const std::vector<std::string>& caller,
               const fs::path& callerDir) {
    // The child's duplicates share the file status flags with this descriptor. In non-blocking
    // mode sz or rz would get an error instead of waiting for bytes, so the flag is cleared for
    // the transfer and the old flags are put back at the end.
    const int master = line_.MasterDescriptor();
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags & ~O_NONBLOCK);
    ProcessRequest request;
    request.Program = kZm;
    request.Arguments = words;
    ProcessResult result;
    std::atomic<bool> zmDone = false;
    // RunProcess comes back with ZM's exit code, so it has to wait in a thread of its own while
    // the caller's program runs at the other end.
    std::thread zm([&] {
      result = RunProcess(request);
      zmDone = true;
    });
    const pid_t child = fork();
    if (child == 0) {
      dup2(master, STDIN_FILENO);
      dup2(master, STDOUT_FILENO);
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDERR_FILENO);
      if (chdir(callerDir.c_str()) != 0)
        _exit(126);
      // execvp wants writable, null-terminated words. The pointers lead into `copy`, which must
      // not be resized or destroyed before the call.
      std::vector<char*> args;
      std::vector<std::string> copy = caller;
      for (std::string& word : copy)
        args.push_back(word.data());
      args.push_back(nullptr);
      execvp(args.front(), args.data());
      _exit(127);
    }
    // After a transfer both ends talk on (the node's program, the caller's
    // terminal); a transfer program still waiting for the other's last
    // handshake bytes takes that as the end.
    const int slave = open(line_.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    bool callerDone = false;
    int status = 0;
    // Looks at both ends every 50 ms, without blocking, until both have finished. Whichever ends
    // first, its side of the line is then fed line ends so that the other stops waiting.
    while (!callerDone || !zmDone) {
      if (!callerDone)
        callerDone = waitpid(child, &status, WNOHANG) == child;
      if (zmDone && !callerDone && write(slave, "\r\n", 2) != 2)
        break;
      if (callerDone && !zmDone && write(master, "\r\n", 2) != 2)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A failed write leaves the loop with the caller's program possibly still running; it is
    // collected here so that no zombie stays behind.
    if (!callerDone)
      waitpid(child, &status, 0);
    // `result` belongs to the thread until it is joined, so it is read only after this.
    zm.join();
    close(slave);
    fcntl(master, F_SETFL, flags);
    EXPECT_TRUE(result.Ran());
    return result.ExitCode;
  }

  static std::string HostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  // The order of the members matters: the line lives in the tree's directory, and the variable
  // takes its text from the line.
  testing::TempTree tree_;
  SimulatedLine line_;
  testing::ScopedVariable com2_{"TORVEL_COM2", line_.Device().c_str()};
  SerialLine node_;
  testing::TempDirectory caller_;
};

TEST_F(ZmStandInTest, ReceivesTheCallersFileIntoTheDirectory) {
  // 5007 bytes with a DOS end-of-file mark and a CR LF near the end: a transfer that stopped at
  // the mark or changed line ends would fail the comparison.
  const std::string bytes = std::string(5000, 'u') + "\x1a\r\nEnde";
  { std::ofstream(caller_.Path() / "UPLOAD.TXT", std::ios::binary) << bytes; }
  EXPECT_EQ(Transfer({"-c2", "rz", "C:\\TORVEL\\GET"},
                     {"sz", "-q", "-b", "UPLOAD.TXT"}, caller_.Path()),
            0);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\GET\\UPLOAD.TXT"), bytes);
}

TEST_F(ZmStandInTest, AFileThereIsKeptAndAPathFromTheCallerIsRefused) {
  tree_.WriteFile("C:\\TORVEL\\GET\\UPLOAD.TXT", "alt");
  fs::create_directories(caller_.Path() / "sub");
  { std::ofstream(caller_.Path() / "UPLOAD.TXT") << "neu"; }
  { std::ofstream(caller_.Path() / "sub" / "WEG.TXT") << "weg"; }
  Transfer({"-f", "-c2", "rz", "C:\\TORVEL\\GET"},
           {"sz", "-q", "-b", "UPLOAD.TXT"}, caller_.Path());
  // With -f, sz sends the full path as the file name. The exit codes are left unchecked here; what
  // counts is that the directory still holds just the old file.
  Transfer(
      {"-c2", "rz", "C:\\TORVEL\\GET"},
      {"sz", "-q", "-b", "-f", (caller_.Path() / "sub" / "WEG.TXT").string()},
      caller_.Path());
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\GET\\UPLOAD.TXT"), "alt");
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\GET"),
            (std::vector<std::string>{"UPLOAD.TXT"}));
}

TEST_F(ZmStandInTest, SendsAFileByItsDosName) {
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\3\\DATEI.ZIP", "PK\x03\x04 Inhalt");
  EXPECT_EQ(Transfer({"-c2", "sz", "C:\\TORVEL\\BRETTER\\3\\DATEI.ZIP"},
                     {"rz", "-q", "-b"}, caller_.Path()),
            0);
  EXPECT_EQ(HostFile(caller_.Path() / "DATEI.ZIP"), "PK\x03\x04 Inhalt");
}

TEST(ZmStandInArgumentsTest, WrongWordsEndWithTheUsageCode) {
  testing::TempTree tree;
  // No words, a port alone, port 9, and a command without a port. The four lists differ in length,
  // so the size printed on a failure tells which one it was.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"-c2"}, {"-c9", "sz", "C:\\TORVEL\\X"}, {"sz", "C:\\TORVEL\\X"}};
  for (const std::vector<std::string>& words : cases) {
    ProcessRequest request;
    request.Program = kZm;
    request.Arguments = words;
    request.Output = OutputRedirection{"/dev/null", false};
    EXPECT_EQ(RunProcess(request).ExitCode, 2) << words.size();
  }
}

}  // namespace
}  // namespace torvel
