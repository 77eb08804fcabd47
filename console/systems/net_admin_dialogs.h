// The console's net administration: the net boards of bretter.TVL, the
// board lists of the points and nodes, board switches for many boards,
// the node list of the net, the application of this box at its server,
// the commands the box understands by mail, the poll of the main server,
// the mailbox database, the suppliers and goods groups of the order
// system, and the board routine after a file import.  Every routine runs
// its windows modally on the console's desktop; the current directory is
// the node's \TORVEL\PROGRAMM.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/port_settings.h"

namespace torvel {

// --- Net boards and board lists ----------------------------------------

// `ManageNetBoards`: the window "NETZ-BRETTER" over the net boards (kinds
// NET and NBI) of bretter.TVL; a board's net fields are edited in place.
void ManageNetBoards(const NodeSettings& node);

// The board list <name>.BST with the board lines of `boards` (in that
// order) in place of its lines naming one of the `offered` boards; its
// "#ALL#", '-' and '*' lines are kept in front, then the lines of boards
// not offered.  Created when missing.
void WriteSystemBoardList(const NodeSettings& node, std::string_view system,
                          const std::vector<std::string>& offered,
                          const std::vector<std::string>& boards);

// `ChooseSystemBoards`: a point or node of NETCALL.TVL is chosen, then its
// net boards are marked in a list and written into its <name>.BST.
void ChooseSystemBoards(const NodeSettings& node);

// `SetSwitchesOfBoards`: boards of bretter.TVL are marked, then switches
// chosen that are set or cleared in all of them at once.
void SetSwitchesOfBoards(const NodeSettings& node);

// --- Lists ----------------------------------------------------------------

// One line per record of a dBASE table: its non-empty fields two blanks
// apart, cut to 78 characters; none for a missing or damaged table.
std::vector<std::string> DbaseTableLines(std::string_view dosPath);

// `ShowNetBoxes`: the window "NETZ-BOXEN" over the table (NODES.DBF).
void ShowNetBoxes(std::string_view nodesTable);

// The commands the box carries out when a system sends them by mail, one
// line each.
std::vector<std::string> GeonetCommandLines();

// `ShowGeonetCommands`: the window "GEONET-Befehle (interne)".
void ShowGeonetCommands();

// --- Poll and application ---------------------------------------------------

// `RequestPoll`: after the question, POLL.<port> is left for the net
// program and the console ends with exit code 1, so the start batch runs
// TVL_TOSS for the node; nothing when the sysop cancels.
void RequestPoll(const NodeSettings& node);

// `ApplyAsPointOrNode`: the dialog "POINT/NODE-ANTRAG"; the application
// goes as a mail to the sysop of the poll server (POLL.TVL).  True when
// it was sent.
bool ApplyAsPointOrNode(const NodeSettings& node);

// --- Mailbox database and order system ---------------------------------------

// `ManageMailboxDatabase`: the window "MAILBOX-DATENBANK" over TVLMBD.TVL;
// afterwards the current directory is \TORVEL\PROGRAMM again.
void ManageMailboxDatabase(const NodeSettings& node);

// `ManageSuppliers`: the window "BESTELLSYSTEM: ANBIETER" over
// ANBIETER.TVL.
void ManageSuppliers(const NodeSettings& node);

// `ManageGoodsGroups`: a supplier is chosen, then the window
// "BESTELLSYSTEM: WARENGRUPPEN" over its <code>.WAR.
void ManageGoodsGroups(const NodeSettings& node);

// --- Board routine
// ------------------------------------------------------------

// `OpenBoardRoutine`: the contents of the board directory
// <drive>:\TORVEL\BRETTER\<directory> (its TORVEL.TVL) in a list, the
// entry `small` focused; the entries' descriptions can be read there.
void OpenBoardRoutine(char drive, std::string_view directory, int small);

}  // namespace torvel
