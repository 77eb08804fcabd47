// The board message and the quoted reply.
#include <array>
#include <optional>

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/launch.h"
#include "base/port_settings.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "console/mailer/mail_parts.h"
#include "console/mailer/mail_writer.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

using namespace mailer;

// The order matches the result of WeekdayOf, which is used directly as the index.
const std::array<std::string, 7>& WeekdayNames() {
  static const std::array<std::string, 7> names = {
      "Sonntag",    "Montag",  "Dienstag", "Mittwoch",
      "Donnerstag", "Freitag", "Samstag"};
  return names;
}

// The day of the week of DD.MM.YYYY, 0 = Sunday; none for a date that is
// not one.
std::optional<int> WeekdayOf(std::string_view date) {
  // Length and both dots are checked first, so the fixed positions cut out below exist.
  if (date.size() != 10 || date[2] != '.' || date[5] != '.')
    return std::nullopt;
  const int day = TextToInteger(date.substr(0, 2));
  int month = TextToInteger(date.substr(3, 2));
  int year = TextToInteger(date.substr(6, 4));
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1)
    return std::nullopt;
  // One correction for each month, January first. January and February count as part of the year
  // before, which puts the leap day at the end of the counted year. For 01.01.2000 the year
  // becomes 1999: 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6, a Saturday.
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3)
    --year;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] +
          day) %
         7;
}

const TBoardRecord* CurrentBoard() {
  return CallState().CurrentBoard;
}

// Where the message goes: the board's directory, or \TORVEL\MAILS in the
// caller's mailbox.  Empty when it does not exist: a message must never
// land in another area's files.
std::string TargetDirectory() {
  if (InMailbox())
    return TreeDir("MAILS");
  const TBoardRecord* board = CurrentBoard();
  // Outside the mailbox a missing board leaves no place to write to; the caller treats the empty
  // result as a failure.
  if (board == nullptr)
    return {};
  const std::string dir = BoardDirectoryOf(Node(), *board);
  return GetDosFileInfo(dir).IsDirectory ? dir : std::string();
}

// TVL_EDIT.EXE, the package's own editor, when it is installed: true when
// it left its flag that the text is to be sent.
std::optional<bool> RunPackageEditor(const std::string& dir,
                                     const std::string& bodyName) {
  // Three results: no value when the editor is not installed, which sends RunBoardMessage to
  // EditBody; otherwise true or false for send or drop.
  const std::string editor = ProgramFile("TVL_EDIT.EXE");
  if (!FileExists(editor))
    return std::nullopt;
  const std::string flag = ProgramFile("TVL_EDIT.COD");
  // A flag left from before (or by another node) is no answer of this run.
  DeleteFileIfExists(flag);
  const std::string previous = GetCurrentDirectory();
  // The editor is given a bare file name, so the body's directory must be current while it runs;
  // the previous one is restored right after.
  ChangeDriveDirectory(dir);
  RunProgram(editor, bodyName + " 0");
  ChangeDriveDirectory(previous);
  // The file's presence is the whole answer. It is read before it is removed, and removed so that
  // the next run starts without it.
  const bool send = FileExists(flag);
  DeleteFileIfExists(flag);
  return send;
}

