// The routines of the console's dialogs, mail module and systems
// administration that the start-up task and the command table call.  They
// live in their own folders (console/dialogs, console/mailer,
// console/systems) and are put in here where the program is put
// together; a routine that is not there yet leaves its command without
// effect and its step of the start-up task out.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/board_contents.h"

namespace torvel {

// The data of the file-entry dialog, in its field order.
struct TFileEntryDialogData {
  std::string RequestName;                   // string[30]
  std::string Uploader;                      // string[30]
  std::string ImportTag;                     // string[8]
  std::array<std::string, 15> Descriptions;  // string[40] each
};

struct ConsoleServices {
  // The read-only viewer over a text file of the program directory.
  std::function<void(std::string_view file)> OpenTextViewer;
  // An error box with the text and OK.
  std::function<void(std::string_view text)> ShowErrorBox;
  // The text editor window over a file; true when the sysop saved it.
  std::function<bool(std::string_view file, std::string_view title,
                     int helpCtx)>
      EditTextFileWindow;
  std::function<void()> EditSwitches;
  std::function<void()> EditExternalSettings;
  std::function<void()> EditAnsiScreens;
  std::function<void()> ShowAboutBox;
  // The setup dialogs of a first start.
  std::function<void()> EditBoxSetup;
  std::function<void(std::string_view port)> EditModemSetup;
  std::function<void()> EditNetStandardSettings;
  // The file-entry dialog; true when confirmed.
  std::function<bool(TFileEntryDialogData& data)> EditFileEntry;
  // The board administration's routine for a board directory, with the
  // small number of the task file.
  std::function<void(char drive, std::string_view directory, int small)>
      OpenBoardRoutine;
  // The user search over the user file.
  std::function<void(std::string_view text)> SearchUsers;
  // The overlaid CD-ROM management given an import report.
  std::function<void(const std::vector<std::string>& fields)> CdromImported;
};

// The services of this run: the console's own ones until others are put
// in.
ConsoleServices& Services();

// The console's own forms of the services that it always has.
void InstallDefaultServices(ConsoleServices& services);

}  // namespace torvel
