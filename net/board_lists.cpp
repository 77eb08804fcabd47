/*
 * Turns the dBASE tables received from the server into the local node and board lists, and builds
 * the tables that go back to it. An arrived table is first checked and moved into the program
 * directory by the take-over functions; the list writers read it from there, so the take-over has
 * to come first. All reading goes through ReadServerTable, and a missing result makes the writers
 * return before they touch a file. Nothing is kept in memory between calls: the files carry the
 * state, among them BRETT.DAT with the size of the board table last imported.
 */
#include "net/board_lists.h"

#include <cstdio>
#include <initializer_list>

#include "base/board_file.h"
#include "base/dbase_file.h"
#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/record_access.h"
#include "base/spinner.h"
#include "base/text_routines.h"
#include "net/text_lines.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

using TableRows = std::vector<std::vector<std::string>>;

// Reads a table the way every list reader does: the count from the file's
// size, then records 1 to count.  A record that does not read whole is
// passed over; the unit would hand back the record before it again.
std::optional<TableRows> ReadServerTable(
    std::string_view dosPath, const std::vector<std::string>& fields,
    std::initializer_list<std::string_view> required) {
  // Each row holds one string per entry of `fields`, in that order, so callers pick values by
  // position. A table that opens but has no readable record gives an empty list, not nullopt;
  // callers that need at least one row must test for both.
  const int32_t count = DbfRecordCount(dosPath);
  TDbfFile table;
  table.Name = std::string(dosPath);
  if (DbfOpen(table) != kDosOk)
    return std::nullopt;
  for (std::string_view name : required)
    if (DbfFindField(table, name) == nullptr) {
      // The table is open by now, so this way out has to close it as well.
      DbfClose(table);
      return std::nullopt;
    }
  // From here the table carries the count taken from the file size, the same number that bounds
  // the loop, whatever DbfOpen had put there.
  table.RecordCount = count;
  TableRows rows;
  for (int32_t n = 1; n <= count; ++n) {
    if (DbfGoto(table, n) != kDosOk)
      continue;
    std::vector<std::string> row;
    row.reserve(fields.size());
    for (const std::string& field : fields)
      row.push_back(DbfGetField(table, field));
    rows.push_back(std::move(row));
  }
  DbfClose(table);
  return rows;
}

// Control bytes (a CR, a Ctrl-Z) in a value from the server would break
// the lines of a text list.
std::string LineSafe(std::string text) {
  // The cast matters where char is signed: CP437 letters from 0x80 up would be negative, count as
  // less than 0x20 and turn into blanks. Each control byte becomes one blank, so the columns of a
  // line stay where they are.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20)
      c = ' ';
  return text;
}

// Failure raises a run-time error instead of returning one, so code after a call can rely on the
// list being written. Since the write is atomic, the old list is still there when it fails.
void WriteListFile(const std::string& dosPath,
                   const std::vector<std::string>& lines) {
  int error = WriteTextFileAtomic(dosPath, lines);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(dosPath) + ": cannot write");
}

std::string NodeTablePath(const NodeSettings& node) {
  return ProgramFileOf(node, kNodeTableName);
}

std::string BoardTablePath(const NodeSettings& node) {
  return ProgramFileOf(node, kBoardTableName);
}

// Both a missing table and an unusable one give nullopt, but just the second is reported: having
// no table yet is a normal state. Callers return on nullopt and leave their lists alone.
std::optional<std::vector<NodeTableEntry>> ProgramNodeTable(
    const NodeSettings& node) {
  auto nodes = ReadNodeTable(NodeTablePath(node));
  if (!nodes && FileExists(NodeTablePath(node)))
    ReportListProblem(NodeTablePath(node) +
                      " holds no usable node; the net lists stay as they are");
  return nodes;
}

