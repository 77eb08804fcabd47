// The pieces of generated messages that the distributor, the board-order
// service and the console's requests share.
#pragma once

#include <string>
#include <vector>

#include "net/net_lookups.h"

namespace torvel {

// `WriteMailerSignature`: an empty line and the mailer line.
std::vector<std::string> MailerSignatureLines();

// A one-message packet made on this box: recipient (80), subject, sender,
// the date key of now, an empty route, the id, "T", the length (with one
// blank in front for notices), then the lines, each ended by CR LF.
std::string MakeGeneratedMessage(const std::string& recipient,
                                 const std::string& subject,
                                 const std::string& sender,
                                 const std::string& id,
                                 const std::vector<std::string>& lines,
                                 bool blankBeforeLength);

// The recipient of a MAIL STOPPED notice: the sender, or the sender sent
// through the first gateway of EGATES.TVL whose mark it holds, when it
// holds some mark without its gate text.
std::string GatedNoticeRecipient(const std::string& sender,
                                 const LinePairs& gateways);

}  // namespace torvel
