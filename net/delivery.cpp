// Delivery of a classed message: board messages with the net boards made
// on the way, binary files, the upstream copy and the copies for the
// subscribing systems; private mail for a user of this box; messages
// passed on; junk and duplicates.
#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/text_routines.h"
#include "mail/packet_publish.h"
#include "net/distributor.h"
#include "net/notice_texts.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string TimeNow() {
  return GetTimeText(true);
}

// The file name a binary message carries: the subject up to a file name
// in double quotes at its end, cut to 12.
std::string BinaryTag(const std::string& subject) {
  // For the subject Bild "A.ZIP" the quote is at 5 and the size is 12, so five characters from
  // position 6 on are taken: A.ZIP. The last character is dropped as the closing quote without
  // being looked at, so the subject must come here trimmed.
  std::size_t quote = subject.find('"');
  if (quote == std::string::npos)
    return subject.substr(0, 12);
  // A quote in last place has no name after it, and the unsigned length below would wrap around.
  if (subject.size() < quote + 2)
    return std::string();
  return subject.substr(quote + 1, subject.size() - quote - 2).substr(0, 12);
}

}  // namespace

std::string Distributor::ReadBody() {
  return ReadMessageBody(*packet_, message_);
}

// Counterpart of ReadBody for a message that is refused: its body still has to be taken off
// packet_ before the next message can be read.
void Distributor::SkipBody() {
  SkipMessageBody(*packet_, message_);
}

std::string Distributor::BoardDirectory(const TBoardRecord& board) const {
  return BoardDirectoryOf(settings_.Node, board);
}

// Fills the record and also changes message_: a recipient at the own node loses its box, so
// ANNA@OWN becomes ANNA. Callers that need the full address afterwards must save it first.
TMailIndexRecord Distributor::FillMailIndexRecord(const std::string& bodyName) {
  const std::string own = settings_.OwnNode();
  TMailIndexRecord record = ZeroRecord<TMailIndexRecord>();
  // The length the message header gives; both callers replace it by the size of the body once that
  // is stored.
  record.Size = message_.BodyLength;
  std::string user = GetRecipientUser(message_);
  if (GetRecipientBox(message_) == own)
    message_.Recipient = user;
  record.Recipient = message_.Recipient;
  if (message_.Class == TMessageClass::kLocalMail) {
    // Mail for SYSTEM becomes mail for SYSOP and, one step later, for the sysop's name. The two
    // BRETT subjects are exempt and stay with SYSTEM.
    if (user == "SYSTEM" && message_.Subject != "BRETT +" &&
        message_.Subject != "BRETT -")
      user = "SYSOP";
    if (user == "SYSOP")
      user = settings_.SysopName();
    record.Recipient = user;
  }
  record.Sender = message_.Sender;
  record.Subject = message_.Subject.substr(0, 40);
  record.StoredDate = GetDateText();
  if (Contains(message_.Kind, "T")) {
    record.IsBinary = 0;
    record.Tag = message_.DateStamp;
  } else {
    record.IsBinary = 1;
    // The trimming matters for the tag, since BinaryTag takes the last character for the closing
    // quote. The tag comes from the subject as already cut to 40 characters.
    record.Subject = TrimRight(record.Subject.Get());
    record.Tag = BinaryTag(record.Subject.Get());
  }
  record.StoredTime = TimeNow();
  record.Reserved1 = "";
  record.FileName = bodyName;
  record.Reserved2 = 0;
  record.MessageId = message_.MessageId;
  record.Route = message_.Route;
  record.OriginalDate = message_.HeaderDate;
  record.OriginalTime = message_.HeaderTime;
  return record;
}

// ---- private mail

std::string Distributor::ResolveDeputy(const std::string& remembered,
                                       const std::string& recipient) {
  // Compared is the address as the message carried it, such as ANNA@OWN, not the bare user name in
  // the record. The first match wins, and a deputy's own deputy is not looked up.
  std::string wanted = TrimRight(remembered);
  for (const auto& [old, deputy] : lookups_->Deputies()) {
    std::string first = TrimRight(old);
    // Blank entries are passed over, or they would match a blank recipient.
    if (first.empty() || first != wanted)
      continue;
    WriteAt(1, 40, "VERTRETER GEFUNDEN für "_cp + old + " --> " + deputy);
    return deputy.substr(0, 80);
  }
  return recipient;
}

