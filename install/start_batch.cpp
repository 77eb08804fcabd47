/*
 * Supplies the text of the node's start batch, which alternates between console and mailbox.
 */
#include "install/start_batch.h"

namespace torvel {

// `if errorlevel n` holds for n and above, so the tests run downwards: 3 or more ends the batch, 1
// and 2 go on to the mailbox, 0 returns to the console.
std::string StartBatchText() {
  return "@echo off\r\n"
         "rem TVLSTART <port>: the node's programs, one after another\r\n"
         ":konsole\r\n"
         "if not exist SYSOP.%1 goto mailbox\r\n"
         "TORVEL %1\r\n"
         "if errorlevel 255 goto ende\r\n"
         "if errorlevel 3 goto ende\r\n"
         "if errorlevel 1 goto uebergabe\r\n"
         "if exist %1.BAT call %1.BAT\r\n"
         "goto konsole\r\n"
         ":uebergabe\r\n"
         "if exist %1.BAT call %1.BAT\r\n"
         "if exist %1.BAT del %1.BAT\r\n"
         ":mailbox\r\n"
         "TVL_TOSS %1\r\n"
         "if not exist SYSOP.%1 if not exist BOX.EXE goto ende\r\n"
         "if exist BOX.EXE BOX.EXE %1\r\n"
         "goto konsole\r\n"
         ":ende\r\n";
}

}  // namespace torvel
