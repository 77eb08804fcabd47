/*
 * Brings the node and board lists of the net up to date and runs one list job per call, chosen by
 * the first argument. `RunNetListTool` settles the port, loads that node's settings, takes over
 * arrived tables on port 001, fills in a missing node list and then starts the job. The settings
 * must be loaded before these steps, which take their paths and node data from them.
 */
#include "net/net_list_tool.h"

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "net/board_lists.h"
#include "net/net_settings.h"
#include "net/packet_filter.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// The port becomes part of file names (TVLMODEM.<port>); a text from the
// command line or the environment that is no plain port must not.
bool IsPlainPort(std::string_view port) {
  if (port.empty() || port.size() > 3)
    return false;
  for (char c : port)
    if (!(IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return false;
  return true;
}

void TakeOverArrivedLists(const NetSettings& settings) {
  const NodeSettings& node = settings.Node;
  const std::string netTmp = settings.TreeDir("NET_TMP") + "\\";
  if (FileExists(netTmp + kNodeTableName)) {
    ShowWaitBox("Neue NODELISTE gefunden. Übernehme Daten..."_cp);
    // The two lists derived from the nodes are rewritten only when the takeover reports success.
    if (TakeOverNodeTable(node)) {
      WriteNodesList(node);
      ShowWaitBox("Erstelle Endpunkte des Netzes...");
      WriteNetEndPoints(node);
      ShowWaitBox("Erstelle Liste der eigenen POINTs...");
      WriteOwnPoints(node, settings.OwnNode());
    }
    GetScreen().TextMode(kTextModeCo80);
  }
  if (FileExists(netTmp + kBoardTableName)) {
    if (TakeOverBoardTable(node))
      ImportBoardList(node);
    GetScreen().TextMode(kTextModeCo80);
  }
}

void RunMode(std::string_view mode, NetSettings& settings) {
  const NodeSettings& node = settings.Node;
  // The mode must match exactly, in capitals; another word, or none, starts no job, and the exit
  // code is still 0.
  if (mode == "POINTS")
    WriteOwnPoints(node, settings.OwnNode());
  else if (mode == "WELT")
    WriteNetEndPoints(node);
  else if (mode == "NEW_BLISTE")
    ExportNetBoards(node);
  else if (mode == "BRETTER")
    ImportBoardList(node);
  else if (mode == "NETMAILS")
    FilterServerMail(settings);
  else if (mode == "MELT")
    ExportLocalNodes(node, settings.OwnNode());
}

}  // namespace

std::string NetListToolPort(const ProgramContext& context) {
  std::string port = context.Argument(2).substr(0, 3);
  // Only the argument is cut: 1234 becomes 123, while PORT=1234 in the environment keeps its four
  // characters, fails `IsPlainPort` and gives 001.
  if (port.empty())
    port = GetEnvValue("PORT=");
  if (port.empty())
    return "001";
  return IsPlainPort(port) ? port : "001";
}

int RunNetListTool(ProgramContext& context) {
  const std::string port = NetListToolPort(context);
  if (!FileExists("ADR&IRQ.TVL"))
    return 0;
  NetSettings settings;
  LoadPortSettings(settings.Node, port);
  if (FileExists(settings.ProgramFile("POLL.TVL")))
    settings.Poll =
        ReadFirstRecord<TPollSettings>(settings.ProgramFile("POLL.TVL"));
  ApplyNetEnvironment(settings);

  if (port == "001")
    TakeOverArrivedLists(settings);
  // Holds for every port, and comes after the takeover so that a list just written there is not
  // built twice.
  if (FileExists(settings.ProgramFile(kNodeTableName)) &&
      !IsFileNonEmpty(settings.ProgramFile("NODES.TVL")))
    WriteNodesList(settings.Node);
  RunMode(context.Argument(1), settings);
  return 0;
}

}  // namespace torvel
