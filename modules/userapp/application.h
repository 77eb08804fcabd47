// The new-user application: the caller chooses a name (mode ANTRAG) or
// applies under the name the online mailbox knows (mode STELLEN), fills
// in the personal data and the choices, and becomes a user of level 0
// with a welcome mail from the sysop.
#pragma once

#include <string_view>

#include "base/handover.h"
#include "base/user_file.h"

namespace torvel {

struct TApplicationSession {
  TCallFlags Flags{};  // LOC.<port>, handed on to the mailbox database
};

TApplicationSession& ApplicationSession();

void AskNewUserName();
void RunNewUserApplication();
void AskPersonalData();
// True when the caller confirmed the answers.
bool AskUserOptions();
// `DepositPersonalMail`: a private mail from the sysop to `user` with the
// text of `textFile`; nothing when that file does not exist.
void DepositPersonalMail(const TUserRecord& user, std::string_view textFile,
                         std::string_view subject);

}  // namespace torvel
