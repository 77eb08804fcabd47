#include "platform/screen/terminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/screen/screen.h"

namespace torvel {
namespace {

// Tests run without a terminal (or are told to leave it alone): the
// session is then the buffer alone and never writes to the terminal.
TEST(TerminalSession, HeadlessSessionLeavesTheTerminalAlone) {
  for (TerminalMode mode : {TerminalMode::kHeadless, TerminalMode::kAuto}) {
    if (mode == TerminalMode::kAuto && isatty(0) && isatty(1))
      continue;  // run by hand on a terminal
    TerminalSession session(mode);
    EXPECT_FALSE(session.Interactive());
    EXPECT_FALSE(TerminalIsInteractive());
    EXPECT_EQ(TerminalInputFd(), -1);
    GetScreen().Write("ohne Anzeige");
    PresentScreen();
    SuspendTerminal();
    ResumeTerminal();
    EXPECT_EQ(RowText(GetScreen(), 1).substr(0, 12), "ohne Anzeige");
    GetScreen().ClrScr();
  }
}

}  // namespace
}  // namespace torvel
