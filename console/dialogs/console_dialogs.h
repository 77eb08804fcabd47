// The console's dialogs and windows that its command table calls: the
// text viewer, the configuration text editor, the switches, the list
// editors, the externals and counters, origin and database areas, the
// caller reports, the net-lock times, the ANSI screens and the global
// board settings.  Every routine runs on the application's desktop; the
// node's settings and the console's in-memory copies (switches, origin)
// come in as arguments, so nothing here reaches into the console's
// application object.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/port_settings.h"
#include "base/switches.h"
#include "console/dialogs/origin_file.h"

namespace torvel {

// --- viewer and message boxes
// Opens the text file in a viewer window on the desktop; a file that cannot
// be opened is reported with an error box and no window is made.
void OpenTextViewer(std::string_view fileName);
// A one-line error message with an OK button, the text centred.
void ShowErrorBox(std::string_view text);
// The catalogue command: a file chosen in the file dialog opens in a
// viewer window.
void OpenCatalogueFile();

// --- configuration text editor
// Edits a text file byte for byte; true only when "Speichern" wrote it.
bool EditTextFileWindow(std::string_view fileName, std::string_view title,
                        uint16_t helpContext);
// ZUSATZ.TXT of the node's program directory.
bool EditConnectionInfo(const NodeSettings& node);

// --- switches
// The dialog over the two switch words; SCHALTER.TVL of the current
// directory is always written anew with them.
void EditSwitches(TSwitches& switches);

// --- list editors
void EditTextList(std::string_view fileName, std::string_view title,
                  std::string_view label, uint16_t helpContext);
void EditTwoColumnList(std::string_view fileName, std::string_view title,
                       std::string_view listLabel, std::string_view firstLabel,
                       std::string_view secondLabel, uint16_t helpContext);

// --- externals and counters
void EditExternalSettings(const NodeSettings& node);
void EditMailCounter(const NodeSettings& node);
void EditDirectoryCounter(const NodeSettings& node);

// --- origin, database areas, about box
// Edits ORIGIN.TVL of the current directory and the console's origin lines
// in memory.
void EditOrigin(TOriginRecord& origin);
void EditDatabaseAreas();
void ShowDatabaseMenu();
// `programPath`: the running program's own path.
void ShowAboutBox(std::string_view port, std::string_view programPath);

// --- caller reports (STATIST.TVL, shown in a viewer)
void WriteTotalCallerReport();
void WriteMonthlyCallerReport();
void WriteDailyCallerReport();
void WriteUserInterfaceList();

// --- net-lock times of the node
void EditNetLockTimes(const NodeSettings& node);

// --- ANSI screens; ends the console through the node's batch file when the
// painter is to run.
void EditAnsiScreens(const NodeSettings& node);

// --- the whole board list
void WriteBoardBranchList();
void DeleteNetBoards();
void SetNetBoardsGlobally(const NodeSettings& node);
void SetBoardsGlobally(const NodeSettings& node);

}  // namespace torvel
