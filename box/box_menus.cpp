// The caller's menus after the login: boards, private mail, file boards
// with downloads, writing, the caller modules and the logoff.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/handover.h"
#include "base/install_tree.h"
#include "base/launch.h"
#include "base/local_lines.h"
#include "base/protocols.h"
#include "base/serial_driver.h"
#include "base/swap_exec.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "box/box_call.h"
#include "box/box_counters.h"
#include "box/message_writer.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_io.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "call/time_limits.h"
#include "mail/board_contents.h"
#include "mail/content_downloads.h"
#include "mail/mail_index.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/record_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// ListLine stops for the caller once the cursor has reached this row.
constexpr int kLastListRow = 22;
// Five digits keep an answer at 99999 or below, well inside 32 bits.
constexpr std::size_t kNumberDigits = 5;
constexpr int kAfterTransferMs = 1500;

// One line of a list; at the foot of the page the caller may go on or
// stop.  False when the caller stopped.
bool ListLine(std::string_view text) {
  // The line is written first and the cursor row looked at afterwards, so headings printed before
  // the list count towards the page too. The next page starts on a cleared screen without the
  // heading.
  WriteLine(text);
  if (GetScreen().WhereY() < kLastListRow)
    return true;
  if (!AskContinue(true))
    return false;
  ClearScreenWithStatusLine();
  return true;
}

// A number from 1 to `count`; 0 for an empty answer or one out of range.
int AskNumber(std::string_view prompt, std::size_t count) {
  NewLine();
  SetForeground(kYellow);
  const std::string answer = Trim(ReadCallerLine(
      prompt,
      {.MaxLength = kNumberDigits, .SysopKeys = true, .NewLineAfter = true}));
  SetForeground(kGrey);
  // The digit test also turns away answers such as "-3" or "2x". With a count of 12, "12" gives
  // 12, while "13", "0" and a bare Enter give 0, which the menus take as going back.
  const int32_t number = TextToLongint(answer);
  if (!IsAllDigits(answer) || number < 1 ||
      static_cast<std::size_t>(number) > count)
    return 0;
  return number;
}

// The number is set to the right of three places so the entries line up: 7 becomes "[  7] ".
std::string NumberLabel(std::size_t number) {
  return "[" + PadLeft(LongintToText(static_cast<int64_t>(number)), 3) + "] ";
}

// The boards of the given kinds whose level the caller has.
std::vector<TBoardRecord> BoardsFor(
    const NodeSettings& node, std::initializer_list<uint8_t> kinds,
    const std::function<uint8_t(const TBoardRecord&)>& level) {
  // The callback names the level that counts for the purpose (reading, writing or contents); a
  // caller whose level equals it is let in. A board file that cannot be read gives an empty list,
  // which PickBoard reports like having no boards.
  std::vector<TBoardRecord> boards;
  DosResult<RecordsRead<TBoardRecord>> read =
      ReadAllRecords<TBoardRecord>(ProgramFileOf(node, kBoardFileName));
  if (!read)
    return boards;
  const uint8_t callerLevel = CallState().User.Level;
  for (const TBoardRecord& board : read->Records)
    if (std::find(kinds.begin(), kinds.end(), board.Kind) != kinds.end() &&
        level(board) <= callerLevel)
      boards.push_back(board);
  return boards;
}

std::optional<TBoardRecord> PickBoard(const std::vector<TBoardRecord>& boards,
                                      std::string_view title) {
  ClearScreenWithStatusLine();
  SetForeground(kWhite);
  // The title goes out as it stands, without CallerSafeText, so callers must pass fixed text and
  // no board name or other outside text.
  WriteLine(title);
  NewLine();
  if (boards.empty()) {
    SetForeground(kGrey);
    WriteLine("Es gibt hier keine Bretter für Sie."_cp);
    AskContinue(false);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < boards.size(); ++i) {
    SetForeground(kYellow);
    WriteText(NumberLabel(i + 1));
    SetForeground(kBrightCyan);
    // Stopping the list only ends the listing. The question below still accepts every number up to
    // the full count, also for boards not shown.
    if (!ListLine(PadRight(CallerSafeText(BoardNameOf(boards[i])), 40) + " " +
                  CallerSafeText(boards[i].Info1.Get())))
      break;
  }
  const int number =
      AskNumber("Brett-Nummer (Enter: zurück): "_cp, boards.size());
  if (number == 0)
    return std::nullopt;
  // Numbers on the screen start at 1, indexes at 0. The record is returned as a copy, so it
  // outlives the list, which the callers build as a temporary.
  return boards[static_cast<std::size_t>(number - 1)];
}

