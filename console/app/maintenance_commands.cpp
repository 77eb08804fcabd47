/*
 * Does the upkeep of boards, users and mail inside the running console. The listing commands read
 * a whole record file, build text lines, write them to a list file and open the viewer on it.
 * Commands that draw notices or run a reorganisation call ResumeDesktop afterwards, and before any
 * viewer, to bring the desktop back. AllRecordsOf raises a run-time error when a file cannot be
 * read, so its callers carry no error path of their own.
 */
#include <algorithm>

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "console/app/console_commands.h"
#include "console/app/console_notice.h"
#include "console/app/console_services.h"
#include "console/app/console_state.h"
#include "console/reorg/board_pass.h"
#include "console/reorg/mailbox_check.h"
#include "console/reorg/message_expiry.h"
#include "mail/mail_index.h"
#include "mail/net_packet.h"
#include "mail/packet_publish.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/record_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/runtime/random_source.h"
#include "platform/text/cp_literal.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

constexpr const char* kListFile = "LISTE.TVL";
constexpr const char* kUserListFile = "USER.TXT";
// Keeps the drawn number to five digits at most, so that with .PKT it fits a DOS 8.3 name.
constexpr uint32_t kRequestNumberBound = 64000;
// Bounds the search for a free number: access denied can also mean that NET takes no file at all,
// and then the loop would not end.
constexpr int kRequestNameTries = 100;

// The vector is returned by value, so a range-for may run straight over the call: the loop keeps
// the temporary alive to its end.
template <typename T>
std::vector<T> AllRecordsOf(std::string_view file) {
  auto all = ReadAllRecords<T>(file);
  if (!all)
    RaiseRunTimeError(all.Error(), std::string(file));
  return all->Records;
}

void WriteLines(std::string_view file, const std::vector<std::string>& lines) {
  auto writer = TextWriter::Create(file);
  if (!writer)
    RaiseRunTimeError(writer.Error(), std::string(file));
  for (const std::string& line : lines)
    writer->WriteLine(line);
  writer->Close();
}

}  // namespace

void ListBoardDirectories() {
  std::vector<std::string> lines;
  // 0xB3 is the vertical line of the DOS character set; it parts the name, padded to 40 columns,
  // from directory and drive.
  for (const TBoardRecord& board : AllRecordsOf<TBoardRecord>(kBoardFileName))
    lines.push_back(PadRight(BoardNameOf(board), 40) + " \xB3 " +
                    PadLeft(board.Directory.Get(), 6) + " " +
                    board.Drive.Get() + ":");
  WriteLines(kListFile, lines);
  Services().OpenTextViewer(kListFile);
}

// Asks the poll server for a board list and gives the path of the packet written. The mail goes
// from SYSOP at the own node to SYSTEM at the server, and its subject is repeated as the one line
// of the body.
std::string WriteBoardListRequest(std::string_view subject) {
  const TPollSettings& poll = Console().Poll;
  const std::string body = std::string(subject) + "\r\n";
  TNetPacketHeader header{"SYSTEM@" + poll.PollServer.Get(),
                          std::string(subject),
                          "SYSOP@" + poll.OwnNode.Get(),
                          MakeDateKey(GetDateText(), GetTimeText(true)),
                          "",
                          LongintToText(MakeUniqueNumber()),
                          "T",
                          ""};
  // Built once, before the loop: a further try changes the file name, while date and message
  // number stay the same.
  const std::string packet = WritePacketMessage(header, body, false, "");
  // A number already taken in NET is drawn again, so that a second
  // request never replaces the first.
  for (int i = 0; i < kRequestNameTries; ++i) {
    const std::string path = TreePath(
        "NET\\" + LongintToText(RandomBelow(kRequestNumberBound)) + ".PKT");
    const int result = PublishFileAs(path, packet);
    if (result == kDosOk)
      return path;
    // Another number would not cure any other error, so it is raised at once.
    if (result != kFileAccessDenied)
      RaiseRunTimeError(result, path);
  }
  RaiseRunTimeError(kFileAccessDenied, TreePath("NET"));
}

