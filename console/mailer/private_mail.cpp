// The private letter and the form letter.
#include <optional>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/poll_settings.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "console/mailer/mail_parts.h"
#include "console/mailer/mail_writer.h"
#include "mail/mail_index.h"
#include "net/net_lookups.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

using namespace mailer;

// Leads a writer through one private letter, from the recipient to the stored or posted message,
// and sends one text as a form letter to the users of the box. New letters and replies share
// RunPrivateLetter: AskRecipient settles the address, FillBody puts the text into a numbered body
// file, and StoreLetter adds a record to the private index or posts the letter to the net. The
// body file is also the signal between these steps: when it is missing after FillBody, nothing is
// sent. Numbers for body files come from the message counter, which has to move on past each one
// used. The editor, origin lines and own node name sit in one setup slot shared by the whole
// program.
constexpr std::size_t kAddressLength = 80;

// A local static, so it exists from the first call on, whichever file makes it. It is empty until
// SetMailWriterSetup fills it or CurrentMailWriterSetup loads it.
std::optional<MailWriterSetup>& SetupSlot() {
  static std::optional<MailWriterSetup> setup;
  return setup;
}

#pragma pack(push, 1)
// ORIGIN.TVL: the six origin lines.
struct TOriginRecord {
  std::array<PascalString<70>, 6> Lines;
};
#pragma pack(pop)
// Six strings of 70 characters with a length byte each: 6 x 71 = 426. LoadMailWriterSetup tests
// the file against the same number, so the two must change together.
static_assert(IsRecordImage<TOriginRecord, 426>);

// An empty part never matches, although find would report it at position 0. Otherwise a gateway
// rule with an empty mark would apply to every address.
bool Contains(std::string_view text, std::string_view part) {
  return !part.empty() && text.find(part) != std::string_view::npos;
}

// "@" + name followed by the end or a '.', so that USER@BOXEN is no mail
// to the box BOX.
std::optional<std::size_t> FindOwnBox(std::string_view upper,
                                      std::string_view name) {
  // Without a name the mark would be a bare "@", which fits an address that ends in '@'.
  if (name.empty())
    return std::nullopt;
  const std::string mark = "@" + UpperCaseText(name);
  // A failed hit doesn't end the search, since a later '@' may still carry the whole name.
  for (std::size_t at = upper.find(mark); at != std::string_view::npos;
       at = upper.find(mark, at + 1)) {
    const std::size_t end = at + mark.size();
    if (end == upper.size() || upper[end] == '.')
      return at;
  }
  return std::nullopt;
}

// Compares whole names without regard to case and reads the user file anew on each call. With no
// records the answer is false.
bool IsUser(std::string_view name) {
  const std::string key = UpperCaseText(name);
  for (const TUserRecord& user :
       ReadRecordsIfPresent<TUserRecord>(ProgramFile(kUserFileName)))
    if (UpperCaseText(user.UserName.Get()) == key)
      return true;
  return false;
}

// An address this box can hand to the net: a user and a box around one
// '@', no blanks, and a recipient line the distributor starts a message at.
bool IsNetAddress(std::string_view address) {
  // The test for npos has to come first: npos + 1 wraps round to 0 and would pass the length test.
  const std::size_t at = address.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
         address.find(' ') == std::string_view::npos &&
         address.size() <= kAddressLength && HasRecipientMark(address);
}

// The gateway pairs are read from the file each time, so a changed EGATES.TVL counts from the next
// letter on. OwnNode comes from the setup slot and stays as it was loaded.
RecipientRules CurrentRules() {
  RecipientRules rules;
  const TSetupRecord& setup = Node().Setup;
  rules.IdNode = setup.IdNode.Get();
  rules.SysopName = setup.SysopName.Get();
  rules.OwnNode = CurrentMailWriterSetup().OwnNode;
  rules.Gateways = ReadLinePairs(ProgramFile("EGATES.TVL"));
  return rules;
}

void ShowNotSent() {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightRed);
  ShowFramedMessage("*** Brief wurde nicht abgeschickt ***");
  NewLine();
  SleepMilliseconds(2000);
}

