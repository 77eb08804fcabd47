// The net administration of the console and the record editors of the
// mailbox database and the order system.
#include "console/systems/net_admin_dialogs.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/dbase_file.h"
#include "base/install_tree.h"
#include "base/mailbox_database.h"
#include "base/order_catalogue.h"
#include "base/poll_settings.h"
#include "base/record_access.h"
#include "base/serial_driver.h"
#include "base/sorted_records.h"
#include "base/system_file.h"
#include "base/text_routines.h"
#include "console/systems/dialog_parts.h"
#include "console/systems/list_window.h"
#include "console/systems/systems.h"
#include "mail/board_contents.h"
#include "mail/packet_publish.h"
#include "mail/text_file_packet.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {
namespace {

void ErrorBox(const std::string& text) {
  MessageBox(text, mfError | mfOKButton);
}

bool Confirmed(const std::string& question) {
  return MessageBox(question, mfConfirmation | mfOKCancel) == cmOK;
}

// --- Record editors ---------------------------------------------------------

// A text field of a record, in the record's order.
struct TextField {
  std::string Label;
  int MaxLen = 0;
};

// A dialog of input lines whose data is `Record`: its text fields, one
// after the other.  True when saved; `record` then holds what was typed.
template <typename Record>
bool EditTextRecord(const std::string& title,
                    const std::vector<TextField>& fields, Record& record) {
  if (Application == nullptr)
    return false;
  // Twelve fields, for example, give input rows 2 to 13, buttons on rows 15 and 16 and a dialog 18
  // rows high.
  const int rows = static_cast<int>(fields.size());
  auto dialog =
      std::make_unique<TDialog>(TRect(3, 1, 77, rows + 7), std::string(title));
  // The lines are inserted in field order, and that order decides which part of the record each
  // one fills. Labels and lengths must therefore follow the record's layout.
  for (int i = 0; i < rows; ++i) {
    const TextField& field = fields[static_cast<std::size_t>(i)];
    // At most 42 characters plus two cells are shown; a field of 80 characters still takes its
    // full length.
    AddInputLine(*dialog, 28, 2 + i, field.MaxLen,
                 std::min(field.MaxLen, 42) + 2, 2, field.Label);
  }
  AddButtons(*dialog, ButtonRow{.Row = rows + 3, .Column = 28, .Gap = 2},
             {{"~S~peichern", cmOK}, {"~A~bbrechen", cmCancel}});
  // Moves the focus on from the last button inserted to the first input line.
  dialog->SelectNext(false);
  if (!dialog->SetRecord(record))
    return false;
  // Leaving without saving returns before GetRecord, so the caller's record keeps its old
  // contents.
  if (Application->ExecView(*dialog) != cmOK)
    return false;
  return dialog->GetRecord(record);
}

// A record file kept by the sysop: where it is, how its records are shown,
// edited and checked.
template <typename Record>
struct RecordFileEditor {
  std::string Path;
  std::string Title;
  std::string Header;
  std::vector<TextField> Fields;
  std::function<std::string(const Record&)> Line;
  // Empty: new records go behind the others.
  std::function<std::string(const Record&)> SortKey;
  // False (after its own box) when the record cannot be stored; may
  // normalise it.
  std::function<bool(Record&)> Check;
};

// The records of the file, or nothing (after the box) when it holds a
// cut-off record: such a file is shown to nobody and never rewritten.
template <typename Record>
std::optional<std::vector<Record>> ReadRecordFile(const std::string& path) {
  // A file that does not exist yet counts as an empty list; the first insertion creates it.
  if (!FileExists(path))
    return std::vector<Record>{};
  auto bytes = ReadWholeFile(path);
  // A file that cannot be read gets the same box as one whose size is not a multiple of the record
  // size.
  if (!bytes || bytes->size() % sizeof(Record) != 0) {
    ErrorBox("Datei " + path + " ist beschädigt !!"_cp);
    return std::nullopt;
  }
  return WholeRecordsOf<Record>(*bytes);
}

// These are the numbers RunListWindow gives back. They start at 1 because 0 there means that no
// button was pressed. ManageNetBoards uses them as well.
enum ManageButton : int { kInsert = 1, kEdit = 2, kDelete = 3, kBack = 4 };

// The list of the file's records with "Einfügen", "Bearbeiten",
// "Löschen" and "Zurück"; every change is made under the file's lock on
// what the file holds at that moment.
template <typename Record>
void ManageRecordFile(const RecordFileEditor<Record>& editor) {
  int focus = 0;
  for (;;) {
    // Read again in each round, so the list shows the last change and what other nodes have stored
    // meanwhile.
    auto records = ReadRecordFile<Record>(editor.Path);
    if (!records)
      return;
    std::vector<std::string> lines;
    for (const Record& record : *records)
      lines.push_back(editor.Line(record).substr(0, 74));
    ListWindowLayout layout;
    layout.StartFocus = focus;
    const ListWindowResult chosen =
        RunListWindow(editor.Title, editor.Header, lines,
                      {{"~E~infügen"_cp, 2, kInsert},
                       {"~B~earbeiten", 18, kEdit},
                       {"~L~öschen"_cp, 36, kDelete},
                       {"~Z~urück"_cp, 52, kBack}},
                      layout);
    if (chosen.Escaped || chosen.Button == kBack)
      return;
    // An empty list reports -1, which becomes 0 here. The size checks in the edit and delete
    // branches then fail, and nothing happens.
    focus = std::max(chosen.Selected, 0);
    const auto index = static_cast<std::size_t>(focus);
    // Runs one edit on the records as read under the lock. When the edit returns false the file is
    // not replaced. The lock lasts for this call alone, so nobody waits while a dialog is open.
    const auto change = [&](auto&& edit) {
      LockedRecords<Record> file(editor.Path, LockMode::kCreateWhenMissing,
                                 FilePermissions::kShared);
      if (!edit(file.Records()))
        return false;
      file.Replace();
      return true;
    };
    const auto changeRead = [&](const std::string& before, auto&& edit) {
      // Only the record as it was read is changed: another node may have
      // changed the file in the meantime.
      const bool done = change([&](std::vector<Record>& stored) {
        // The comparison covers the whole record at the same position. If another node deleted an
        // earlier record, a different one now stands at this index and the change is refused,
        // unless the two are identical.
        if (index >= stored.size() || RecordToBytes(stored[index]) != before)
          return false;
        edit(stored);
        return true;
      });
      if (!done)
        ErrorBox(
            "Eintrag wurde inzwischen geändert - nichts gespeichert !!"_cp);
    };
    if (chosen.Button == kInsert) {
      Record record = ZeroRecord<Record>();
      // The check may rewrite the record, so it has to come before storing. If it fails, the entry
      // is dropped and the list returns.
      if (!EditTextRecord(editor.Title, editor.Fields, record) ||
          (editor.Check && !editor.Check(record)))
        continue;
      // An insertion needs no comparison with an earlier state: it depends on no index and goes
      // into whatever the file holds now.
      change([&](std::vector<Record>& stored) {
        if (editor.SortKey)
          InsertSorted(stored, record, editor.SortKey);
        else
          stored.push_back(record);
        return true;
      });
    } else if (chosen.Button == kEdit && index < records->size()) {
      Record record = (*records)[index];
      // The image is taken before the dialog writes into the copy; later it would no longer match
      // the file.
      const std::string before = RecordToBytes(record);
      if (!EditTextRecord(editor.Title, editor.Fields, record) ||
          (editor.Check && !editor.Check(record)))
        continue;
      changeRead(before, [&](std::vector<Record>& stored) {
        // A changed key moves the record to its place.
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(index));
        // With a sort key the place is searched anew. Without one the record returns to the same
        // index, which is still valid after the erase because it is at most the new size.
        if (editor.SortKey)
          InsertSorted(stored, record, editor.SortKey);
        else
          stored.insert(stored.begin() + static_cast<std::ptrdiff_t>(index),
                        record);
      });
    } else if (chosen.Button == kDelete && index < records->size()) {
      // The image dates from when the list was shown, so a record changed during the question is
      // not deleted.
      const std::string before = RecordToBytes((*records)[index]);
      if (!Confirmed("Eintrag wirklich löschen ?"_cp))
        continue;
      changeRead(before, [&](std::vector<Record>& stored) {
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(index));
      });
    }
  }
}

