/*
 * Gives users the telephone number of the mailbox they run. CheckMailboxDatabase loads the mailbox
 * records into memory first, then walks the user records inside the callback of
 * ChangeRecordsLocked. LinkUser settles one user at a time: FindRunMailbox compares keys made by
 * NameKey, and on a match the number is copied. The callback returns whether any user was linked.
 */
#include "console/reorg/mailbox_check.h"

#include <optional>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/mailbox_database.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "console/reorg/reorg_run.h"
#include "platform/dos/dos_file.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Case and trailing blanks drop out of the key, so "HANS MEIER  " and "Hans Meier" compare equal;
// leading blanks still count.
std::string NameKey(std::string_view name) {
  return UpperCaseText(TrimRight(name));
}

const TMailboxRecord* FindRunMailbox(const std::vector<TMailboxRecord>& boxes,
                                     const TUserRecord& user) {
  const std::string realName = NameKey(user.RealName.Get());
  const std::string userName = NameKey(user.UserName.Get());
  for (const TMailboxRecord& box : boxes) {
    const std::string sysop = NameKey(box.SysopName.Get());
    if (sysop == realName || sysop == userName)
      return &box;
  }
  return nullptr;
}

// Links one user; true when his record changed.
bool LinkUser(TUserRecord& user, const std::vector<TMailboxRecord>& boxes) {
  // The copy takes the filled-in real name for the search. The user's own record gets it only
  // after a match, so a user without a mailbox keeps his empty real name.
  TUserRecord linked = user;
  if (linked.RealName.Empty())
    linked.RealName = linked.UserName.Get();
  const TMailboxRecord* box = FindRunMailbox(boxes, linked);
  if (!box)
    return false;
  ShowWaitBox("Prüfe Mailbox: "_cp + box->Name.Get() + " (" +
              user.UserName.Get() + ")");
  // Only these two fields change, on the record as it stands under the
  // lock: what the caller's node wrote to the rest of it stays.
  user.RealName = linked.RealName.Get();
  user.MailboxNumber = box->Phone.Get();
  return true;
}

}  // namespace

void CheckMailboxDatabase(const NodeSettings& node) {
  FullWindow();
  ShowWaitBox("Prüfe Mailbox-Datenbank"_cp);
  const std::string databasePath = ProgramFileOf(node, kMailboxDatabaseName);
  // With the file in place the read below succeeds on a new installation too; it then yields no
  // records and nobody is linked.
  CreateEmptyFileWhenMissing(databasePath);
  auto database = ReadWholeFile(databasePath);
  if (!database)
    RaiseRunTimeError(database.Error(), Cp437ToUtf8(databasePath));
  const std::vector<TMailboxRecord> boxes =
      WholeRecordsOf<TMailboxRecord>(*database);
  ChangeRecordsLocked<TUserRecord>(ProgramFileOf(node, kUserFileName),
                                   [&](std::vector<TUserRecord>& users) {
                                     bool changed = false;
                                     for (TUserRecord& user : users) {
                                       // The key is taken before the user is handled but acted on
                                       // afterwards, so an ESC already waiting at the start still
                                       // lets the first user be linked.
                                       bool last = EscapeWaiting();
                                       if (LinkUser(user, boxes))
                                         changed = true;
                                       if (last)
                                         break;
                                     }
                                     return changed;
                                   });
}

}  // namespace torvel
