#include "tools/filepick/file_browser.h"

#include <algorithm>
#include <optional>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/text_routines.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/text/cp_literal.h"
#include "tools/filepick/description_scan.h"

namespace torvel {

namespace {

constexpr int kFirstListRow = 6;
constexpr int kListLeft = 4;
constexpr int kListRight = 75;
constexpr int kDescriptionColumn = 32;
constexpr int kDescriptionRows = 15;
constexpr std::size_t kDescriptionWidth = 42;
constexpr int kWaitMilliseconds = 2000;

int LineCount(const FilePickSession& session) {
  return static_cast<int>(session.LineCount());
}

void DrawBrowserFrame(const FilePickSession& session) {
  Screen& screen = GetScreen();
  screen.Window(1, 1, kScreenColumns, 25);
  screen.TextBackground(7);
  screen.ClrScr();
  WriteAt(1, 1, 1, 7,
          " [SPACE] markieren/demarkieren · [ESC] Auswahl beenden · [D] "
          "Löschen der Datei "_cp);
  HideCursor();
  WriteAt(1, 25, 15, 4,
          PadRight(" TORVEL-Dateiauswahl: Dateien zum Einfügen ins Brett "
                   "markieren"_cp,
                   75));
  DrawShadowBox(2, 2, 77, 22, 3, 1, true);
  WriteAt(4, 3, 15, 1, "Akt. Verz.: ");
  WriteAt(16, 3, 14, 1, PadRight(session.ListDirectory, 56));
  WriteAt(4, 4, 15, 1, std::string(72, '\xC4'));
  WriteAt(4, 5, 0, 2,
          "  DATEINAME:      GRößE:  │ BESCHREIBUNG: (FILE_ID.DIZ)         "
          "        "_cp);
}

std::vector<std::string> DescriptionOf(const FilePickSession& session,
                                       std::size_t n) {
  std::vector<std::string> lines;
  const std::string path = DescriptionFilePath(session.ProgramDir, n);
  if (!IsFileNonEmpty(path))
    return lines;
  auto reader = TextReader::Open(path);
  if (!reader)
    return lines;
  std::string line;
  while (lines.size() < kDescriptionRows && reader->ReadLine(line))
    lines.push_back(line);
  return lines;
}

void DrawDescription(const FilePickSession& session) {
  const std::size_t n = session.CursorLine();
  std::vector<std::string> lines = DescriptionOf(session, n);
  if (lines.empty()) {
    const bool onDrive = n <= session.LineCount() &&
                         session.Lines[n - 1].Kind == ListKind::kDrive;
    lines.push_back(onDrive ? "Drücken Sie [RETURN] um zu wechseln."_cp
                            : "*** Keine Beschreibung gefunden ***");
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    WriteVideoText(kDescriptionColumn, kFirstListRow + static_cast<int>(i), 7,
                   0, PadRight(lines[i], kDescriptionWidth));
}

// The text of list line n (from 1); empty past the end.
std::string LineText(const FilePickSession& session, int n) {
  if (n < 1 || n > LineCount(session))
    return std::string();
  return ListLine(session.Lines[static_cast<std::size_t>(n - 1)]);
}

[[nodiscard]] bool WriteList(const FilePickSession& session) {
  return WriteListFile(session.ProgramDir, session.Port, session.Lines) ==
         kDosOk;
}

void ShowListFailure(const FilePickSession& session) {
  Screen& screen = GetScreen();
  screen.TextMode(kTextModeCo80);
  screen.Write(
      "Konnte auf Datei: " + ListFilePath(session.ProgramDir, session.Port) +
      " nicht zugreifen !\r\n");
  Beep();
  SleepMilliseconds(kWaitMilliseconds);
}

// The listing of `dosDir`, which the current directory already is.
BrowseEnd ListCurrentDirectory(FilePickSession& session) {
  session.ListDirectory = GetCurrentDirectory();
  // Cleared first, so that a list of the program directory itself does
  // not show the description files of the last list.
  ClearWorkFiles(session.ProgramDir);
  session.Lines = ListDirectory(session.ListDirectory);
  if (!WriteList(session)) {
    ShowListFailure(session);
    return BrowseEnd::kListFailed;
  }
  ScanDescriptions(session);
  ChangeDirectory(session.ListDirectory);
  DrawBrowserFrame(session);
  session.Top = 1;
  session.Row = 1;
  DrawFileList(session);
  return BrowseEnd::kLeft;
}

// A start directory that cannot be entered gives way to its drive's root,
// then to the program directory.
void EnterStartDirectory(const FilePickSession& session,
                         std::string_view startDir) {
  if (!startDir.empty() && ChangeDirectory(startDir))
    return;
  if (startDir.size() >= 2 && startDir[1] == ':' &&
      ChangeDirectory(std::string(startDir.substr(0, 2)) + "\\"))
    return;
  ChangeDirectory(session.ProgramDir);
}

void ToggleMark(FilePickSession& session) {
  TListEntry* entry = session.CursorEntry();
  // Drive and directory lines are never marked: the console would take a
  // directory for a file to import.
  if (entry == nullptr || !IsPickableFile(*entry))
    return;
  entry->Marked = !entry->Marked;
  if (!WriteList(session))
    RaiseRunTimeError(
        kFileAccessDenied,
        Cp437ToUtf8(ListFilePath(session.ProgramDir, session.Port)));
  MoveDown(session);
}

// False when the browse ends (the description file could not be made).
bool DeleteCursorFile(FilePickSession& session) {
  TListEntry* entry = session.CursorEntry();
  if (entry == nullptr || !IsPickableFile(*entry))
    return true;
  const std::string file = ListPathPrefix(session.ListDirectory) + entry->Name;
  DeleteFileIfExists(file);
  if (FileExists(file)) {
    // Not gone (no right to delete it): the description stays as it is.
    Beep();
    return true;
  }
  // A deleted file is no longer picked for the import.
  if (entry->Marked) {
    entry->Marked = false;
    if (!WriteList(session))
      RaiseRunTimeError(
          kFileAccessDenied,
          Cp437ToUtf8(ListFilePath(session.ProgramDir, session.Port)));
  }
  const std::string description =
      DescriptionFilePath(session.ProgramDir, session.CursorLine());
  DeleteFileIfExists(description);
  if (WriteTextFileAtomic(description, {"+++ Datei wurde gelöscht +++"_cp}) ==
      kDosOk)
    return true;
  ShowWaitBox(description);
  Beep();
  SleepMilliseconds(kWaitMilliseconds);
  return false;
}

// Enter: the drive or directory of the cursor line; nothing on a file.
std::optional<BrowseEnd> EnterCursorLine(FilePickSession& session) {
  const TListEntry* entry = session.CursorEntry();
  if (entry == nullptr || entry->Kind == ListKind::kFile)
    return std::nullopt;
  ClearWorkFiles(session.ProgramDir);
  if (entry->Kind == ListKind::kDrive) {
    const char letter = entry->Name[0];
    ChangeDirectory(GetCurrentDirectory(letter));
  } else if (!ChangeDirectory(ListPathPrefix(session.ListDirectory) +
                              entry->Name)) {
    ChangeDirectory(session.ListDirectory);
  }
  return ListCurrentDirectory(session);
}

void LeaveBrowser(const FilePickSession& session) {
  DrawFileList(session);
  GetScreen().TextMode(kTextModeCo80);
}

}  // namespace

BrowseCommand CommandOfKey(const KeyPair& key) {
  if (key.Extended()) {
    switch (key.Scan) {
      case scan::kUp:
        return BrowseCommand::kUp;
      case scan::kDown:
        return BrowseCommand::kDown;
      case scan::kPgUp:
        return BrowseCommand::kPageUp;
      case scan::kPgDn:
        return BrowseCommand::kPageDown;
      default:
        return BrowseCommand::kRedraw;
    }
  }
  switch (UpperCaseChar(static_cast<char>(key.Char))) {
    case 27:
      return BrowseCommand::kLeave;
    case 'H':
      return BrowseCommand::kUp;
    case 'P':
      return BrowseCommand::kDown;
    case 'I':
      return BrowseCommand::kPageUp;
    case 'Q':
      return BrowseCommand::kPageDown;
    case ' ':
      return BrowseCommand::kToggleMark;
    case 'D':
      return BrowseCommand::kDelete;
    case 13:
      return BrowseCommand::kEnter;
    default:
      return BrowseCommand::kRedraw;
  }
}

void MoveUp(FilePickSession& session) {
  if (session.Row == 1 && session.Top > 1)
    --session.Top;
  else if (session.Row > 1)
    --session.Row;
}

void MoveDown(FilePickSession& session) {
  if (static_cast<int>(session.CursorLine()) >= LineCount(session))
    return;
  if (session.Row < kListRows)
    ++session.Row;
  else
    ++session.Top;
}

void PageUp(FilePickSession& session) {
  if (session.Top > kListRows)
    session.Top -= 10;
}

void PageDown(FilePickSession& session) {
  if (session.Top + kListRows < LineCount(session))
    session.Top += 10;
  // The cursor line never passes the last list line.
  session.Row =
      std::max(1, std::min(session.Row, LineCount(session) - session.Top + 1));
}

void DrawFileList(const FilePickSession& session) {
  GetScreen().FillRect(TextWindow{kListLeft, kFirstListRow, kListRight,
                                  kFirstListRow + kListRows - 1},
                       Cell{' ', 0x07});
  for (int i = 0; i < kListRows; ++i)
    WriteVideoText(30, kFirstListRow + i, 7, 0, "│"_cp);
  for (int i = 1; i <= kListRows; ++i) {
    const std::string line = LineText(session, session.Top + i - 1);
    if (i == session.Row)
      WriteVideoText(kListLeft, kFirstListRow + i - 1, 15, 4, " " + line + " ");
    else
      WriteVideoText(kListLeft + 1, kFirstListRow + i - 1, 7, 0, line);
  }
  DrawDescription(session);
}

BrowseEnd RunFileBrowser(FilePickSession& session, std::string_view startDir) {
  EnterStartDirectory(session, startDir);
  if (ListCurrentDirectory(session) == BrowseEnd::kListFailed)
    return BrowseEnd::kListFailed;
  for (;;) {
    switch (CommandOfKey(GetKeyboard().ReadKeyPair())) {
      case BrowseCommand::kLeave:
        LeaveBrowser(session);
        return BrowseEnd::kLeft;
      case BrowseCommand::kUp:
        MoveUp(session);
        break;
      case BrowseCommand::kDown:
        MoveDown(session);
        break;
      case BrowseCommand::kPageUp:
        PageUp(session);
        break;
      case BrowseCommand::kPageDown:
        PageDown(session);
        break;
      case BrowseCommand::kToggleMark:
        ToggleMark(session);
        break;
      case BrowseCommand::kDelete:
        if (!DeleteCursorFile(session))
          return BrowseEnd::kLeft;
        break;
      case BrowseCommand::kEnter:
        if (auto end = EnterCursorLine(session)) {
          if (*end == BrowseEnd::kListFailed)
            return *end;
          continue;
        }
        break;
      case BrowseCommand::kRedraw:
        break;
    }
    DrawFileList(session);
  }
}

}  // namespace torvel
