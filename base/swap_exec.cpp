#include "base/swap_exec.h"

#include "platform/exec/batch_line.h"
#include "platform/exec/dos_program.h"

namespace torvel {

namespace {

constexpr uint8_t kLastMethod = 2;

SwapExecResults& Results() {
  static SwapExecResults results;
  return results;
}

}  // namespace

const SwapExecResults& LastSwapExecResults() {
  return Results();
}

uint16_t RunSwapped(std::string_view program, std::string_view arguments,
                    uint8_t method) {
  SwapExecResults& results = Results();
  if (method > kLastMethod)
    return kSwapNotAvailable;
  auto found = FindExactDosProgram(program);
  if (!found) {
    results.ExecResult = kDosFileNotFound;
    return kSwapOk;
  }
  if (found->IsBatchFile) {
    // EXEC loads programs only; batch files go to the interpreter.
    results.ExecResult = kDosBadFormat;
    return kSwapOk;
  }
  ProcessResult run = RunDosProgram(*found, SplitCommandTail(arguments));
  results.ExecResult = static_cast<uint16_t>(run.ExecError);
  results.ExitCode = run.ExitCode;
  // A child that could not get memory is what DOS reported as a swap
  // that found no room.
  return run.ExecError == kDosNotEnoughMemory ? kSwapNoSpace : kSwapOk;
}

bool SwapExec(const SwapMethods& order, std::string_view program,
              std::string_view arguments) {
  SwapExecResults& results = Results();
  results = SwapExecResults{};
  results.SwapResult = kSwapNotAvailable;
  for (uint8_t method : order) {
    if (method > kLastMethod)
      continue;
    results.SwapResult = RunSwapped(program, arguments, method);
    if (results.SwapResult == kSwapOk)
      break;
  }
  return results.SwapResult == kSwapOk;
}

}  // namespace torvel