// Splits the body at LF and stops at Ctrl-Z or when the caller stops the list. CR is dropped here
// because CallerSafeText would turn it into a blank at the end of each line.
void ShowBody(const std::string& body) {
  std::string line;
  for (char c : body) {
    if (c == '\x1a')
      break;
    if (c == '\r')
      continue;
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    if (!ListLine(CallerSafeText(line)))
      return;
    line.clear();
  }
  // A body whose last line has no line end would otherwise lose that line.
  if (!line.empty())
    ListLine(CallerSafeText(line));
}

void ShowMessage(const TMailIndexRecord& record, std::string_view bodyDir) {
  ClearScreenWithStatusLine();
  const auto field = [](std::string_view label, std::string_view value) {
    SetForeground(kYellow);
    WriteText(label);
    SetForeground(kWhite);
    WriteLine(CallerSafeText(value));
  };
  field("Von    : ", record.Sender.Get());
  field("An     : ", record.Recipient.Get());
  field("Betreff: ", record.Subject.Get());
  field("Datum  : ", record.StoredDate.Get() + " " + record.StoredTime.Get());
  SetForeground(kGrey);
  WriteLine(std::string(79, '\xC4'));
  // The file name comes from the mail record. When JoinPlainName gives no path for it, the code
  // below treats the body as not found without touching the disk, and the caller reads that the
  // text is missing.
  const std::string path = JoinPlainName(bodyDir, record.FileName.Get());
  // A binary body is never printed; the caller sees only its name and size.
  if (record.IsBinary != 0) {
    WriteLine("Binärdatei: "_cp + CallerSafeText(record.FileName.Get()) + ", " +
              LongintToText(record.Size.Get()) + " Bytes");
  } else if (DosResult<std::string> body =
                 path.empty() ? DosResult<std::string>::Failure(kFileNotFound)
                              : ReadWholeFile(path)) {
    ShowBody(*body);
  } else {
    WriteLine("Der Text dieser Nachricht fehlt.");
  }
  AskContinue(false);
}

// The messages of one index that `wanted` keeps, listed for the caller to
// read one after the other.
void ReadMessages(std::string_view title, std::string_view indexPath,
                  std::string_view bodyDir,
                  const std::function<bool(const TMailIndexRecord&)>& wanted) {
  // The index is read and filtered once, before the loop. The numbers shown are positions in this
  // filtered copy, so they stay the same while the caller reads, and mail stored meanwhile appears
  // only when the list is entered again.
  std::vector<TMailIndexRecord> messages;
  for (const TMailIndexRecord& record : ReadMailIndex(indexPath))
    if (wanted(record))
      messages.push_back(record);
  for (;;) {
    ClearScreenWithStatusLine();
    SetForeground(kWhite);
    WriteLine(CallerSafeText(title));
    NewLine();
    if (messages.empty()) {
      SetForeground(kGrey);
      WriteLine("Keine Nachrichten vorhanden.");
      AskContinue(false);
      return;
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
      const TMailIndexRecord& record = messages[i];
      SetForeground(kYellow);
      WriteText(NumberLabel(i + 1));
      SetForeground(kGrey);
      if (!ListLine(PadRight(CallerSafeText(record.Sender.Get()), 24) + " " +
                    PadRight(CallerSafeText(record.Subject.Get()), 36) + " " +
                    record.StoredDate.Get()))
        break;
    }
    const int number =
        AskNumber("Nachricht-Nummer (Enter: zurück): "_cp, messages.size());
    if (number == 0)
      return;
    // After a message the loop shows the list again; only Enter, an invalid number or an empty
    // list leads back to the menu.
    ShowMessage(messages[static_cast<std::size_t>(number - 1)], bodyDir);
  }
}

void ReadBoards(const NodeSettings& node) {
  std::optional<TBoardRecord> board =
      PickBoard(BoardsFor(node, {kBoardText, kBoardNet},
                          [](const TBoardRecord& b) { return b.ReadLevel; }),
                "Bretter lesen");
  if (!board)
    return;
  const std::string dir = BoardDirectoryOf(node, *board);
  // The board name may be passed raw here, because ReadMessages sends its title through
  // CallerSafeText.
  ReadMessages("Brett: " + BoardNameOf(*board),
               dir + "\\" + std::string(kMailIndexName), dir,
               [](const TMailIndexRecord&) { return true; });
}