bool Distributor::IsOwnGeneratedSender() const {
  const std::string own = settings_.OwnNode();
  return message_.Sender == "SYSOP@" + own ||
         message_.Sender == "SYSTEM@" + own;
}

void Distributor::DeliverLocalMail() {
  if (HandleSystemCommand())
    return;
  // Saved before FillMailIndexRecord strips the box, because both the deputy list and the
  // quarantine copy need the full address.
  std::string remembered = message_.Recipient;
  TMailIndexRecord record = FillMailIndexRecord("");
  record.Recipient = ResolveDeputy(remembered, record.Recipient.Get());
  index_ = record;
  if (!lookups_->UserExists(record.Recipient.Get())) {
    // A notice of this box that cannot be delivered is not answered by
    // another one (the sysop without a user record would otherwise get
    // notes about notes without end); it is kept in SCHROTT.
    if (IsOwnGeneratedSender()) {
      // Puts back the full address, so that the packet in SCHROTT shows whom the notice was for.
      message_.Recipient = remembered;
      KeepInQuarantine(ReadBody());
      return;
    }
    SkipBody();
    SendSystemNotice(TNoticeKind::kUnknownUser);
    return;
  }
  // The body is stored first and the index record appended last, since the record needs the file
  // name that StoreBody chooses.
  std::string body = ReadBody();
  std::string indexPath = PrivateMailIndexPath(settings_.Node.NodeDrive[0]);
  StoredBody stored = StoreBody(settings_.TreeDir("MAILS"), indexPath, body);
  record.FileName = stored.Name;
  record.Size = static_cast<int32_t>(body.size());
  index_ = record;
  AppendIndex(indexPath, record, stored.AlreadyIndexed);
  // Only now that the mail is stored does the receipt say so.
  SendReceipt();
}

// ---- board messages

bool Distributor::MayCreateBoardFrom() {
  // The last route word is the neighbour that handed the message over: for "ALPHA SRV" it is SRV,
  // which may create boards when it is the poll server or stands in the autonet list.
  std::string lastHop = GetLastWord(message_.Route);
  std::string senderBox = GetTextAfterAt(message_.Sender);
  // The route and the sender are what the message says of itself: this
  // is the net's own trust in its neighbours, not an authentication.
  for (const std::string& line : lookups_->AutonetLines()) {
    if (line.empty())
      continue;
    // Only the list line is raised to upper case; route and sender are compared as they came.
    std::string name = UpperCaseText(line);
    if (name == lastHop || name == senderBox)
      return true;
  }
  return lastHop == UpperCaseText(settings_.PollServer());
}

