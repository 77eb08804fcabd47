/*
 * Runs the board list as a loop: each turn reads the board file, shows one line per record and
 * carries out the button chosen. New and edited boards share one dialog, whose values travel in
 * TBoardDialogData: DialogDataOf fills it from a record, the dialog changes it, and TakeDialogData
 * checks it and copies it back. After a refused entry the dialog opens again on the same data, so
 * what was typed is kept. A list line and its record have the same index, which is how a selection
 * finds its board.
 */
#include "console/systems/board_admin.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "console/systems/dialog_parts.h"
#include "console/systems/list_window.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {
namespace {

enum BoardButton : int { kEdit = 1, kInsert = 2, kDelete = 3, kBack = 4 };

// The headings stand over the columns that BoardLine pads, so the widths must be changed in both
// places together.
constexpr const char* kBoardListHeader =
    " Brett:                                   Art: Verz.:    Les. Schr.";

// What the board dialog shows of a board record.
#pragma pack(push, 1)
struct TBoardDialogData {
  // The dialog reads and writes this struct as raw bytes, so the fields must follow the order in
  // which MakeBoardDialog inserts its controls, with the same lengths and no padding between them.
  // A field of 60 characters takes 61 bytes with its length byte, and the radio buttons take a
  // 16-bit value.
  PascalString<60> Name;
  U16 Kind;
  PascalString<20> Manager;
  PascalString<3> ReadLevel;
  PascalString<3> WriteLevel;
  PascalString<3> ContentLevel;
  PascalString<3> DeleteDays;
  PascalString<50> Area;
  PascalString<1> Drive;
  PascalString<80> Info1;
  PascalString<80> Info2;
};
#pragma pack(pop)

// Indexed by the board's kind, 0 to 3, in the order of the radio buttons.
const char* const kKindNames[] = {"ASC", "BIN", "NET", "NBI"};

std::string BoardFilePath(const NodeSettings& node) {
  return ProgramFileOf(node, kBoardFileName);
}

// A kind above 3 in the file shows as "?" instead of reading past the end of the names.
std::string BoardLine(const TBoardRecord& board) {
  return PadRight(BoardNameOf(board), 40) + "  " +
         PadRight(board.Kind < 4 ? kKindNames[board.Kind] : "?", 4) + " " +
         PadRight(board.Directory.Get(), 8) + "  " +
         PadLeft(std::to_string(board.ReadLevel), 3) + "  " +
         PadLeft(std::to_string(board.WriteLevel), 3);
}

// Levels are bytes, so their text has at most three digits and fits its field.
TBoardDialogData DialogDataOf(const TBoardRecord& board) {
  TBoardDialogData data = ZeroRecord<TBoardDialogData>();
  data.Name = BoardNameOf(board);
  data.Kind = board.Kind;
  data.Manager = board.Manager.Get();
  data.ReadLevel = std::to_string(board.ReadLevel);
  data.WriteLevel = std::to_string(board.WriteLevel);
  data.ContentLevel = std::to_string(board.ContentLevel);
  data.DeleteDays = board.DeleteDays.Get();
  data.Area = board.Area.Get();
  data.Drive = board.Drive.Get();
  data.Info1 = board.Info1.Get();
  data.Info2 = board.Info2.Get();
  return data;
}

// Accepts 0 to 255 with blanks around it: " 7 " gives 7, while an empty field, "-1" and "256" give
// nothing. The range is checked before the cast, which would turn 256 into 0. Three characters at
// most cannot overflow the conversion.
std::optional<uint8_t> LevelOf(const PascalString<3>& text) {
  const std::string digits = Trim(text.Get());
  if (digits.empty() || !IsAllDigits(digits) || TextToLongint(digits) > 255)
    return std::nullopt;
  return static_cast<uint8_t>(TextToLongint(digits));
}

// The typed values into the board; false (with the box) when a level or
// the days are no number.
bool TakeDialogData(const TBoardDialogData& data, TBoardRecord& board) {
  // Everything is checked before the first assignment, so refused input leaves `board` as it was.
  const auto read = LevelOf(data.ReadLevel);
  const auto write = LevelOf(data.WriteLevel);
  const auto content = LevelOf(data.ContentLevel);
  const std::string days = Trim(data.DeleteDays.Get());
  if (!read || !write || !content || (!days.empty() && !IsAllDigits(days))) {
    MessageBox("Level und Löschtage müssen Zahlen sein !!"_cp,
               mfError | mfOKButton);
    return false;
  }
  // Held to 3 so that the kind stays a valid index of kKindNames. The name is not copied here;
  // that is left to the callers, because a new board takes it and an edited one keeps its own.
  board.Kind = static_cast<uint8_t>(std::min<unsigned>(data.Kind.Get(), 3));
  board.Manager = data.Manager.Get();
  board.ReadLevel = *read;
  board.WriteLevel = *write;
  board.ContentLevel = *content;
  // An empty field is allowed and is stored as "0".
  board.DeleteDays = days.empty() ? "0" : days;
  board.Area = data.Area.Get();
  board.Drive = UpperCaseText(data.Drive.Get());
  board.Info1 = data.Info1.Get();
  board.Info2 = data.Info2.Get();
  return true;
}

std::unique_ptr<TDialog> MakeBoardDialog(const std::string& title) {
  auto dialog = std::make_unique<TDialog>(TRect(1, 1, 79, 21), title);
  TDialog& d = *dialog;
  // The order of insertion is both the tab order and the order of the transferred data. A new
  // control needs its field at the same place in TBoardDialogData.
  AddInputLine(d, 20, 2, 60, 56, 2, "~B~rett-Name:");
  AddCluster<TRadioButtons>(d, TRect(20, 4, 60, 5),
                            "~A~rt:", {"ASC", "BIN", "NET", "NBI"});
  AddInputLine(d, 20, 6, 20, 22, 2, "~V~erwalter:");
  AddInputLine(d, 20, 7, 3, 5, 2, "~L~ese-Level:");
  AddInputLine(d, 20, 8, 3, 5, 2, "~S~chreib-Level:");
  AddInputLine(d, 20, 9, 3, 5, 2, "~I~nhalts-Level:");
  AddInputLine(d, 20, 10, 3, 5, 2, "L~ö~schtage:"_cp);
  AddInputLine(d, 20, 11, 50, 52, 2, "~G~ebiet:");
  AddInputLine(d, 20, 12, 1, 3, 2, "Lauf~w~erk:");
  AddInputLine(d, 20, 13, 80, 56, 2, "Info ~1~:");
  AddInputLine(d, 20, 14, 80, 56, 2, "Info ~2~:");
  AddButtons(d, ButtonRow{.Row = 16, .Column = 20, .WithDefault = true},
             {{"~O~K", cmOK}, {"Abbre~c~hen", cmCancel}});
  // Moves the focus to the first control, so typing begins in the name field.
  d.SelectNext(false);
  return dialog;
}

uint16_t RunBoardDialog(const std::string& title, TBoardDialogData& data) {
  return Application->ExecuteDialog(
      MakeBoardDialog(title),
      std::span<uint8_t>(reinterpret_cast<uint8_t*>(&data), sizeof(data)));
}

// Upper and lower case count as equal: "/alt" is taken when "/ALT" exists.
bool BoardExists(const std::vector<TBoardRecord>& boards,
                 const std::string& name) {
  const std::string key = UpperCaseText(name);
  for (const TBoardRecord& board : boards)
    if (UpperCaseText(BoardNameOf(board)) == key)
      return true;
  return false;
}

void InsertBoard(const NodeSettings& node,
                 const std::vector<TBoardRecord>& boards) {
  // The defaults go into the record first and reach the dialog through DialogDataOf. `data` lives
  // outside the loop, so a refused entry comes back as typed.
  TBoardRecord board = ZeroRecord<TBoardRecord>();
  board.DeleteDays = "0";
  board.Drive = node.NodeDrive;
  board.ReadLevel = 1;
  board.WriteLevel = 1;
  board.Manager = node.Setup.SysopName.Get();
  TBoardDialogData data = DialogDataOf(board);
  while (RunBoardDialog("Neues Brett", data) != cmCancel) {
    const std::string name = Trim(data.Name.Get());
    if (name.empty()) {
      MessageBox("Brett-Name fehlt !!", mfError | mfOKButton);
      continue;
    }
    if (BoardExists(boards, name)) {
      MessageBox("Brett ist bereits vorhanden !!", mfError | mfOKButton);
      continue;
    }
    if (!TakeDialogData(data, board))
      continue;
    // Set after TakeDialogData, which leaves the name alone, and before the next call, which gives
    // the board its directory number and stores it.
    board.Name = name;
    CreateBoardDirectory(node, board);
    return;
  }
}

// The board comes as a copy of the stored record, so fields the dialog does not show, such as the
// directory, go back unchanged.
void EditBoard(const NodeSettings& node, TBoardRecord board) {
  TBoardDialogData data = DialogDataOf(board);
  // The name is the board's key: it is shown but stays as it is.
  const std::string name = BoardNameOf(board);
  while (RunBoardDialog("Brett: " + name, data) != cmCancel) {
    // Discards whatever was typed over the name, so a reopened dialog shows the real one again.
    data.Name = name;
    if (!TakeDialogData(data, board))
      continue;
    UpdateBoard(node, board);
    return;
  }
}

}  // namespace