// Common path of new messages and replies. With a quoteNumber the body already exists under that
// number and holds the quote; without one a free number is sought. True comes back after the index
// record is written; false means that nothing was stored, and ReplyWithQuote relies on that to
// delete its quote.
bool RunBoardMessage(std::string_view defaultSubject,
                     std::optional<int32_t> quoteNumber) {
  const TCallState& state = CallState();
  const TBoardRecord* board = CurrentBoard();
  // In the mailbox the board may be null. Each later use of the pointer is therefore tied to a
  // null test or to not being in the mailbox; keep that when adding one.
  if (board == nullptr && !InMailbox())
    return false;
  if (board != nullptr && state.User.Level < board->WriteLevel) {
    TellWriteLevelTooLow();
    return false;
  }
  const std::string subject = AskBoardMessageSubject(defaultSubject);
  if (subject.empty())
    return false;
  const std::string dir = TargetDirectory();
  if (dir.empty()) {
    SetForeground(kBrightRed);
    WriteLine("Brett-Verzeichnis nicht gefunden !!");
    SleepMilliseconds(2000);
    return false;
  }
  const int32_t number =
      quoteNumber ? *quoteNumber : FreeBodyNumber(dir, ReadMessageCounter());
  const std::string bodyName = BodyName(number);
  const std::string body = JoinPlainName(dir, bodyName);
  std::optional<bool> send = RunPackageEditor(dir, bodyName);
  if (!send)
    send = EditBody(body);
  // Counter, board stamp and index are still untouched here, so giving up needs no undoing of
  // them.
  if (!*send || !FileExists(body))
    return false;
  const bool signature =
      board == nullptr || (board->Switches.Get() & kBoardNoSignatureBit) == 0;
  // Done before the size is taken and the packet built, as both must cover the added lines.
  AppendSignatureAndOrigin(body, signature);
  StampCurrentBoard();
  WriteMessageCounter(number + 1);
  TMailIndexRecord record =
      NewMessageRecord(state.User.UserName.Get(), subject, number);
  const bool mailbox = InMailbox();
  record.Recipient = mailbox ? MailboxRecipient() : BoardNameOf(*board);
  record.MessageId = MakeMessageId(false);
  record.Size = GetFileSize(body);
  if (!mailbox && board->Kind == kBoardNet)
    PostToNet(OwnPacketHeader(record, BoardNameOf(*board), false), body,
              MakeMailTimestamp());
  // The index is the last thing written, so an entry refers to a body that is already complete.
  const std::string index = mailbox ? ProgramFile(kMailIndexName)
                                    : JoinPlainName(dir, kMailIndexName);
  const int error = AppendMailIndexRecord(index, record);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(index));
  return true;
}

// Takes off one leading "Re: " in any case before adding its own, so "RE: Hallo" becomes "Re:
// Hallo" and replies to replies don't pile up prefixes. The cut to 40 characters equals the input
// limit of the subject line.
std::string ReplySubject(std::string_view subject) {
  std::string text(subject);
  if (UpperCaseText(text.substr(0, 4)) == "RE: ")
    text = text.substr(4);
  return ("Re: " + text).substr(0, 40);
}

// A sender that contains ':', '/' and '@' together gets a short "TO:" line; all others get the
// sentence with date, time and subject. Either form ends with an empty line before the quoted
// text.
std::vector<std::string> QuoteHeader(const TMailIndexRecord& original) {
  const std::string sender = original.Sender.Get();
  auto has = [&](char c) { return sender.find(c) != std::string::npos; };
  if (has(':') && has('/') && has('@'))
    return {"TO: " + sender, ""};
  // A stored date that can't be read leaves the brackets empty instead of failing the reply.
  const std::optional<int> weekday = WeekdayOf(original.StoredDate.Get());
  const std::string day =
      weekday ? WeekdayNames()[static_cast<std::size_t>(*weekday)] : "";
  return {"Am (" + day + ") " + original.StoredDate.Get() + " (" +
              original.StoredTime.Get() + ") schrieb " + sender + " eine",
          "Nachricht mit folgendem Betreff: \"" + original.Subject.Get() + "\"",
          ""};
}

}  // namespace

namespace mailer {

// One shared value, handed out by reference so that it can be set through the call. It stays until
// the next assignment, so it must be set before a mailbox message is written.
std::string& MailboxRecipient() {
  static std::string recipient;
  return recipient;
}

// The prompt text, compared without regard to case, is the one sign of the mailbox. Directory,
// index, recipient and net posting all hang on it, so it must not change in the middle of a write.
bool InMailbox() {
  return UpperCaseText(CallState().PromptText) == "POSTFACH";
}

bool WriteBoardReply(std::string_view subject, int32_t quoteNumber) {
  return RunBoardMessage(subject, quoteNumber);
}

}  // namespace mailer

void SetMailboxRecipient(std::string_view recipient) {
  MailboxRecipient() = std::string(recipient);
}

