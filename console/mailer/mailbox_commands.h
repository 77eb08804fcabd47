// The full-screen work of the sysop's mailbox: the list of the mails to
// the sysop and what its buttons do, through the caller I/O on the
// console's local screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mail/mail_index.h"

namespace torvel::mailer {

enum MailboxCommand : uint16_t {
  kRead = 10,  // the framework's OK
  kEnd = 11,   // its cancel
  kLetter = 12,
  kQuote = 13,
  kDelete = 15,
  kPrint = 16,
  kExport = 17,
};

// The mails to "SYSOP" or to the sysop's name in the private index, in
// index order, kept in memory so that the selected line finds its mail at
// any position; LISTE.TVL is written with one line per mail.
std::vector<TMailIndexRecord> ListSysopMail(const std::string& index);
std::string ListLine(const TMailIndexRecord& record);
std::optional<TMailIndexRecord> FindById(const std::string& index,
                                         const std::string& id);

// A command of the mailbox on `mail`; false when the mailbox ends after it.
bool RunMailboxCommand(uint16_t command, const TMailIndexRecord& mail);

}  // namespace torvel::mailer
