/*
 * Goes through the board list, repairs each board's directory contents and message index, and
 * writes a report and totals. The functions at the end set up screen and report and lead into
 * ReorganiseBoards, which copies one record at a time into run.Board, enters its directory and
 * calls ProcessBoard. The steps below that work on the current directory and share the ReorgRun,
 * adding to run.Totals as they go. The report must be open beforehand and is closed whether the
 * pass completes, is stopped or finds no board list.
 */
#include "console/reorg/board_pass.h"

#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/net_board_defaults.h"
#include "base/progress.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "console/reorg/contents_check.h"
#include "console/reorg/directory_check.h"
#include "console/reorg/file_board_scan.h"
#include "console/reorg/message_expiry.h"
#include "console/reorg/reorg_screen.h"
#include "mail/mail_index.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/text_file.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kBlue = 1;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
constexpr std::size_t kTotalsWidth = 53;

// Back to the directory the pass started in, however it ends.
class DirectoryKeeper {
 public:
  DirectoryKeeper() : directory_(GetCurrentDirectory()) {}
  ~DirectoryKeeper() { Restore(); }
  DirectoryKeeper(const DirectoryKeeper&) = delete;
  DirectoryKeeper& operator=(const DirectoryKeeper&) = delete;
  void Restore() const { ChangeDirectory(directory_); }

 private:
  std::string directory_;
};

// The board list was read before the pass began, so the date is mended twice: in run.Board for the
// steps that follow and in the stored record. Only LastDate is written there, which leaves the
// record's other fields alone. On 15.03.2024 a board dated 16.03.2024 gets 15.03.2024.
void FixFutureLastDate(ReorgRun& run) {
  if (!IsLaterThanToday(run.Board.LastDate.Get()))
    return;
  const std::string today = GetDateText();
  run.Board.LastDate = today;
  ChangeStoredBoard(run.Node, BoardNameOf(run.Board),
                    [&](TBoardRecord& stored) { stored.LastDate = today; });
  // The text has 52 characters and PadRight cuts it to 51, so the line ends in a blank and the "!"
  // is lost.
  run.Report.WriteLine(
      "- " + PadRight(BoardNameOf(run.Board), 20) +
      PadRight(" hat ein falsches Upload-Datum. Eintrag korregiert !", 51));
}

void ReportMissingDirectory(ReorgRun& run, const std::string& directory) {
  // 74 is the inner width of the box. The directory row fills it with 19 characters of label and
  // 55 of path, the name row with 8, 20 and 46; changing a text means changing the padding with
  // it.
  const std::string line(74, '\xC4');  // ─
  run.Report.WriteLine("┌"_cp + line + "┐"_cp);
  run.Report.WriteLine("│ Brett: "_cp + PadRight(BoardNameOf(run.Board), 20) +
                       " existiert nicht mehr. Bitte löschen Sie es ! │"_cp);
  run.Report.WriteLine("│ Brettverzeichnis: "_cp + PadRight(directory, 55) +
                       "│"_cp);
  run.Report.WriteLine("└"_cp + line + "┘"_cp);
}

// A directory that is no plain name (empty, "..") would lead the pass into
// BRETTER itself or out of it, where it must not drop index records.
bool EnterBoardDirectory(ReorgRun& run) {
  const std::string directory = BoardDirectoryOf(run.Node, run.Board);
  // The name is tested first, so a refused one never reaches ChangeDirectory. Both failures are
  // reported with the same box.
  if (IsPlainDosFileName(run.Board.Directory.Get()) &&
      ChangeDirectory(directory))
    return true;
  ReportMissingDirectory(run, directory);
  return false;
}

