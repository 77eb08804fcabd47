#include "console/reorg/directory_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/poll_settings.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "console/reorg/reorg_screen.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Switch bits 2, 4 and 5: the product's own net boards carry them all.
constexpr uint16_t kActiveBit = 1u << 4;
constexpr uint16_t kOwnNetSeenBit = 1u << 5;
constexpr uint16_t kOwnNetBits = (1u << 2) | (1u << 4) | (1u << 5);
constexpr int64_t kQuestionMicros = int64_t{30} * 1000 * 1000;
constexpr auto kKeyPoll = std::chrono::milliseconds(100);
constexpr std::size_t kQuestionDescriptionLines = 10;

using HostIdentity = std::pair<dev_t, ino_t>;

struct CheckContext {
  ReorgRun& Run;
  char Drive;
  std::string Bretter;  // <drive>:\TORVEL\BRETTER
};

std::string OwnNodeName(const NodeSettings& node) {
  auto bytes = ReadWholeFile(ProgramFileOf(node, "POLL.TVL"));
  if (!bytes || bytes->size() < sizeof(TPollSettings))
    return "";
  return RecordFromBytes<TPollSettings>(*bytes).OwnNode.Get();
}

bool IsOnDrive(const TBoardRecord& board, char drive) {
  return !board.Drive.Empty() && UpperCaseChar(board.Drive.Chars[0]) == drive;
}

bool IsOwnNetBoard(const TBoardRecord& board) {
  return BoardNameOf(board).find("TVL-NET/") != std::string::npos;
}

void MarkOwnNetBoard(TBoardRecord& board) {
  board.Switches = static_cast<uint16_t>(board.Switches.Get() | kOwnNetBits);
}

void CheckBoardRecord(CheckContext& check, TBoardRecord& board,
                      const std::string& ownNode) {
  const std::string tagDefault = check.Run.Node.Setup.BoardTagDefault.Get();
  board.BoardTag = TrimRight(board.BoardTag.Get());
  if (ownNode == "TORVEL" && (board.Switches.Get() & kOwnNetSeenBit) == 0 &&
      IsOwnNetBoard(board))
    MarkOwnNetBoard(board);
  if ((board.Switches.Get() & kActiveBit) == 0 && board.SkipFileCheck == 0 &&
      IsOnDrive(board, check.Drive)) {
    const std::string name = BoardNameOf(board);
    check.Run.Report.WriteLine("- " + name + " ist INAKTIV !!!");
    ShowReorgLine(name + " ist INAKTIV");
    if (IsOwnNetBoard(board))
      MarkOwnNetBoard(board);
  }
  // An empty default gives no tag rather than a stray byte.
  if (board.BoardTag.Empty() && !tagDefault.empty())
    board.BoardTag = tagDefault.substr(0, 1);
}

// A damaged board list (a cut-off record) is refused before anything
// changes, as every writer of the list refuses it.
void CheckBoardRecords(CheckContext& check, const std::string& boardFile) {
  const std::string ownNode = OwnNodeName(check.Run.Node);
  LockedRecords<TBoardRecord> file(boardFile, LockMode::kMustExist,
                                   FilePermissions::kShared);
  bool changed = false;
  for (TBoardRecord& board : file.Records()) {
    const std::string before = RecordToBytes(board);
    CheckBoardRecord(check, board, ownNode);
    changed = changed || RecordToBytes(board) != before;
  }
  if (changed)
    file.Replace();
}

