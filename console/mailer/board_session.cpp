/*
 * Asks the caller, between the pages of a board's message list, whether to go on, mark messages,
 * write one or stop, and carries out the answer. BoardSessionStep is the way in; its result tells
 * the list whether to continue. A write passes through WriteIntoBoard, which settles level,
 * subject, directory and number before it hands over to the text or the binary path. Both paths
 * bring the body file into place first, then advance the counter, build the record, post to a net
 * board and append the index record last. Board and caller come from CallState(), the reading
 * position from BoardListFile().
 */
#include "console/mailer/board_session.h"

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/text_routines.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "console/mailer/mail_parts.h"
#include "console/mailer/mail_writer.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/runtime/random_source.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

using namespace mailer;

constexpr uint8_t kEnter = 0x0D;
// The dots after a binary post: one for each full 10000 bytes, so 35000 bytes print three and 9999
// bytes none.
constexpr int64_t kBytesPerDot = 10000;

// Puts the current drive and directory back however the step ends.
class DirectoryGuard {
 public:
  DirectoryGuard() : drive_(GetCurrentDrive()), dir_(GetCurrentDirectory()) {}
  ~DirectoryGuard() {
    // The drive comes first: DOS keeps a current directory for each drive, so the directory is set
    // once its drive is current again.
    SetCurrentDrive(drive_);
    ChangeDirectory(dir_);
  }
  // A copy would restore the directory a second time, at the end of its own life.
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;

 private:
  char drive_;
  std::string dir_;
};

// Dereferences CurrentBoard without a test. BoardSessionStep returns early on a null board, so a
// new caller outside that path has to make the same check first.
const TBoardRecord& Board() {
  return *CallState().CurrentBoard;
}

std::string BoardDir() {
  return BoardDirectoryOf(Node(), Board());
}

// The directory a new message goes to: \TORVEL\MAILS in the caller's
// mailbox, else the board's; empty when it is missing.
std::string WriteDirectory() {
  if (InMailbox())
    return TreeDir("MAILS");
  const std::string dir = BoardDir();
  return GetDosFileInfo(dir).IsDirectory ? dir : std::string();
}

// A board keeps its index beside its bodies. For the mailbox the two are apart: bodies lie in
// MAILS, the index in the program directory.
std::string IndexOfWrite(const std::string& dir) {
  return InMailbox() ? ProgramFile(kMailIndexName)
                     : JoinPlainName(dir, kMailIndexName);
}

void AppendRecord(const std::string& index, const TMailIndexRecord& record) {
  const int error = AppendMailIndexRecord(index, record);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(index));
}

void TellFileNotSent() {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightRed);
  WriteLine("* * * DATEI wurde NICHT abgeschickt * * *");
  SleepMilliseconds(2000);
}

// Reads the size from the finished body on disk, so everything that changes the file, such as the
// signature, must be done before this call.
TMailIndexRecord RecordFor(const std::string& subject, int32_t number,
                           const std::string& body) {
  TMailIndexRecord record =
      NewMessageRecord(CallState().User.UserName.Get(), subject, number);
  record.Recipient = InMailbox() ? MailboxRecipient() : BoardNameOf(Board());
  record.MessageId = MakeMessageId(false);
  record.Size = GetFileSize(body);
  return record;
}

// Mailbox mail stays local even if the current board is a net board.
bool PostsToNet() {
  return !InMailbox() && Board().Kind == kBoardNet;
}

void WriteBinary(const std::string& dir, const std::string& subject,
                 int32_t number) {
  ClearScreenWithStatusLine();
  NewLine();
  WriteLine(">>> Upload einer Datei ins NETZ <<<");
  NewLine();
  WriteLine("UPLOAD starten...");
  bool asked = false;
  const std::string upload = ReceiveUpload(asked);
  // The body gets the message number as its name, whatever the caller's file was called; the
  // original name survives in the record's Tag.
  const std::string body = JoinPlainName(dir, BodyName(number));
  // The counter has not moved yet, so after a failed transfer the same number serves the next
  // message.
  if (upload.empty() || !TakeUpload(upload, body)) {
    TellFileNotSent();
    return;
  }
  StampCurrentBoard();
  WriteMessageCounter(number + 1);
  TMailIndexRecord record = RecordFor(subject, number, body);
  record.IsBinary = 1;
  // NewMessageRecord has put the body's name here; a binary shows its upload name instead, cut to
  // 12 characters, the length of a full 8.3 name. TakeUpload has deleted that file by now, but its
  // path is still enough for the name.
  record.Tag = ExtractFileName(upload).substr(0, 12);
  if (PostsToNet()) {
    ClearScreenWithStatusLine();
    NewLine();
    SetForeground(kYellow);
    WriteText("Füge "_cp + subject + " ins Netz ein");
    if (PostToNet(OwnPacketHeader(record, BoardNameOf(Board()), true), body,
                  MakeMailTimestamp()))
      for (int64_t done = kBytesPerDot; done <= record.Size.Get();
           done += kBytesPerDot) {
        SetForeground(static_cast<TColourNumber>(1 + RandomBelow(15)));
        WriteText(".");
      }
  }
  // Reached whether or not the net post succeeded: the message stands in the local index even if
  // no packet could be written.
  AppendRecord(IndexOfWrite(dir), record);
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightGreen);
  ShowFramedMessage("DATEI wurde abgeschickt");
  SleepMilliseconds(2000);
}