// A code that names a file of the order system: one to three DOS name
// characters.
bool IsValidFileCode(std::string_view code) {
  return !code.empty() && code.size() <= 3 && IsValidSystemName(code);
}

// --- Boards -----------------------------------------------------------------

std::string BoardFilePath(const NodeSettings& node) {
  return ProgramFileOf(node, kBoardFileName);
}

bool IsNetBoard(const TBoardRecord& board) {
  return board.Kind == kBoardNet || board.Kind == kBoardNetFiles;
}

// Positions in the result differ from positions in the board file, so callers hand on the record
// itself instead of its index.
std::vector<TBoardRecord> NetBoardsOf(const std::vector<TBoardRecord>& all) {
  std::vector<TBoardRecord> net;
  std::copy_if(all.begin(), all.end(), std::back_inserter(net), IsNetBoard);
  return net;
}

// The net fields of a board as the dialog edits them.
#pragma pack(push, 1)
struct TNetBoardDialogData {
  // Numbers are held as text here because the dialog edits text; EditNetBoard converts them. The
  // order and lengths must match its list of fields.
  PascalString<78> Origin;
  PascalString<20> Manager;
  PascalString<3> DeleteDays;
  PascalString<3> ContentLevel;
  PascalString<80> Info1;
  PascalString<80> Info2;
};
#pragma pack(pop)

std::optional<uint8_t> SmallNumberOf(const std::string& text) {
  const std::string trimmed = Trim(text);
  // The length limit comes before stoi, so a long row of digits cannot overflow it. " 30 " gives
  // 30, while "256", "-1" and an empty text give nothing.
  if (trimmed.empty() || !IsAllDigits(trimmed) || trimmed.size() > 3)
    return std::nullopt;
  const int value = std::stoi(trimmed);
  if (value > 255)
    return std::nullopt;
  return static_cast<uint8_t>(value);
}

