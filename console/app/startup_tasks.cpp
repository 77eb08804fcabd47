/*
 * Loads settings into Console() and CallState(), fills in default files and decides whether this
 * run goes on: a missing setup or modem file leads to dialogs and a Halt. Only after these checks
 * does RunTaskFile choose a handler by the code in the first task line. The handlers share
 * Console().CurrentBoardDrive, which must be set before a board path is built, and the working
 * directory, on which file names without a path depend. An import ends in the board task, so the
 * board it filled is opened too. The closing checks of user file and node names only show boxes.
 */
#include "console/app/startup_tasks.h"

#include <optional>

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/progress.h"
#include "base/protocols.h"
#include "base/switches.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/call_state.h"
#include "console/app/console_mail.h"
#include "console/app/console_services.h"
#include "console/app/console_start.h"
#include "console/app/console_state.h"
#include "console/reorg/reorg_run.h"
#include "mail/board_contents.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/record_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

constexpr std::size_t kDescriptionLines = 15;
constexpr std::size_t kDescriptionWidth = 40;
constexpr std::size_t kFirstFileLine = 5;  // 0-based: line 6 of the file
constexpr int kCdromFieldCount = 12;

std::string TaskFilePath() {
  return ProgramPath("TVLT." + Console().Port);
}

std::string AllFlagName() {
  return "ALL." + Console().Port;
}

// A line past the end reads as empty, so a short task file needs no length checks in the handlers.
std::string LineOf(const std::vector<std::string>& lines, std::size_t n) {
  return n < lines.size() ? lines[n] : std::string();
}

// A number line: 0 for a text that is no number or lies outside the
// range.
int NumberOf(const std::vector<std::string>& lines, std::size_t n, int max) {
  // With max 255 the text "300" gives 0, the same as a real "0", so callers cannot tell a refused
  // number from zero.
  const int32_t value = TextToLongint(Trim(LineOf(lines, n)));
  return value < 0 || value > max ? 0 : static_cast<int>(value);
}

void ErrorBox(std::string_view text) {
  Services().ShowErrorBox(text);
}

// A missing, unreadable or empty file gives no value, and the caller then keeps what it already
// has.
template <typename T>
std::optional<T> FirstRecordOf(std::string_view file) {
  if (!FileExists(file))
    return std::nullopt;
  auto all = ReadAllRecords<T>(file);
  if (!all || all->Records.empty())
    return std::nullopt;
  return all->Records.front();
}

// For files the console cannot go on without: a failed write becomes a run-time error that carries
// the DOS error code and the file name.
void WriteOrStop(std::string_view file, std::string_view bytes) {
  if (int error = WriteFileAtomic(file, bytes); error != kDosOk)
    RaiseRunTimeError(error, std::string(file));
}

// The board of exactly the name (case and all).  A name that is not
// there is reported; the task cannot be done.
std::optional<TBoardRecord> FindTaskBoard(std::string_view name) {
  // A board file that cannot be read ends in the same message as an unknown name.
  auto boards = ReadAllRecords<TBoardRecord>(kBoardFileName);
  if (boards)
    for (const TBoardRecord& board : boards->Records)
      if (board.Name.Get() == name)
        return board;
  ErrorBox("Brett nicht gefunden: " + std::string(name));
  return std::nullopt;
}

// A board without a drive of its own lies on the node's drive. Only the first character of the
// field counts, and MapBoardDrive then translates it for this node.
char BoardDriveOf(const TBoardRecord& board) {
  const std::string drive = board.Drive.Get();
  return MapBoardDrive(ConsoleNode(), drive.empty() ? NodeDrive() : drive[0]);
}

// The drive comes from Console().CurrentBoardDrive and not from the record, so a caller must set
// that from BoardDriveOf first; otherwise the path points to the drive of the board used before.
std::string BoardDirectory(const TBoardRecord& board) {
  return std::string(1, Console().CurrentBoardDrive) + ":\\TORVEL\\BRETTER\\" +
         board.Directory.Get();
}

// Also relies on CurrentBoardDrive being set for this board. Without an installed routine nothing
// happens.
void RunBoardRoutine(const TBoardRecord& board, int small) {
  if (Services().OpenBoardRoutine)
    Services().OpenBoardRoutine(Console().CurrentBoardDrive,
                                board.Directory.Get(), small);
}