// A contents file shorter than one entry holds no entry: it is emptied,
// so the board's files are entered anew.
void ReplaceBrokenContentsFile(ReorgRun& run) {
  // The name has no path: the board's directory must already be the current one. A missing or
  // empty file is left alone.
  DosFileInfo info = GetDosFileInfo(kContentsFileName);
  if (!info.Exists || info.Size == 0 ||
      info.Size >= static_cast<int64_t>(sizeof(TFileEntry)))
    return;
  ShowBrokenContentsFile(BoardNameOf(run.Board) +
                         " Inhalts-Datei kaputt. Erstelle neue...");
  auto lock = FileLock::Acquire(kContentsFileName, LockMode::kMustExist);
  if (!lock)
    RaiseRunTimeError(lock.Error(), kContentsFileName);
  if (int error = lock->Replace(""); error != kDosOk)
    RaiseRunTimeError(error, kContentsFileName);
}

// The index's records without message id get one (kept for the next run),
// and the messages whose body is there are counted.
void CountMessages(ReorgRun& run) {
  // A board without an index gets an empty one here, even if it has no messages.
  CreateEmptyFileWhenMissing(kMailIndexName);
  ChangeRecordsLocked<TMailIndexRecord>(
      kMailIndexName, [&](std::vector<TMailIndexRecord>& records) {
        bool changed = false;
        for (TMailIndexRecord& record : records) {
          // Only a new id sets `changed`; on a second run the same records keep their ids and the
          // index stays byte for byte the same.
          if (record.MessageId.Empty()) {
            record.MessageId = LongintToText(MakeUniqueNumber());
            changed = true;
          }
          // Records without a body are left out of the totals; DropMissingMessages takes them out
          // of the index afterwards.
          if (EntryFileExists(record.FileName.Get())) {
            run.Totals.Messages += 1;
            run.Totals.MessageBytes += record.Size.Get();
            ShowReorgTotals(run.Totals);
          }
        }
        return changed;
      });
  DropMissingMessages();
}

// The order counts: the contents file is mended before the check and the scan read it, and old
// messages expire before CountMessages adds up the rest. SkipFileCheck leaves out the content
// check alone; a file board is still scanned.
void ProcessBoard(ReorgRun& run) {
  ReplaceBrokenContentsFile(run);
  if (run.Board.SkipFileCheck == 0)
    CheckBoardEntries(run);
  ExpireBoardMessages(run);
  if (run.Board.Kind == kBoardFiles)
    ScanFileBoard(run);
  else
    CountMessages(run);
}

void WriteTotalLine(ReorgRun& run, std::string_view text) {
  run.Report.WriteLine(PadRight(text, kTotalsWidth));
}

// The bytes come as a double, so the divisions keep their fraction: 1573064 bytes give "1.50 MB"
// and 2500 give "0.00 MB".
std::string Megabytes(double bytes) {
  return FormatReal(bytes / 1024 / 1024, 16, 2) + " MB";
}

// Counts by file size without reading a record. The integer division drops an incomplete record at
// the end, and a missing file counts as 0.
int64_t RecordCount(const std::string& dosPath, std::size_t recordSize) {
  DosFileInfo info = GetDosFileInfo(dosPath);
  return info.Exists ? info.Size / static_cast<int64_t>(recordSize) : 0;
}

void FinishReport(ReorgRun& run) {
  const ReorgTotals& totals = run.Totals;
  WriteTotalLine(run, "- Anzahl Programme..: " + LongintToText(totals.Files));
  WriteTotalLine(run, "- Bytes  Programme..: " + Megabytes(totals.FileBytes));
  WriteTotalLine(run,
                 "- Anzahl Nachrichten: " + LongintToText(totals.Messages));
  WriteTotalLine(run,
                 "- Bytes  Nachrichten: " + Megabytes(totals.MessageBytes));
  ChangeToProgramDir(ProgramDirectoryOf(run.Node));
  const NodeSettings& node = run.Node;
  // Boards and users are counted from their files, not from the loop, so a pass over the net
  // boards alone still reports every board in the list.
  WriteTotalLine(
      run, "- Box-Bretter.......: " +
               LongintToText(RecordCount(ProgramFileOf(node, kBoardFileName),
                                         sizeof(TBoardRecord))));
  WriteTotalLine(
      run, "- User dieser Box...: " +
               LongintToText(RecordCount(ProgramFileOf(node, kUserFileName),
                                         sizeof(TUserRecord))));
  run.Report.WriteLine("- Ende der Reorganisation: " + GetDateText() + " / " +
                       GetTimeText(true));
  run.Report.Close();
}

