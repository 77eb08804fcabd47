// Taking a new user into the user file: the check that the name is free
// and the insert in one hold of the file's lock, so that two applicants
// of the same name on two nodes never both get in, and an existing
// user's record is never shadowed by a newcomer's.
#pragma once

#include "base/user_file.h"

namespace torvel {

// Inserts `record` into TVLUser.TVL of the current directory at its
// sorted place unless its user name is taken (as `UserNameTaken` sees
// it); false, and the file unchanged, when it is.
bool InsertNewUserRecord(const TUserRecord& record);

}  // namespace torvel
