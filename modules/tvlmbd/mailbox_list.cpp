/*
 * Keeps the mailbox database as one sorted file of fixed records and turns its records into the
 * lines of the notice and the download list. Readers take a copy of all records, while each change
 * opens the file locked, alters the records in memory and writes them back with a single Replace.
 * A decision that a change depends on, such as whether a name is taken, is therefore made inside
 * the same lock as the write. The text functions touch no file; they work on the records handed to
 * them.
 */
#include "modules/tvlmbd/mailbox_list.h"

#include "base/record_access.h"
#include "base/sorted_records.h"
#include "base/text_routines.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Used for the order alone. Whether two names are the same is decided by exact comparison
// elsewhere, so "Anna" and "ANNA" share a key and still are two entries.
std::string MailboxKey(const TMailboxRecord& record) {
  return UpperCaseText(record.Name.Get());
}

// Cuts first and pads afterwards, so the column has the same width for short and long text: at
// width 25, "Aachen" gets 19 blanks.
std::string Cut(std::string_view text, std::size_t width) {
  return PadRight(text.substr(0, std::min(text.size(), width)), width);
}

// The caller has to keep the returned object for as long as it works on the records, since the
// lock belongs to it. Changes to Records() reach the file through Replace().
LockedRecords<TMailboxRecord> LockDatabase() {
  return LockedRecords<TMailboxRecord>(kMailboxDatabaseName,
                                       LockMode::kCreateWhenMissing,
                                       FilePermissions::kShared);
}

// Label and value of the thirteen lines of the notice and the list.
struct LabelledValue {
  std::string Label;
  std::string Value;
};

// The ten lines that the notice and the list's boxes begin with.
std::vector<LabelledValue> CommonFields(const TMailboxRecord& record) {
  // The order is part of the output, since both texts add their own lines behind these. The labels
  // are converted to the code page so that each dot is one byte and the colons line up.
  return {
      {"Mailbox-Name··············: "_cp, record.Name.Get()},
      {"PLZ/Standort··············: "_cp, record.Place.Get()},
      {"Sysop·····················: "_cp, record.SysopName.Get()},
      {"CO-SYSOP··················: "_cp, record.CoSysop.Get()},
      {"Telefonnummer·············: "_cp, record.Phone.Get()},
      {"Online-Zeiten·············: "_cp, record.OnlineTimes.Get()},
      {"Netz(e)···················: "_cp, record.Networks.Get()},
      {"ONLINE seit···············: "_cp, record.OnlineSince.Get()},
      {"Soft. für welche Compis···: "_cp, record.Computers.Get()},
      {"Spezial Gebiet(e)·········: "_cp, record.Specials.Get()},
  };
}

}  // namespace

std::vector<TMailboxRecord> ReadMailboxRecords() {
  LockedRecords<TMailboxRecord> file = LockDatabase();
  // Returns a copy that outlives the lock. It can be out of date as soon as another node writes.
  return file.Records();
}

std::optional<FoundMailbox> FindMailboxRecord(std::string_view name) {
  const std::vector<TMailboxRecord> records = ReadMailboxRecords();
  // The first match wins, which matters for the protected name: it can be stored more than once.
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].Name == name)
      return FoundMailbox{i, records[i]};
  return std::nullopt;
}

bool InsertMailboxRecord(const TMailboxRecord& record, bool refuseDuplicate) {
  LockedRecords<TMailboxRecord> file = LockDatabase();
  // Checked on the records read under this lock, so no other node can add the name between the
  // check and the write.
  if (refuseDuplicate)
    for (const TMailboxRecord& stored : file.Records())
      if (stored.Name == record.Name.Get())
        return false;
  InsertSorted(file.Records(), record, MailboxKey);
  file.Replace();
  return true;
}