void Distributor::CreateNetBoard(const std::string& name) {
  ++counts_.NewBoards;
  const TNetBoardDefaults& defaults = settings_.BoardDefaults;
  TBoardRecord record = ZeroRecord<TBoardRecord>();
  record.Name = name.substr(0, 60);
  // The board list supplies the two info texts; a board it does not know keeps them empty.
  if (auto entry = lookups_->FindBoardListEntry(name)) {
    record.Info1 = entry->Info1.Get();
    record.Info2 = entry->Info2.Get();
  }
  // Without a drive in NET_STAND.TVL the board goes onto the node's drive.
  record.Drive =
      defaults.Drive.Empty() ? settings_.Node.NodeDrive : defaults.Drive.Get();
  record.Kind = kBoardNet;
  record.Manager = settings_.SysopName().substr(0, 20);
  record.NetDefault = "0";
  record.Reserved153 = "0.00";
  record.Reserved160 = "";
  record.Area = "";
  record.DeleteDays = defaults.DeleteDays.Get();
  record.SkipFileCheck = 0;
  record.Reserved289 = 10;
  record.ReadLevel = DefaultLevel(defaults.ReadLevel);
  record.WriteLevel = DefaultLevel(defaults.WriteLevel);
  record.ContentLevel = DefaultLevel(defaults.ContentLevel);
  record.Switches = kBoardActiveBit;
  std::string route = TrimRight(message_.Route);
  // A message whose route is just the own node, or names TVLNET, gives the sender's box as origin;
  // otherwise it is the neighbour, SRV for the route "ALPHA SRV".
  record.Origin = route == settings_.OwnNode() || Contains(route, "TVLNET")
                      ? GetTextAfterAt(message_.Sender)
                      : GetLastWord(message_.Route);
  // Overrides the origin just chosen and drops the slash: "/A/B" is stored as "A/B" with origin
  // ZC.
  if (!name.empty() && name[0] == '/') {
    record.Origin = "ZC";
    record.Name = name.substr(1, 60);
  }
  record.LastTime = TimeNow();
  record.LastDate = GetDateText();
  // Done before the log entry and BoardsChanged, so that a failure here leaves no announcement of
  // a board that has no directory.
  if (CreateBoardDirectory(settings_.Node, record) !=
      CreateBoardResult::kCreated)
    // The message cannot be stored; the packet stays for the next run.
    RaiseRunTimeError(kPathNotFound,
                      Cp437ToUtf8(name) + ": board directory not created");
  AppendLog(settings_.ProgramFile("NEWBRETT.001"), {name});
  lookups_->BoardsChanged();
  ReadBoardDirectoryCounter();
  // HandleBoardMessage takes the directory for the message from board_, so the new record must be
  // in place on return.
  board_ = record;
}

bool Distributor::FindOrCreateBoard(const std::string& boardName,
                                    bool autoCreate) {
  if (boardName == previousBoard_)
    return true;
  board_ = ZeroRecord<TBoardRecord>();
  board_.Name = boardName;
  if (lookups_->FindBoard(board_))
    return true;
  // The caller answers false by skipping the body and sending the unknown-board notice.
  if (!autoCreate)
    return false;
  CreateNetBoard(boardName);
  return true;
}

std::string Distributor::StoreBinaryFile(const std::string& body) {
  WriteAt(1, 38, message_.Subject + "-->");
  std::string original = TrimRight(message_.Subject);
  std::string binDir = settings_.TreeDir("BIN");
  // The subject names the file; a name that is no plain DOS name (a path,
  // a drive, a device) or one already there gets a unique name instead.
  std::string path = PublishOutput(body, [&]() -> std::string {
    std::string plain = JoinPlainName(binDir, original);
    // Twelve characters are the longest DOS name: eight, a dot and three.
    if (original.size() <= 12 && !plain.empty() &&
        !GetDosFileInfo(plain).Exists)
      return FullDosPath(plain);
    return FreeUniqueName(binDir, "XXX");
  });
  // The name really used may differ from the one wanted. Apart from a difference in case alone, it
  // then replaces the subject, so that the packet copies and the index record made afterwards name
  // the file that exists.
  std::string final = DosNamePart(path);
  if (UpperCaseText(final) != UpperCaseText(original)) {
    WriteAt(1, 39, final);
    message_.Subject = final;
  }
  AppendLog(settings_.ProgramFile("BINA.TVL"),
            {original, message_.Subject, "-----"});
  return path;
}

void Distributor::CopyToSubscribers(const std::string& copy) {
  if (!nodeListsPresent_ || IsRoutingLoop())
    return;
  const std::string board = message_.Recipient.substr(0, 60);
  // The sender's box is left out by its list name, ALPHA.BST for HANS@ALPHA, even when the route
  // does not mention it.
  const std::string senderList = GetTextAfterAt(message_.Sender) + ".BST";
  for (const std::string& list : lookups_->SubscriptionLists()) {
    std::string system = ExtractBaseName(list);
    // Never back to a box the message has passed, the neighbour that
    // handed it over (the route's last word) included.
    if (RouteContainsNode(message_.Route, system) || list == senderList ||
        !lookups_->DoesNodeRouteBoard(list, board))
      continue;
    CopyToCollection(settings_.TreeDir("NET") + "\\" + list, copy);
  }
}

