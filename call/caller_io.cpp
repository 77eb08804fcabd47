#include "call/caller_io.h"

#include "base/progress.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"

namespace torvel {

void CallerModuleIo::ClearScreenWithStatusLine() {
  torvel::ClearScreenWithStatusLine();
}

void CallerModuleIo::NewLine() {
  torvel::NewLine();
}

void CallerModuleIo::SetForeground(int colour) {
  torvel::SetForeground(static_cast<TColourNumber>(colour));
}

void CallerModuleIo::WriteText(std::string_view text) {
  torvel::WriteText(text);
}

void CallerModuleIo::ShowFramedMessage(std::string_view text) {
  torvel::ShowFramedMessage(text);
}

void CallerModuleIo::AskContinue() {
  torvel::AskContinue(false);
}

void CallerProtocolIo::WriteLine(std::string_view text) {
  torvel::WriteLine(text);
}

bool CallerProtocolIo::IsLocalCall() {
  return torvel::IsLocalCall();
}

void CallerProtocolIo::ClearScreenWithStatusLine() {
  torvel::ClearScreenWithStatusLine();
  torvel::NewLine();
}

std::string CallerProtocolIo::AskLine(std::string_view prompt,
                                      std::size_t maxLength) {
  return ReadCallerLine(
      prompt,
      {.UpperCase = true, .MaxLength = maxLength, .NewLineAfter = true});
}

void CallerProtocolIo::CopyFileWithProgress(const std::string& source,
                                            const std::string& target,
                                            const std::string& title) {
  torvel::CopyFileWithProgress(source, target, title, false, true);
}

}  // namespace torvel