// The board is taken by value, so the caller's list stays as it was shown. False means cancelled,
// a bad number or a failed update.
bool EditNetBoard(const NodeSettings& node, TBoardRecord board) {
  TNetBoardDialogData data = ZeroRecord<TNetBoardDialogData>();
  data.Origin = board.Origin.Get();
  data.Manager = board.Manager.Get();
  data.DeleteDays = board.DeleteDays.Get();
  data.ContentLevel = std::to_string(board.ContentLevel);
  data.Info1 = board.Info1.Get();
  data.Info2 = board.Info2.Get();
  const std::vector<TextField> fields = {{"Herkunft (Box):", 78},
                                         {"Verwalter:", 20},
                                         {"Löschen nach Tagen:"_cp, 3},
                                         {"Content-Level:", 3},
                                         {"Info 1:", 80},
                                         {"Info 2:", 80}};
  if (!EditTextRecord("NETZ-BRETT: " + BoardNameOf(board), fields, data))
    return false;
  const std::optional<uint8_t> level = SmallNumberOf(data.ContentLevel.Get());
  const std::string days = Trim(data.DeleteDays.Get());
  // The level must be a number from 0 to 255. The days may be left blank and are then stored as
  // "0".
  if (!level || (!days.empty() && !IsAllDigits(days))) {
    ErrorBox("Ungültige Zahl eingegeben !!"_cp);
    return false;
  }
  board.Origin = data.Origin.Get();
  board.Manager = data.Manager.Get();
  board.DeleteDays = days.empty() ? "0" : days;
  board.ContentLevel = *level;
  board.Info1 = data.Info1.Get();
  board.Info2 = data.Info2.Get();
  return UpdateBoard(node, board);
}

std::string NetBoardLine(const TBoardRecord& board) {
  return PadRight(BoardNameOf(board), 40) + " " +
         PadLeft(board.Directory.Get(), 6) + " " + board.Origin.Get();
}

// --- Board lists of the systems ---------------------------------------------

std::string BoardListPath(const NodeSettings& node, std::string_view system) {
  return ProgramFileOf(node, std::string(system) + ".BST");
}

std::string ListKey(std::string_view line) {
  // Makes "/Texte  " and "/TEXTE" the same board. Leading blanks stay and make a difference.
  return UpperCaseText(TrimRight(line));
}

// A line of a board list that names no single board.
bool IsPatternLine(std::string_view line) {
  // Examples are "#all#" in any case, "-/TEXTE" and "*CD". The markers must be the line's first
  // character, and an empty line is no pattern.
  return ListKey(line) == "#ALL#" || (!line.empty() && line[0] == '-') ||
         (!line.empty() && line[0] == '*');
}

std::vector<std::string> ListLines(const std::string& path) {
  // A system without a list has simply no lines, whereas a list that exists and cannot be read
  // raises a run-time error instead of passing for an empty one.
  if (!FileExists(path))
    return {};
  auto lines = ReadTextLines(path);
  if (!lines)
    RaiseRunTimeError(lines.Error(), Cp437ToUtf8(path) + ": cannot read");
  return *lines;
}

// --- dBASE tables -----------------------------------------------------------

struct TableText {
  std::string Header;
  std::vector<std::string> Lines;
  bool Found = false;
};

TableText ReadTableText(std::string_view dosPath) {
  TableText text;
  TDbfFile table;
  table.Name = std::string(dosPath);
  // Counted before the table is opened, because this number later replaces the one from the
  // table's header.
  const int32_t count = DbfRecordCount(table.Name);
  if (!FileExists(table.Name) || DbfOpen(table) != 0)
    return text;
  text.Found = true;
  for (const TDbfField& field : table.Fields)
    text.Header += (text.Header.empty() ? "" : "  ") + field.Name.Get();
  // The count from the file's size: a header that claims more records
  // than the file holds reads no further than there are.
  table.RecordCount = count;
  // dBASE records are numbered from 1. An error ends the loop and keeps the lines gathered so far.
  for (int32_t n = 1; n <= count; ++n) {
    if (DbfGoto(table, n) != 0)
      break;
    std::string line;
    for (const TDbfField& field : table.Fields) {
      const std::string value = Trim(DbfGetField(table, field.Name.Get()));
      // Blank fields are skipped along with their gap, so values do not line up under the header.
      // A record of blanks still gives an empty line.
      if (!value.empty())
        line += (line.empty() ? "" : "  ") + value;
    }
    text.Lines.push_back(line.substr(0, 78));
  }
  DbfClose(table);
  return text;
}

}  // namespace

// --- Net boards
// ---------------------------------------------------------------

void ManageNetBoards(const NodeSettings& node) {
  int focus = 0;
  for (;;) {
    // The whole file is read again in each round, so the list reflects an edit or a deletion just
    // made.
    auto all = ReadRecordFile<TBoardRecord>(BoardFilePath(node));
    if (!all)
      return;
    const std::vector<TBoardRecord> boards = NetBoardsOf(*all);
    std::vector<std::string> lines;
    for (const TBoardRecord& board : boards)
      lines.push_back(NetBoardLine(board));
    ListWindowLayout layout;
    layout.StartFocus = focus;
    const ListWindowResult chosen = RunListWindow(
        "NETZ-BRETTER",
        PadRight("Brett", 40) + " " + PadLeft("Verz.", 6) + " Herkunft", lines,
        {{"~B~earbeiten", 2, kEdit},
         {"~L~öschen"_cp, 20, kDelete},
         {"~Z~urück"_cp, 36, kBack}},
        layout);
    // An empty list ends the loop whichever button was pressed, since Selected would be -1 and the
    // index below invalid.
    if (chosen.Escaped || chosen.Button == kBack || boards.empty())
      return;
    focus = chosen.Selected;
    const TBoardRecord& board = boards[static_cast<std::size_t>(focus)];
    if (chosen.Button == kEdit) {
      // The result needs no check: after a cancelled or refused edit the next round shows what the
      // file holds.
      EditNetBoard(node, board);
    } else if (chosen.Button == kDelete &&
               Confirmed("NETZ-BRETT " + BoardNameOf(board) +
                         " wirklich löschen ?"_cp)) {
      // The directory with its messages stays for the reorganisation.
      DeleteBoard(board, BoardFilePath(node));
    }
  }
}

