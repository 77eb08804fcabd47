// The caller's screens of the mailbox database: the menu, entering and
// editing the caller's own mailbox, paging through the entries, the list
// by name, and the download of the whole list.
#pragma once

#include <cstdint>

namespace torvel {

struct TMailboxSession {
  bool ZmodemFileSwitch = false;  // call byte 6: "-f" for the sender
};

TMailboxSession& MailboxSession();

void InitMailboxDatabase();
void RunMailboxMenu();
void ShowMailboxTitle();
void EnterOwnMailbox();
void EditOwnMailbox();
void BrowseMailboxes();
void ListMailboxesByName();
void BuildMailboxList();
bool AskNextPage();

}  // namespace torvel
