#include "base/new_user_insert.h"

#include "base/record_access.h"
#include "base/sorted_records.h"
#include "base/text_routines.h"

namespace torvel {

bool InsertNewUserRecord(const TUserRecord& record) {
  LockedRecords<TUserRecord> file(kUserFileName, LockMode::kCreateWhenMissing,
                                  FilePermissions::kPrivate);
  const std::string key = UpperCaseText(record.UserName.Get());
  for (const TUserRecord& user : file.Records()) {
    if (UpperCaseText(user.UserName.Get()) == key)
      return false;
    if (!(user.CompanyName == "-") &&
        UpperCaseText(user.CompanyName.Get()) == key)
      return false;
  }
  InsertSorted(file.Records(), record, [](const TUserRecord& user) {
    return UpperCaseText(user.UserName.Get());
  });
  file.Replace();
  return true;
}

}  // namespace torvel