// Up to 15 lines of 40 characters; the file is deleted afterwards.
std::array<std::string, kDescriptionLines> TakeDescription(
    std::string_view file) {
  std::array<std::string, kDescriptionLines> lines;
  // A missing file leaves all lines empty, and a file with fewer than 15 lines leaves the rest
  // empty.
  if (auto text = ReadTextLines(file)) {
    for (std::size_t i = 0; i < lines.size() && i < text->size(); ++i)
      lines[i] = (*text)[i].substr(0, kDescriptionWidth);
  }
  // The hand-over files have plain numbers as names, so one left behind would be taken as the
  // description of another file in a later import.
  DeleteFileIfExists(file);
  return lines;
}

// Cuts what was typed to the lengths kept in the entry: 30 characters for request name and
// uploader, 8 for the tag and 40 for a description line.
void TakeDialogValues(TFileEntry& entry, const TFileEntryDialogData& data) {
  entry.RequestName = data.RequestName.substr(0, 30);
  entry.Uploader = data.Uploader.substr(0, 30);
  entry.ImportTag = data.ImportTag.substr(0, 8);
  for (std::size_t i = 0; i < kDescriptionLines; ++i)
    entry.Description[i] = data.Descriptions[i].substr(0, kDescriptionWidth);
}

// Without an installed dialog this counts as confirmed, and the prepared values go through
// unchanged.
bool RunFileEntryDialog(TFileEntryDialogData& data) {
  return !Services().EditFileEntry || Services().EditFileEntry(data);
}

// Task code 1: the board routine over the board.
void RunBoardTask(const std::vector<std::string>& lines) {
  std::optional<TBoardRecord> board = FindTaskBoard(LineOf(lines, 1));
  // Deleted before the board is checked and before the routine runs, so neither an unknown board
  // nor a stop inside the routine brings the task back at the next start.
  DeleteFileIfExists(TaskFilePath());
  if (!board)
    return;
  const int small = NumberOf(lines, 4, 255);
  Console().CurrentBoardDrive = BoardDriveOf(*board);
  RunBoardRoutine(*board, small);
}

// Looks in the contents file of the working directory, so the caller must have changed to the
// board's directory. Upper and lower case are treated alike, as in DOS file names.
bool EntryNamed(std::string_view name) {
  for (const TFileEntry& entry : ReadContentEntries(kContentsFileName))
    if (UpperCaseText(entry.FileName.Get()) == UpperCaseText(name))
      return true;
  return false;
}

void ImportFile(TBoardRecord& board, const std::string& sourceDir,
                const std::string& name, int count) {
  // The count links the file to its hand-over files: file 3 has its description in "3" and its
  // request name in "3.REQ".
  const std::string countText = LongintToText(count);
  auto entry = ZeroRecord<TFileEntry>();
  entry.FileName = name;
  const auto description = TakeDescription(countText);
  for (std::size_t i = 0; i < kDescriptionLines; ++i)
    entry.Description[i] = description[i];
  entry.UploadDate = GetDateText();
  entry.UploadTime = GetTimeText(true);
  entry.Downloads = "0";
  entry.RequestName = name;
  const std::string requestFile = countText + ".REQ";
  if (auto request = ReadTextLines(requestFile); request && !request->empty())
    entry.RequestName = request->front().substr(0, 30);
  // Removed even when it was empty, for the same reason as the description file: the number is
  // used again by the next import.
  DeleteFileIfExists(requestFile);

  TFileEntryDialogData data;
  data.RequestName = entry.RequestName.Get();
  data.Uploader = ConsoleNode().Setup.SysopName.Get();
  data.ImportTag = "0.00";
  for (std::size_t i = 0; i < kDescriptionLines; ++i)
    data.Descriptions[i] = entry.Description[i].Get();
  // The result is not used here: the import goes on with whatever the dialog left in data.
  RunFileEntryDialog(data);
  TakeDialogValues(entry, data);

  const std::string source = sourceDir + "\\" + name;
  const std::string target = BoardDirectory(board) + "\\" + name;
  CopyFileWithProgress(source, target, "Kopiere Datei: " + name, true, false);
  ResumeDesktop();
  // The flag's name has no path, so it is looked up before the change to the board's directory
  // below. When it exists, the sources go without a question for each file.
  if (FileExists(AllFlagName())) {
    DeleteFileIfExists(source);
  } else if (MessageBox("\x03"
                        "Datei: " +
                            source +
                            " nun nach dem Einfügen ins Brett löschen ?"_cp,
                        mfInformation | mfOKCancel) == cmOK) {
    DeleteFileIfExists(source);
    DeleteFileIfExists(sourceDir + "\\" + ExtractFileName(name) + ".TVL");
  }

  // From here to ChangeToProgramDir the working directory is the board's, because the contents
  // file and the size lookup use names without a path.
  if (!ChangeDriveDirectory(BoardDirectory(board))) {
    ErrorBox("Verzeichnis nicht gefunden: " + BoardDirectory(board));
    return;
  }
  // A task file left by a stopped run names files imported already; they
  // get no second entry.
  CreateEmptyFileWhenMissing(kContentsFileName);
  if (!EntryNamed(name)) {
    // Measures the copy in the board; the source may be deleted by now.
    entry.SizeText = LongintToText(GetFileSize(name));
    AppendContentEntry(entry);
  }
  // The record is the caller's, so the new date and time stay in it for the files that follow.
  board.LastDate = GetDateText();
  board.LastTime = GetTimeText(true);
  // The next file's description and request file are opened by bare number and would not be found
  // from the board's directory.
  ChangeToProgramDir(std::string(1, Console().ConsoleDrive) +
                     ":\\TORVEL\\PROGRAMM");
  UpdateBoard(ConsoleNode(), board);
}