// A sender typed in a session without login may not pass for a user of
// this box or for its sysop.
std::string AskRealName() {
  const std::string sysop = UpperCaseText(Node().Setup.SysopName.Get());
  for (;;) {
    std::string name = ReadCallerLine("Absender (Ihr Real-Name)....: ",
                                      {.MaxLength = 40,
                                       .SysopKeys = SysopKeysAllowed(),
                                       .NewLineAfter = true});
    name = Trim(name);
    // An empty line only repeats the question; this loop is left with an accepted name and in no
    // other way.
    if (name.empty())
      continue;
    const std::string upper = UpperCaseText(name);
    // "SYSOP" is refused along with the real name because MakeLocalWhereOwnBox treats it as
    // another name for the sysop.
    if (upper == sysop || upper == "SYSOP" || UserNameTaken(name)) {
      SetForeground(kBrightRed);
      WriteLine("Dieser Name ist hier schon vergeben !!");
      NewLine();
      SetForeground(kGrey);
      continue;
    }
    return name;
  }
}

// The values are the positions, counted from 1, in the list RunPrivateLetter offers. The choice is
// cast straight to this type, so list and values must keep the same order.
enum class EntryChoice {
  kTyped = 1,
  kTextUpload = 2,
  kBinary = 3,
  kCancel = 4
};

// What the dialogue gathers before anything is stored. Net follows from an '@' in the final
// recipient; Binary and Tag are set by FillBody for a binary upload and otherwise keep their
// defaults.
struct Letter {
  std::string Recipient;
  std::string Sender;
  std::string Subject;
  bool Net = false;
  bool Binary = false;
  std::string Tag;
};

// Steps 14 to 16: the body B from an upload or the editor.
// False when the dialogue ends here: the sysop's local file does not exist.
bool FillBody(EntryChoice choice, const std::string& body, Letter& letter,
              bool bodyIsQuote) {
  if (choice == EntryChoice::kTyped) {
    // A body left from an abandoned letter is not this letter's text.
    if (!bodyIsQuote)
      DeleteFileIfExists(body);
    // Dropping the text still returns true. The deleted body, quote included, is what makes
    // RunPrivateLetter report that nothing was sent.
    if (!EditBody(body))
      DeleteFileIfExists(body);
    return true;
  }
  ClearScreenWithStatusLine();
  NewLine();
  NewLine();
  WriteText("UPLOAD starten...");
  if (choice == EntryChoice::kTextUpload && CallState().LocalCall) {
    NewLine();
    WriteText("+++ LOKAL UPLOAD einer Text-Datei +++");
    NewLine();
  }
  // Tells two empty results apart: with asked set the dialogue ends at once, without it the
  // missing body leads to the "not sent" message.
  bool asked = false;
  const std::string upload = ReceiveUpload(asked);
  if (upload.empty() && asked)
    return false;
  if (upload.empty() || !TakeUpload(upload, body)) {
    // Nothing of an earlier letter may go out in place of the upload.
    DeleteFileIfExists(body);
    return true;
  }
  if (choice == EntryChoice::kBinary) {
    letter.Binary = true;
    // The body is stored under a number, so the tag keeps the name of the uploaded file. Twelve
    // characters hold a full DOS name: 8 + 1 + 3.
    letter.Tag = ExtractFileName(upload).substr(0, 12);
    return true;
  }
  ClearScreenWithStatusLine();
  NewLine();
  // The result of EditBody is not used: unlike typed text, an upload is not deleted when its
  // editing is dropped.
  if (AskEditUpload(true))
    EditBody(body);
  return true;
}

// Steps 2 to 7: the recipient, or none when the dialogue ends.
std::optional<std::string> AskRecipient(std::string_view defaultRecipient) {
  std::string recipient =
      ReadCallerLine("Empfänger: "_cp, {.UpperCase = true,
                                        .MaxLength = 68,
                                        .Default = defaultRecipient,
                                        .FieldMode = true,
                                        .SysopKeys = SysopKeysAllowed(),
                                        .NewLineAfter = true});
  recipient = Trim(recipient);
  if (recipient.empty())
    return std::nullopt;
  const RecipientRules rules = CurrentRules();
  // Runs before the test for '@', so that mail to this box under its net name is looked up among
  // the users and never reaches the gateway rules.
  recipient = MakeLocalWhereOwnBox(recipient, rules);
  if (recipient.find('@') == std::string::npos) {
    if (!IsUser(recipient)) {
      SetForeground(kBrightRed);
      WriteLine("Empfänger: "_cp + recipient + " nicht gefunden !!");
      SleepMilliseconds(2000);
      return std::nullopt;
    }
    return recipient;
  }
  // The length is checked after this step because a gate makes the address longer: 68 characters
  // can be typed, 80 may result.
  const std::string gated = ApplyGatewayRules(recipient, rules);
  // A cut address would reach somebody else, or nobody.
  if (!IsNetAddress(gated)) {
    SetForeground(kBrightRed);
    WriteText("Empfänger >>> "_cp + gated + " nicht gefunden <<<");
    NewLine();
    NewLine();
    AskContinue(false);
    return std::nullopt;
  }
  return gated;
}