// Two lines, programs first and messages second. It runs after FinishReport, so a stopped pass
// never gets here and the old figures stay.
void WriteStatusFile(const ReorgRun& run) {
  const std::string path = ProgramFileOf(run.Node, kStatusFileName);
  int error = WriteTextFileAtomic(path, {LongintToText(run.Totals.Files),
                                         LongintToText(run.Totals.Messages)});
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path));
}

}  // namespace

ReorgResult ReorganiseBoards(ReorgRun& run, bool allBoards) {
  const std::string boardFile = ProgramFileOf(run.Node, kBoardFileName);
  if (!FileExists(boardFile)) {
    // The next run finds an empty list and completes with totals of zero.
    CreateEmptyFileWhenMissing(boardFile);
    run.Report.Close();
    return ReorgResult::kNoBoardList;
  }
  ShowReorgStatus("Überprüfe Brett-Inhalt...     "_cp);
  DirectoryKeeper startDirectory;
  // A damaged list is refused whole, before any board is touched.
  const std::vector<TBoardRecord> boards =
      ReadRecordsIfPresent<TBoardRecord>(boardFile);
  const auto count = static_cast<int64_t>(boards.size());
  GetScreen().TextColor(kWhite);
  ShowProgressBar("", 12, 12, count, 0, true, true);
  GetScreen().TextColor(kYellow);
  run.Totals = ReorgTotals{};
  for (int64_t i = 0; i < count; ++i) {
    // A copy from the list as it was at the start; changes to the stored board go through the
    // file, not through `boards`.
    run.Board = boards[static_cast<std::size_t>(i)];
    // Boards that are passed over do not look at the keyboard, so they take no key from the input.
    if (!allBoards && run.Board.Kind != kBoardNet)
      continue;
    ShowReorgLine("");
    // ESC is looked for before the board is changed in any way; a board already begun is always
    // finished.
    if (EscapeWaiting()) {
      run.Report.Close();
      return ReorgResult::kStopped;
    }
    FixFutureLastDate(run);
    GetScreen().TextBackground(kBlue);
    WriteAt(32, 6, PadRight(BoardNameOf(run.Board), 32));
    ShowReorgProgress(count, i + 1);
    if (!EnterBoardDirectory(run))
      continue;
    ProcessBoard(run);
    // Back to the start directory between boards; the keeper's destructor does the same when the
    // pass stops or an error is thrown.
    startDirectory.Restore();
  }
  FinishReport(run);
  WriteStatusFile(run);
  return ReorgResult::kCompleted;
}

ReorgResult ReorganiseNetBoards(ReorgRun& run) {
  run.Report.Start(ReportPathOf(run.Node));
  run.Report.WriteLine("+++ CHECK nur NETZBRETTER +++");
  run.Report.WriteLine();
  return ReorganiseBoards(run, false);
}

ReorgResult RunNetBoardReorganisation(ReorgRun& run) {
  ShowReorgScreen(run);
  return ReorganiseNetBoards(run);
}

ReorgResult RunFullReorganisation(ReorgRun& run) {
  ShowReorgScreen(run);
  run.Report.Continue(ReportPathOf(run.Node));
  const char nodeDrive = NodeDriveOf(run.Node);
  CheckBoardDirectories(run, std::string(1, nodeDrive));
  ShowReorgScreen(run);
  // No NET_STAND.TVL, or no drive in it: there is no second drive.
  const std::string netDrive =
      ReadNetBoardDefaults(ProgramFileOf(run.Node, kNetBoardDefaultsFileName))
          .Drive.Get();
  // The entry's letter is compared in upper case, so "c" on a node with drive C does not have the
  // same directories checked twice.
  if (!netDrive.empty() && UpperCaseChar(netDrive[0]) != nodeDrive)
    CheckBoardDirectories(run, netDrive);
  return ReorganiseBoards(run, true);
}

}  // namespace torvel