// Task code 2: the files picked in FILEPICK into the board, then code 1.
void RunImportTask(const std::vector<std::string>& lines) {
  std::optional<TBoardRecord> board = FindTaskBoard(LineOf(lines, 1));
  if (!board) {
    DeleteFileIfExists(TaskFilePath());
    return;
  }
  Console().CurrentBoardDrive = BoardDriveOf(*board);
  std::string sourceDir = LineOf(lines, 3);
  // A root directory comes as "C:\" and is cut to "C:", because ImportFile adds a backslash
  // itself; "C:" and "A.ZIP" then give "C:\A.ZIP".
  if (sourceDir.size() == 3)
    sourceDir.resize(2);
  for (std::size_t i = kFirstFileLine; i < lines.size(); ++i) {
    // Counts positions in the list, not imported files, so an empty line uses up its number. With
    // names at index 5 and 7 and an empty line at 6, the numbers are 1 and 3.
    const int count = static_cast<int>(i - kFirstFileLine + 1);
    if (lines[i].empty())
      continue;
    // A DOS name has at most 8 + 1 + 3 = 12 characters; shorter ones are padded with blanks, which
    // are removed before the check.
    const std::string name = TrimRight(lines[i].substr(0, 12));
    if (!IsPlainTaskFileName(name)) {
      ErrorBox("Kein gültiger Dateiname: "_cp + name);
      continue;
    }
    ImportFile(*board, sourceDir, name, count);
  }
  // RunBoardTask deletes the task file, so it stays on disk until all files are through and a
  // stopped import can be repeated. The lines in memory serve when it cannot be read again.
  auto again = ReadTextLines(TaskFilePath());
  RunBoardTask(again ? *again : lines);
}

// Task code 3: the CD-ROM import report; the console ends afterwards.
[[noreturn]] void RunCdromTask(const std::vector<std::string>& lines) {
  std::vector<std::string> fields;
  for (int i = 1; i <= kCdromFieldCount; ++i)
    fields.push_back(LineOf(lines, static_cast<std::size_t>(i)));
  // The last field is passed on one higher: "4" in the task file becomes "5".
  fields.back() = LongintToText(TextToLongint(Trim(fields.back())) + 1);
  if (Services().CdromImported)
    Services().CdromImported(fields);
  ResumeDesktop();
  // Must come before Halt, or the next start would report the same import again.
  DeleteFileIfExists(TaskFilePath());
  ErrorBox("CD-ROM wurde eingelesen - Führe REORGANISATION durch..."_cp);
  DeleteFileIfExists(ProgramPath("AUTOREORG.TVL"));
  Halt(kNodeToMailboxCode);
}

