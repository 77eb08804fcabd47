// screen_probe <dir>: draws a framed box with umlauts and box characters
// through the terminal renderer, then reads keys until Alt-X and writes
// each as "<char> <scan>" to <dir>/keys.  F2 hands the terminal to
// `stty -a` (output in <dir>/stty-suspended) and takes it back; F4 stops
// the program with Halt(7).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/local_screen.h"
#include "base/program_frame.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal.h"
#include "platform/text/cp_literal.h"

extern char** environ;

namespace {

using namespace torvel;

void DrawProbeScreen() {
  InitScreenUnit();
  InitColours();
  WriteAt(1, 1, 7, 0, "Bereit.");
  DrawShadowBox(10, 4, 60, 10, 15, 1, true);
  GetScreen().TextBackground(1);  // the shadow left it black
  DrawFrame(12, 5, 58, 9, kFrameDouble, false, " Grüße "_cp, "");
  WriteAt(14, 7, 14, 1, "Äpfel, Öl & Übermaß: ½ ░▒▓ █"_cp);
  GetScreen().SetTextAttr(0x07);
}

void RunSttyInto(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char stty[] = "stty";
  char all[] = "-a";
  char* argv[] = {stty, all, nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "stty", &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

int RunProbe(const std::string& dir) {
  std::ofstream(dir + "/pid") << getpid() << "\n";
  DrawProbeScreen();
  std::ofstream keys(dir + "/keys");
  for (;;) {
    const KeyPair key = GetKeyboard().ReadKeyPair();
    keys << int(key.Char) << " " << int(key.Scan) << std::endl;
    char shown[32];
    std::snprintf(shown, sizeof shown, "Taste: %3d %3d", key.Char, key.Scan);
    WriteAt(1, 20, 7, 0, shown);
    if (key == KeyPair{0, 45})
      return 0;                 // Alt-X
    if (key == KeyPair{0, 62})  // F4
      Halt(7);
    if (key == KeyPair{0, 60}) {  // F2
      SuspendTerminal();
      RunSttyInto(dir + "/stty-suspended");
      ResumeTerminal();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: screen_probe <dir>\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  ProgramOptions options;
  options.PortIsFirstArgument = false;
  return RunProgramMain(argc, argv, options,
                        [&](ProgramContext&) { return RunProbe(dir); });
}