std::string ChooseSender() {
  TCallState& state = CallState();
  std::string sender = state.User.UserName.Get();
  // A session with no user name writes as the sysop.
  if (sender.empty())
    sender = Node().Setup.SysopName.Get();
  if (sender == "KEIN LOGIN") {
    sender = AskRealName();
    // Later letters of this call find the name here and are not asked again. The call state keeps
    // 30 characters; this letter still carries all of the up to 40 typed.
    state.User.UserName = sender.substr(0, 30);
  } else {
    WriteLine("Absender....................: " + sender);
  }
  return sender;
}

bool StoreLetter(const Letter& letter, const std::string& body,
                 int32_t number) {
  // Step 19: signature and origin for a text letter.
  if (!letter.Binary && !Contains(letter.Recipient, "MAPS%"))
    AppendSignatureAndOrigin(body, true);
  // Step 20: the receipt question.
  bool receipt = false;
  // The receipt question is only for text letters to the net, and not for addresses with "SYSTEM@"
  // or "@UUCP". Its default is no.
  const std::string upperRecipient = UpperCaseText(letter.Recipient);
  if (letter.Net && !letter.Binary && !Contains(upperRecipient, "SYSTEM@") &&
      !Contains(upperRecipient, "@UUCP")) {
    NewLine();
    receipt = AskYesNo("Wollen Sie eine Empfangsbestätigung haben "_cp, false);
    NewLine();
  }
  TMailIndexRecord record =
      NewMessageRecord(letter.Sender, letter.Subject, number);
  record.IsBinary = letter.Binary ? 1 : 0;
  record.Tag = letter.Binary ? letter.Tag : std::string();
  record.Recipient = letter.Recipient;
  // The mark takes three of the 40 characters, so a subject of full length loses its last three.
  if (receipt)
    record.Subject = ("## " + letter.Subject).substr(0, 40);
  // Taken after signature and origin were added, so that the size covers them.
  record.Size = GetFileSize(body);
  record.MessageId = MakeMessageId(true);
  // A local letter keeps its body file, found through the number in the record. A net letter
  // leaves no record here, and its body is deleted once PostToNet has succeeded.
  if (!letter.Net) {
    // The private index is looked for only where a record goes into it.
    const std::string index = ProgramFile(kMailIndexName);
    if (!FileExists(index)) {
      ShowWaitBoxFor("Mail-Datei nicht gefunden...", 2000, true);
      return false;
    }
    const int error = AppendMailIndexRecord(index, record);
    if (error != kDosOk)
      RaiseRunTimeError(error, Cp437ToUtf8(index));
  } else {
    const TNetPacketHeader header =
        OwnPacketHeader(record, record.Recipient.Get(), letter.Binary);
    if (!PostToNet(header, body, ""))
      return false;
    DeleteFileIfExists(body);
  }
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kYellow);
  ShowFramedMessage("Nachricht wurde gespeichert und abgeschickt");
  NewLine();
  return true;
}