// Task code 4: description and request name of one imported file.
void RunDescriptionTask(const std::vector<std::string>& lines) {
  std::optional<TBoardRecord> board = FindTaskBoard(LineOf(lines, 1));
  if (!board) {
    DeleteFileIfExists(TaskFilePath());
    return;
  }
  // A 0-based index into the contents file: with three entries, 0 to 2 are found and 3 gives the
  // message below.
  const int number = NumberOf(lines, 2, 65535);
  Console().CurrentBoardDrive = BoardDriveOf(*board);
  if (!ChangeDriveDirectory(BoardDirectory(*board))) {
    ErrorBox("Verzeichnis nicht gefunden: " + BoardDirectory(*board));
    DeleteFileIfExists(TaskFilePath());
    return;
  }
  std::vector<TFileEntry> entries = ReadContentEntries(kContentsFileName);
  if (static_cast<std::size_t>(number) < entries.size()) {
    TFileEntry entry = entries[static_cast<std::size_t>(number)];
    // Needs the full path, since the working directory is now the board's.
    const std::string diz = ProgramPath("FILE_ID.DIZ");
    // An existing FILE_ID.DIZ replaces all 15 lines, also with empty ones where it is shorter.
    // Without the file the entry's old description goes into the dialog.
    if (FileExists(diz)) {
      const auto description = TakeDescription(diz);
      for (std::size_t i = 0; i < kDescriptionLines; ++i)
        entry.Description[i] = description[i];
    }
    TFileEntryDialogData data;
    data.RequestName = entry.FileName.Get();
    data.Uploader = entry.Uploader.Get();
    data.ImportTag = entry.ImportTag.Get();
    for (std::size_t i = 0; i < kDescriptionLines; ++i)
      data.Descriptions[i] = entry.Description[i].Get();
    // Only a confirmed dialog rewrites the contents file; the whole list is written back with this
    // one entry replaced.
    if (RunFileEntryDialog(data)) {
      TakeDialogValues(entry, data);
      entries[static_cast<std::size_t>(number)] = entry;
      if (int error = WriteAllRecordsAtomic(kContentsFileName, entries);
          error != kDosOk)
        RaiseRunTimeError(error, kContentsFileName);
    }
  } else {
    ErrorBox("Eintrag nicht gefunden: " + LongintToText(number));
  }
  DeleteFileIfExists(TaskFilePath());
  DeleteFileIfExists(ProgramPath(AllFlagName()));
  // Leaves the board's directory before the board routine is called, as the import does.
  ChangeToProgramDir(TreePath("PROGRAMM"));
  RunBoardRoutine(*board, 0);
}

// A record whose file is missing leaves the value already in Console() untouched.
void ReadKeptRecords() {
  ConsoleState& console = Console();
  if (FileExists("EXT.TVL"))
    if (auto externals = ReadExternalsRecord("EXT.TVL"))
      console.Externals = *externals;
  if (auto poll = FirstRecordOf<TPollSettings>("POLL.TVL"))
    console.Poll = *poll;
  const std::string netDefaults = ProgramPath(kNetBoardDefaultsFileName);
  if (FileExists(netDefaults))
    console.NetDefaults = ReadNetBoardDefaults(netDefaults);
}

// The setup dialogs of a first start, then the node goes to the online
// mailbox.  EXT.TVL is there afterwards in any case, so that the next
// start does not come back here.
[[noreturn]] void RunFirstStartSetup() {
  ConsoleServices& services = Services();
  if (services.EditBoxSetup)
    services.EditBoxSetup();
  if (services.EditSwitches)
    services.EditSwitches();
  if (services.EditExternalSettings)
    services.EditExternalSettings();
  if (!FileExists("EXT.TVL"))
    WriteExternalsRecord("EXT.TVL", ZeroRecord<TExternalsRecord>());
  Halt(kNodeToMailboxCode);
}

// Does not write the modem file itself: as long as the dialog leaves none, each start ends up here
// again.
[[noreturn]] void RunModemSetup() {
  ConsoleServices& services = Services();
  if (services.EditModemSetup)
    services.EditModemSetup(Console().Port);
  if (services.EditNetStandardSettings)
    services.EditNetStandardSettings();
  if (services.ShowAboutBox)
    services.ShowAboutBox();
  Halt(kNodeToMailboxCode);
}

// An empty user file gets the sysop; a level-9 record without password
// would let anybody log in as the sysop, so the password is asked for.
void AddSysopToEmptyUserFile() {
  if (IsFileNonEmpty(kUserFileName))
    return;
  std::string password;
  // An empty password is asked for again. Cancel leaves the user file empty, and the sysop check
  // in RunStartupTasks then shows its message.
  while (password.empty()) {
    password.clear();
    if (InputBox("Sysop-Passwort", "Passwort:", password, 20, true) == cmCancel)
      return;
  }
  CreateSysopUser(password);
}

}  // namespace

bool IsPlainTaskFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  // The first dot splits the name. Without one the whole name is the base, so "README" passes,
  // while "LONGNAME1.ZIP" fails with 9 characters and ".ZIP" with none.
  const std::size_t dot = name.find('.');
  const std::size_t base = dot == std::string_view::npos ? name.size() : dot;
  if (base == 0 || base > 8)
    return false;
  // "A.ZIPX" fails with four characters after the dot. "A.B.C" has only three there and is caught
  // by the search for a second dot.
  if (dot != std::string_view::npos &&
      (name.size() - dot - 1 > 3 || name.find('.', dot + 1) != name.npos))
    return false;
  // The cast matters for umlauts: where char is signed they are negative and would otherwise count
  // as control characters.
  for (char c : name)
    if (c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == ' ' ||
        static_cast<unsigned char>(c) < 0x20)
      return false;
  return true;
}

