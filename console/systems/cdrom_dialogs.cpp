/*
 * Shows the CD-ROM boards and the import reports as full-screen lists and appends new reports to
 * the report file. OpenCdromManagement loops: it reads the board file and the boards' contents
 * files afresh, turns the boards into lines, runs the window and opens the import list on request.
 * A report comes in as text lines, CdromRecordOf packs it into one fixed-size record and
 * CdromImported adds that record while holding the file's lock. The two lists write nothing.
 */
#include "console/systems/cdrom_dialogs.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/record_access.h"
#include "base/text_routines.h"
#include "base/whole_records.h"
#include "console/systems/list_window.h"
#include "mail/board_contents.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/file_lock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"
#include "ui/program.h"

namespace torvel {
namespace {

enum CdromButton : int { kImports = 1, kBack = 2 };

std::string CdromBoardHeader() {
  return " Brett:                                    LW: Verz.:    Einträge"_cp;
}
constexpr const char* kImportHeader =
    " CD-ROM:               LW: Label:     Bretter: Eingelesen:";

std::string FieldOf(const std::vector<std::string>& fields, std::size_t i) {
  // Trailing blanks go, leading ones stay, which is why NumberOf trims once more: " 3" must read
  // as 3.
  return i < fields.size() ? TrimRight(fields[i]) : std::string();
}

uint16_t NumberOf(const std::vector<std::string>& fields, std::size_t i) {
  const int32_t value = TextToLongint(Trim(FieldOf(fields, i)));
  // The value is clamped before it is narrowed to 16 bits: 70000 is stored as 65535 instead of
  // wrapping to 4464, and -5 becomes 0.
  return static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value);
}

std::string ImportFilePath(const NodeSettings& node) {
  return ProgramFileOf(node, kCdromFileName);
}

std::string BoardLine(const CdromBoard& entry) {
  // The widths 40+2, 3+1 and 8+2 put the count in columns 57 to 64, under the header; "   fehlt"
  // is eight characters wide as well.
  return PadRight(BoardNameOf(entry.Board), 40) + "  " +
         PadRight(std::string(1, entry.Drive) + ":", 3) + " " +
         PadRight(entry.Board.Directory.Get(), 8) + "  " +
         (entry.Entries ? PadLeft(std::to_string(*entry.Entries), 8)
                        : std::string("   fehlt"));
}

std::string ImportLine(const TCdromImportRecord& record) {
  return PadRight(record.Name.Get(), 20) + "  " +
         PadRight(record.Drive.Get() + ":", 3) + " " +
         PadRight(record.VolumeLabel.Get(), 8) + "  " +
         PadLeft(std::to_string(record.Boards.Get()), 8) + " " +
         PadLeft(std::to_string(record.Imports.Get()), 11);
}

void ShowImports(const NodeSettings& node) {
  std::vector<std::string> lines;
  for (const TCdromImportRecord& record :
       WholeRecordsIfPresent<TCdromImportRecord>(ImportFilePath(node)))
    lines.push_back(ImportLine(record));
  RunListWindow("CD-ROM-IMPORTE:", kImportHeader, lines,
                {{"Zurück"_cp, 3, kBack}});
}

}  // namespace

TCdromImportRecord CdromRecordOf(const std::vector<std::string>& fields) {
  // Starting from zeros leaves the bytes behind each short text zero, so equal reports give equal
  // record images.
  TCdromImportRecord record = ZeroRecord<TCdromImportRecord>();
  record.Name = FieldOf(fields, 0);
  record.Description = FieldOf(fields, 1);
  record.Drive = UpperCaseText(FieldOf(fields, 2));
  record.VolumeLabel = FieldOf(fields, 3);
  record.Kind = FieldOf(fields, 4);
  record.Mode = FieldOf(fields, 5);
  record.Publisher = FieldOf(fields, 6);
  record.Boards = NumberOf(fields, 7);
  record.FirstTag = FieldOf(fields, 8);
  record.LastTag = FieldOf(fields, 9);
  record.ListFile = FieldOf(fields, 10);
  record.Imports = NumberOf(fields, 11);
  return record;
}

void CdromImported(const NodeSettings& node,
                   const std::vector<std::string>& fields) {
  const TCdromImportRecord record = CdromRecordOf(fields);
  const std::string path = ImportFilePath(node);
  // The lock is held from reading the old contents until they are replaced, so two nodes reporting
  // at once cannot drop each other's record.
  auto lock = FileLock::Acquire(path, LockMode::kCreateWhenMissing);
  if (!lock)
    RaiseRunTimeError(lock.Error(), Cp437ToUtf8(path));
  // A cut-off record of an earlier write is dropped, so the new report
  // starts on a record boundary.
  std::string bytes = lock->ReadContents();
  // With 121-byte records a file of 124 bytes is cut back to 121, and the new record then starts
  // at offset 121.
  bytes.resize(bytes.size() - bytes.size() % sizeof(TCdromImportRecord));
  bytes += RecordToBytes(record);
  if (int error = lock->Replace(bytes); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot rewrite");
}

bool IsCdromBoard(const TBoardRecord& board) {
  return (board.Kind == kBoardFiles || board.Kind == kBoardNetFiles) &&
         board.SkipFileCheck != 0;
}

std::vector<CdromBoard> ReadCdromBoards(const NodeSettings& node) {
  std::vector<CdromBoard> boards;
  for (const TBoardRecord& board : WholeRecordsIfPresent<TBoardRecord>(
           ProgramFileOf(node, kBoardFileName))) {
    if (!IsCdromBoard(board))
      continue;
    CdromBoard entry;
    entry.Board = board;
    const std::string directory = BoardDirectoryOf(node, board);
    // The letter comes from the path resolved for this node, not from the board record, so a
    // mapped drive shows as this node sees it.
    entry.Drive = directory.empty() ? ' ' : directory[0];
    DosResult<std::string> contents =
        ReadWholeFile(directory + "\\" + kContentsFileName);
    // An unreadable contents file leaves Entries unset and shows as "fehlt", while an empty one
    // counts 0. The division drops a partial last entry.
    if (contents)
      entry.Entries = contents->size() / sizeof(TFileEntry);
    boards.push_back(entry);
  }
  return boards;
}

void OpenCdromManagement(const NodeSettings& node) {
  if (Application == nullptr)
    return;
  while (true) {
    std::vector<std::string> lines;
    for (const CdromBoard& board : ReadCdromBoards(node))
      lines.push_back(BoardLine(board));
    const ListWindowResult result =
        RunListWindow("CD-ROM-VERWALTUNG:", CdromBoardHeader(), lines,
                      {{"Importe", 3, kImports}, {"Zurück"_cp, 18, kBack}});
    if (result.Escaped || result.Button == kBack)
      break;
    if (result.Button == kImports)
      ShowImports(node);
  }
  Application->Redraw();
}

}  // namespace torvel
