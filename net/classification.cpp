// What a message is: ClassifyMessage and the checks of the packet loop.
#include "base/local_screen.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "net/distributor.h"
#include "platform/dos/dos_path.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The first registered system whose "@" + name + " " stands in `address`
// + " ".
const TSystemRecord* SystemAddressedBy(const std::vector<TSystemRecord>& all,
                                       const std::string& address) {
  std::string padded = address + " ";
  for (const TSystemRecord& system : all)
    if (Contains(padded, "@" + system.Name.Get() + " "))
      return &system;
  return nullptr;
}

bool MayMailInternet(const TSystemRecord* system) {
  return system &&
         DecodeSwitchWord(system->Rights.Get())[kRightInternetMail + 1];
}

}  // namespace

bool Distributor::IsRoutingLoop() const {
  const std::string own = settings_.OwnNode();
  if (message_.Route.empty() || gateMode_ ||
      Contains(message_.Sender, "SYSTEM@" + own))
    return false;
  // The own node as a later word of the route: the message passed this
  // box before.  A route word that only begins with the own node's name
  // ("TVLX" for "TVL") is another box; the first word is the box that
  // wrote the message.
  std::string_view route = message_.Route;
  std::size_t blank = route.find(' ');
  return blank != std::string_view::npos &&
         RouteContainsNode(route.substr(blank + 1), own);
}

bool Distributor::IsMailStoppedByRights() {
  const std::string own = settings_.OwnNode();
  if (own != mainServer_)
    return false;
  const std::vector<TSystemRecord>& systems = lookups_->Systems();
  bool viaUucp = Contains(message_.Route, "UUCP");
  if (Contains(message_.Recipient, "@") && viaUucp) {
    // Incoming Internet mail for a system that may not receive it.
    const TSystemRecord* system =
        SystemAddressedBy(systems, message_.Recipient);
    if (system ? !MayMailInternet(system)
               : !Contains(message_.Recipient, "@" + own))
      return true;
  }
  if (!Contains(message_.Sender, "@" + settings_.Node.Setup.IdNode.Get()) &&
      Contains(message_.Recipient, "@UUCP")) {
    // Outgoing Internet mail from a system without the right.
    if (!MayMailInternet(SystemAddressedBy(systems, message_.Sender)))
      return true;
  }
  return false;
}

void Distributor::StopMail() {
  message_.Subject = message_.Recipient + " : MAIL STOPPED";
  message_.Recipient = "SYSOP@" + settings_.OwnNode();
  SendSystemNotice(TNoticeKind::kMailStopped);
}

bool Distributor::IsBoardDuplicate() {
  TBoardRecord board = ZeroRecord<TBoardRecord>();
  board.Name = message_.Recipient.substr(0, 60);
  if (!lookups_->FindBoard(board))
    return false;
  std::string index =
      BoardDirectory(board) + "\\" + std::string(kMailIndexName);
  std::optional<bool> holds = lookups_->IndexHoldsId(index, message_.MessageId);
  if (!holds) {
    ShowWaitBox("Tvlmail.TVL nicht gefunden !");
    return false;
  }
  return *holds;
}

void Distributor::ClassifyMessage() {
  const std::string own = settings_.OwnNode();
  message_.Recipient = TrimRight(message_.Recipient);
  if (IsMailStoppedByRights())
    StopMail();

  const std::string& recipient = message_.Recipient;
  if (!Contains(recipient, "@"))
    message_.Class = TMessageClass::kBoardMessage;
  else if (GetRecipientBox(message_) == own)
    message_.Class = TMessageClass::kLocalMail;
  else
    message_.Class = TMessageClass::kPassOn;
  // Mail written in this box was stored by its writer; it is only passed
  // on.  Mail for this box itself is never passed on: the console stores
  // such mail without a packet, so a packet of it is a notice or report of
  // this box's own programs for its sysop, which the server would only
  // send back again.
  if (!Contains(message_.Sender, "SYSTEM@") &&
      GetTextAfterAt(message_.Sender) == own &&
      message_.Class != TMessageClass::kLocalMail)
    message_.Class = TMessageClass::kPassOn;
  if (recipient.empty())
    message_.Class = TMessageClass::kPassOn;

  if (message_.Class != TMessageClass::kPassOn && !gateMode_ &&
      !message_.FromPollServer &&
      settings_.PollSwitchOn(kPollDuplicateCheckById) &&
      !Contains(recipient, "@") && IsBoardDuplicate()) {
    message_.Class = TMessageClass::kDuplicate;
    ++counts_.Duplicates;
    WriteAt(23, 17, "Lösche Brett-DUPE: "_cp + recipient);
    SendSystemNotice(TNoticeKind::kDuplicate);
  }
  if (settings_.Debug && Contains(recipient, "@"))
    ShowDebugClass();
}

void Distributor::ShowDebugClass() {
  static constexpr const char* kWords[] = {
      "", "Brett", "Lokal User", "Weiter leiten", "Schrott", "DUPE"};
  static constexpr const char* kLogWords[] = {
      "", "BRETT", "LOKALER USER", "NODE/POINT", "SCHROTT", "DUPE"};
  auto number = static_cast<std::size_t>(message_.Class);
  if (number > 5)
    return;
  WriteAt(50, 1,
          "EMP-STATUS: " + std::to_string(number) + " " + kWords[number]);
  AppendLog(settings_.ProgramFile("NET_PMS." + settings_.Port()),
            {GetDateText() + "/" + GetTimeText(true) + " \xB3 " +
                 PadRight(message_.Sender, 20) + " -> " +
                 PadRight(message_.Recipient, 20) + " \xB3" + kLogWords[number],
             "", std::string(78, '\xC4')});
}

void Distributor::ApplyPacketChecks() {
  const std::string own = settings_.OwnNode();
  if (settings_.Mode == "CHECK" || IsRoutingLoop())
    message_.Class = TMessageClass::kJunk;
  std::string box = GetRecipientBox(message_);
  if (box != own && !message_.FromPollServer &&
      !settings_.PollSwitchOn(kPollAcceptEveryBoard) &&
      Contains(message_.Recipient, "@") && !lookups_->Tree().IsKnownNode(box))
    message_.Class = TMessageClass::kJunk;

  // A reply to gated mail: <user>%<box>@<own node> goes on to <user>@<box>.
  if (message_.Class == TMessageClass::kLocalMail &&
      Contains(message_.Recipient, "%") &&
      Contains(message_.Recipient, "@" + own)) {
    std::string& recipient = message_.Recipient;
    recipient.erase(recipient.find('@'));
    recipient[recipient.find('%')] = '@';
    message_.Class = TMessageClass::kPassOn;
    // The box itself is compared, so that a box whose name only begins
    // with the own node's name is still passed on.
    if (GetRecipientBox(message_) == own)
      message_.Class = TMessageClass::kLocalMail;
  }
}

}  // namespace torvel