// The bytes of `from` become `to` (old or new, never half), then `from`
// goes.
void MoveTable(const std::string& from, const std::string& to) {
  // Reading and writing both raise on failure, so the delete is reached when the new copy is
  // complete. Until then the arrived table stays in place and the move can be repeated.
  auto bytes = ReadWholeFile(from);
  if (!bytes)
    RaiseRunTimeError(bytes.Error(), Cp437ToUtf8(from) + ": cannot read");
  int error = WriteFileAtomic(to, *bytes);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(to) + ": cannot write");
  DeleteFileIfExists(from);
}

// A table from \TORVEL\NET_TMP replaces the program directory's one when
// it is usable; a damaged one is left where it arrived.
bool TakeOverTable(const NodeSettings& node, const char* name,
                   std::string_view what,
                   bool (*isUsable)(std::string_view path)) {
  // The check runs on the file where it arrived, before the program directory is touched. A table
  // that never arrived fails it too, as it cannot be opened, and gives the same note and false.
  const std::string arrived = TreeDirectoryOf(node, "NET_TMP") + "\\" + name;
  if (!isUsable(arrived)) {
    ReportListProblem(arrived + " holds no usable " + std::string(what) +
                      "; the old " + std::string(what) + " list is kept");
    return false;
  }
  MoveTable(arrived, ProgramFileOf(node, name));
  return true;
}

void WriteTitle(std::string_view mode) {
  WriteLocalLine("DBF2TVL " + std::string(mode) + " - TORVEL-Mailboxsystem");
}

}  // namespace

// The length is that of the name part of a DOS file name, which leaves room for the callers'
// extensions. A nine-character name fails, and so does A.B, because a second dot could not follow
// when an extension is added.
bool IsPlainNodeName(std::string_view name) {
  return !name.empty() && name.size() <= 8 &&
         name.find('.') == std::string_view::npos && IsPlainDosFileName(name);
}

void ReportListProblem(std::string_view cp437) {
  std::fprintf(stderr, "DBF2TVL: %s\n", Cp437ToUtf8(cp437).c_str());
}

std::optional<std::vector<NodeTableEntry>> ReadNodeTable(
    std::string_view dosPath) {
  // NODENAME is row[0] and SERVER is row[1]. Both are required, since a node without its server
  // has no place in the tree.
  auto rows =
      ReadServerTable(dosPath, {"NODENAME", "SERVER"}, {"NODENAME", "SERVER"});
  if (!rows)
    return std::nullopt;
  std::vector<NodeTableEntry> nodes;
  std::size_t refused = 0;
  for (const auto& row : *rows) {
    // Upper case is set here once, because the writers below compare server and node names byte by
    // byte. Hub and HUB would otherwise be two nodes, and HUB would look like an end point.
    NodeTableEntry entry{UpperCaseText(row[0]), UpperCaseText(row[1])};
    // Node names end up in file names; one that is no plain name could
    // lead a path anywhere, and control bytes would break the line pairs.
    if (!IsPlainNodeName(entry.NodeName) || !IsPlainNodeName(entry.Server)) {
      ++refused;
      continue;
    }
    nodes.push_back(std::move(entry));
  }
  // One note gives the number of refused records, however many there are; the remaining nodes are
  // still used.
  if (refused > 0)
    ReportListProblem(std::string(dosPath) + ": " + std::to_string(refused) +
                      " node(s) without a plain node name left out");
  // An empty result is turned into nullopt, so that a table whose records were all refused cannot
  // lead to empty lists.
  if (nodes.empty())
    return std::nullopt;
  return nodes;
}

