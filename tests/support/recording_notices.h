// Keeps what the base units show on the local screen, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/local_notice.h"

namespace torvel::testing {

class RecordingNotices : public LocalNotices {
 public:
  void WriteLine(std::string_view text) override { lines.emplace_back(text); }
  void ShowWaitBox(std::string_view text) override { boxes.emplace_back(text); }
  void Bell() override { ++bells; }

  std::vector<std::string> lines;
  std::vector<std::string> boxes;
  int bells = 0;
};

}  // namespace torvel::testing