// Day, hour, minute and second without separators: the 24th at 14:05:09 gives 24140509. These
// eight characters fill the name part of a DOS file, to which PostToNet adds its extension.
std::string MakeMailTimestamp() {
  const std::string date = GetDateText();
  const std::string time = GetTimeText(true);
  return date.substr(0, 2) + time.substr(0, 2) + time.substr(3, 2) +
         time.substr(6, 2);
}

// The first letter and the one after the first blank: "Test User" gives "TU>". Without a blank the
// first two characters serve, "SYSOP" gives "SY>". An empty sender leaves just ">".
std::string QuotePrefix(std::string_view sender) {
  std::string prefix;
  if (!sender.empty()) {
    prefix += sender[0];
    const std::size_t blank = sender.find(' ');
    if (blank == std::string_view::npos) {
      if (sender.size() > 1)
        prefix += sender[1];
    } else if (blank + 1 < sender.size()) {
      prefix += sender[blank + 1];
    }
  }
  return prefix + ">";
}

bool WriteBoardMessage(std::string_view defaultSubject) {
  return RunBoardMessage(defaultSubject, std::nullopt);
}

// Builds the body with header and quoted lines first, then lets the writer edit it as a message
// under the same number. The original is found through the FileName in its index record.
bool ReplyWithQuote(const TMailIndexRecord& original, bool toPrivate) {
  const TBoardRecord* board = CallState().CurrentBoard;
  // A private reply has no board whose level could count.
  if (!toPrivate && board != nullptr &&
      CallState().User.Level < board->WriteLevel) {
    TellWriteLevelTooLow();
    return false;
  }
  const std::string dir = toPrivate ? TreeDir("MAILS") : TargetDirectory();
  if (dir.empty())
    return false;
  const std::string source = JoinPlainName(dir, original.FileName.Get());
  // The name must be a bare file name, since it is joined to the mail directory; a separator, a
  // drive colon or an empty name is treated like a missing file.
  const bool plainName =
      original.FileName.Get().find_first_of("\\/:") == std::string::npos &&
      !original.FileName.Get().empty();
  if (!plainName || !FileExists(source)) {
    SetForeground(kBrightGreen);
    WriteLine("*** Mail-Nummer: " + original.FileName.Get() +
              " wurde nicht gefunden ***");
    SleepMilliseconds(5000);
    return false;
  }
  // The number fixes the quote's file name and is passed on below, so that the editor opens this
  // very file.
  const int32_t number = FreeBodyNumber(dir, ReadMessageCounter());
  const std::string quote = JoinPlainName(dir, BodyName(number));
  {
    // The block ends the life of reader and writer, so both files are closed before an editor gets
    // at the quote.
    DosResult<TextWriter> out = TextWriter::Create(quote);
    if (!out)
      RaiseRunTimeError(out.Error(), Cp437ToUtf8(quote));
    for (const std::string& line : QuoteHeader(original))
      out->WriteLine(line);
    DosResult<TextReader> in = TextReader::Open(source);
    if (!in)
      RaiseRunTimeError(in.Error(), Cp437ToUtf8(source));
    const std::string prefix = QuotePrefix(original.Sender.Get());
    std::string line;
    // Empty lines get the prefix too, so the original's paragraphs stay visible as quoted.
    while (in->ReadLine(line))
      out->WriteLine(prefix + " " + line);
    out->Close();
  }
  // In the caller's mailbox the original was addressed to the writer: the
  // reply goes back to its sender.
  MailboxRecipient() =
      InMailbox() ? original.Sender.Get() : original.Recipient.Get();
  // The recipient above has to be set by now, because the message record is filled from it while
  // the reply is being written.
  SetForeground(kGrey);
  ClearScreenWithStatusLine();
  const std::string subject = ReplySubject(original.Subject.Get());
  const bool stored =
      toPrivate ? WritePrivateReply(original.Sender.Get(), subject, number)
                : WriteBoardReply(subject, number);
  // A quote that became no message must not turn up as the text of the
  // next one.
  if (!stored)
    DeleteFileIfExists(quote);
  return stored;
}

}  // namespace torvel
