/*
 * Binds the console's replaceable routines to their standard forms. The first call of Services
 * fills one table through InstallDefaultServices and later calls return that same table, so an
 * entry replaced through the reference stays replaced. The wrappers look up the node and call
 * state when they run, not when they are installed.
 */
#include "console/app/console_services.h"

#include "call/call_state.h"
#include "console/app/console_dialogs.h"
#include "console/app/console_state.h"
#include "console/dialogs/console_dialogs.h"
#include "console/systems/cdrom_dialogs.h"
#include "console/systems/net_admin_dialogs.h"
#include "console/systems/setup_dialogs.h"

namespace torvel {

ConsoleServices& Services() {
  // The initialiser runs once, on first use. InstallDefaultServices must not call Services itself,
  // or it would re-enter this initialisation.
  static ConsoleServices services = [] {
    ConsoleServices s;
    InstallDefaultServices(s);
    return s;
  }();
  return services;
}

// SearchUsers gets no default here, so it must be tested before a call: an empty std::function
// throws.
void InstallDefaultServices(ConsoleServices& services) {
  services.OpenTextViewer = [](std::string_view file) { OpenTextViewer(file); };
  services.ShowErrorBox = [](std::string_view text) { ShowErrorBox(text); };
  services.EditTextFileWindow = [](std::string_view file,
                                   std::string_view title, int helpCtx) {
    return EditTextFileWindow(file, title, static_cast<uint16_t>(helpCtx));
  };
  services.EditSwitches = [] { EditSwitches(CallState().Switches); };
  services.EditExternalSettings = [] { EditExternalSettings(ConsoleNode()); };
  services.EditAnsiScreens = [] { EditAnsiScreens(ConsoleNode()); };
  services.ShowAboutBox = [] {
    ShowAboutBox(Console().Port, ProgramPath("TORVEL.EXE"));
  };
  services.EditBoxSetup = [] { EditBoxSetup(ConsoleNode()); };
  // The port argument is ignored; the dialog works on the console's node.
  services.EditModemSetup = [](std::string_view) {
    EditModemSetup(ConsoleNode());
  };
  services.EditNetStandardSettings = [] {
    EditNetStandardSettings(ConsoleNode());
  };
  services.EditFileEntry = EditFileEntry;
  services.OpenBoardRoutine = OpenBoardRoutine;
  services.CdromImported = [](const std::vector<std::string>& fields) {
    CdromImported(ConsoleNode(), fields);
  };
}

}  // namespace torvel
