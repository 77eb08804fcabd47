// The pieces the writers of the mail module share: the node's paths and
// counter, body names, the additions behind a text, packets for the net,
// uploads and the record of a new message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mail/mail_index.h"
#include "mail/net_packet.h"

namespace torvel {

struct NodeSettings;

namespace mailer {

// The call's node and its paths.
const NodeSettings& Node();
std::string Port();
std::string TreeDir(std::string_view name);      // <drive>:\TORVEL\<name>
std::string ProgramFile(std::string_view name);  // ...\PROGRAMM\<name>
std::string CounterPath();                       // TVLMAIL.<port>

// <n>.<port>
std::string BodyName(int32_t number);

// The counter's number (0 when it is missing or holds no number), and
// written back.  Numbers are kept below a million, so <n>.<port> fits the
// ten characters of a body name; after 999999 the counter starts at 0.
int32_t ReadMessageCounter();
void WriteMessageCounter(int32_t number);
// The first number from `number` on whose body <n>.<port> is not in
// `dosDir`: a counter set back (or reset) never gives a stored message's
// body to a new one.
int32_t FreeBodyNumber(std::string_view dosDir, int32_t number);

// Message ids made on this box: MakeUniqueNumber, then the node part and
// the domain of TVL_SETUP.CFG, with '@' only for private letters.
std::string MakeMessageId(bool withAt);

// Appends to a text body: with `signatureAndOrigin` an empty line, the
// writer's signature lines, an empty line and the origin lines; then the
// closing tagline.  Empty lines of the signature and origin are left out.
void AppendSignatureAndOrigin(std::string_view bodyPath,
                              bool signatureAndOrigin);

// A record for a message written now by `sender`.
TMailIndexRecord NewMessageRecord(std::string_view sender,
                                  std::string_view subject, int32_t number);

// The packet of one message into \TORVEL\NET_TMP: the eight header lines
// and exactly the body's bytes.  `name` empty: a fresh unique name;
// otherwise <name>.PKT, or a fresh name when that one is taken.  False
// when the packet could not be written (the writer was told).
bool PostToNet(const TNetPacketHeader& header, std::string_view bodyPath,
               std::string_view name);
// The header of a message of this box: recipient, subject, the sender at
// the own node, the date key of the stored date and time, an empty route,
// the id and the kind.
TNetPacketHeader OwnPacketHeader(const TMailIndexRecord& record,
                                 std::string_view recipient, bool binary);

// An upload into \TORVEL\GET: in a local session a file the sysop names
// (copied there), in a remote one what the caller's protocol received.
// The DOS path of the file that arrived, or empty.  `askedPath` is set
// when the local question got an answer naming no file.
std::string ReceiveUpload(bool& askedPath);
// Moves an upload into `bodyPath` (replacing it): the upload is removed
// only when the body holds all of it.  False when that failed.
bool TakeUpload(std::string_view uploadPath, std::string_view bodyPath);

// The J/N question after a text upload (the letter writer marks "N" as
// the default); true for J, Enter means N.
bool AskEditUpload(bool noMarked);

// The editing step of the setup (the full-screen editor without one).
bool EditBody(const std::string& bodyPath);

// The private letter of a reply whose quote stands in the body
// \TORVEL\MAILS\<quoteNumber>.<port>; true when it was stored or sent.
bool WritePrivateReply(std::string_view recipient, std::string_view subject,
                       int32_t quoteNumber);
// The board message of a reply whose quote stands in its body.
bool WriteBoardReply(std::string_view subject, int32_t quoteNumber);

// The recipient of a message written in the caller's mailbox (PromptText
// "POSTFACH"), where the board writer writes private mail.
std::string& MailboxRecipient();
bool InMailbox();

// The board writers' banner and subject question (empty: none given).
std::string AskBoardMessageSubject(std::string_view defaultSubject);
void TellWriteLevelTooLow();
// The current board's date and time of its last message := now, in
// bretter.TVL.
void StampCurrentBoard();

// Reads a line with the sysop keys only outside the console: in the
// console's own session they would act on the sysop's user record.
bool SysopKeysAllowed();

}  // namespace mailer
}  // namespace torvel