// Rebuilds the list from three groups: the old patterns, the old boards that were not on offer,
// and the chosen ones. With "-/A", "/B" and "/X" in the file, "/A" and "/B" offered and "/A"
// chosen, the result is "-/A", "/X", "/A".
void WriteSystemBoardList(const NodeSettings& node, std::string_view system,
                          const std::vector<std::string>& offered,
                          const std::vector<std::string>& boards) {
  const std::string path = BoardListPath(node, system);
  std::set<std::string> offeredKeys;
  for (const std::string& board : offered)
    offeredKeys.insert(ListKey(board));
  std::vector<std::string> patterns;
  std::vector<std::string> others;
  for (const std::string& line : ListLines(path)) {
    // What falls through both branches disappears: blank lines, and offered boards, which come
    // back below if they are chosen.
    if (IsPatternLine(line))
      patterns.push_back(line);
    else if (!Trim(line).empty() && offeredKeys.count(ListKey(line)) == 0)
      others.push_back(line);  // a board this list does not offer stays
  }
  // Patterns go first because a "-" line has to stand before the other lines to take effect.
  std::vector<std::string> lines = patterns;
  lines.insert(lines.end(), others.begin(), others.end());
  lines.insert(lines.end(), boards.begin(), boards.end());
  if (int error = WriteTextFileAtomic(path, lines); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
}

// Runs two windows in turn, first the choice of a system and then the marking of its boards. The
// list is written only after "Speichern" in the second one.
void ChooseSystemBoards(const NodeSettings& node) {
  auto systems =
      ReadRecordFile<TSystemRecord>(ProgramFileOf(node, kSystemFileName));
  if (!systems)
    return;
  std::vector<std::string> names;
  for (const TSystemRecord& system : *systems)
    names.push_back(PadRight(system.Name.Get(), 8) + "  " +
                    system.Description.Get());
  const ListWindowResult system =
      RunListWindow("BRETTER der NODES & POINTS", "System    Beschreibung",
                    names, {{"~A~uswahl", 2, 1}, {"~Z~urück"_cp, 20, 2}});
  // The check for an empty list keeps the -1 in Selected from being used as an index.
  if (system.Escaped || system.Button != 1 || systems->empty())
    return;
  const std::string name =
      Trim((*systems)[static_cast<std::size_t>(system.Selected)].Name.Get());
  // The name becomes the file name of the .BST list, so it is checked before a path is built from
  // it.
  if (!IsValidSystemName(name)) {
    ErrorBox("Ungültiger System-Name: "_cp + name);
    return;
  }
  auto all = ReadRecordFile<TBoardRecord>(BoardFilePath(node));
  if (!all)
    return;
  std::vector<std::string> offered;
  for (const TBoardRecord& board : NetBoardsOf(*all))
    offered.push_back(BoardNameOf(board));
  std::set<std::string> listed;
  // Patterns set no marks: a list holding just "#ALL#" shows its boards unmarked, and saving keeps
  // that line.
  for (const std::string& line : ListLines(BoardListPath(node, name)))
    if (!IsPatternLine(line))
      listed.insert(ListKey(line));
  ListWindowLayout layout;
  layout.Marking = true;
  // One mark per offered board in the same order; the window ignores start marks of any other
  // length.
  for (const std::string& board : offered)
    layout.StartMarks.push_back(listed.count(ListKey(board)) != 0);
  const ListWindowResult marked = RunListWindow(
      "BRETTER von " + name + " (Leertaste: markieren)", "", offered,
      {{"~S~peichern", 2, 1}, {"~Z~urück"_cp, 20, 2}}, layout);
  if (marked.Escaped || marked.Button != 1)
    return;
  // The offered names go along so that a board whose mark was removed can be told from one that
  // was not on show.
  WriteSystemBoardList(node, name, offered, MarkedItems(offered, marked));
}

namespace {

#pragma pack(push, 1)
// The dialog fills this in the order its groups are inserted, check boxes before radio buttons.
struct TSwitchDialogData {
  U16 Switches;
  U16 Mode;  // 0 set, 1 clear
};
#pragma pack(pop)

std::vector<std::string> SwitchLabels() {
  std::vector<std::string> labels;
  // Label i belongs to bit i - 1 of the switch word: "Schalter 5" is 0x0010 and "Schalter 12" is
  // 0x0800.
  for (int i = 1; i <= 16; ++i) {
    std::string label = "Schalter " + PadLeft(std::to_string(i), 2);
    if (i == 5)
      label += " Brett aktiv";
    if (i == 12)
      label += " ohne Signatur";
    labels.push_back(label);
  }
  return labels;
}

}  // namespace

// Asks for the boards, then for the switches and the action, and changes the file in one pass at
// the end. Leaving either window, marking no board or ticking no switch leaves the file alone.
void SetSwitchesOfBoards(const NodeSettings& node) {
  auto all = ReadRecordFile<TBoardRecord>(BoardFilePath(node));
  if (!all)
    return;
  std::vector<std::string> lines;
  for (const TBoardRecord& board : *all)
    lines.push_back(PadRight(BoardNameOf(board), 60));
  ListWindowLayout layout;
  layout.Marking = true;
  const ListWindowResult marked =
      RunListWindow("BRETT-SCHALTER: Bretter markieren (Leertaste)", "", lines,
                    {{"~W~eiter", 2, 1}, {"~Z~urück"_cp, 20, 2}}, layout);
  if (marked.Escaped || marked.Button != 1 || Application == nullptr)
    return;
  std::set<std::string> names;
  // Names are remembered instead of positions, because the file is read again under the lock and
  // its records may have moved. Boards that share a name are changed together.
  for (std::size_t i = 0; i < all->size() && i < marked.Marked.size(); ++i)
    if (marked.Marked[i])
      names.insert((*all)[i].Name.Get());
  if (names.empty())
    return;
  auto dialog = std::make_unique<TDialog>(
      TRect(8, 3, 72, 19),
      "BRETT-SCHALTER für "_cp + std::to_string(names.size()) + " Brett(er)");
  // Eight rows hold the 16 boxes in two columns.
  AddCluster<TCheckBoxes>(*dialog, TRect(2, 2, 62, 10),
                          "~S~chalter:", SwitchLabels());
  AddCluster<TRadioButtons>(*dialog, TRect(2, 11, 30, 13), "~A~ktion:",
                            {"Schalter setzen", "Schalter löschen"_cp});
  AddButtons(*dialog, ButtonRow{.Row = 13, .Column = 34, .Gap = 2},
             {{"~O~K", cmOK}, {"Abbrechen", cmCancel}});
  dialog->SelectNext(false);
  TSwitchDialogData data = ZeroRecord<TSwitchDialogData>();
  // The zeroed data opens the dialog with no switch ticked and "Schalter setzen" selected.
  dialog->SetRecord(data);
  if (Application->ExecView(*dialog) != cmOK || !dialog->GetRecord(data))
    return;
  const uint16_t bits = data.Switches.Get();
  if (bits == 0)
    return;
  const bool clear = data.Mode.Get() == 1;
  // Locked only now, after the last dialog, so other nodes are not held up while the sysop
  // decides. The list came from this file, so it must still exist.
  LockedRecords<TBoardRecord> file(BoardFilePath(node), LockMode::kMustExist,
                                   FilePermissions::kShared);
  for (TBoardRecord& board : file.Records()) {
    // Records that were not marked are written back as they were read under the lock, including
    // changes made since the list was shown.
    if (names.count(board.Name.Get()) == 0)
      continue;
    const uint16_t now = board.Switches.Get();
    // Only the ticked bits change. From 0x0011 with 0x0010 ticked, setting gives 0x0011 and
    // clearing gives 0x0001. The cast brings the int result back to 16 bits.
    board.Switches = static_cast<uint16_t>(clear ? now & ~bits : now | bits);
  }
  file.Replace();
}

// --- Lists
// ----------------------------------------------------------------------

std::vector<std::string> DbaseTableLines(std::string_view dosPath) {
  // A table that is missing or does not open gives no lines, the same as one without records.
  return ReadTableText(dosPath).Lines;
}

void ShowNetBoxes(std::string_view nodesTable) {
  const TableText text = ReadTableText(nodesTable);
  // Found separates a table that could not be opened from an empty one, which is shown as an empty
  // list.
  if (!text.Found) {
    ErrorBox(std::string(nodesTable) + " nicht gefunden !");
    return;
  }
  RunListWindow("NETZ-BOXEN: " + std::string(nodesTable), text.Header,
                text.Lines, {{"~Z~urück"_cp, 3, 1}});
}

// The part on the board list describes the line forms that IsPatternLine recognises, so the two
// have to be changed together.
std::vector<std::string> GeonetCommandLines() {
  return {
      "Mail an SYSTEM@<Boxname> mit dem Betreff:",
      "",
      "BRETT +               Bretter bestellen, je Zeile ein Brettname",
      "BRETT -               Bretter abbestellen, je Zeile ein Brettname",
      "BESTELLBARE BRETTER   Liste der bestellbaren und der bestellten Bretter",
      "",
      "Zeilen der Brettliste <System>.BST:",
      "#ALL#                 alle Bretter",
      "-Brettname            dieses Brett nicht (vor den anderen Zeilen)",
      "*Text                 alle Bretter, deren Name den Text enthält"_cp,
      "Brettname             dieses Brett",
      "",
      "Bestellen darf ein System mit dem Recht \"Darf Bretter bestellen\";",
      "bestellbar sind Bretter bis zu seinem Level.",
  };
}

void ShowGeonetCommands() {
  RunListWindow("GEONET-Befehle (interne)", "", GeonetCommandLines(),
                {{"~Z~urück"_cp, 3, 1}});
}

// --- Poll and application
// -----------------------------------------------------------

namespace {

std::optional<TPollSettings> PollSettingsOf(const NodeSettings& node) {
  // The settings are the file's first record, as the net program reads
  // them.
  const std::string path = ProgramFileOf(node, "POLL.TVL");
  // A missing file is turned into a failed result, so that missing, unreadable and too short files
  // end in the same box below.
  auto bytes = FileExists(path)
                   ? ReadWholeFile(path)
                   : DosResult<std::string>::Failure(kFileNotFound);
  if (!bytes || bytes->size() < sizeof(TPollSettings)) {
    ErrorBox("NET410-Mailer-Einstellungen fehlen (POLL.TVL) !!");
    return std::nullopt;
  }
  return RecordFromBytes<TPollSettings>(*bytes);
}

#pragma pack(push, 1)
// The order of the fields must match the input lines and the radio group of ApplyAsPointOrNode,
// since the dialog copies its data straight over this record.
struct TApplicationData {
  PascalString<8> NodeName;
  PascalString<30> SysopName;
  PascalString<40> Street;
  PascalString<40> Town;
  PascalString<20> DataPhone;
  PascalString<20> VoicePhone;
  PascalString<60> Remark;
  U16 Kind;  // 0 point, 1 node
};
#pragma pack(pop)

}  // namespace

// Leaves a request file for this node and ends the program, so after a confirmed poll it does not
// return to the caller. Missing settings, an empty server name or a refusal return with nothing
// written.
void RequestPoll(const NodeSettings& node) {
  const std::optional<TPollSettings> poll = PollSettingsOf(node);
  if (!poll)
    return;
  const std::string server = Trim(poll->PollServer.Get());
  if (server.empty()) {
    ErrorBox("Kein Poll-Server eingetragen !!");
    return;
  }
  if (!Confirmed("Poll beim Server " + server + " starten ?"))
    return;
  // The port number is the file's extension: port "002" writes POLL.002, so nodes do not overwrite
  // each other's request.
  const std::string request = ProgramFileOf(node, "POLL." + node.Port);
  if (int error = WriteTextFileAtomic(request, {GetDateText()});
      error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(request) + ": cannot write");
  // Halt ends the program, so the request must be on disk and the port closed before it is called.
  ClosePort();
  Halt(1);
}

// Collects the application in a dialog and publishes it as a message to the sysop of the poll
// server. True means that the packet was written; missing settings, no server or a cancelled
// dialog give false.
bool ApplyAsPointOrNode(const NodeSettings& node) {
  const std::optional<TPollSettings> poll = PollSettingsOf(node);
  if (!poll || Application == nullptr)
    return false;
  const std::string server = Trim(poll->PollServer.Get());
  const std::string ownNode = Trim(poll->OwnNode.Get());
  if (server.empty()) {
    ErrorBox("Kein Poll-Server eingetragen !!");
    return false;
  }
  TApplicationData data = ZeroRecord<TApplicationData>();
  data.NodeName = ownNode.substr(0, 8);
  data.SysopName = node.Setup.SysopName.Get();
  // The dialog is built anew in each round while the data lives outside the loop, so after an
  // invalid name the sysop finds the other entries as typed.
  for (;;) {
    auto dialog = std::make_unique<TDialog>(TRect(3, 2, 77, 19),
                                            "POINT/NODE-ANTRAG an " + server);
    const std::vector<TextField> fields = {
        {"Gewünschter Name:"_cp, 8}, {"Sysop:", 30},
        {"Straße:"_cp, 40},          {"PLZ/Ort:", 40},
        {"Telefon (Daten):", 20},    {"Telefon (Sprache):", 20},
        {"Bemerkung:", 60}};
    // Seven rows from 2 to 8, in the order of TApplicationData; the radio group inserted
    // afterwards fills Kind.
    for (std::size_t i = 0; i < fields.size(); ++i)
      AddInputLine(*dialog, 22, 2 + static_cast<int>(i), fields[i].MaxLen,
                   std::min(fields[i].MaxLen, 48) + 2, 2, fields[i].Label);
    AddCluster<TRadioButtons>(*dialog, TRect(22, 11, 40, 13),
                              "A~n~trag als:", {"POINT", "NODE"});
    AddButtons(*dialog, ButtonRow{.Row = 14, .Column = 22, .Gap = 2},
               {{"~A~bschicken", cmOK}, {"Abbre~c~hen", cmCancel}});
    dialog->SelectNext(false);
    dialog->SetRecord(data);
    if (Application->ExecView(*dialog) != cmOK || !dialog->GetRecord(data))
      return false;
    // The trimmed name in capitals is the one checked and sent; the typed form stays in the
    // dialog's data.
    const std::string name = UpperCaseText(Trim(data.NodeName.Get()));
    if (!IsValidSystemName(name)) {
      ErrorBox("Ungültiger Name (1 bis 8 Zeichen) !!"_cp);
      continue;
    }
    const std::string kind = data.Kind.Get() == 1 ? "NODE" : "POINT";
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Antrag als", kind},
        {"Name", name},
        {"Box", node.Setup.BoxName.Get()},
        {"Sysop", data.SysopName.Get()},
        {"Straße"_cp, data.Street.Get()},
        {"PLZ/Ort", data.Town.Get()},
        {"Telefon (Daten)", data.DataPhone.Get()},
        {"Telefon (Sprache)", data.VoicePhone.Get()},
        {"Bemerkung", data.Remark.Get()}};
    std::string body = kind + "-ANTRAG\r\n\r\n";
    // 18 columns are one more than the longest label, "Telefon (Sprache)", so the colons line up.
    for (const auto& [label, value] : rows)
      body += PadRight(label, 18) + ": " + value + "\r\n";
    // The address at the own node uses the name from the poll settings, not the name applied for,
    // which appears in the subject and the body.
    const std::string message =
        MakeLocalTextMessage(node, "SYSOP@" + server, kind + "-ANTRAG " + name,
                             "SYSOP@" + ownNode, body);
    // The packet is published before the box reports success; an error raises a run-time error
    // instead.
    auto packet = PublishPacket("\\TORVEL\\NET_TMP", message);
    if (!packet)
      RaiseRunTimeError(packet.Error(),
                        "\\TORVEL\\NET_TMP: packet not written");
    MessageBox("Antrag wurde an den Server versand.",
               mfInformation | mfOKButton);
    return true;
  }
}

