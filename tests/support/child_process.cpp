#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace torvel::testing {

namespace {

pid_t StartChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child < 0)
    throw std::runtime_error("fork failed");
  if (child == 0) {
    int code = 1;
    try {
      code = body();
    } catch (...) {
      code = 1;
    }
    _exit(code);
  }
  return child;
}

int WaitForChild(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunInChild(const std::function<int()>& body) {
  return WaitForChild(StartChild(body));
}

std::vector<int> RunChildren(int count, const std::function<int(int)>& body) {
  std::vector<pid_t> children;
  for (int index = 0; index < count; ++index)
    children.push_back(StartChild([&body, index] { return body(index); }));
  std::vector<int> codes;
  for (pid_t child : children)
    codes.push_back(WaitForChild(child));
  return codes;
}

}  // namespace torvel::testing