void RequestOrderableBoards() {
  WriteBoardListRequest("BESTELLBARE BRETTER");
  // The error box serves as the confirmation. It is reached only after the packet is in NET,
  // because a failure raises a run-time error before it.
  Services().ShowErrorBox("Bestellbare Bretter beim Server: " +
                          Console().Poll.PollServer.Get() + " angefordert!");
}

void RequestOrderedBoards() {
  WriteBoardListRequest("BESTELLTE BRETTER");
  Services().ShowErrorBox("Bestellte Bretter beim Server: " +
                          Console().Poll.PollServer.Get() + " angefordert!");
}

// Compares the start of the name; both texts must be upper-cased already. "PC" matches "PC.SPIELE"
// but not "IBMPC", and an input longer than the name does not match. An empty input matches
// nothing; otherwise, confirming an empty box would delete all boards.
bool BoardNameMatches(std::string_view upperInput, std::string_view upperName) {
  return !upperInput.empty() &&
         upperName.substr(0, upperInput.size()) == upperInput;
}

void DeleteBoardsByName() {
  std::string input;
  if (InputBox("Globales löschen"_cp, "Brett(er):", input, 50) == cmCancel)
    return;
  const std::string wanted = UpperCaseText(input);
  std::vector<std::string> names;
  // The names are collected before the first deletion, because DeleteBoard works on the same board
  // file. The match uses the name from BoardNameOf, while the stored Name field is kept for the
  // deletion.
  for (const TBoardRecord& board : AllRecordsOf<TBoardRecord>(kBoardFileName))
    if (BoardNameMatches(wanted, UpperCaseText(BoardNameOf(board))))
      names.push_back(board.Name.Get());
  // Written before the boards go, so LISTE.TVL still tells which names were chosen. No viewer is
  // opened on it.
  WriteLines(kListFile, names);
  for (const std::string& name : names) {
    // DeleteBoard gets a zeroed record with nothing but the name filled in, so the name alone has
    // to identify the board.
    auto board = ZeroRecord<TBoardRecord>();
    board.Name = name.substr(0, 60);
    ShowNotice("Lösche: "_cp + name);
    DeleteBoard(board, kBoardFileName);
  }
  ResumeDesktop();
}

// Looks for the text anywhere in six fields, in upper or lower case. A user with hits in several
// fields still gets one line: the name from column 0, the real name from 31, the town from 56. An
// empty text gives no lines, as it would be found in every field.
std::vector<std::string> FindUserLines(std::string_view text) {
  std::vector<std::string> lines;
  const std::string wanted = UpperCaseText(text);
  if (wanted.empty())
    return lines;
  for (const TUserRecord& user : AllRecordsOf<TUserRecord>(kUserFileName)) {
    const std::string fields[] = {user.UserName.Get(),    user.RealName.Get(),
                                  user.Street.Get(),      user.Town.Get(),
                                  user.PhoneNumber.Get(), user.EMail.Get()};
    bool found = false;
    for (const std::string& field : fields)
      found |= UpperCaseText(field).find(wanted) != std::string::npos;
    if (found)
      lines.push_back(PadRight(user.UserName.Get(), 31) +
                      PadRight(user.RealName.Get(), 25) + user.Town.Get());
  }
  return lines;
}

void SearchUser() {
  std::string text;
  if (InputBox("User suchen...", "Suchbegriff:", text, 78) == cmCancel)
    return;
  // The search service takes over completely when it is set; the list file is the way without it.
  if (Services().SearchUsers) {
    Services().SearchUsers(text);
    return;
  }
  std::vector<std::string> lines = FindUserLines(text);
  if (lines.empty()) {
    Services().ShowErrorBox("Kein User gefunden: " + text);
    return;
  }
  WriteLines(kListFile, lines);
  Services().OpenTextViewer(kListFile);
}