void ReadPrivateMail(const NodeSettings& node) {
  // A node without a drive setting reads the mail on C.
  const char drive =
      node.NodeDrive.empty() ? 'C' : UpperCaseChar(node.NodeDrive.front());
  const std::string me = UpperCaseText(CallState().User.UserName.Get());
  // The index path depends on the drive alone, not on the user, so this filter is what keeps other
  // users' mail out of the list. Both names are compared in upper case, so a sender's spelling
  // such as "Anna Apfel" still reaches ANNA APFEL.
  ReadMessages("Private Post für "_cp + CallState().User.UserName.Get(),
               PrivateMailIndexPath(drive), PrivateMailBodyDir(drive),
               [&me](const TMailIndexRecord& record) {
                 return UpperCaseText(Trim(record.Recipient.Get())) == me;
               });
}

void WriteMessage(const NodeSettings& node) {
  ClearScreenWithStatusLine();
  SetForeground(kWhite);
  WriteLine("Nachricht schreiben");
  NewLine();
  SetForeground(kYellow);
  WriteText("[P]");
  SetForeground(kGrey);
  WriteLine(" Private Post an einen User");
  SetForeground(kYellow);
  WriteText("[B]");
  SetForeground(kGrey);
  WriteLine(" Nachricht in ein Brett");
  NewLine();
  WriteText("Ihre Wahl: ");
  const uint8_t key = UpperCaseCallerChar(ReadCallerKey(true, false));
  NewLine();
  // UseMailModuleWriters makes the mail module's writers the current ones; this menu knows only
  // the interface.
  BoxMessageWriter& writer = CurrentMessageWriter();
  if (key == 'P') {
    writer.WritePrivateMail(node, CallState().User);
  } else if (key == 'B') {
    // The same kinds of board as for reading, but measured by WriteLevel, so a caller may read a
    // board and still not find it here.
    std::optional<TBoardRecord> board =
        PickBoard(BoardsFor(node, {kBoardText, kBoardNet},
                            [](const TBoardRecord& b) { return b.WriteLevel; }),
                  "In welches Brett schreiben?");
    // The board must stay alive during the call, since the mail module's writer points the call
    // state at it while it runs. Without a choice nothing is written.
    if (board)
      writer.WriteBoardMessage(node, CallState().User, *board);
  }
}

// The caller's download byte count, a decimal text, grown by `bytes`.
void AddDownloadedBytes(int64_t bytes) {
  TUserRecord& user = CallState().User;
  const std::string stored = Trim(user.DownloadedBytes.Get());
  // At most 17 digits are converted, so neither std::stoll nor the addition can overflow; an empty
  // text counts as 0 because std::stoll would throw on it. Text that is no number, or is longer,
  // starts again at 0. A stored "1000" and a file of 250 bytes give "1250".
  int64_t total = IsAllDigits(stored) && stored.size() < 18
                      ? std::stoll(stored.empty() ? "0" : stored)
                      : 0;
  total += bytes;
  // Changes only the record in memory; it reaches the user file when the record is next saved.
  user.DownloadedBytes = LongintToText(total);
}