// The 13 field names and the row indexes below belong together: a field inserted into the list
// shifts all those after it. NETZBRETT alone is required, so a table without one of the others is
// still accepted.
std::optional<std::vector<TBoardListRecord>> ReadBoardTable(
    std::string_view dosPath) {
  auto rows = ReadServerTable(
      dosPath,
      {"NETZBRETT", "MFELD", "NEW", "VERWALTER", "INFO1", "INFO2", "LOKAL",
       "MARKIERT", "NODELEVEL", "LLEVEL", "SCHRLEVEL", "INHALEVEL", "BRETTYP"},
      {"NETZBRETT"});
  if (!rows || rows->empty())
    return std::nullopt;
  std::vector<TBoardListRecord> boards;
  for (const auto& row : *rows) {
    // The records go to disk as they lie in memory, so each starts zeroed and the bytes behind a
    // short text do not hold chance values.
    auto board = ZeroRecord<TBoardListRecord>();
    board.NetBoard = row[0];
    board.Marker = row[1];
    board.New = row[2];
    board.Manager = row[3];
    board.Info1 = row[4];
    board.Info2 = row[5];
    // The table is not asked for a third info line, so this field takes no row index and Local
    // continues with 6.
    board.Info3 = "";
    board.Local = row[6];
    board.Marked = row[7];
    board.NodeLevel = row[8];
    board.ReadLevel = row[9];
    board.WriteLevel = row[10];
    board.ContentLevel = row[11];
    board.BoardType = row[12];
    boards.push_back(board);
  }
  return boards;
}

// The name has at most 50 characters, so padding to 80 puts the first bar in column 82 and the
// content level in column 84. The levels run content, write, read, node, the reverse of the
// record, and are not padded: an empty one moves the rest to the left. LineSafe works on the
// finished line and so covers every field.
std::string BoardListTextLine(const TBoardListRecord& record) {
  return LineSafe(PadRight(record.NetBoard.Get(), 80) + " │ "_cp +
                  record.ContentLevel.Get() + " " + record.WriteLevel.Get() +
                  " " + record.ReadLevel.Get() + " " + record.NodeLevel.Get() +
                  " │ "_cp + record.Manager.Get());
}

void WriteNodesList(const NodeSettings& node) {
  auto nodes = ProgramNodeTable(node);
  if (!nodes)
    return;
  std::vector<std::string> lines;
  // Two lines per node, the name and then its server. A reader must take them in pairs, which is
  // why ReadNodeTable refuses names with control bytes that could add a line.
  for (const NodeTableEntry& entry : *nodes) {
    lines.push_back(entry.NodeName);
    lines.push_back(entry.Server);
  }
  WriteListFile(ProgramFileOf(node, "NODES.TVL"), lines);
}

// The comparison is exact and the entries are in upper case, so `server` must be too. The file is
// made anew on each call and exists, empty, even when the result is 0.
std::size_t WriteServedNodes(const NodeSettings& node, std::string_view server,
                             const std::vector<NodeTableEntry>& nodes) {
  std::vector<std::string> served;
  for (const NodeTableEntry& entry : nodes)
    if (entry.Server == server)
      served.push_back(entry.NodeName);
  // INFO. is only the work file of the end-point search: no sync needed.
  const std::string path = ProgramFileOf(node, kServedNodesFileName);
  auto writer = TextWriter::Create(path);
  if (!writer)
    RaiseRunTimeError(writer.Error(), Cp437ToUtf8(path) + ": cannot write");
  for (const std::string& name : served)
    writer->WriteLine(name);
  writer->Close();
  return served.size();
}

// A node is an end point when no entry names it as server. With HUB under ROOT, and P1 and P2
// under HUB, the count is 2 for HUB and 0 for P1 and P2, so ENDE. gets P1 and P2. ROOT is not
// looked at unless it has an entry of its own. INFO. is overwritten in each round and finally
// holds the result for the last node.
void WriteNetEndPoints(const NodeSettings& node) {
  WriteNodesList(node);
  auto nodes = ProgramNodeTable(node);
  if (!nodes)
    return;
  std::vector<std::string> endPoints;
  for (const NodeTableEntry& entry : *nodes) {
    ShowWaitBox("Prüfe: "_cp + entry.NodeName + " ob dieses ein Server ist...");
    if (WriteServedNodes(node, entry.NodeName, *nodes) == 0)
      endPoints.push_back(entry.NodeName);
  }
  WriteListFile(TreeDirectoryOf(node, "NET") + "\\" + kEndPointsFileName,
                endPoints);
}

