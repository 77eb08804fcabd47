// The buffer for the server: the packets waiting in \TORVEL\NET added to
// <drive>:\TORVEL\<dir>\PUFFER.LZH through the archiver.
#pragma once

#include <string_view>

#include "net/poll/poll_node.h"

namespace torvel {

// `PackServerBuffer`: \TORVEL\NET\*.PKT into \TORVEL\SERVER\PUFFER.LZH,
// the buffer then saved as \TORVEL\TVL\SERVER.LZH.  The packets leave NET
// only when the archiver took them; a packet whose name the buffer holds
// already (left from a poll that failed) is renamed first, since the
// update would replace the older one.
void PackServerBuffer(const PollNode& poll);

}  // namespace torvel
