// Test helpers that run code in forked child processes, as several nodes
// of one installation would run at once.
#pragma once

#include <functional>
#include <vector>

namespace torvel::testing {

// Runs `body` in a child process; its exit code (the body's result), or
// -1 when the child did not end normally.
int RunInChild(const std::function<int()>& body);

// Starts `count` children at once, each running `body(index)`, and waits
// for all; their exit codes in order.
std::vector<int> RunChildren(int count, const std::function<int(int)>& body);

}  // namespace torvel::testing