void WriteOwnPoints(const NodeSettings& node, std::string_view ownNode) {
  auto nodes = ProgramNodeTable(node);
  if (!nodes)
    return;
  // The own name comes from the caller in any case and must match the upper-cased entries. If the
  // table is usable but lists no point of this node, the file is written empty.
  const std::string own = UpperCaseText(ownNode);
  std::vector<std::string> points;
  for (const NodeTableEntry& entry : *nodes)
    if (entry.Server == own)
      points.push_back(entry.NodeName);
  WriteListFile(ProgramFileOf(node, kOwnPointsFileName), points);
}

void ImportBoardList(const NodeSettings& node) {
  const std::string listPath = ProgramFileOf(node, kBoardListFileName);
  const std::string sizePath = ProgramFileOf(node, kBoardTableSizeName);
  // Without the list the remembered size says nothing. Deleting it makes the comparison below
  // fail, so the list is built again even from an unchanged table.
  if (!FileExists(listPath))
    DeleteFileIfExists(sizePath);
  WriteLocalLine("... BRETTER ...");
  const std::string size = std::to_string(GetFileSize(BoardTablePath(node)));
  if (FileExists(sizePath)) {
    // The size is compared as text with the first line. A size file that is unreadable, empty or
    // different leads to a new import.
    auto lines = ReadTextLines(sizePath);
    if (lines && !lines->empty() && lines->front() == size)
      return;  // the list is current
  }
  WriteLocalLine("Anzahl der Bretter: " +
                 std::to_string(DbfRecordCount(BoardTablePath(node))));
  WriteLocalLine(std::string(19, '~'));
  WriteLocalLine("Übernehme Netzbretter..."_cp);
  WriteLocalLine("");
  auto boards = ReadBoardTable(BoardTablePath(node));
  if (!boards) {
    ReportListProblem(BoardTablePath(node) +
                      " holds no usable board; the board list stays as it is");
    return;
  }
  std::vector<std::string> text;
  // One loop shows the boards on the local screen and collects the text lines, so BLISTE.TXT has
  // the same order as BLISTE.TVL. No list file is touched until it is through.
  for (std::size_t i = 0; i < boards->size(); ++i) {
    const TBoardListRecord& board = (*boards)[i];
    WriteLocalLine(PadRight(std::to_string(i + 1), 4) + ": " +
                   board.NetBoard.Get());
    if (!board.Info1.Empty())
      WriteLocalLine(board.Info1.Get());
    if (!board.Info2.Empty())
      WriteLocalLine(board.Info2.Get());
    WriteLocalLine(std::string(75, '-'));
    text.push_back(BoardListTextLine(board));
  }
  // The size goes last: a run cut short leaves the list to be made again.
  int error = WriteAllRecordsAtomic(listPath, *boards);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(listPath) + ": cannot write");
  WriteListFile(ProgramFileOf(node, kBoardListTextName), text);
  WriteListFile(sizePath, {size});
  WriteLocalLine("Gesamt-Bretter: " + std::to_string(boards->size()));
  WriteLocalLine("");
  GetScreen().TextMode(kTextModeCo80);
}

