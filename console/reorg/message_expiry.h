// Removing old messages: the private-mail expiry of command 192, the
// expiry of one board's messages in the board pass, and the drop of index
// records whose body is gone.
//
// An index is rewritten under its lock through a temp file, so appends of
// other nodes are never lost, and a body is deleted only once the index no
// longer names it: a crash leaves at worst a body without record, never a
// record without body.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "console/reorg/reorg_run.h"

namespace torvel {

// `ExpirePrivateMail` (command 192): private mails at least DEL_TAGE days
// old (CONFIG.TVL; 0 or no number: none) are deleted and reported, body
// files in \TORVEL\MAILS without extension that no record names are
// deleted, and records whose body is gone are dropped.  The report is left
// open for the passes that follow.  A missing private-mail index is
// run-time error 2.
void ExpirePrivateMail(ReorgRun& run);

// The body names of a private-mail index, upper-cased.
std::set<std::string> KnownPrivateMailFiles(std::string_view indexPath);
// `IsPrivateMailFileKnown`: some record names the body `name` (compared
// upper-cased).
bool IsPrivateMailFileKnown(const std::set<std::string>& known,
                            std::string_view name);

// The expiry age of a board: DeleteDays as a number above 0; none for "0"
// and for anything that is no number.
std::optional<int32_t> BoardExpiryDays(std::string_view deleteDays);

// `ExpireBoardMessages`: in the current directory (the board's), the
// messages of run.Board at least its DeleteDays old.
void ExpireBoardMessages(ReorgRun& run);

// `DropMissingMessages`: the records of the current directory's index
// whose body file is not there.
void DropMissingMessages();

}  // namespace torvel