// True when the letter was stored or handed to the net.
bool RunPrivateLetter(std::string_view defaultRecipient,
                      std::string_view defaultSubject, bool bodyIsQuote,
                      int32_t quoteNumber) {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightGreen);
  WriteText(CentreText("--- Mail-Modul für Briefe & Nachrichten-Foren ---"_cp));
  NewLine();
  NewLine();
  SetForeground(kGrey);
  std::optional<std::string> recipient = AskRecipient(defaultRecipient);
  if (!recipient)
    return false;
  Letter letter;
  letter.Recipient = UpperCaseText(*recipient);
  // Own box names are already stripped and gateways applied, so an '@' left over means that the
  // letter leaves this box.
  letter.Net = letter.Recipient.find('@') != std::string::npos;
  letter.Sender = ChooseSender();
  const std::string date = GetDateText();
  const std::string time = GetTimeText(true);
  WriteText("Abgesand....................: Am " + date + " um " + time);
  if (letter.Net) {
    SetForeground(kYellow);
    WriteText(" - NETMAIL -");
    SetForeground(kGrey);
  }
  NewLine();
  letter.Subject = ReadCallerLine("Betreff.....................: ",
                                  {.MaxLength = 40,
                                   .Default = defaultSubject,
                                   .SysopKeys = SysopKeysAllowed(),
                                   .NewLineAfter = true});
  // A letter needs a subject; an empty one ends the dialogue before any body or number is used.
  if (letter.Subject.empty())
    return false;
  SetForeground(kBlue);
  WriteText(std::string(79, '\xC4'));
  NewLine();
  SetForeground(kBrightCyan);
  WriteText("Mail an: " + letter.Recipient);
  NewLine();
  const int choice =
      PickFromList(5, GetScreen().WhereY(),
                   {"Text nun sofort ONLINE eintippen",
                    "Geschriebenen Text uploaden mit ZMODEM",
                    "BINÄRE-Datei uploaden mit ZMODEM"_cp, "Abbrechen"},
                   40);
  // A result below 1 is no entry of the list and counts as cancelling.
  if (choice == static_cast<int>(EntryChoice::kCancel) || choice < 1)
    return false;
  // A reply must keep the number its quote was stored under. Any other letter gets a free one,
  // searched from the counter on.
  const std::string mails = TreeDir("MAILS");
  const int32_t number =
      bodyIsQuote ? quoteNumber : FreeBodyNumber(mails, ReadMessageCounter());
  const std::string body = JoinPlainName(mails, BodyName(number));
  if (!FillBody(static_cast<EntryChoice>(choice), body, letter, bodyIsQuote))
    return false;
  // Moved on before the body is looked for, so the number is used up even when the letter is
  // dropped.
  WriteMessageCounter(number + 1);
  if (!FileExists(body)) {
    ShowNotSent();
    return false;
  }
  const bool stored = StoreLetter(letter, body, number);
  // Written once more, so that the counter stands right behind this letter whatever StoreLetter
  // did to it.
  WriteMessageCounter(number + 1);
  return stored;
}

}  // namespace

// A file that is missing or too short for a whole record leaves the defaults in place and raises
// no error. The full-screen editor is the default editing step; SetMailWriterSetup can put another
// in its place.
MailWriterSetup LoadMailWriterSetup(const NodeSettings& node) {
  MailWriterSetup setup;
  const std::string origin = ProgramFileOf(node, "ORIGIN.TVL");
  if (FileExists(origin) && GetFileSize(origin) >= 426) {
    const auto record = ReadFirstRecord<TOriginRecord>(origin);
    for (std::size_t i = 0; i < setup.OriginLines.size(); ++i)
      setup.OriginLines[i] = record.Lines[i].Get();
  }
  const std::string poll = ProgramFileOf(node, "POLL.TVL");
  if (FileExists(poll) && GetFileSize(poll) >= 171)
    setup.OwnNode = ReadFirstRecord<TPollSettings>(poll).OwnNode.Get();
  setup.Edit = FullScreenEditStep();
  return setup;
}

// Replaces the whole setup, also one already in use: a reference handed out earlier by
// CurrentMailWriterSetup then shows the new values.
void SetMailWriterSetup(MailWriterSetup setup) {
  SetupSlot() = std::move(setup);
}

// Loads at the first call unless a setup was given before. Later changes to the node's settings or
// files are not picked up.
const MailWriterSetup& CurrentMailWriterSetup() {
  if (!SetupSlot())
    SetupSlot() = LoadMailWriterSetup(CallState().Node);
  return *SetupSlot();
}

// With BOX as either name, "Anna@box" becomes "Anna". The sysop test follows the cut, so
// "sysop@BOX" and a plain "SYSOP" both end as the sysop's real name. Other addresses come back
// unchanged.
std::string MakeLocalWhereOwnBox(std::string_view recipient,
                                 const RecipientRules& rules) {
  std::string result(recipient);
  const std::string upper = UpperCaseText(result);
  // Both names of this box count: the node part of its message ids and its
  // node name in the net; mail to either is delivered here.
  if (FindOwnBox(upper, rules.IdNode) || FindOwnBox(upper, rules.OwnNode))
    result = result.substr(0, result.find('@'));
  if (UpperCaseText(result) == "SYSOP" && !rules.SysopName.empty())
    result = rules.SysopName;
  return result;
}

