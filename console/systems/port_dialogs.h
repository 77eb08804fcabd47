// The console's administration of the nodes and the box around them: the
// node list TVLPORTS.TVL, the UART table ADR&IRQ.TVL, which node uses which
// COM port, the console's colours, the timed system events, the deletion of the
// call log, the defaults of the door file DORINFO.DEF and the list of the
// download counts of the file boards. Every file is read as far as it holds
// whole records (a damaged one never stops the console) and written whole, only
// when the sysop saves.
#pragma once

#include <string_view>

#include "base/port_settings.h"

namespace torvel {

// The nodes of TVLPORTS.TVL with insert, edit and delete.  The port text
// is kept three digits long ("2" is stored "002"), since the programs find
// their node by an exact comparison, and a port is listed once only.
void EditNetworkPorts(const NodeSettings& node);

// The eight UARTs of ADR&IRQ.TVL (base address in hexadecimal, IRQ 0..7);
// the node's own COM port is named in the title.  True when saved; the
// node's port table then holds the saved one.
bool EditPortAddresses(NodeSettings& node);

// Which node uses which COM port with its speed and UART; two nodes on one
// port with a modem are marked.
void ShowPortUsage(const NodeSettings& node);

// The timed events of the box (EVENTS.TVL) with insert, edit and delete;
// a start is kept as HH:MM:SS.
void EditSystemEvents(const NodeSettings& node);

// The console's colours (FARBEN.TVL, one word: 0 colour, 1 black and
// white, 2 monochrome).  The dialog saves and shows the choice at once;
// the loader sets the stored one at the console's start (colour when the
// file is missing or holds no valid choice).
inline constexpr std::string_view kColourFileName = "FARBEN.TVL";
bool EditColourSetting(const NodeSettings& node);
void LoadColourSetting(const NodeSettings& node);

// Empties TVLLOG.TVL after the sysop's yes; true when it was emptied.
bool DeleteCallLog(const NodeSettings& node);

// DORINFO.DEF in the program directory: the thirteen lines a door program
// reads, kept as the defaults the launcher starts from.  True when saved.
inline constexpr std::string_view kDorinfoFileName = "DORINFO.DEF";
bool EditDorinfoDefaults(const NodeSettings& node);

// Writes "dows.txt" in the program directory: for every file board the
// files with their download counts, most downloaded first, and the sums.
inline constexpr std::string_view kDownloadCountsFileName = "dows.txt";
void WriteDownloadCounts(const NodeSettings& node);

}  // namespace torvel