void Distributor::StoreBoardMessage(const std::string& indexPath,
                                    const std::string& body,
                                    const StoredBody& stored) {
  // Taken before FillMailIndexRecord, which may rewrite the recipient.
  const std::string boardName = message_.Recipient.substr(0, 60);
  TMailIndexRecord record = FillMailIndexRecord(stored.Name);
  record.Size = static_cast<int32_t>(body.size());
  index_ = record;
  AppendIndex(indexPath, record, stored.AlreadyIndexed);
  // A run of messages for one board is logged once: the boards A, A, B, A give the entries A, B,
  // A.
  if (boardName != previousBoard_)
    AppendLog(settings_.ProgramFile("UPD." + settings_.Port()), {boardName});
  previousBoard_ = boardName;
}

void Distributor::HandleBoardMessage() {
  const std::string boardName = message_.Recipient.substr(0, 60);
  // An unknown board is created only when the neighbour or the sender's box may do so; otherwise
  // the message is refused with a notice.
  if (!FindOrCreateBoard(boardName, MayCreateBoardFrom())) {
    SkipBody();
    SendSystemNotice(TNoticeKind::kUnknownBoard);
    return;
  }
  std::string dir = BoardDirectory(board_);
  std::string indexPath = dir + "\\" + std::string(kMailIndexName);
  std::string body = ReadBody();
  StoredBody stored = StoreBody(dir, indexPath, body);
  // Must come before the packet copy below, because it may change the subject to the file name
  // actually used.
  if (message_.Kind == "B")
    StoreBinaryFile(body);

  std::string copy =
      WritePacketMessage(message_, body, true, settings_.OwnNode());
  // Both sides are raised to upper case, and the server counts at any place in the route. Such a
  // message came down from it and must not go up again.
  bool fromServer = RouteContainsNode(UpperCaseText(message_.Route),
                                      UpperCaseText(settings_.PollServer()));
  // The top of the net sends nothing upstream; a gate's buffer only its
  // net's own boards.
  bool upstream = !fromServer && !settings_.TopOfNet &&
                  !(gateMode_ && !Contains(boardName, "TVL-NET/"));
  if (upstream)
    PublishPacketOutput(settings_.TreeDir("NET"), copy);
  // Runs before StoreBoardMessage because it reads the recipient from message_, which filling the
  // index record may change.
  CopyToSubscribers(copy);
  StoreBoardMessage(indexPath, body, stored);
}

// ---- passing on

void Distributor::ForwardMessage() {
  const std::string own = settings_.OwnNode();
  std::string body = ReadBody();
  std::string copy = WritePacketMessage(message_, body, true, own);
  // Mail addressed to the poll server itself skips the lists and goes straight upstream.
  bool toNodes = nodeListsPresent_ &&
                 !Contains(message_.Recipient, "@" + settings_.PollServer());
  bool linkedIn = false;
  if (toNodes && !IsRoutingLoop()) {
    bool privateMail = Contains(message_.Recipient, "@");
    std::string hop;
    if (privateMail) {
      const NetTree& tree = lookups_->Tree();
      // Also renews mainServer_, which IsMailStoppedByRights compares with the own node.
      mainServer_ = tree.FindMainServer().substr(0, 8);
      hop = tree.FindNextHop(own, GetRecipientBox(message_));
    }
    for (const std::string& list : lookups_->SubscriptionLists()) {
      std::string system = ExtractBaseName(list);
      // Private mail goes only to the list of the next hop on the way to its box. Board messages
      // go to every system that takes the board and is not yet in the route.
      bool gets = privateMail ? system == hop
                              : lookups_->DoesNodeRouteBoard(
                                    list, message_.Recipient) &&
                                    !RouteContainsNode(message_.Route, system);
      if (!gets)
        continue;
      CopyToCollection(settings_.TreeDir("NET") + "\\" + list, copy);
      if (privateMail) {
        // Set for private mail alone: once the next hop has it, no copy goes upstream. A board
        // message is published upstream as well, however many lists took it.
        linkedIn = true;
        if (settings_.Debug)
          AppendLog(settings_.ProgramFile("NET_PMS." + settings_.Port()),
                    {"Eingelinkt: " + list, std::string(54, '-')});
      }
    }
  }
  if (!linkedIn && !settings_.TopOfNet)
    PublishPacketOutput(settings_.TreeDir("NET"), copy);
}