// --- Mailbox database and order system
// ----------------------------------------------

void ManageMailboxDatabase(const NodeSettings& node) {
  // The function only describes the file, its columns, fields, order and check; ManageRecordFile
  // does the reading, editing and locked writing.
  RecordFileEditor<TMailboxRecord> editor;
  editor.Path = ProgramFileOf(node, kMailboxDatabaseName);
  editor.Title = "MAILBOX-DATENBANK";
  editor.Header =
      PadRight("Mailbox", 30) + " " + PadRight("Telefon", 20) + " PLZ/Ort";
  // The words of the caller module that fills the database.
  editor.Fields = {{"Mailbox-Name:", 50},
                   {"SYSOP (Realname):", 50},
                   {"CO-SYSOP:", 50},
                   {"NETZ(e):", 50},
                   {"Mailbox-Nummer:", 50},
                   {"PLZ + Ort:", 50},
                   {"Maximale Baudrate:", 50},
                   {"Onlinezeiten:", 50},
                   {"Soft. für welche Compis:"_cp, 50},
                   {"Spezial-Gebiet(e):", 50},
                   {"Online seit (Datum/Jahr):", 50},
                   {"BBS-Software:", 50}};
  editor.Line = [](const TMailboxRecord& box) {
    return PadRight(box.Name.Get(), 30) + " " + PadRight(box.Phone.Get(), 20) +
           " " + box.Place.Get();
  };
  // Sorting ignores case, so names stored in mixed case by other means still compare like those in
  // capitals.
  editor.SortKey = [](const TMailboxRecord& box) {
    return UpperCaseText(box.Name.Get());
  };
  editor.Check = [](TMailboxRecord& box) {
    // A name of blanks counts as missing. The check runs before the record is sorted in, so the
    // place is found with the name in its final form.
    if (Trim(box.Name.Get()).empty()) {
      ErrorBox("Der Name der Mailbox fehlt !!");
      return false;
    }
    // The caller module enters the names in capitals.
    box.Name = UpperCaseText(box.Name.Get());
    return true;
  };
  ManageRecordFile(editor);
  ChangeToProgramDir(node.NodeDrive + ":\\TORVEL\\PROGRAMM");
}