// The host identity of a real directory (no link to one).
std::optional<HostIdentity> DirectoryIdentity(std::string_view dosPath) {
  auto path = ResolveDosPath(dosPath);
  struct stat info {};
  if (!path || !path->Exists || lstat(path->Host.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return std::nullopt;
  return HostIdentity{info.st_dev, info.st_ino};
}

// Who owns a board directory: a record naming it on this drive letter, or
// a record whose directory, as this node reaches it, is this very one (a
// drive known under two letters, a letter stored in lower case).
class Owners {
 public:
  Owners(const NodeSettings& node, std::vector<TBoardRecord> boards)
      : boards_(std::move(boards)) {
    for (const TBoardRecord& board : boards_)
      if (auto identity = DirectoryIdentity(BoardDirectoryOf(node, board)))
        identities_.insert(*identity);
  }
  bool Own(char drive, const std::string& name,
           const std::optional<HostIdentity>& identity) const {
    if (identity && identities_.count(*identity) != 0)
      return true;
    return std::any_of(
        boards_.begin(), boards_.end(), [&](const TBoardRecord& board) {
          return board.Directory == name && IsOnDrive(board, drive);
        });
  }

 private:
  std::vector<TBoardRecord> boards_;
  std::set<HostIdentity> identities_;
};

void DeleteFilesInCurrentDirectory() {
  auto files = FindFiles("*.*");
  if (!files)
    return;
  for (const FoundFile& file : *files)
    DeleteFileIfExists(file.Name);
}

void WriteQuestionLine(std::string_view text) {
  GetScreen().Write(text);
  GetScreen().Write("\r\n");
}

void ShowFirstEntry(const std::string& name) {
  WriteQuestionLine("1. Eintrag in der Inhaltsdatei...");
  std::vector<TFileEntry> entries =
      ReadContentEntries(name + "\\" + kContentsFileName);
  if (entries.empty())
    return;
  WriteQuestionLine(entries[0].FileName.Get());
  for (std::size_t i = 0; i < kQuestionDescriptionLines; ++i)
    WriteQuestionLine(entries[0].Description[i].Get());
}

// J or N; no answer within 30 seconds is N.
char WaitForAnswer() {
  Clock& clock = GetClock();
  const int64_t start = clock.MonotonicMicros();
  for (;;) {
    if (clock.MonotonicMicros() - start > kQuestionMicros)
      return 'N';
    if (!KeyPressed()) {
      SleepFor(kKeyPoll);
      continue;
    }
    uint8_t key = ReadKey();
    if (key == 0) {
      ReadKey();
      continue;
    }
    char answer = UpperCaseChar(static_cast<char>(key));
    if (answer == 'J' || answer == 'N')
      return answer;
  }
}

bool AskDeleteDirectory(const CheckContext& check, const std::string& name) {
  SaveScreen();
  GetScreen().TextMode(kTextModeCo80);
  const std::string drive(1, check.Drive);
  WriteQuestionLine("TORVEL: REORGANISATION");
  WriteQuestionLine("");
  WriteQuestionLine("Verz   : " + name + " auf Laufwerk " + drive +
                    ": hat kein zugewiesenes Brett.");
  WriteQuestionLine("HINWEIS: Es handelt sich hierbei um ein BIN-BRETT!");
  WriteQuestionLine("");
  ShowFirstEntry(name);
  GetScreen().Write("Verzeichnis löschen (Ja/Nein) ?"_cp);
  char answer = WaitForAnswer();
  RestoreScreen();
  return answer == 'J';
}

// A directory that holds files beside a contents file was a file board:
// its files may be worth keeping.
bool HoldsFileBoardFiles(const std::string& name) {
  auto files = FindFiles(name + "\\*.*");
  if (!files)
    return false;
  bool contents = false;
  bool others = false;
  for (const FoundFile& file : *files)
    (UpperCaseText(file.Name) == kContentsFileName ? contents : others) = true;
  return contents && others;
}

void DeleteBoardDirectory(CheckContext& check, const std::string& name) {
  const std::string drive(1, check.Drive);
  const std::string remembered = GetCurrentDirectory();
  if (!ChangeDirectory(name))
    AbortWithMessage(check.Run, "(2) Verz: " + drive + ":\\TORVEL\\BRETTER\\" +
                                    name + " nicht gefunden !!");
  DeleteFilesInCurrentDirectory();
  ChangeDirectory(check.Bretter);
  check.Run.Report.WriteLine("- Lösche Verz: "_cp + name +
                             " Laufwerk: " + drive + ":");
  // A directory that keeps a file DOS cannot see (or a subdirectory) stays;
  // the run goes on, so the next start does not stop at it again.
  if (RemoveDosDirectory(name) != kDosOk)
    check.Run.Report.WriteLine("(3) " + drive + ":\\TORVEL\\BRETTER\\" + name +
                               " konnte nicht gelöscht werden.");
  ChangeDirectory(remembered);
}

// False when ESC stopped it.
bool CheckDirectories(CheckContext& check, const std::string& boardFile) {
  if (!ChangeDirectory(check.Bretter))
    AbortWithMessage(check.Run, "(1) Verz: " + std::string(1, check.Drive) +
                                    ":\\TORVEL\\BRETTER nicht gefunden!");
  DeleteFilesInCurrentDirectory();
  auto found = FindFiles("*.", kAttrDirectory);
  std::vector<std::string> directories;
  if (found)
    for (const FoundFile& entry : *found)
      if (entry.IsDirectory)
        directories.push_back(entry.Name);
  // Without the list every directory would look unowned.
  if (!FileExists(boardFile))
    RaiseRunTimeError(kFileNotFound, Cp437ToUtf8(boardFile));
  const Owners owners(check.Run.Node,
                      ReadRecordsIfPresent<TBoardRecord>(boardFile));
  const auto total = static_cast<int64_t>(directories.size());
  int64_t k = 0;
  for (const std::string& name : directories) {
    ++k;
    if (EscapeWaiting())
      return false;
    ShowReorgProgress(total, k);
    // Only numbered directories are board directories; a folder of the
    // sysop's own, or a link to somewhere else, is never touched.
    std::optional<HostIdentity> identity = DirectoryIdentity(name);
    if (!IsAllDigits(name) || !identity ||
        owners.Own(check.Drive, name, identity))
      continue;
    if (HoldsFileBoardFiles(name) && !AskDeleteDirectory(check, name))
      continue;
    DeleteBoardDirectory(check, name);
  }
  return true;
}

}  // namespace

void CheckBoardDirectories(ReorgRun& run, std::string_view drive) {
  const std::string boardFile = ProgramFileOf(run.Node, kBoardFileName);
  if (drive.empty() || !FileExists(boardFile))
    return;
  CheckContext check{run, UpperCaseChar(drive[0]), ""};
  check.Bretter = std::string(1, check.Drive) + ":\\TORVEL\\BRETTER";
  ShowReorgStatus("Überprüfe die Verz. auf Lw = "_cp +
                  std::string(1, check.Drive) + ":");
  CheckBoardRecords(check, boardFile);
  CheckDirectories(check, boardFile);
  ChangeToProgramDir(ProgramDirectoryOf(run.Node));
}

}  // namespace torvel