// ---- junk

void Distributor::KeepInQuarantine(const std::string& body) {
  std::string dir = settings_.TreeDir("SCHROTT");
  // SCHROTT is made on first use, so an installation need not have it.
  if (!GetDosFileInfo(dir).Exists)
    MakeDosDirectory(dir);
  PublishOutput(WritePacketMessage(message_, body, true, settings_.OwnNode()),
                [&] { return FreeUniqueName(dir, ""); });
}

void Distributor::HandleJunk() {
  const std::string own = settings_.OwnNode();
  // Taken once, so that the log entry and the notice give the same time.
  std::string when = GetDateText() + " / " + GetTimeText(false);
  AppendLog(
      settings_.ProgramFile("SCHROTT.TVL"),
      {"Mail für........: "_cp + message_.Recipient,
       "Absender........: " + message_.Sender,
       "Betreff.........: " + message_.Subject,
       "Routing.........: " + message_.Route, "Tag der Löschung: "_cp + when,
       "", "Diese Nachricht wurde automatisch mit TORVEL V1.00 versand !",
       "Node ist nicht im Netz bekannt. Nachricht wurde automatisch "
       "gelöscht"_cp,
       "und nicht weiter geroutet.",
       "Das Paket wurde nach SCHROTT exportiert!!!", std::string(74, '\xC4')});
  // The message is kept before the notice is written, so the notice's claim of a copy in SCHROTT
  // holds by then.
  KeepInQuarantine(ReadBody());

  std::vector<std::string> lines = {
      "Mail für: "_cp + message_.Recipient,
      "Absender: " + message_.Sender,
      "Node ist nicht im Netz bekannt. Nachricht wurde automatisch gelöscht"_cp,
      "und nicht weiter geroutet.",
      "Betreff.........: " + message_.Subject,
      "Routing.........: " + message_.Route,
      "Tag der Löschung: "_cp + when,
      "Die Mail wurde nach \\TORVEL\\SCHROTT kopiert...",
  };
  for (const std::string& line : MailerSignatureLines())
    lines.push_back(line);
  // The fixed words take 29 of the 40 characters, so a box name of up to 11 fits without cutting
  // the text.
  std::string subject =
      ("Node: " + GetRecipientBox(message_) + " nicht in der Nodeliste")
          .substr(0, 40);
  // Addressed to the sysop of the sender's box, not to the sender.
  PublishNotice("SYSOP@" + GetTextAfterAt(message_.Sender), subject,
                "SYSOP@" + own, settings_.MessageIdWithoutAt(), lines, false);
}

// Writers stay open in logs_ under their file name, so a file is opened once and reused until
// CloseLogs. A file that cannot be opened ends in a run-time error rather than a lost entry.
void Distributor::AppendLog(const std::string& file,
                            const std::vector<std::string>& lines) {
  auto open = logs_.find(file);
  if (open == logs_.end()) {
    auto writer = TextWriter::Append(file);
    if (!writer)
      RaiseRunTimeError(writer.Error(), Cp437ToUtf8(file) + ": cannot append");
    open = logs_.emplace(file, std::move(*writer)).first;
  }
  for (const std::string& line : lines)
    open->second.WriteLine(line);
  // Each entry is in the file when the next message is taken.
  open->second.Flush();
}

void Distributor::CloseLogs() {
  for (auto& [file, writer] : logs_)
    writer.Close();
  // With the map empty, a later AppendLog opens its file afresh and goes on at the end.
  logs_.clear();
}

}  // namespace torvel