// No sort key is set, so new suppliers go to the end and edited ones keep their place.
void ManageSuppliers(const NodeSettings& node) {
  RecordFileEditor<TSupplierRecord> editor;
  editor.Path = ProgramFileOf(node, kSupplierFileName);
  editor.Title = "BESTELLSYSTEM: ANBIETER";
  editor.Header = PadRight("Anbieter", 50) + " " + PadRight("Mail", 20);
  editor.Fields = {
      {"Anbieter:", 50}, {"Mail-Adresse:", 20}, {"Datei-Kürzel:"_cp, 3}};
  editor.Line = [](const TSupplierRecord& supplier) {
    return PadRight(supplier.Name.Get(), 50) + " " +
           PadRight(supplier.MailAddress.Get(), 20) + " " +
           supplier.FileCode.Get();
  };
  editor.Check = [](TSupplierRecord& supplier) {
    // The code becomes part of file names, so " ab " is stored as "AB" before anything is built
    // from it. A code of blanks or of more than three characters is refused.
    const std::string code = UpperCaseText(Trim(supplier.FileCode.Get()));
    if (Trim(supplier.Name.Get()).empty() || !IsValidFileCode(code)) {
      ErrorBox("Name oder Datei-Kürzel (1 bis 3 Zeichen) ungültig !!"_cp);
      return false;
    }
    supplier.FileCode = code;
    return true;
  };
  ManageRecordFile(editor);
}

