// Handing packets to the distributor and collecting mail for other
// systems.  A packet appears in its directory only when it is complete:
// it is written under a name no packet search matches and renamed to its
// unique .PKT name at the end, so a distributor running on another node
// never reads half a packet.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_result.h"

namespace torvel {

// Writes `bytes` as a new packet MakeUniqueFileName + "." + extension in
// `dosDir` (never over an existing file).  The packet's full DOS path, or
// the error (then nothing is left behind).
DosResult<std::string> PublishPacket(std::string_view dosDir,
                                     std::string_view bytes,
                                     std::string_view extension = "PKT");

// Appends messages to a collection (NET\<node>.BST) under the lock of
// that file, so appends of several nodes and the packing of the collection
// never cut into each other.  kDosOk or the error.
int AppendToCollection(std::string_view dosPath, std::string_view bytes);

}  // namespace torvel
