// System notices and receipts: generated one-message packets written
// into NET_TMP, from where the next run delivers them like any mail.
// Their bodies are built in memory, so the length line always counts the
// bytes that follow it.
#include "base/install_tree.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "mail/mail_index.h"
#include "net/distributor.h"
#include "net/notice_texts.h"
#include "net/text_lines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Keeps the order of both lists, so each body below is put together from top to bottom with the
// signature appended last.
void Append(std::vector<std::string>& to,
            const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace

std::vector<std::string> MailerSignatureLines() {
  return {"", "≡TORVEL V1.00 · Mailer V1.00 · Netzpost-Verteiler"_cp};
}

// The recipient is cut here but the subject is not, so the callers in this file cut subjects to 40
// themselves.
std::string MakeGeneratedMessage(const std::string& recipient,
                                 const std::string& subject,
                                 const std::string& sender,
                                 const std::string& id,
                                 const std::vector<std::string>& lines,
                                 bool blankBeforeLength) {
  // The body is joined before the header is filled, because the header needs its size with the
  // line ends. The lines "" and "AB" give CR LF AB CR LF, so the length is 6.
  std::string body;
  for (const std::string& line : lines)
    body += line + "\r\n";
  TNetPacketHeader header;
  header.Recipient = recipient.substr(0, 80);
  header.Subject = subject;
  header.Sender = sender;
  header.DateStamp = MakeDateKey(GetDateText(), GetTimeText(false));
  header.MessageId = id;
  header.Kind = "T";
  // The parentheses matter: without them the number would belong to the second branch only, and a
  // notice with the blank would carry no length.
  header.Length = (blankBeforeLength ? " " : "") + std::to_string(body.size());
  return WritePacketHeader(header, false, "") + body;
}

std::string GatedNoticeRecipient(const std::string& sender,
                                 const LinePairs& gateways) {
  std::string upperSender = UpperCaseText(sender);
  // Compares without regard to case. The test for empty text is needed because find reports an
  // empty string as present in every sender.
  auto marks = [&](const std::string& text) {
    return !text.empty() &&
           upperSender.find(UpperCaseText(text)) != std::string::npos;
  };
  bool gated = false;
  for (const auto& [mark, gate] : gateways)
    if (marks(mark) && !marks(gate))
      gated = true;
  if (!gated)
    return sender;
  // The first pair whose mark is in the sender wins, even if a later pair set gated, so the order
  // of the gateway list decides.
  for (const auto& [mark, gate] : gateways) {
    if (!marks(mark))
      continue;
    // The copy starts from the sender as written; the upper-cased text serves only for matching.
    // Just the first @ becomes %, since the appended gate text brings the new address part.
    std::string recipient = sender;
    std::size_t at = recipient.find('@');
    if (at != std::string::npos)
      recipient[at] = '%';
    return recipient + gate;
  }
  return sender;
}

// The notices, requests and receipts of this file all leave through here. The receipt alone passes
// false for blankLength.
void Distributor::PublishNotice(const std::string& recipient,
                                const std::string& subject,
                                const std::string& sender,
                                const std::string& id,
                                const std::vector<std::string>& lines,
                                bool blankLength) {
  PublishPacketOutput(
      settings_.TreeDir("NET_TMP"),
      MakeGeneratedMessage(recipient, subject, sender, id, lines, blankLength));
}

// Some kinds take the subject from the current message, so message_ must still hold the message
// that caused the notice.
std::string Distributor::NoticeSubject(TNoticeKind kind) const {
  std::string subject;
  // The switch has no default, so a compiler can warn when a new TNoticeKind is not handled here.
  // The same holds for NoticeBody.
  switch (kind) {
    case TNoticeKind::kUnknownUser:
      subject = "User nicht mehr vorhanden !!";
      break;
    case TNoticeKind::kNewBoards:
      // The fixed text takes 22 of the 40 characters kept, which leaves 18 for the last word of
      // the route.
      subject = "Neue Netzbretter von: " + GetLastWord(message_.Route);
      break;
    case TNoticeKind::kUnknownBoard:
      subject = message_.Recipient;
      break;
    case TNoticeKind::kMailStopped:
      subject = message_.Subject;
      break;
    case TNoticeKind::kDuplicate:
      subject = "*** DUPES ***";
      break;
    case TNoticeKind::kOrderRefused:
      subject = "*** BRETT BESTELLUNG nicht erlaubt ***";
      break;
    // A server request sent as a system notice has an empty subject; SendServerRequest takes its
    // subject from the caller instead.
    case TNoticeKind::kServerRequest:
      break;
  }
  // Needed for the kinds that insert a board name, a route word or a foreign subject; the longest
  // fixed subject has 38 characters and passes whole.
  return subject.substr(0, 40);
}

// Only MAIL STOPPED looks at the gateways. The other kinds go to the sender's address as it stands
// in the message.
std::string Distributor::NoticeRecipient(TNoticeKind kind) const {
  if (kind == TNoticeKind::kMailStopped)
    return GatedNoticeRecipient(message_.Sender, lookups_->Gateways());
  return message_.Sender;
}

// Builds only the text for the other side; what the sysop reads comes from SysopNoteLines.
// Duplicate, refused order and server request end without the mailer signature.
std::vector<std::string> Distributor::NoticeBody(TNoticeKind kind) const {
  const std::string own = settings_.OwnNode();
  const TSetupRecord& setup = settings_.Node.Setup;
  std::vector<std::string> lines;
  switch (kind) {
    case TNoticeKind::kUnknownUser:
      lines = {"Hinweis:",
               "~~~~~~~~",
               "Ihr Nachricht vom " + message_.DateStamp + " / " +
                   message_.HeaderTime + " an den User:",
               "",
               GetRecipientUser(message_),
               "",
               "Mit dem Betreff: " + message_.Subject,
               "konnte nicht zugestellt werden, da der User in der Box nicht "
               "mehr existiert.",
               ""};
      Append(lines, MailerSignatureLines());
      break;
    case TNoticeKind::kUnknownBoard:
      lines = {
          "",
          "MAILER-MELDUNG: (AUTONET.INI)",
          "~~~~~~~~~~~~~~~",
          "Sender der Bretter: " + GetLastWord(message_.Route),
          "Netzbrett: " + message_.Recipient,
          "",
          "Das obige Netzbrett gibt es nicht mehr bei Ihrem Server: " + own,
          ""};
      Append(lines, MailerSignatureLines());
      break;
    case TNoticeKind::kMailStopped:
      lines = {"",
               "Hinweis:",
               "~~~~~~~~",
               "Sie besitzen keine INTERNET eMail-Berechtigung !",
               "Setzen Sie sich bitte mit dem Netz-Betreiber in Verbindung.",
               "NETZBETREIBER: SYSOP@" + setup.IdNode.Get() + "." +
                   setup.IdDomain.Get(),
               "",
               "Absender der eMail: " + message_.Sender,
               "",
               "Die oben aufgeführte Nachricht wurde vom System gelöscht!"_cp,
               ""};
      // The lines of DOMAIN.TXT go between the fixed text and the signature, so the signature
      // stays last.
      Append(lines, TextLinesIfPresent(settings_.ProgramFile("DOMAIN.TXT")));
      Append(lines, MailerSignatureLines());
      break;
    case TNoticeKind::kDuplicate:
      lines = {"",
               "Hinweis:",
               "~~~~~~~~",
               "Ihr System sendet *** DUPES ***",
               "",
               "DUPE    : " + message_.Recipient,
               "Betreff : " + message_.Subject,
               "Route   : " + message_.Route,
               "MSG-ID  : " + message_.MessageId,
               "Absender: " + message_.Sender};
      break;
    case TNoticeKind::kOrderRefused:
      lines = {
          "", "Hinweis:", "~~~~~~~~",
          "Sie wurden von Ihrem Server nicht berechtigt BRETTER",
          "zu bestelllen. Wenden Sie sich dafür bitte an Ihren Server!"_cp};
      break;
    case TNoticeKind::kServerRequest:
      lines = {"ANFRAGE"};
      break;
    // The body stays empty because SendSystemNotice sends new-board news to the sysop alone and
    // does not ask for this text.
    case TNoticeKind::kNewBoards:
      break;
  }
  return lines;
}

// Any kind but kUnknownUser gets the new-boards text, so the caller must ask only for the two
// kinds that have a sysop note. The unknown-user note reads index_, while NoticeBody reads
// message_; both must describe the same mail.
std::vector<std::string> Distributor::SysopNoteLines(TNoticeKind kind) const {
  if (kind == TNoticeKind::kUnknownUser)
    return {"Hinweis:",
            "~~~~~~~~",
            "Eine Nachricht war an den User: " + index_.Recipient.Get(),
            "adressiert. Dieser wurde nicht in der Userdatnebank gefunden.",
            "Somit wurde diese Mail aus Datenschutzgründen verworfen."_cp,
            "Absender dieser Mail war: " + index_.Sender.Get(),
            "Dem Absender wurde automatisch eine Nachricht geschickt, daß"_cp,
            "seine Mail nicht angekommen ist.",
            ""};
  std::vector<std::string> lines = {
      "Hinweis:", "~~~~~~~~",
      "Sender der Bretter: " + GetLastWord(message_.Route), "",
      "Folgende neue Netzbretter wurden angelegt:"};
  Append(lines, TextLinesIfPresent(settings_.ProgramFile("NEWBRETT.001")));
  return lines;
}

// Sends up to two messages. An unknown user gives one to the sender and one to the sysop, new
// boards give only the sysop's, and the remaining kinds give only the first.
void Distributor::SendSystemNotice(TNoticeKind kind) {
  const std::string own = settings_.OwnNode();
  // This decides only whether the loop check below applies. A kServerRequest skips that check but
  // is still published to NoticeRecipient.
  bool toSender =
      kind != TNoticeKind::kNewBoards && kind != TNoticeKind::kServerRequest;
  // No notice answers a notice of this box: that is how a sysop without
  // user record would get notes about notes without end.
  if (toSender && IsOwnGeneratedSender())
    return;
  std::string subject = NoticeSubject(kind);
  bool noteToSysop =
      kind == TNoticeKind::kUnknownUser || kind == TNoticeKind::kNewBoards;
  std::vector<std::string> note;
  if (noteToSysop)
    note = SysopNoteLines(kind);
  if (kind != TNoticeKind::kNewBoards) {
    PublishNotice(NoticeRecipient(kind), subject, "SYSOP@" + own,
                  settings_.MessageIdWithAt(), NoticeBody(kind), true);
  }
  if (noteToSysop) {
    PublishNotice("SYSOP@" + own, subject, "SYSTEM@" + own,
                  settings_.MessageIdWithoutAt(), note, true);
    // The file goes last: its lines were read into the note above, and a publish that raises an
    // error leaves the list in place for another run. If it stayed after success, the same boards
    // would be announced again.
    if (kind == TNoticeKind::kNewBoards)
      DeleteDosFile(settings_.ProgramFile("NEWBRETT.001"),
                    DeleteMode::kEvenReadOnly);
  }
}

// Because a sent notice removes NEWBRETT.001, a second call sends nothing until that file has been
// written again.
void Distributor::SendNewBoardsNotice() {
  StartMessageEffects({});
  if (IsFileNonEmpty(settings_.ProgramFile("NEWBRETT.001")))
    SendSystemNotice(TNoticeKind::kNewBoards);
}

// Takes recipient and subject from the caller and reads nothing from message_, so it needs no
// current message.
void Distributor::SendServerRequest(std::string_view recipient,
                                    std::string_view subject) {
  PublishNotice(std::string(recipient), std::string(subject).substr(0, 40),
                "SYSOP@" + settings_.OwnNode(), settings_.MessageIdWithAt(),
                {"ANFRAGE"}, true);
}

// A receipt goes out only for local mail whose subject begins with #. The test for an empty
// subject must come before the look at its first character, and mail generated by this box gets no
// receipt.
void Distributor::SendReceipt() {
  if (message_.Class != TMessageClass::kLocalMail || message_.Subject.empty() ||
      message_.Subject[0] != '#' || IsOwnGeneratedSender())
    return;
  // Changes the current message itself, so the receipt and whatever reads message_ after this call
  // see the cleaned subject.
  message_.Subject = CleanStoredSubject(message_.Subject);
  std::vector<std::string> lines = {
      "",
      "## Empfangsbestätigung vom TORVEL-Mailbox-System ##"_cp,
      std::string(51, '\xCD'),
      "",
      "Message-ID  : " + message_.MessageId,
      "Grösse      : "_cp + message_.Length,
      "Route       : " + message_.Route,
      "Abgesand am : " + message_.HeaderDate + " / " + message_.HeaderTime,
      "Empfangen am: " + GetDateText() + " / " + GetTimeText(true),
      "Absender    : " + message_.Sender,
      "Empfänger   : "_cp + message_.Recipient,
      "Betreff     : " + message_.Subject,
      "",
      "Die oben aufgeführte Mail wurde einwandfrei dem User zugestellt."_cp,
      "Dies ist keine Bestätigung, daß die Nachricht gelesen wurden !!!"_cp,
  };
  Append(lines, MailerSignatureLines());
  // The prefix has 21 characters, so at most 19 of the original subject survive the cut to 40. The
  // body still quotes the subject without that cut.
  PublishNotice(message_.Sender,
                ("Empfangsbestätigung: "_cp + message_.Subject).substr(0, 40),
                "SYSOP@" + settings_.OwnNode(), settings_.MessageIdWithoutAt(),
                lines, false);
}

}  // namespace torvel
