// Running a child program where the DOS programs swapped their memory
// image out first (to EMS, XMS or a hidden file) to make room for it.
// Linux gives every child its own memory, so nothing is swapped: the child
// runs, and the interface, the order of methods and the result codes stay
// for the callers that show or test them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace torvel {

// Methods: 0 XMS, 1 EMS, 2 disk; other values are skipped.
using SwapMethods = std::array<uint8_t, 3>;
inline constexpr SwapMethods SwapMethodOrder = {1, 0, 2};

// Swap results.
enum SwapResult : uint16_t {
  kSwapOk = 0,
  kSwapNotAvailable = 1,  // no method of the order could be used
  kSwapNoSpace = 9,       // the child could not be given memory
};
// The EXEC result when no EXEC took place.
inline constexpr uint16_t kNoExec = 65535;

// The results of the last SwapExec, kept for the caller.
struct SwapExecResults {
  uint16_t SwapResult = kSwapOk;
  uint16_t ExecResult = kNoExec;  // 0: the child ran, else a DOS error
  int ExitCode = 0;               // the child's own exit code
};
const SwapExecResults& LastSwapExecResults();

// Runs `program` (a DOS path, taken exactly as DOS EXEC takes it: no
// search, no extension added) with the argument words of `arguments`.
// True when a method ran the EXEC, even one that did not find the program
// (ExecResult 2), as on DOS.  The DOS program cut the name to 79 and the
// arguments to 126 characters, the limits of its EXEC block; there is no
// such block here, and a cut would only run a wrong command.
bool SwapExec(const SwapMethods& order, std::string_view program,
              std::string_view arguments);

// One attempt with one method; the swap result.
uint16_t RunSwapped(std::string_view program, std::string_view arguments,
                    uint8_t method);

}  // namespace torvel