// Items 1 and 2: a typed or uploaded text.
void WriteTextMessage(const std::string& dir, const std::string& subject,
                      int32_t number, bool upload) {
  const std::string body = JoinPlainName(dir, BodyName(number));
  bool send = false;
  if (upload) {
    ClearScreenWithStatusLine();
    NewLine();
    WriteLine(">>> Upload einer Text-Datei für ASCII oder NET-Bretter <<<"_cp);
    NewLine();
    WriteText("UPLOAD starten...");
    bool asked = false;
    const std::string file = ReceiveUpload(asked);
    if (file.empty() || !TakeUpload(file, body)) {
      TellFileNotSent();
      return;
    }
    // An upload goes out unchanged when the caller declines to edit it; if he does edit, the
    // result of EditBody decides whether it is sent.
    ClearScreenWithStatusLine();
    NewLine();
    SetForeground(kGrey);
    SetBackground(kBlack);
    // The uploaded text is edited as it came, not deleted first.
    send = !AskEditUpload(false) || EditBody(body);
  } else {
    // With no older file under this name, the existence test below can be met by nothing but what
    // this edit saved.
    DeleteFileIfExists(body);
    send = EditBody(body);
  }
  // The editor's yes is not enough, the file must be there too. On refusal the body is removed and
  // the counter left alone, so the number stays free.
  if (!send || !FileExists(body)) {
    SetForeground(kBrightRed);
    WriteLine("*** Nachricht wurde nicht abgeschickt ***");
    SleepMilliseconds(2000);
    DeleteFileIfExists(body);
    return;
  }
  SetForeground(kBrightGreen);
  ShowFramedMessage("*** Nachricht wurde abgeschickt ***");
  SleepMilliseconds(2000);
  // Has to come before RecordFor, which measures the file, and before PostToNet, which reads it
  // whole; otherwise size and packet would lack the added lines. A set bit in the board's switches
  // turns the signature off.
  AppendSignatureAndOrigin(
      body, (Board().Switches.Get() & kBoardNoSignatureBit) == 0);
  StampCurrentBoard();
  WriteMessageCounter(number + 1);
  const TMailIndexRecord record = RecordFor(subject, number, body);
  if (PostsToNet())
    PostToNet(OwnPacketHeader(record, BoardNameOf(Board()), false), body,
              MakeMailTimestamp());
  AppendRecord(IndexOfWrite(dir), record);
}

// Steps 4 to 9.
void WriteIntoBoard() {
  // A level equal to WriteLevel is enough; a level of 10 may write into a board that asks for 10.
  if (CallState().User.Level < Board().WriteLevel) {
    TellWriteLevelTooLow();
    return;
  }
  ClearScreenWithStatusLine();
  const std::string subject = AskBoardMessageSubject("");
  // An empty subject is the caller's way out; nothing has been created up to here.
  if (subject.empty())
    return;
  SetForeground(kBlue);
  WriteText(std::string(79, '\xC4'));
  NewLine();
  NewLine();
  const int choice = PickFromList(
      5, GetScreen().WhereY(),
      {"Text nun sofort ONLINE eintippen",
       "Geschriebenen Text uploaden mit ZMODEM", "BINÄR-Datei uploaden"_cp},
      40);
  SetForeground(kGrey);
  const std::string dir = WriteDirectory();
  if (dir.empty()) {
    SetForeground(kBrightRed);
    WriteLine("Brett-Verzeichnis nicht gefunden !!");
    SleepMilliseconds(2000);
    return;
  }
  // Looked up in the target directory itself, since the counter may point to a number whose file
  // still exists there.
  const int32_t number = FreeBodyNumber(dir, ReadMessageCounter());
  // 3 is the binary upload and 2 the text upload; any other result leads to the typed text.
  if (choice == 3)
    WriteBinary(dir, subject, number);
  else
    WriteTextMessage(dir, subject, number, choice == 2);
}

enum class Answer { kOn, kStop, kRead, kWrite };

