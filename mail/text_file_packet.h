// Posting a text file as one net message: a packet of exactly one message
// in \TORVEL\NET_TMP of the current drive, which the distributor delivers
// on its next run.  The order system and the new-files list post with it.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

struct NodeSettings;

// The header of a message written on this box and the body behind it:
// the date key of now, an empty route, the id <number>@<node>.<domain> of
// the box's setup, kind "T" and the body's length.
std::string MakeLocalTextMessage(const NodeSettings& node,
                                 std::string_view recipient,
                                 std::string_view subject,
                                 std::string_view sender,
                                 std::string_view body);

// `WriteTextFilePacket`: the text of `sourceFile` (up to a Ctrl-Z that
// ends it, the length counting what is sent) as one message.  A missing
// source: "QUELLE nicht gefunden !!" on the standard output, 1 s, no
// packet.  The packet appears whole under its unique name or not at all;
// when it cannot be written the program ends with the run-time error.
// The packet's DOS path, empty when there was no source.
std::string WriteTextFilePacket(const NodeSettings& node,
                                std::string_view sourceFile,
                                std::string_view recipient,
                                std::string_view subject,
                                std::string_view sender);

}  // namespace torvel