// Works in two steps, since the groups of a supplier lie in a file of their own: choose the
// supplier, then edit that file with the common record editor.
void ManageGoodsGroups(const NodeSettings& node) {
  auto suppliers =
      ReadRecordFile<TSupplierRecord>(ProgramFileOf(node, kSupplierFileName));
  if (!suppliers)
    return;
  std::vector<std::string> lines;
  for (const TSupplierRecord& supplier : *suppliers)
    lines.push_back(supplier.Name.Get());
  const ListWindowResult chosen =
      RunListWindow("BESTELLSYSTEM: ANBIETER wählen"_cp, "", lines,
                    {{"~A~uswahl", 2, 1}, {"~Z~urück"_cp, 20, 2}});
  // Without suppliers there is no line to take, and Selected would be -1.
  if (chosen.Escaped || chosen.Button != 1 || suppliers->empty())
    return;
  const TSupplierRecord& supplier =
      (*suppliers)[static_cast<std::size_t>(chosen.Selected)];
  // The stored code is checked again as it stands, without trimming or capitals, because the file
  // name is built from the record and not from a corrected copy.
  if (!IsValidFileCode(supplier.FileCode.Get())) {
    ErrorBox("Datei-Kürzel des Anbieters ungültig: "_cp +
             supplier.FileCode.Get());
    return;
  }
  RecordFileEditor<TGoodsGroupRecord> editor;
  editor.Path = ProgramFileOf(node, GoodsGroupFileName(supplier));
  editor.Title = "BESTELLSYSTEM: WARENGRUPPEN von " + supplier.Name.Get();
  editor.Header = PadRight("Warengruppe", 20) + " Artikel-Datei";
  editor.Fields = {{"Warengruppe:", 20}, {"Endung Artikel-Datei:", 3}};
  // Captured by value below, so the line formatter holds its own copy of the code and does not
  // rely on the list of suppliers.
  const std::string code = supplier.FileCode.Get();
  editor.Line = [code](const TGoodsGroupRecord& group) {
    return PadRight(group.Name.Get(), 20) + " " + code + "." +
           group.ArticleFileExt.Get();
  };
  editor.Check = [](TGoodsGroupRecord& group) {
    // The extension is put in capitals before it is compared, so "war" is refused like "WAR".
    const std::string ext = UpperCaseText(Trim(group.ArticleFileExt.Get()));
    // WAR is the file of the groups themselves.
    if (Trim(group.Name.Get()).empty() || !IsValidFileCode(ext) ||
        ext == "WAR") {
      ErrorBox("Name oder Endung (1 bis 3 Zeichen) ungültig !!"_cp);
      return false;
    }
    group.ArticleFileExt = ext;
    return true;
  };
  ManageRecordFile(editor);
}