// Goes to USER.TXT and not to LISTE.TVL, so a later list does not overwrite the addresses.
void ListUserAddresses() {
  std::vector<std::string> lines;
  lines.push_back("*** Alle User der " + Console().Poll.OwnNode.Get() +
                  " vom " + GetDateText() + " ***");
  lines.push_back("");
  // Read into a buffer of its own: the console's user record stays the
  // sysop's, so mail written afterwards still carries the sysop as writer.
  int count = 0;
  for (const TUserRecord& user : AllRecordsOf<TUserRecord>(kUserFileName)) {
    lines.push_back("USERNAME: " + user.UserName.Get());
    lines.push_back("REALNAME: " + user.RealName.Get());
    lines.push_back("ADRESSE : " + user.Street.Get());
    lines.push_back("        : " + user.Town.Get());
    lines.push_back("TELEFON : " + user.PhoneNumber.Get());
    lines.push_back("eMail   : " + user.EMail.Get());
    lines.push_back("Handy   : " + user.MobilePhone.Get());
    lines.push_back("Fax     : " + user.FaxNumber.Get());
    lines.push_back("");
    ++count;
  }
  lines.push_back("");
  lines.push_back("Gesamt-User: " + LongintToText(count));
  WriteLines(kUserListFile, lines);
  Services().OpenTextViewer(kUserListFile);
}

void DeleteSysopSystemMail() {
  ShowNotice("Lösche SYSTEM-Post des Sysops..."_cp);
  const std::string index(kMailIndexName);
  const std::string sysop = ConsoleNode().Setup.SysopName.Get();
  // Under the index's lock, so that mail the other nodes append meanwhile
  // is not lost; the bodies stay in \TORVEL\MAILS.
  auto lock = FileLock::Acquire(index, LockMode::kMustExist);
  if (!lock)
    RaiseRunTimeError(lock.Error(), index);
  std::string kept;
  // Read after the lock is taken: a record appended between reading and Replace would otherwise be
  // missing from the new index. The records kept stay in their order.
  for (const TMailIndexRecord& record : AllRecordsOf<TMailIndexRecord>(index)) {
    const bool systemMail =
        record.Sender.Get().find("SYSTEM@") != std::string::npos;
    // Both conditions must hold: system mail to other users stays, and so does the sysop's mail
    // from other senders. The sender may contain SYSTEM@ anywhere, but the recipient must equal
    // the sysop's name exactly, case included.
    if (!(systemMail && record.Recipient.Get() == sysop))
      kept += RecordToBytes(record);
  }
  const int result = lock->Replace(kept);
  if (result != kDosOk)
    RaiseRunTimeError(result, index);
  ResumeDesktop();
}

// The run object lives until the end of the command, so it still exists while the viewer shows the
// report. The complete reorganisation below follows the same order.
void ReorganiseNetBoardsCommand() {
  ReorgRun run(ConsoleNode());
  RunNetBoardReorganisation(run);
  ResumeDesktop();
  Services().OpenTextViewer(ReportPathOf(ConsoleNode()));
}

void RunCompleteReorganisation() {
  ReorgRun run(ConsoleNode());
  RunFullReorganisation(run);
  ResumeDesktop();
  Services().OpenTextViewer(ReportPathOf(ConsoleNode()));
}

void CheckMailboxDatabaseCommand() {
  CheckMailboxDatabase(ConsoleNode());
  ResumeDesktop();
}

void ExpirePrivateMailCommand() {
  ReorgRun run(ConsoleNode());
  ExpirePrivateMail(run);
  // This command calls a single stage, so it closes the run's report itself; no viewer is opened
  // on it.
  run.Report.Close();
  ResumeDesktop();
}

// The log is shown before the question, so the user decides after reading. A missing file still
// goes to the viewer, but there is nothing to delete and the question is left out.
void ViewLogWithDeletion(std::string_view file, std::string_view question) {
  Services().OpenTextViewer(file);
  if (!FileExists(file))
    return;
  // The leading \x03 is Turbo Vision's mark for centred text. Any answer but OK keeps the file.
  if (MessageBox(std::string("\x03") + std::string(question),
                 mfInformation | mfOKCancel) == cmOK)
    DeleteFileIfExists(file);
}

}  // namespace torvel