// Waits until one of the four keys arrives and ignores the rest. The prompt line is then wiped and
// the cursor put back to column 1, so that the list or the next question takes its place.
Answer AskPrompt() {
  SetForeground(kGrey);
  NewLine();
  WriteText(std::string("|[~") + "\x11\xD9" +
            "|] Weiter, [~L|]esen, [~S|]chreiben, [~A|]bbrechen");
  Answer answer = Answer::kOn;
  for (;;) {
    const uint8_t key =
        UpperCaseCallerChar(ReadCallerKey(SysopKeysAllowed(), false));
    if (key == kEnter || key == 'A' || key == 'L' || key == 'S') {
      answer = key == 'A'   ? Answer::kStop
               : key == 'L' ? Answer::kRead
               : key == 'S' ? Answer::kWrite
                            : Answer::kOn;
      break;
    }
  }
  MoveCursor(1, GetScreen().WhereY());
  ClearToLineEnd();
  MoveCursor(1, GetScreen().WhereY());
  return answer;
}

// L: true when numbers were marked or none were asked for; false for a
// number beyond the board's messages (the step then ends as after A).
bool MarkMessages() {
  ClearToLineEnd();
  const std::string answer = ReadCallerLine(
      "Welche Nummer(n) [~1,2,4/5..9/*|]: ",
      {.UpperCase = true, .MaxLength = 45, .SysopKeys = SysopKeysAllowed()});
  const int32_t count = BoardListFile().RecordCount();
  if (TextToInteger(answer) > count)
    return false;
  WriteNumberList(answer, JoinPlainName(BoardDir(), "tvlmrk." + Port()), true,
                  count);
  // Steps back up one row after the input; the lower bound of 1 holds when the cursor is already
  // in the top row.
  MoveCursor(1, std::max(1, GetScreen().WhereY() - 1));
  return true;
}

void TellReadLevelTooLow() {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightGreen);
  WriteLine(
      "Ihr User-Level reicht NICHT aus um in diesem Brett lesen zu können."_cp);
  NewLine();
  AskContinue(false);
}

void StartNewPage() {
  ClearScreenWithStatusLine();
  SetForeground(kBlack);
  SetBackground(kWhite);
  WriteText("Nr:   Typ: Absender:        Datum:      Betreff:");
  ClearToLineEnd();
  NewLine();
  SetBackground(kBlack);
}

}  // namespace

// Looks up the file size on each call, so a message appended during the listing counts at once. An
// unset path or a missing index gives 0, which makes AtEnd true. The division drops an incomplete
// record: 1900 bytes give 3.
int32_t TBoardListFile::RecordCount() const {
  if (IndexPath.empty())
    return 0;
  const DosFileInfo info = GetDosFileInfo(IndexPath);
  return info.Exists ? static_cast<int32_t>(info.Size / 620) : 0;
}

// One instance for the whole program: the reading position outlives the single step and is shared
// by all who call this.
TBoardListFile& BoardListFile() {
  static TBoardListFile file;
  return file;
}

std::string& CurrentBoardDrive() {
  static std::string drive;
  return drive;
}

bool BoardSessionStep(bool listEnded, bool directWrite) {
  if (CallState().CurrentBoard == nullptr)
    return false;
  // Created before the first change of directory, so each return below restores the caller's
  // place.
  DirectoryGuard keep;
  if (directWrite) {
    // The board's own drive wins, then the node's, then C. MapBoardDrive turns the letter into the
    // one for this node.
    const char letter =
        Board().Drive.Get().empty()
            ? (Node().NodeDrive.empty() ? 'C' : Node().NodeDrive[0])
            : Board().Drive.Get()[0];
    CurrentBoardDrive() = std::string(1, MapBoardDrive(Node(), letter));
    ChangeDriveDirectory(BoardDir());
    WriteIntoBoard();
    return true;
  }
  // Asks from row 23 on, or when the list has ended and all records are read. In row 10 with 3 of
  // 5 records read the step returns at once, even if listEnded is set.
  if (GetScreen().WhereY() < 23 && !(listEnded && BoardListFile().AtEnd()))
    return true;
  Answer answer = Answer::kOn;
  bool result = true;
  for (;;) {
    answer = AskPrompt();
    if (answer != Answer::kRead)
      break;
    // Too low a read level bars reading alone: the loop asks again, and the caller can still
    // write, go on or stop.
    if (CallState().User.Level < Board().ReadLevel) {
      TellReadLevelTooLow();
      continue;
    }
    if (!MarkMessages())
      return true;
    break;
  }
  if (answer == Answer::kStop)
    result = false;
  else if (answer == Answer::kWrite)
    WriteIntoBoard();
  // The heading belongs to the rows that follow, so it is left out when none are left or the
  // caller stops.
  if (!BoardListFile().AtEnd() && answer != Answer::kStop)
    StartNewPage();
  return result;
}

}  // namespace torvel