bool ReplaceMailboxRecord(std::string_view name, const TMailboxRecord& record) {
  LockedRecords<TMailboxRecord> file = LockDatabase();
  std::vector<TMailboxRecord>& records = file.Records();
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (!(it->Name == name))
      continue;
    // Erasing invalidates the iterator; that does no harm because this pass of the loop returns
    // before using it again.
    if (!(it->Name == kProtectedMailboxName))
      records.erase(it);
    // The place follows from the new record's own name, not from the position of the old one.
    InsertSorted(records, record, MailboxKey);
    file.Replace();
    return true;
  }
  return false;
}

void SeedMailboxDatabase(const TMailboxRecord& seed) {
  LockedRecords<TMailboxRecord> file = LockDatabase();
  // Any entry at all stops the seeding, not just one with the seed's name. Check and write share
  // one lock, so two nodes can't both seed.
  if (!file.Records().empty())
    return;
  file.Records().push_back(seed);
  file.Replace();
}

std::vector<std::string> MailboxNotice(const TMailboxRecord& record,
                                       std::string_view numberSource) {
  std::vector<LabelledValue> lines = CommonFields(record);
  lines.push_back({"BBS-Software··············: "_cp, record.Software.Get()});
  lines.push_back({"Modem·····················: "_cp, record.MaxBaud.Get()});
  lines.push_back(
      {"Mailbox-Quelle············: "_cp, std::string(numberSource)});
  std::vector<std::string> text;
  for (const LabelledValue& line : lines)
    text.push_back(line.Label + line.Value);
  // With the ten common lines and the three above, the rule is element 13.
  text.push_back(std::string(78, '\xC4'));
  return text;
}

std::string MailboxShortLine(const TMailboxRecord& record) {
  return Cut(record.Name.Get(), 25) + Cut(record.Place.Get(), 25) +
         Cut(record.Phone.Get(), 25);
}

// The first mailbox row is element 11. With n mailboxes the boxes start at element 15 + n, and
// each takes 14 lines: two borders around twelve fields. Two mailboxes give 17 + 28 = 45 lines.
std::vector<std::string> MailboxListText(
    const std::vector<TMailboxRecord>& records, std::string_view date,
    std::string_view time) {
  std::vector<std::string> text;
  text.push_back("\xC9" + std::string(50, '\xCD') + "\xBB");
  text.push_back("\xBA" +
                 PadRight("  TORVEL Mailbox-Datenbank: Mailbox-Liste", 50) +
                 "\xBA");
  text.push_back("\xC8" + std::string(50, '\xCD') + "\xBC");
  text.push_back("");
  text.push_back("Stand der Liste: " + std::string(date) + " / " +
                 std::string(time));
  text.push_back("");
  text.push_back("KURZÜBERSICHT: (umfangreiche Infos zu den Boxen am Ende)"_cp);
  text.push_back(std::string(14, '\xCD'));
  text.push_back("");
  text.push_back(
      "Mailbox-Name:            Standort:                Telefon-Nummer:");
  text.push_back(std::string(78, '\xC4'));
  for (const TMailboxRecord& record : records)
    text.push_back(MailboxShortLine(record));
  text.push_back("");
  text.push_back("");
  text.push_back("WEITERE INFOS ZU DEN OBIGEN MAILBOXEN:");
  text.push_back(std::string(38, '\xCD'));
  for (const TMailboxRecord& record : records) {
    std::vector<LabelledValue> lines = CommonFields(record);
    lines.push_back({"Modem·····················: "_cp, record.MaxBaud.Get()});
    lines.push_back({"Mailbox-Software.....·····: "_cp, record.Software.Get()});
    text.push_back("\xDA" + std::string(76, '\xC4') + "\xBF");
    for (const LabelledValue& line : lines)
      text.push_back("\xB3 " + line.Label + PadRight(line.Value, 44) + " \xB3");
    text.push_back("\xC0" + std::string(76, '\xC4') + "\xD9");
  }
  return text;
}

}  // namespace torvel