void ExportNetBoards(const NodeSettings& node) {
  WriteTitle("NEW_BLISTE");
  TDbfFile source;
  source.Name = BoardTablePath(node);
  // The present board table serves as the pattern for the new one, so without it there is nothing
  // to export. The size test sorts out an empty file before it is opened.
  if (GetFileSize(source.Name) <= 0 || DbfOpen(source) != kDosOk) {
    WriteLocalLine("Keine BLISTE gefunden !!");
    SleepMilliseconds(2000);
    return;
  }
  WriteLocalLine("- Erstelle neue BLISTE.DBF für NODE/POINT"_cp);
  TDbfFile table;
  uint16_t created =
      DbfCreate(table, TreeDirectoryOf(node, "SEND") + "\\" + kBoardTableName,
                source.Fields);
  // The source has to stay open up to here, as its field list describes the table being created.
  // It is closed before the result is looked at, so both ways on leave it closed.
  DbfClose(source);
  if (created != kDosOk) {
    ReportListProblem(table.Name + ": cannot be created (error " +
                      std::to_string(created) + ")");
    return;
  }
  // The position is taken once before the loop, so that the spinner turns in one place instead of
  // moving along the line.
  const int column = GetScreen().WhereX();
  const int row = GetScreen().WhereY();
  int phase = 0;
  for (const TBoardRecord& board : ReadRecordsIfPresent<TBoardRecord>(
           ProgramFileOf(node, kBoardFileName))) {
    // Drawn before the filter, so it also moves while boards of other kinds are passed over.
    DrawSpinner(phase, column, row);
    if (board.Kind != kBoardNet)
      continue;
    // Four fields are filled from the board record, and DbfAppend then adds them as one table
    // record. The puts must come before the append.
    DbfPutField(table, "NETZBRETT", BoardNameOf(board));
    DbfPutField(table, "VERWALTER", board.Manager.Get());
    DbfPutField(table, "INFO1", board.Info1.Get());
    DbfPutField(table, "INFO2", board.Info2.Get());
    DbfAppend(table);
  }
  // Back to the start of the spinner's row, so the closing message is written over it.
  GetScreen().GotoXY(1, row);
  DbfClose(table);
  WriteLocalLine("- Neue BLISTE wurde erstellt...");
}

void ExportLocalNodes(const NodeSettings& node, std::string_view ownNode) {
  WriteTitle("MELT");
  TDbfFile table;
  // The table must already lie in SEND; it is opened, not created. Its records stay and the local
  // nodes are added behind them, so a second run on the same table adds them a second time.
  table.Name = TreeDirectoryOf(node, "SEND") + "\\" + kNodeTableName;
  if (DbfOpen(table) != kDosOk) {
    ReportListProblem(table.Name + ": cannot be opened (error " +
                      std::to_string(DbfError()) + ")");
    return;
  }
  // LNL.TVL gives one node name per line; a missing file gives no lines, and the table is closed
  // as it was. Blank lines are passed over, as they would become nodes without a name.
  for (const std::string& line :
       TextLinesIfPresent(ProgramFileOf(node, "LNL.TVL"))) {
    if (line.empty())
      continue;
    // These fields have no local value and are set to empty for each record, so nothing in them
    // depends on what the record held before.
    for (const char* empty : {"SYSOP", "LEVEL", "STANDORT", "PASSWORT", "LAND"})
      DbfPutField(table, empty, "");
    DbfPutField(table, "NETZ", "TVL");
    DbfPutField(table, "NODENAME", line);
    DbfPutField(table, "SERVER", ownNode);
    DbfPutField(table, "NUMMER", "LNL-NET410");
    WriteLocalLine(PadRight(line, 10) + " eingefügt..."_cp);
    DbfAppend(table);
  }
  DbfClose(table);
}

bool TakeOverNodeTable(const NodeSettings& node) {
  // The check uses the reader that the list writers use later, so a table that is accepted here is
  // one they can build from.
  return TakeOverTable(node, kNodeTableName, "node", [](std::string_view path) {
    return ReadNodeTable(path).has_value();
  });
}

bool TakeOverBoardTable(const NodeSettings& node) {
  // When the take-over fails, the function returns before the size file is deleted. The old table
  // and its list still belong together then, and the next import finds the list current.
  if (!TakeOverTable(node, kBoardTableName, "board", [](std::string_view path) {
        return ReadBoardTable(path).has_value();
      }))
    return false;
  // A new list of the same size as the old one is still a new list.
  DeleteFileIfExists(ProgramFileOf(node, kBoardTableSizeName));
  return true;
}

}  // namespace torvel