std::string ApplyGatewayRules(std::string_view recipient,
                              const RecipientRules& rules) {
  std::string result(recipient);
  if (result.find('@') == std::string::npos)
    return result;
  const std::string upper = UpperCaseText(result);
  auto holds = [&](const std::string& text) {
    return Contains(upper, UpperCaseText(text));
  };
  // A rule whose gate text the address already carries has been applied:
  // only a rule still missing its gate sends the address on.
  for (const auto& [mark, gate] : rules.Gateways) {
    if (!holds(mark) || holds(gate))
      continue;
    result[result.find('@')] = '%';
    result += gate;
    // A UUCP address gets a fixed form and loses the gate again: "USER@UUCP" turns into
    // "USER%UUCP@GATE" and is cut to "USER@UUCP".
    const std::size_t uucp = UpperCaseText(result).find("%UUCP");
    if (uucp != std::string::npos)
      result = result.substr(0, uucp) + "@UUCP";
    return result;
  }
  return result;
}

void WritePrivateMail(std::string_view defaultRecipient,
                      std::string_view defaultSubject) {
  // The 0 is not used as a number: without a quote RunPrivateLetter picks a free one itself.
  RunPrivateLetter(defaultRecipient, defaultSubject, false, 0);
}

namespace mailer {
// For ReplyWithQuote: the quote already stands in the body <n>.<port>.
bool WritePrivateReply(std::string_view recipient, std::string_view subject,
                       int32_t quoteNumber) {
  // The true keeps FillBody from deleting the quote before the editor opens.
  return RunPrivateLetter(recipient, subject, true, quoteNumber);
}
}  // namespace mailer

// Stores one body and one index record for each user and returns how many were sent. If the text
// or the index is missing, it says which and returns 0 before anything is written; a later file
// error stops the run with the earlier letters already delivered.
int SendFormLetter(std::string_view textFile, std::string_view subject) {
  const std::string index = ProgramFile(kMailIndexName);
  if (!FileExists(textFile) || !FileExists(index)) {
    ShowWaitBoxFor(std::string(FileExists(textFile) ? index : textFile) +
                       " nicht gefunden !!",
                   2000, true);
    return 0;
  }
  DosResult<std::vector<std::string>> lines = ReadTextLines(textFile);
  if (!lines)
    RaiseRunTimeError(lines.Error(), Cp437ToUtf8(textFile));
  // Rebuilt with CR LF behind each line, the last included, so its length is also the size entered
  // in each record.
  std::string text;
  for (const std::string& line : *lines)
    text += line + "\r\n";
  const std::string mails = TreeDir("MAILS");
  const std::string sysop = Node().Setup.SysopName.Get();
  int32_t number = ReadMessageCounter();
  int sent = 0;
  for (const TUserRecord& user :
       ReadRecordsIfPresent<TUserRecord>(ProgramFile(kUserFileName))) {
    // Steps over numbers whose body file already exists, so that no stored letter is overwritten.
    number = FreeBodyNumber(mails, number);
    const std::string body = JoinPlainName(mails, BodyName(number));
    // The body comes before its index record, so that no record points to a body that was never
    // written.
    const int written = WriteFileAtomic(body, text);
    if (written != kDosOk)
      RaiseRunTimeError(written, Cp437ToUtf8(body));
    TMailIndexRecord record = NewMessageRecord(sysop, subject, number);
    record.Recipient = user.UserName.Get();
    record.Size = static_cast<int32_t>(text.size());
    record.MessageId = MakeMessageId(false);
    ++number;
    // The counter stands behind every body stored, whatever stops the run.
    WriteMessageCounter(number);
    const int error = AppendMailIndexRecord(index, record);
    if (error != kDosOk)
      RaiseRunTimeError(error, Cp437ToUtf8(index));
    ++sent;
  }
  // Repeats the last value, or writes back the one read when there were no users.
  WriteMessageCounter(number);
  return sent;
}

}  // namespace torvel
