/*
 * Keeps the board list as one file of records and makes the numbered directory of each new board.
 * Changes load the list into a LockedBoardFile, edit its vector and write the whole file back with
 * Replace; FindBoard only reads and takes no LockedBoardFile. CreateBoardDirectory holds the
 * counter's lock through all its steps and takes the list's lock inside it, so the lock order is
 * counter first, list second. Finding and sorting use the upper-cased name, updating and deleting
 * the exact one.
 */
#include "base/board_file.h"

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/port_settings.h"
#include "base/record_access.h"
#include "base/sorted_records.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/file_lock.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"

namespace torvel {

namespace {

using LockedBoardFile = LockedRecords<TBoardRecord>;

// How many existing directories a new board skips before it gives up.
constexpr int32_t kMaxSkippedDirectories = 1000;

std::string WithoutLeadingSlash(std::string name) {
  if (!name.empty() && name[0] == '/')
    name.erase(0, 1);
  return name;
}

// The mark becomes '/' before the name is used as a key, so a marked board sorts under '/' and not
// under F9h.
std::string BoardKey(const TBoardRecord& record) {
  return UpperCaseText(BoardNameOf(record));
}

// Changes the record itself, where BoardNameOf only returns a changed copy of the name.
void TurnSlashMarkBack(TBoardRecord& record) {
  if (record.Name.Size() > 0 && record.Name.Chars[0] == kSlashMark)
    record.Name.Chars[0] = '/';
}

std::string DrivePath(char drive, std::string_view path) {
  return std::string(1, drive) + ":\\" + std::string(path);
}

// The one drive on which a new board's directory is made and filled.
char BoardDirectoryDrive(const NodeSettings& node, const TBoardRecord& record) {
  // Asked before Drive, so a board with SkipFileCheck gets by without a drive letter. A result of
  // 0 means no drive, which CreateBoardDirectory reports as a failure.
  if (record.SkipFileCheck != 0)
    return GetCurrentDrive();
  if (record.Drive.Empty())
    return 0;
  char drive = record.Drive.Chars[0];
  return node.Port == "001" ? drive : MapBoardDrive(node, drive);
}

bool CreateEmptyIndex(const std::string& directory, uint8_t kind) {
  std::string index =
      directory + (kind == kBoardFiles ? "\\TORVEL.TVL" : "\\Tvlmail.TVL");
  auto file = DosFile::CreateExclusive(index);
  if (file) {
    file->Close();
    return true;
  }
  // An index that is already there counts as success; any other error makes the caller remove the
  // new directory.
  return file.Error() == kFileExists;
}

void ShowBoardDirectoryFailure(char drive, const TBoardRecord& record) {
  // Drive 0 is shown as nothing, since a NUL character would otherwise get into the text.
  std::string drivePart = drive == 0 ? std::string() : std::string(1, drive);
  SaveScreen();
  ShowWaitBox("Verz:" + drivePart + ":\\TORVEL\\BRETTER\\" +
              record.Directory.Get() + " konnte nicht angelegt werden !!");
  Beep();
  WriteAt(1, 20, "Brettname.............: " + record.Name.Get());
  // The message has to stand before RestoreScreen wipes it.
  SleepMilliseconds(2000);
  RestoreScreen();
}

}  // namespace

std::string BoardNameOf(const TBoardRecord& record) {
  std::string name = record.Name.Get();
  if (!name.empty() && name[0] == kSlashMark)
    name[0] = '/';
  return name;
}

std::string BoardDirectoryOf(const NodeSettings& node,
                             const TBoardRecord& record) {
  std::string drive =
      record.Drive.Empty()
          ? (node.NodeDrive.empty() ? NodeDriveLetter() : node.NodeDrive)
          : record.Drive.Get();
  if (!drive.empty() && node.Port != "001")
    drive = std::string(1, MapBoardDrive(node, drive[0]));
  std::string below = "\\TORVEL\\BRETTER\\" + record.Directory.Get();
  // With no drive letter at all, the path starts at the root of the current drive.
  return drive.empty() ? below : drive.substr(0, 1) + ":" + below;
}

bool FindBoard(const NodeSettings& node, TBoardRecord& record) {
  std::string path = ProgramFileOf(node, kBoardFileName);
  if (!FileExists(path)) {
    GetScreen().TextMode(kTextModeCo80);
    WriteLocalLine("BRETTER DATEI NICHT GEFUNDEN !!!");
    SleepMilliseconds(5000);
    return false;
  }
  std::string key = UpperCaseText(WithoutLeadingSlash(BoardNameOf(record)));
  for (TBoardRecord& stored : ReadRecordsIfPresent<TBoardRecord>(path)) {
    if (BoardKey(stored) != key)
      continue;
    // Only the copy in memory is changed: the caller gets '/', the file keeps its F9h.
    TurnSlashMarkBack(stored);
    record = stored;
    return true;
  }
  return false;
}

bool InsertBoardSorted(const TBoardRecord& record, std::string_view boardFile) {
  LockedBoardFile file(boardFile, LockMode::kCreateWhenMissing,
                       FilePermissions::kShared);
  InsertSorted(file.Records(), record, BoardKey);
  file.Replace();
  return true;
}

bool UpdateBoard(const NodeSettings& node, TBoardRecord& record) {
  // Comes before the checks, so the caller's name may be changed even when the result is false.
  TurnSlashMarkBack(record);
  if (record.Name.Empty())
    return false;
  std::string path = ProgramFileOf(node, kBoardFileName);
  if (!FileExists(path))
    return false;
  LockedBoardFile file(path, LockMode::kMustExist, FilePermissions::kShared);
  for (TBoardRecord& stored : file.Records()) {
    if (BoardNameOf(stored) != record.Name.Get())
      continue;
    // The whole record is replaced, so a mark in the stored name turns into '/' in the file too.
    stored = record;
    file.Replace();
    return true;
  }
  return false;
}

bool DeleteBoard(const TBoardRecord& record, std::string_view boardFile) {
  if (!FileExists(boardFile))
    return false;
  LockedBoardFile file(boardFile, LockMode::kMustExist,
                       FilePermissions::kShared);
  std::vector<TBoardRecord>& boards = file.Records();
  std::string name = BoardNameOf(record);
  for (auto it = boards.begin(); it != boards.end(); ++it) {
    if (BoardNameOf(*it) != name)
      continue;
    // The erase invalidates the iterator, so the loop must end here; a second board of the same
    // name stays.
    boards.erase(it);
    file.Replace();
    return true;
  }
  return false;
}

bool MakeDirectoryOnDrive(char drive, std::string_view path) {
  return MakeDosDirectory(DrivePath(drive, path)) == kDosOk;
}

bool MakeBoardDirectories(char drive, std::string_view path) {
  // Outermost first, because a directory can only be made inside an existing one. The path may
  // therefore add just one level below those two.
  for (std::string_view directory :
       {std::string_view("TORVEL"), std::string_view("TORVEL\\BRETTER"),
        path}) {
    DosFileInfo info = GetDosFileInfo(DrivePath(drive, directory));
    // A plain file of that name does not count; making the directory then fails and ends the loop.
    if (info.Exists && info.IsDirectory)
      continue;
    if (!MakeDirectoryOnDrive(drive, directory))
      return false;
  }
  return true;
}

CreateBoardResult CreateBoardDirectory(const NodeSettings& node,
                                       TBoardRecord& record) {
  // Lives until the function returns, so that choosing the number, making the directory, listing
  // the board and advancing the counter are one step to other processes that take this lock.
  auto counter = FileLock::Acquire(ProgramFileOf(node, "TORVEL.NR"),
                                   LockMode::kCreateWhenMissing);
  if (!counter)
    RaiseRunTimeError(counter.Error(), "TORVEL.NR: cannot open");
  std::optional<int32_t> next = ParseCounter(counter->ReadContents());
  char drive = BoardDirectoryDrive(node, record);
  if (!next || drive == 0) {
    ShowBoardDirectoryFailure(drive, record);
    return CreateBoardResult::kFailed;
  }

  int32_t number = *next;
  auto boardPath = [](int32_t n) {
    return "TORVEL\\BRETTER\\" + std::to_string(n);
  };
  // A directory that is there already belongs to some board (or to one
  // that is gone); a new board never shares it.
  for (int skipped = 0;
       skipped < kMaxSkippedDirectories &&
       GetDosFileInfo(DrivePath(drive, boardPath(number))).Exists;
       ++skipped)
    ++number;
  // Set before anything is made, because the failure box shows it; a failed call leaves the tried
  // number in the record.
  record.Directory = std::to_string(number);

  std::string directory = DrivePath(drive, boardPath(number));
  // The number can still be taken when the loop gave up after 1000 skips; the call then fails and
  // the directory is not shared.
  bool made = !GetDosFileInfo(directory).Exists &&
              MakeBoardDirectories(drive, boardPath(number));
  if (made && !CreateEmptyIndex(directory, record.Kind)) {
    // Removes only what this call made, as made is true just when the directory was absent before.
    RemoveDosDirectory(directory);
    made = false;
  }
  if (!made) {
    ShowBoardDirectoryFailure(drive, record);
    return CreateBoardResult::kFailed;
  }

  if (!InsertBoardSorted(record, ProgramFileOf(node, kBoardFileName))) {
    WriteLocalLine("Fehler");
    SleepMilliseconds(1000);
    Halt(0);
  }
  // Skipped numbers are passed for good: from 3, with 3 and 4 taken, the board gets 5 and the
  // counter 6.
  int error = counter->Replace(CounterText(number + 1));
  if (error != kDosOk)
    RaiseRunTimeError(error, "TORVEL.NR: cannot write");
  return CreateBoardResult::kCreated;
}

}  // namespace torvel
