/*
 * Looks up, replaces, inserts and deletes user records in a file that several nodes share. A
 * change takes the lock, edits the records held in memory and writes them back with Replace()
 * while the lock object still lives; the lookups read a copy of the file instead. Saving and
 * finding share one rule for matching a name, and the upper-cased key decides the order and the
 * duplicates. Saving takes its path from the node settings, the other operations from the current
 * directory.
 */
#include "base/user_file.h"

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/port_settings.h"
#include "base/record_access.h"
#include "base/sorted_records.h"
#include "base/text_routines.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

using LockedUserFile = LockedRecords<TUserRecord>;

LockedUserFile LockUserFile(std::string_view dosPath, LockMode mode) {
  return LockedUserFile(dosPath, mode, FilePermissions::kPrivate);
}

std::string UserKey(const TUserRecord& record) {
  return UpperCaseText(record.UserName.Get());
}

// The record a name stands for: exactly that name, else the first that
// is equal when upper-cased.
std::optional<std::size_t> FindUserIndex(
    const std::vector<TUserRecord>& records, std::string_view name) {
  // Two passes are needed: with ANNA stored before Anna, a single pass comparing upper-cased names
  // would return ANNA for "Anna".
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].UserName == name)
      return i;
  std::string key = UpperCaseText(name);
  for (std::size_t i = 0; i < records.size(); ++i)
    if (UserKey(records[i]) == key)
      return i;
  return std::nullopt;
}

}  // namespace

bool IsNeverSavedUserName(std::string_view name) {
  return name.empty() || name == "GAST" || name == "GUEST" ||
         name == "KEIN LOGIN";
}

SaveUserResult SaveUserRecord(const NodeSettings& node,
                              const TUserRecord& record) {
  std::string name = record.UserName.Get();
  if (IsNeverSavedUserName(name))
    return SaveUserResult::kNeverSaved;
  {
    // The inner block ends the life of the lock before the message and its three-second pause, so
    // other nodes do not wait for them.
    LockedUserFile file = LockUserFile(ProgramFileOf(node, kUserFileName),
                                       LockMode::kCreateWhenMissing);
    std::optional<std::size_t> index = FindUserIndex(file.Records(), name);
    if (index) {
      // The name is overwritten too. Its upper-cased form is the same in either kind of match, so
      // the record can stay where it is.
      file.Records()[*index] = record;
      file.Replace();
      return SaveUserResult::kSaved;
    }
  }
  WriteLocalLine("*** USER: " + name + " nicht gefunden ***");
  Beep();
  SleepMilliseconds(3000);
  return SaveUserResult::kNotFound;
}

bool UserNameTaken(std::string_view candidate) {
  std::string key = UpperCaseText(candidate);
  for (const TUserRecord& user :
       ReadRecordsIfPresent<TUserRecord>(kUserFileName)) {
    if (UserKey(user) == key)
      return true;
    // Without the test for "-", the candidate "-" would count as taken as soon as one user has no
    // company.
    if (!(user.CompanyName == "-") &&
        UpperCaseText(user.CompanyName.Get()) == key)
      return true;
  }
  return false;
}

void InsertUserRecord(const TUserRecord& record) {
  LockedUserFile file =
      LockUserFile(kUserFileName, LockMode::kCreateWhenMissing);
  // There is no check for duplicates here; a second record with the same key is stored as well.
  InsertSorted(file.Records(), record, UserKey);
  file.Replace();
}

std::optional<TUserRecord> FindUserRecord(std::string_view name) {
  std::vector<TUserRecord> records =
      ReadRecordsIfPresent<TUserRecord>(kUserFileName);
  std::optional<std::size_t> index = FindUserIndex(records, name);
  if (!index)
    return std::nullopt;
  return records[*index];
}

bool DeleteUserRecord(const TUserRecord& record) {
  if (!FileExists(kUserFileName))
    return false;
  LockedUserFile file = LockUserFile(kUserFileName, LockMode::kMustExist);
  std::vector<TUserRecord>& records = file.Records();
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (it->UserName == record.UserName.Get()) {
      // Erasing invalidates the iterator, so the loop must be left here. The remaining records
      // keep their order.
      records.erase(it);
      file.Replace();
      return true;
    }
  }
  return false;
}

}  // namespace torvel