void OpenBoardManagement(const NodeSettings& node) {
  if (Application == nullptr)
    return;
  while (true) {
    // Read again on each turn because the previous one may have added, changed or deleted a board.
    const std::vector<TBoardRecord> boards =
        ReadRecordsIfPresent<TBoardRecord>(BoardFilePath(node));
    std::vector<std::string> lines;
    for (const TBoardRecord& board : boards)
      lines.push_back(BoardLine(board));
    const ListWindowResult result =
        RunListWindow("BRETT-VERWALTUNG:", kBoardListHeader, lines,
                      {{"Bearbeiten", 3, kEdit},
                       {"Einfügen"_cp, 18, kInsert},
                       {"Löschen"_cp, 31, kDelete},
                       {"Zurück"_cp, 44, kBack}});
    if (result.Escaped || result.Button == kBack)
      break;
    // Handled before the selection is checked, since a new board needs none and must be possible
    // in an empty list.
    if (result.Button == kInsert) {
      InsertBoard(node, boards);
      continue;
    }
    // With no boards there is no valid index, so editing and deleting just show the list again.
    if (result.Selected < 0 ||
        static_cast<std::size_t>(result.Selected) >= boards.size())
      continue;
    const TBoardRecord& board =
        boards[static_cast<std::size_t>(result.Selected)];
    if (result.Button == kEdit) {
      EditBoard(node, board);
    } else if (result.Button == kDelete &&
               MessageBox(
                   "Brett " + BoardNameOf(board) + " wirklich löschen ?"_cp,
                   mfConfirmation | mfOKCancel) == cmOK) {
      // The record only: the messages stay in the board's directory until
      // the reorganisation's directory check finds it without a board.
      DeleteBoard(board, BoardFilePath(node));
    }
  }
  Application->Redraw();
}

}  // namespace torvel
