// The caller I/O as the units below it see it: the screens of the program
// launcher's RunModule and of the transfer command builders.
#pragma once

#include <string>
#include <string_view>

#include "base/launch.h"
#include "base/protocols.h"

namespace torvel {

class CallerModuleIo : public ModuleCallerIo {
 public:
  void ClearScreenWithStatusLine() override;
  void NewLine() override;
  void SetForeground(int colour) override;
  void WriteText(std::string_view text) override;
  void ShowFramedMessage(std::string_view text) override;
  void AskContinue() override;
};

class CallerProtocolIo : public ProtocolCallerIo {
 public:
  void WriteLine(std::string_view text) override;
  bool IsLocalCall() override;
  void ClearScreenWithStatusLine() override;
  std::string AskLine(std::string_view prompt, std::size_t maxLength) override;
  void CopyFileWithProgress(const std::string& source,
                            const std::string& target,
                            const std::string& title) override;
};

}  // namespace torvel