// --- Board routine
// ------------------------------------------------------------------

void OpenBoardRoutine(char drive, std::string_view directory, int small) {
  // The directory comes from a board record named in the task file: only
  // one plain directory name below \TORVEL\BRETTER is opened.
  const std::string dir = Trim(directory);
  // Both parts go into a path, so a name with separators or a drive that is no letter ends here
  // without a box. The cast is needed because isalpha is undefined for negative values, which
  // characters above 127 can have where char is signed.
  if (!IsValidSystemName(dir) ||
      !std::isalpha(static_cast<unsigned char>(drive)))
    return;
  const std::string boardDir =
      std::string(1, drive) + ":\\TORVEL\\BRETTER\\" + dir;
  // Read once, before the loop, so the view keeps this state until it is closed. A directory
  // without a contents file gives an empty list.
  auto entries = ReadRecordFile<TFileEntry>(boardDir + "\\TORVEL.TVL");
  if (!entries)
    return;
  // The caller's number is the line focused first; the list box holds it inside the list.
  int focus = small;
  for (;;) {
    std::vector<std::string> lines;
    for (const TFileEntry& entry : *entries)
      lines.push_back(PadRight(entry.FileName.Get(), 12) + " " +
                      PadLeft(entry.SizeText.Get(), 8) + " " +
                      PadRight(entry.UploadDate.Get(), 10) + " " +
                      PadLeft(entry.Downloads.Get(), 5) + " " +
                      entry.Description[0].Get());
    ListWindowLayout layout;
    layout.StartFocus = focus;
    const ListWindowResult chosen = RunListWindow(
        "BRETT-INHALT: " + boardDir,
        PadRight("Datei", 12) + " " + PadLeft("Bytes", 8) + " " +
            PadRight("Datum", 10) + " " + PadLeft("DLs", 5) + " Beschreibung",
        lines, {{"~B~eschreibung", 2, 1}, {"~Z~urück"_cp, 22, 2}}, layout);
    // An empty list ends the view too, because the index below would be -1.
    if (chosen.Escaped || chosen.Button != 1 || entries->empty())
      return;
    // Returning from the description puts the focus back on the same file.
    focus = chosen.Selected;
    const TFileEntry& entry = (*entries)[static_cast<std::size_t>(focus)];
    std::vector<std::string> text = {"Request-Name: " + entry.RequestName.Get(),
                                     "Uploader....: " + entry.Uploader.Get(),
                                     "Upload......: " + entry.UploadDate.Get() +
                                         " " + entry.UploadTime.Get(),
                                     ""};
    // Blank description lines are left out, so the text closes up and a file without a description
    // shows just the lines above.
    for (const auto& line : entry.Description)
      if (!line.Get().empty())
        text.push_back(line.Get());
    RunListWindow("DATEI: " + entry.FileName.Get(), "", text,
                  {{"~Z~urück"_cp, 3, 1}});
  }
}

}  // namespace torvel
