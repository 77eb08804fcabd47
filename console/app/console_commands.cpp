#include "console/app/console_commands.h"

#include <algorithm>

#include "console/app/console_services.h"
#include "console/app/startup_tasks.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

void View(std::string_view file) {
  Services().OpenTextViewer(file);
}

// The numbers of the console's dialogs, mail module and systems
// administration join the table where those routines are put in.
const std::vector<ConsoleCommandEntry> kTable = {
    {102, [] {}},
    {103, RunStartupTasks},
    {108, DosShell},
    {111, Standby},
    {113, LocalLogin},
    {118, PaintSysopScreen},
    {119, PaintLogoffScreen},
    {121, PaintMainMenuScreen},
    {124, [] { View("NEU.TXT"); }},
    {125, ListBoardDirectories},
    {129, [] { View("Support.txt"); }},
    {130, SysopLogin},
    {131, ReorganiseNetBoardsCommand},
    {133, [] { View("HANDBUCH.TXT"); }},
    {141,
     [] {
       ViewLogWithDeletion("POLLPROT.TVL",
                           "Wollen Sie das Poll-Protokoll löschen ?"_cp);
     }},
    {142, RequestOrderableBoards},
    {147, RequestOrderedBoards},
    {155, CompleteReorganisation},
    {156, [] { View("BERICHT.TVL"); }},
    {157, DeleteBoardsByName},
    {162,
     [] {
       ViewLogWithDeletion("NET_BIN.TVL",
                           "Wollen Sie das NET-BIN-Protokoll löschen ?"_cp);
     }},
    {163, CheckMailboxDatabaseCommand},
    {178, SearchUser},
    {185,
     [] { ViewLogWithDeletion("REASON.TVL", "CHAT-Protokoll löschen ?"_cp); }},
    {188, RunCompleteReorganisation},
    {190, [] { View("RUNTIME.TXT"); }},
    {192, ExpirePrivateMailCommand},
    {193, PaintBeforeLogoffScreen},
    {199, [] { View("REQUEST.TVL"); }},
    {200, FaxViewer},
    {201, [] { View("DOWNLOAD.TVL"); }},
    {210, [] { View("GEONET.TXT"); }},
    {211, [] { View("UPLOAD.TVL"); }},
    {215, NewsProgram},
    {216, ListUserAddresses},
    {217, DeleteSysopSystemMail},
    {225, ProgramSearch},
    {226, TerminalProgram},
    {230,
     [] {
       ViewLogWithDeletion("GEONET.TVL", "GEONET-Protokoll löschen ?"_cp);
     }},
    {232, Statistics},
    {233, ToggleConsoleBusy},
    {236,
     [] {
       ViewLogWithDeletion("ISDN.TVL",
                           "ISDN-Einwahlnummern-Protokoll löschen ?"_cp);
     }},
    {239, FidoPoll},
    {240, TorvelToFido},
    {241, FidoToTorvel},
    {242, [] { View("FIDO.TXT"); }},
};

}  // namespace

const std::vector<ConsoleCommandEntry>& ConsoleCommandTable() {
  return kTable;
}

bool RunConsoleCommand(uint16_t command) {
  const auto& table = ConsoleCommandTable();
  auto entry = std::find_if(
      table.begin(), table.end(),
      [&](const ConsoleCommandEntry& e) { return e.Command == command; });
  if (entry == table.end())
    return false;
  entry->Run();
  return true;
}

}  // namespace torvel