void SendFile(const NodeSettings& node, const std::string& boardDir,
              const TFileEntry& entry) {
  // An entry in the contents list does not prove that the file is there, so both the name and the
  // file are checked before a protocol is started.
  const std::string path = JoinPlainName(boardDir, entry.FileName.Get());
  NewLine();
  if (path.empty() || !FileExists(path)) {
    SetForeground(kBrightRed);
    WriteLine("Die Datei ist nicht vorhanden.");
    AskContinue(false);
    return;
  }
  const int32_t size = GetFileSize(path);
  std::string protocol = Trim(CallState().User.Protocol.Get());
  // A caller without a chosen protocol gets ZMODEM.
  if (protocol.empty())
    protocol = "ZMODEM";
  SetForeground(kWhite);
  WriteLine("Download: " + entry.FileName.Get() + " (" + LongintToText(size) +
            " Bytes) mit " + protocol);
  CallerProtocolIo io;
  const std::string command =
      BuildSendCommand(node, IsFossilActive(), io, protocol, path);
  if (command.empty())
    return;  // a local copy was made, or the caller was told why not
  WriteLine("Starten Sie jetzt den Empfang in Ihrem Terminalprogramm...");
  // The prompt has to be out before the transfer program takes over the line.
  FlushOutput();
  // The first blank parts program from arguments: "SEND.EXE /A X.ZIP" becomes "SEND.EXE" and "/A
  // X.ZIP". A command without a blank is all program.
  const std::size_t blank = command.find(' ');
  const std::string program = command.substr(0, blank);
  const std::string arguments =
      blank == std::string::npos ? std::string() : command.substr(blank + 1);
  RunProgram(program, arguments);
  // The caller's program reads a moment past the transfer's end; what is
  // sent then would be lost to the caller.
  SleepMilliseconds(kAfterTransferMs);
  // Drops what the caller's side sent up to now, so leftovers of the transfer are not read as keys
  // at the next question.
  PurgeInput();
  const SwapExecResults& result = LastSwapExecResults();
  NewLine();
  // ExecResult tells whether the program could be run, ExitCode how it ended; only when both are 0
  // is the file counted as sent.
  if (result.ExecResult != 0 || result.ExitCode != 0) {
    SetForeground(kBrightRed);
    WriteLine("Die Übertragung ist fehlgeschlagen."_cp);
    AskContinue(false);
    return;
  }
  // Bookkeeping starts only after a successful transfer: first the caller's bytes, then the node's
  // counter, then the entry in the board. Trouble with the last two is shown on the local console
  // only, since the caller has the file already.
  AddDownloadedBytes(size);
  if (int error = CountDownload(node); error != kDosOk)
    WriteLocalLine("DOWNLOAD.DAT nicht zu schreiben !!");
  // An error in the contents file is caught here so that it does not break off the call after a
  // good transfer.
  try {
    CountEntryDownload(boardDir + "\\" + kContentsFileName,
                       entry.FileName.Get());
  } catch (const RunTimeError& error) {
    WriteLocalLine(DescribeRunTimeError(error));
  }
  SetForeground(kBrightGreen);
  WriteLine("Die Übertragung ist beendet."_cp);
  AskContinue(false);
}

void BrowseFiles(const NodeSettings& node) {
  std::optional<TBoardRecord> board =
      PickBoard(BoardsFor(node, {kBoardFiles, kBoardNetFiles},
                          [](const TBoardRecord& b) { return b.ContentLevel; }),
                "Dateien und Download");
  // Without a board there is no directory to list, so the caller goes straight back to the menu.
  if (!board)
    return;
  const std::string dir = BoardDirectoryOf(node, *board);
  std::vector<TFileEntry> entries;
  try {
    entries = ReadContentEntries(dir + "\\" + kContentsFileName);
  } catch (const RunTimeError&) {
    entries.clear();  // a board without a contents file holds no files yet
  }
  // After each download the same list comes up again, so the caller can fetch several files in a
  // row. The entries are not read anew in between.
  for (;;) {
    ClearScreenWithStatusLine();
    SetForeground(kWhite);
    WriteLine("Dateien im Brett " + CallerSafeText(BoardNameOf(*board)));
    NewLine();
    if (entries.empty()) {
      SetForeground(kGrey);
      WriteLine("Keine Dateien vorhanden.");
      AskContinue(false);
      return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const TFileEntry& entry = entries[i];
      SetForeground(kYellow);
      WriteText(NumberLabel(i + 1));
      SetForeground(kGrey);
      if (!ListLine(PadRight(CallerSafeText(entry.FileName.Get()), 13) +
                    PadLeft(CallerSafeText(entry.SizeText.Get()), 9) + "  " +
                    CallerSafeText(entry.Description[0].Get())))
        break;
    }
    const int number = AskNumber("Datei-Nummer zum Download (Enter: zurück): ",
                                 entries.size());
    if (number == 0)
      return;
    SendFile(node, dir, entries[static_cast<std::size_t>(number - 1)]);
  }
}

