// The records of the mailbox database and the texts made of them: the
// lookup and the sorted insert into TVLMBD.TVL, the notice MAILB.TXT about
// the mailbox entered last, and the download list TVL-MBL.TXT.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/mailbox_database.h"

namespace torvel {

// The one entry an edit never removes, and the seed of an empty database.
inline constexpr std::string_view kProtectedMailboxName = "TVL-BOX";

// All records of TVLMBD.TVL in the current directory; a missing file is
// created empty first.
std::vector<TMailboxRecord> ReadMailboxRecords();

// `FindMailboxRecord`: the 0-based number of the record whose name is
// exactly `name` (case counts), with the record.
struct FoundMailbox {
  std::size_t Number = 0;
  TMailboxRecord Record{};
};
std::optional<FoundMailbox> FindMailboxRecord(std::string_view name);

// Inserts the record at its place by the upper-cased name, under the
// file's lock; false (and nothing written) when `refuseDuplicate` and a
// record of exactly that name is there by now.
bool InsertMailboxRecord(const TMailboxRecord& record, bool refuseDuplicate);

// Replaces the record named `name` by `record` (at its sorted place), in
// one rewrite under the lock, so that an edit that breaks off never loses
// the entry.  The entry "TVL-BOX" stays beside the new one.  False when
// there is no such record any more.
bool ReplaceMailboxRecord(std::string_view name, const TMailboxRecord& record);

// A database that is missing or empty gets its example entry.
void SeedMailboxDatabase(const TMailboxRecord& seed);

// The thirteen lines and the rule of MAILB.TXT.
std::vector<std::string> MailboxNotice(const TMailboxRecord& record,
                                       std::string_view numberSource);

// The part of TVL-MBL.TXT behind the advertisement text.
std::vector<std::string> MailboxListText(
    const std::vector<TMailboxRecord>& records, std::string_view date,
    std::string_view time);

// The line of the short list: name, place and phone, 25 characters each.
std::string MailboxShortLine(const TMailboxRecord& record);

}  // namespace torvel
