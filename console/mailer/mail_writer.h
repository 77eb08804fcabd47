// The mail module's writers: a private letter to a user of this box or to
// an address in the net, a form letter to every user, a message into the
// current board, a quoted reply, and the step of the board list that
// marks messages to read and writes new ones.  They talk to the writer
// through the caller I/O (call/), so the console's local session and a
// caller of BOX use the same dialogues; the console passes its own
// editing step (its text-editor window) in the writer setup.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/port_settings.h"
#include "console/mailer/message_editor.h"
#include "mail/mail_index.h"

namespace torvel {

// What the writers need beyond the call state (call/call_state.h: the
// writer's record, LocalCall, ConsoleSession, PromptText, the node's
// settings and the current board).
struct MailWriterSetup {
  // The box's origin lines (ORIGIN.TVL); "$SPRUCH" stands for a saying.
  std::array<std::string, 6> OriginLines;
  // This box's node name in the net (POLL.TVL), the sender's box.
  std::string OwnNode;
  // How a body is edited; empty: the full-screen editor.
  MailEditStep Edit;
};

// The origin lines and the own node name from the node's program
// directory (missing files give empty texts); the full-screen editor.
MailWriterSetup LoadMailWriterSetup(const NodeSettings& node);

// The setup the writers use: set once at a program's start (the console
// after reading the origin, and again after `EditOrigin`); until then the
// one LoadMailWriterSetup reads for the call state's node.
void SetMailWriterSetup(MailWriterSetup setup);
const MailWriterSetup& CurrentMailWriterSetup();

// `WritePrivateMail`: the whole dialogue of a private letter, the
// recipient and subject offered as defaults.
void WritePrivateMail(std::string_view defaultRecipient,
                      std::string_view defaultSubject);

// `SendFormLetter`: `textFile` as a private mail to every user of
// TVLUser.TVL.  The number of letters stored; 0 when the template or the
// private-mail index is missing (the writer is told).
int SendFormLetter(std::string_view textFile, std::string_view subject);

// `WriteBoardMessage`: a message into the current board (CallState's
// CurrentBoard; in the caller's mailbox, PromptText "POSTFACH", a private
// mail to the recipient the caller set).  True when it was stored.
bool WriteBoardMessage(std::string_view defaultSubject);

// `ReplyWithQuote`: a reply to `original` that starts with its text
// quoted, as a private letter or as a board message.  The original's body
// is looked for in \TORVEL\MAILS (private mail, and the caller's mailbox)
// or in the current board's directory.  True when the reply was stored or
// sent.
bool ReplyWithQuote(const TMailIndexRecord& original, bool toPrivate);

// The recipient of what the board writers write in the caller's mailbox
// (PromptText "POSTFACH"), where a message is private mail: set by the
// reader that offers the writing there (a quoted reply sets it itself).
void SetMailboxRecipient(std::string_view recipient);

// `MakeMailTimestamp`: the day of the month and the time hhmmss.
std::string MakeMailTimestamp();

// The prefix of quoted lines: the sender's initials and '>'.
std::string QuotePrefix(std::string_view sender);

// The recipient of a private letter after the rules of this box: mail to
// this box's own node made local, "SYSOP" made the sysop's name, and an
// address in the net sent through the gateway rules of EGATES.TVL.
struct RecipientRules {
  std::string IdNode;     // node part of message ids (TVL_SETUP.CFG)
  std::string OwnNode;    // node name (POLL.TVL)
  std::string SysopName;  // TVL_SETUP.CFG
  // EGATES.TVL: a text to look for in an address and the gate text.
  std::vector<std::pair<std::string, std::string>> Gateways;
};
std::string MakeLocalWhereOwnBox(std::string_view recipient,
                                 const RecipientRules& rules);
std::string ApplyGatewayRules(std::string_view recipient,
                              const RecipientRules& rules);

}  // namespace torvel
