#include "tools/common/tool_port.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(ToolPort, CutToThreeLettersOrDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "001"},    {"002", "002"},  {"0025", "002"}, {"7", "7"},
      {"ab1", "AB1"}, {"..\\", "001"}, {"0/1", "001"},  {"1 2", "001"},
  };
  for (const auto& [argument, port] : cases)
    EXPECT_EQ(ToolPortFromArgument(argument), port) << argument;
}

}  // namespace
}  // namespace torvel