// Stands in when no menu picture can be shown. The letters are only text here: the switch in
// RunMainMenu acts on them, so a change in one place needs the same change in the other.
void ShowBuiltInMenu(const NodeSettings& node) {
  SetForeground(kWhite);
  WriteLine(CentreText(node.Setup.BoxName.Get() + " - Hauptmenü"_cp));
  NewLine();
  static constexpr std::pair<char, const char*> kEntries[] = {
      {'B', "Bretter lesen"},       {'P', "Private Post lesen"},
      {'S', "Nachricht schreiben"}, {'D', "Dateien und Download"},
      {'C', "Statistik"},           {'O', "Bestellsystem"},
      {'T', "Mailbox-Datenbank"},   {'G', "Abmelden"},
  };
  for (const auto& [key, text] : kEntries) {
    SetForeground(kYellow);
    WriteText(std::string("  [") + key + "] ");
    SetForeground(kGrey);
    WriteLine(text);
  }
  NewLine();
}

}  // namespace

void RunCallerModule(const NodeSettings& node, std::string_view program,
                     std::string_view mode, std::string_view minimumLevel) {
  TCallState& state = CallState();
  // Brings the remaining time up to date before it is copied into the hand-over; otherwise the
  // module would start with an older value.
  UpdateRemainingSeconds();
  CallHandover handover;
  handover.User = state.User;
  handover.RemainingSeconds = state.RemainingSeconds;
  handover.LoginTime = state.LoginTime;
  // Starts from an all-zero record, so flags not set below reach the module as 0.
  TCallFlags flags = ZeroRecord<TCallFlags>();
  flags.FossilAllowed = SerialState().FossilAllowed ? 1 : 0;
  flags.FossilActive = IsFossilActive() ? 1 : 0;
  flags.LocalCall = state.LocalCall ? 1 : 0;
  flags.MayOrder = state.User.Level > 0 ? 1 : 0;
  CallerModuleIo io;
  ModuleCall moduleCall{node, handover, flags, io};
  ChangeToProgramDir(ProgramDirectoryOf(node));
  // The module works on the stored record and saves what it changes, so
  // the file first gets what this call changed so far.
  if (state.User.Level != 0 && !IsNeverSavedUserName(state.User.UserName.Get()))
    SaveUserRecord(node, state.User);
  RunModule(moduleCall, program, mode, minimumLevel, false);
  // Set again because the module may have left another current directory behind.
  ChangeToProgramDir(ProgramDirectoryOf(node));
  // The module saves what it changed of the caller's record; the time of
  // the call stays the one this program counts.
  const int32_t remaining = state.User.RemainingTime.Get();
  // Looked up by name in the user file. When no record is found, the one in memory simply stays.
  if (std::optional<TUserRecord> stored =
          FindUserRecord(state.User.UserName.Get())) {
    // Replaces the whole record, which loses nothing of this call because it was saved before the
    // module ran; only the remaining time is put back.
    state.User = *stored;
    state.User.RemainingTime = remaining;
  }
  // The caller may have dropped the line while the module ran. A local call has no carrier to lose
  // and is left out of the test.
  if (!state.LocalCall && !HasCarrier())
    HangUp();
}

void RunMainMenu(const NodeSettings& node) {
  const std::string picture = TreeDirectoryOf(node, "MENUES") + "\\HAUPT";
  for (;;) {
    ClearScreenWithStatusLine();
    // The ANS picture is tried first, then the ASC one; the built-in menu appears only when
    // neither could be shown.
    if (!ShowFile(picture + ".ANS") && !ShowFile(picture + ".ASC"))
      ShowBuiltInMenu(node);
    SetForeground(kGrey);
    WriteText("Ihre Wahl: ");
    const uint8_t key = UpperCaseCallerChar(ReadCallerKey(true, false));
    NewLine();
    switch (key) {
      case 'B':
        ReadBoards(node);
        break;
      case 'P':
        ReadPrivateMail(node);
        break;
      case 'S':
        WriteMessage(node);
        break;
      case 'D':
        BrowseFiles(node);
        break;
      case 'C':
        // The last argument is the minimum level, handed on as text to RunModule; all three
        // modules here ask for "1".
        RunCallerModule(node, "CALLSTAT.EXE", "", "1");
        break;
      case 'O':
        RunCallerModule(node, "ORDERS.EXE", "", "1");
        break;
      case 'T':
        RunCallerModule(node, "TVLMBD.EXE", "", "1");
        break;
      case 'G':
        // The one way this function returns by itself; what follows the logoff is up to the caller
        // of RunMainMenu.
        return;
      // An unknown key just draws the menu again.
      default:
        break;
    }
  }
}

}  // namespace torvel
