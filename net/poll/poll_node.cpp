/*
 * Takes the node's drive from its tree path, falling back to C:, and writes sysop notes to stderr
 * as UTF-8.
 */
#include "net/poll/poll_node.h"

#include <cstdio>

#include "base/install_tree.h"
#include "platform/text/cp437.h"

namespace torvel {

std::string PollNode::Drive() const {
  std::string tree = TreeDir("");
  return tree.size() >= 2 && tree[1] == ':' ? tree.substr(0, 2) : "C:";
}

void LogPollNote(const std::string& text) {
  std::fprintf(stderr, "TVL_TOSS: %s\n", Cp437ToUtf8(text).c_str());
}

}  // namespace torvel