void CreateSysopUser(std::string_view password) {
  auto user = ZeroRecord<TUserRecord>();
  // The same setup name that RunStartupTasks looks up afterwards, so a record made here satisfies
  // that check.
  user.UserName = ConsoleNode().Setup.SysopName.Get();
  user.Password = std::string(password);
  user.Level = 9;
  user.DailyTime = 9999;
  user.RemainingTime = 9999;
  InsertUserRecord(user);
}

void RunTaskFile(const std::vector<std::string>& lines) {
  // Compared as text after trimming, so " 2 " is the import but "02" matches nothing. An unknown
  // code leaves the task file where it is.
  const std::string code = Trim(LineOf(lines, 0));
  if (code == "1") {
    RunBoardTask(lines);
  } else if (code == "2") {
    RunImportTask(lines);
  } else if (code == "3") {
    RunCdromTask(lines);
  } else if (code == "4") {
    RunDescriptionTask(lines);
  } else if (code == "5") {
    // Deleted first: a dialog left with Esc would otherwise come back at
    // every start; its "Bearbeiten" writes the task again for the painter.
    DeleteFileIfExists(TaskFilePath());
    if (Services().EditAnsiScreens)
      Services().EditAnsiScreens();
  }
}

void RunStartupTasks() {
  ConsoleState& console = Console();
  TCallState& call = CallState();
  const std::string port = console.Port;

  // Stays in force when ANSIEDIT.TVL is missing or has no lines.
  console.PainterName = "A3E.EXE";
  if (auto painter = ReadTextLines(ProgramPath("ANSIEDIT.TVL"));
      painter && !painter->empty())
    console.PainterName = painter->front().substr(0, 255);
  call.ConsoleSession = true;

  // Only an empty file is removed; a batch with content is kept.
  if (FileExists("002.BAT") && GetFileSize("002.BAT") == 0)
    DeleteFileIfExists("002.BAT");

  ReadKeptRecords();
  InstallConsoleMailWriter();
  if (!FileExists("TVLPROT.TVL"))
    WriteOrStop("TVLPROT.TVL", RecordToBytes(DefaultProtocolRecord()));

  if (!FileExists("EXT.TVL") ||
      !FileExists("\\TORVEL\\PROGRAMM\\TVL_SETUP.CFG"))
    RunFirstStartSetup();
  if (!FileExists("TVLMODEM." + port))
    RunModemSetup();

  LoadSwitchSettings(call.Switches);
  // An empty file is a valid board list without records, so later readers find a file to open.
  if (!FileExists(kBoardFileName))
    WriteOrStop(kBoardFileName, "");
  if (!FileExists("TORVEL.NR"))
    WriteOrStop("TORVEL.NR", CounterText(0));
  if (FileExists("ORIGIN.TVL"))
    if (auto origin = ReadWholeFile("ORIGIN.TVL"))
      console.Origin = origin->substr(0, kOriginRecordSize);

  call.UnlimitedTime = true;
  call.FreeDownload = true;
  console.CurrentBoardDrive = NodeDrive();

  // Comes after the setup checks on purpose: a run that halts there leaves the task file for the
  // next start.
  if (FileExists(TaskFilePath()))
    if (auto lines = ReadTextLines(TaskFilePath()))
      RunTaskFile(*lines);

  // A task may have changed the working directory, and the names below have no path.
  ChangeToProgramDir(TreePath("PROGRAMM"));
  // Removed whether or not a task ran, so that an old flag cannot switch off the delete question
  // of a later import.
  DeleteFileIfExists(AllFlagName());

  AddSysopToEmptyUserFile();
  const std::string sysop = ConsoleNode().Setup.SysopName.Get();
  if (!FindUserRecord(UpperCaseText(sysop)))
    ErrorBox(
        "Der angebene Sysop-Name (Allgemeines-Setup) wurde in der "
        "Userdatenbank nicht gefunden !!");
  const std::string idNode = ConsoleNode().Setup.IdNode.Get();
  if (console.Poll.OwnNode.Get() != idNode)
    ErrorBox("Der SYSTEM-Name und der NODE-NAME sind unterschiedlich: " +
             idNode + "/" + console.Poll.OwnNode.Get() +
             " (siehe ALLG. SETUP & NET410-MAILER-EINSTELLUNGEN)");
}

}  // namespace torvel
