// The sysop's function keys while a caller is online: they act from every
// caller input with the sysop keys on, and only from the console keyboard -
// nothing the caller sends is ever read as one.
#pragma once

#include <cstdint>

namespace torvel {

// Where a sysop key comes from: the two inputs differ in the steps of the
// time keys and in Alt-P.
enum class SysopKeyInput { kLine, kKey };

enum class SysopKeyResult {
  kNotSysopKey,  // the scan code is no key of the table
  kActed,        // done; the input waits on
  kChatEnded,    // a chat ran; the input ends
};

// `SysopKeyTable`: acts on the extended key `scan` of the console.
SysopKeyResult ActOnSysopKey(uint8_t scan, SysopKeyInput input);

void SendLineNoise();
[[noreturn]] void ForceLogoff();
void RunSysopShell();
void SendFileToCaller();
void ToggleStatusHelp();
// Ctrl-F10: the 43/50-line mode with the user panel, on or off.
void ToggleLargeScreen();

}  // namespace torvel
