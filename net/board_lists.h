// The list converter's lists: the server's node list NODES.DBF becomes the
// net tree as text (NODES.TVL, the end points \TORVEL\NET\ENDE., the own
// points POINTS.TVL), its board list BLISTE.DBF becomes BLISTE.TVL and
// BLISTE.TXT; the other way the box's net boards and its local nodes go
// into dBASE tables in \TORVEL\SEND for the server.
//
// The server's tables come from outside.  A table that cannot be read, or
// that yields no usable record, changes none of the lists made from it, so
// a damaged arrival never empties the net tree or the board list that the
// distribution and the outgoing filter rely on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/port_settings.h"
#include "net/board_list_file.h"

namespace torvel {

inline constexpr const char* kNodeTableName = "NODES.DBF";
inline constexpr const char* kBoardTableName = "BLISTE.DBF";
inline constexpr const char* kBoardTableSizeName = "BRETT.DAT";
inline constexpr const char* kOwnPointsFileName = "POINTS.TVL";
inline constexpr const char* kServedNodesFileName = "INFO.";
inline constexpr const char* kEndPointsFileName = "ENDE.";

// One node of NODES.DBF: its name and its server, upper-cased as the net
// tree compares them.
struct NodeTableEntry {
  std::string NodeName;
  std::string Server;
  bool operator==(const NodeTableEntry&) const = default;
};

// The nodes of a node table, in table order.  Records that do not read
// whole and records whose NODENAME or SERVER is no plain node name are
// left out; none at all when the table cannot be opened, lacks one of the
// two fields or has no usable record.
std::optional<std::vector<NodeTableEntry>> ReadNodeTable(
    std::string_view dosPath);

// The boards of a board table as BLISTE.TVL records, in table order;
// records that do not read whole are left out; none at all when the table
// cannot be opened, lacks NETZBRETT or has no record.
std::optional<std::vector<TBoardListRecord>> ReadBoardTable(
    std::string_view dosPath);

// A node name that may stand in the net tree and become a file name
// (<node>.BST, <node>.LZH): a plain DOS name of 1 to 8 characters without
// an extension.
bool IsPlainNodeName(std::string_view name);

// One line of BLISTE.TXT.
std::string BoardListTextLine(const TBoardListRecord& record);

// A note on stderr about input the converter would not take.
void ReportListProblem(std::string_view cp437);

// The lists, all in the node's \TORVEL tree.
void WriteNodesList(const NodeSettings& node);
void WriteNetEndPoints(const NodeSettings& node);
// INFO.: the nodes that `server` serves; their number.
std::size_t WriteServedNodes(const NodeSettings& node, std::string_view server,
                             const std::vector<NodeTableEntry>& nodes);
void WriteOwnPoints(const NodeSettings& node, std::string_view ownNode);
void ImportBoardList(const NodeSettings& node);
void ExportNetBoards(const NodeSettings& node);
void ExportLocalNodes(const NodeSettings& node, std::string_view ownNode);

// A new table in \TORVEL\NET_TMP (from the poll) takes the place of the
// program directory's one when it is usable; true when it did.
bool TakeOverNodeTable(const NodeSettings& node);
bool TakeOverBoardTable(const NodeSettings& node);

}  // namespace torvel
