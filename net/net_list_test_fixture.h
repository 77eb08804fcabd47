// For the tests of the list converter: the server's NODES.DBF and
// BLISTE.DBF written from the dBASE layout, with fields beside the ones
// the converter reads, as a server sends them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/dbase_test_fixture.h"
#include "net/net_test_fixture.h"

namespace torvel::testing {

using NodePairs = std::vector<std::pair<std::string, std::string>>;

inline const std::vector<DbfFieldSpec>& NodeTableFields() {
  static const std::vector<DbfFieldSpec> kFields = {
      {"NODENAME", 'C', 12}, {"SYSOP", 'C', 20},    {"SERVER", 'C', 12},
      {"LEVEL", 'N', 2},     {"STANDORT", 'C', 20}, {"PASSWORT", 'C', 10},
      {"LAND", 'C', 3},      {"NETZ", 'C', 5},      {"NUMMER", 'C', 12}};
  return kFields;
}

// NODES.DBF: node name and server of each node, a sysop beside them.
inline std::string NodeTableBytes(const NodePairs& nodes) {
  std::vector<DbfRecordSpec> records;
  for (const auto& [node, server] : nodes)
    records.push_back({{node, "Sysop " + node, server, "1"}});
  return DbaseIIIBytes(NodeTableFields(), records);
}

// One board of BLISTE.DBF.
struct BoardRow {
  std::string Name;
  std::string Manager = "Verwalter";
  std::string Info1 = {};
  std::string Info2 = {};
  std::string Levels = "1234";  // INHALEVEL, SCHRLEVEL, LLEVEL, NODELEVEL
};

inline const std::vector<DbfFieldSpec>& BoardTableFields() {
  static const std::vector<DbfFieldSpec> kFields = {
      {"NETZBRETT", 'C', 60}, {"MFELD", 'C', 1},     {"NEW", 'C', 1},
      {"VERWALTER", 'C', 64}, {"INFO1", 'C', 79},    {"INFO2", 'C', 90},
      {"LOKAL", 'C', 1},      {"MARKIERT", 'C', 1},  {"NODELEVEL", 'C', 1},
      {"LLEVEL", 'C', 1},     {"SCHRLEVEL", 'C', 1}, {"INHALEVEL", 'C', 1},
      {"BRETTYP", 'C', 2},    {"ANZAHL", 'N', 5}};
  return kFields;
}

inline std::string BoardTableBytes(const std::vector<BoardRow>& boards) {
  std::vector<DbfRecordSpec> records;
  for (const BoardRow& b : boards) {
    auto level = [&](std::size_t i) { return b.Levels.substr(i, 1); };
    records.push_back({{b.Name, "M", "N", b.Manager, b.Info1, b.Info2, "L", "X",
                        level(3), level(2), level(1), level(0), "NB", "42"}});
  }
  return DbaseIIIBytes(BoardTableFields(), records);
}

// A message waiting in \TORVEL\NET for the server: recipient and sender,
// no route yet, the rest as usual.
inline TestMessage OutgoingMessage(const std::string& recipient,
                                   const std::string& sender) {
  TestMessage message;
  message.Recipient = recipient;
  message.Sender = sender;
  message.Route = "";
  return message;
}

}  // namespace torvel::testing
