/*
 * Links command numbers to the routines behind them, for the menus, the status line and the posted
 * start-up task alike. TConsoleApp::HandleEvent passes a number to RunConsoleCommand, which looks
 * it up in the table and calls the routine found. A routine takes no arguments, so the lambdas in
 * the table supply them: the node, file names, titles, questions and help contexts. The few
 * helpers above the table serve entries that need more than one call or a shared form.
 */
#include "console/app/console_commands.h"

#include <algorithm>

#include "call/call_state.h"
#include "console/app/console_mail.h"
#include "console/app/console_services.h"
#include "console/app/console_state.h"
#include "console/app/startup_tasks.h"
#include "console/dialogs/console_dialogs.h"
#include "console/mailer/mail_writer.h"
#include "console/mailer/sysop_mailbox.h"
#include "console/systems/board_admin.h"
#include "console/systems/cdrom_dialogs.h"
#include "console/systems/net_admin_dialogs.h"
#include "console/systems/port_dialogs.h"
#include "console/systems/setup_dialogs.h"
#include "console/systems/systems.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Opens the file through the Services() hook rather than a direct call, which lets another viewer
// be put in its place.
void View(std::string_view file) {
  Services().OpenTextViewer(file);
}

void Edit(std::string_view file, std::string_view title, uint16_t helpCtx) {
  EditTextFileWindow(file, title, helpCtx);
}

// Puts only the drive letter in front, so the path must bring its own colon: with drive C,
// ":\\TORVEL\\PROGRAMM\\NODES.DBF" becomes "C:\\TORVEL\\PROGRAMM\\NODES.DBF".
std::string OnNodeDrive(std::string_view path) {
  return std::string(1, NodeDrive()) + std::string(path);
}

// The origin lines are edited in their record and kept in the console's
// copy as well, for the mail written in this run.
void EditOriginLines() {
  // The record starts zeroed and the result of the first read is not tested, so the editor opens
  // even when there is no file to read.
  TOriginRecord origin = ZeroRecord<TOriginRecord>();
  ReadOriginFile(kOriginFileName, origin);
  EditOrigin(origin);
  // Reading again after the edit gives the console what now stands in the file. If that read
  // fails, Console().Origin keeps its earlier contents.
  if (ReadOriginFile(kOriginFileName, origin))
    Console().Origin = RecordToBytes(origin);
  // Comes after the copy, so that the writer is installed with the new origin lines already in
  // place. It runs whether or not the read succeeded.
  InstallConsoleMailWriter();
}

// The user administration writes mail as the sysop and leaves the
// console's user record with the sysop again.
void UserAdministrationCommand() {
  // The administration gets the mail writer as a callback and calls it with the chosen recipient,
  // so it does not depend on the console's mail code itself.
  ShowUserAdministration(ConsoleNode(), [](const std::string& recipient) {
    WritePrivateMail(recipient, "");
  });
  // Done after the administration has returned, since it may leave another user's name in the
  // record. At most 30 characters are taken; a shorter name is kept whole.
  CallState().User.UserName = ConsoleNode().Setup.SysopName.Get().substr(0, 30);
}

void ManageSystemsCommand() {
  // The text editor is handed in as a callback, so files opened from the systems dialog get the
  // same editing window as the table's Edit entries.
  ManageSystems(ConsoleNode(),
                [](const std::string& path, const std::string& title,
                   uint16_t helpCtx) { Edit(path, title, helpCtx); });
}

// One line per command number; numbers not here do nothing.
const std::vector<ConsoleCommandEntry> kTable = {
    {100, OpenCatalogueFile},
    {102, [] {}},
    {103, RunStartupTasks},
    {104, [] { Services().ShowAboutBox(); }},
    {106, [] { EditModemSetup(ConsoleNode()); }},
    {107, [] { EditBoxSetup(ConsoleNode()); }},
    {108, DosShell},
    {109, [] { EditTransferProtocols(ConsoleNode()); }},
    {110, [] { OpenBoardManagement(ConsoleNode()); }},
    {111, Standby},
    {114, [] { OpenCdromManagement(ConsoleNode()); }},
    {115, UserAdministrationCommand},
    {112, ShowGeonetCommands},
    {113, LocalLogin},
    {118, PaintSysopScreen},
    {119, PaintLogoffScreen},
    {120,
     [] {
       // The path names no drive, unlike those built by OnNodeDrive. The _cp text is evaluated
       // when the command runs, not when the table is built.
       Edit("\\TORVEL\\MENUES\\HAUPTMEN.KEY",
            "Tastenbelegung für das EINTASTEN-Hauptmenü"_cp, 36);
     }},
    {121, PaintMainMenuScreen},
    {122, WriteDailyCallerReport},
    {123, [] { ShowUserApplications(ConsoleNode()); }},
    {124, [] { View("NEU.TXT"); }},
    {125, ListBoardDirectories},
    {126, WriteTotalCallerReport},
    {127, [] { Edit("WERBUNG.!!!", "Die eigene Text-Mailbox-Werbung", 52); }},
    {128, WriteUserInterfaceList},
    {129, [] { View("Support.txt"); }},
    {130, SysopLogin},
    {131, ReorganiseNetBoardsCommand},
    {132, [] { EditAnsiScreens(ConsoleNode()); }},
    {133, [] { View("HANDBUCH.TXT"); }},
    {134, [] { EditConnectionInfo(ConsoleNode()); }},
    {136, [] { SetNetBoardsGlobally(ConsoleNode()); }},
    {137, DeleteNetBoards},
    {138, [] { EditNetBoardDefaults(ConsoleNode()); }},
    {139,
     [] {
       EditTwoColumnList("CHANGE.TVL", "Mails umleiten...", "",
                         "Alter Empfänger:"_cp, "Neuer Empfänger:"_cp, 85);
     }},
    {140,
     [] {
       EditTwoColumnList(
           "EGATES.TVL", "eMail GATES", "",
           "Zeichen (z. B. .de):", "GATE-Adresse (z. B. @UUCP):", 86);
     }},
    {141,
     [] {
       // Shows the log first and asks the question afterwards; commands 162, 185, 230 and 236 work
       // the same way with their own file and question.
       ViewLogWithDeletion("POLLPROT.TVL",
                           "Wollen Sie das Poll-Protokoll löschen ?"_cp);
     }},
    {142, RequestOrderableBoards},
    {144, [] { EditNetworkPorts(ConsoleNode()); }},
    {145, [] { EditColourSetting(ConsoleNode()); }},
    {147, RequestOrderedBoards},
    {148,
     [] {
       // Built when the command runs, so the path follows the drive that NodeDrive returns at that
       // time.
       EditTextList(OnNodeDrive(":\\TORVEL\\PROGRAMM\\BADNAMES.INI"),
                    "Filter für gesperrte Usernamen"_cp, "~U~sername:", 62);
     }},
    {150, [] { Edit("TVLSUFIX.TVL", "Einstellungen für den Viewer"_cp, 47); }},
    {151, WriteBoardBranchList},
    {152, [] { EditPortAddresses(ConsoleNode()); }},
    {153, [] { EditDirectoryCounter(ConsoleNode()); }},
    {154, [] { EditExternalSettings(ConsoleNode()); }},
    {155, CompleteReorganisation},
    {156, [] { View("BERICHT.TVL"); }},
    {157, DeleteBoardsByName},
    {158, EditOriginLines},
    {159, [] { ManageNetBoards(ConsoleNode()); }},
    {160, [] { RequestPoll(ConsoleNode()); }},
    {162,
     [] {
       ViewLogWithDeletion("NET_BIN.TVL",
                           "Wollen Sie das NET-BIN-Protokoll löschen ?"_cp);
     }},
    {163, CheckMailboxDatabaseCommand},
    {164, [] { Edit("SERIENB.TVL", "Vorlage für den Serienbrief"_cp, 0); }},
    {165, RunFormLetterDialog},
    {172, [] { EditNetStandardSettings(ConsoleNode()); }},
    {173, [] { EditSwitches(CallState().Switches); }},
    {174, ShowSysopMailbox},
    {175, [] { ShowNetBoxes(OnNodeDrive(":\\TORVEL\\PROGRAMM\\NODES.DBF")); }},
    {178, SearchUser},
    {181, [] { SetBoardsGlobally(ConsoleNode()); }},
    {182, WriteMonthlyCallerReport},
    {184, [] { ManagePollServers(ConsoleNode()); }},
    {185,
     [] { ViewLogWithDeletion("REASON.TVL", "CHAT-Protokoll löschen ?"_cp); }},
    {187, [] { EditExternalPrograms(ConsoleNode()); }},
    {188, RunCompleteReorganisation},
    {189,
     [] {
       // Here the file name itself holds an umlaut, so it needs the _cp literal just as the
       // displayed texts do.
       EditTextList("SPRÜCHE.TVL"_cp, "Der Spruch des Tages...",
                    "~S~pruch:", 48);
     }},
    {190, [] { View("RUNTIME.TXT"); }},
    {192, ExpirePrivateMailCommand},
    {193, PaintBeforeLogoffScreen},
    {194, [] { EditSystemEvents(ConsoleNode()); }},
    {199, [] { View("REQUEST.TVL"); }},
    {200, FaxViewer},
    {201, [] { View("DOWNLOAD.TVL"); }},
    {202, [] { DeleteCallLog(ConsoleNode()); }},
    {203, ManageSystemsCommand},
    {204, [] { ManageMailboxDatabase(ConsoleNode()); }},
    {205, [] { ApplyAsPointOrNode(ConsoleNode()); }},
    {209, [] { ChooseSystemBoards(ConsoleNode()); }},
    {210, [] { View("GEONET.TXT"); }},
    {211, [] { View("UPLOAD.TVL"); }},
    {212, EditDatabaseAreas},
    {213, ShowDatabaseMenu},
    {214, [] { SetSwitchesOfBoards(ConsoleNode()); }},
    {215, NewsProgram},
    {216, ListUserAddresses},
    {217, DeleteSysopSystemMail},
    {218, [] { Edit("LOGIN.INI", "EXTERNE PROGRAMME beim LOGIN", 39); }},
    {219, [] { Edit("LOGOFF.INI", "EXTERNE PROGRAMME beim LOGOFF", 39); }},
    {220, [] { EditDorinfoDefaults(ConsoleNode()); }},
    {222,
     [] {
       // The counts have to be written before the viewer opens, or it would show the list of an
       // earlier run.
       WriteDownloadCounts(ConsoleNode());
       View(kDownloadCountsFileName);
     }},
    {223, [] { ManageSuppliers(ConsoleNode()); }},
    {224, [] { ManageGoodsGroups(ConsoleNode()); }},
    {225, ProgramSearch},
    {226, TerminalProgram},
    {229, [] { Edit("BOX.INI", "Einrichten von Spezialzugängen"_cp, 125); }},
    {230,
     [] {
       ViewLogWithDeletion("GEONET.TVL", "GEONET-Protokoll löschen ?"_cp);
     }},
    {231,
     [] {
       Edit("CONFIG.TVL", "Script-Einstellungen: >>> Siehe F1=HILFE <<<", 43);
     }},
    {232, Statistics},
    {233, ToggleConsoleBusy},
    {234, [] { EditMailCounter(ConsoleNode()); }},
    {235, [] { ShowPortUsage(ConsoleNode()); }},
    {236,
     [] {
       ViewLogWithDeletion("ISDN.TVL",
                           "ISDN-Einwahlnummern-Protokoll löschen ?"_cp);
     }},
    {237,
     [] {
       // The mailer's files lie in a directory of their own, so the full path is given instead of
       // a bare file name as for SERVER.INI.
       Edit(OnNodeDrive(":\\TORVEL\\MOLVARIK\\MOLVARIK.INI"),
            "Allgemeine Einstellungen des Fido-Mailers", 0);
     }},
    {238,
     [] {
       Edit(OnNodeDrive(":\\TORVEL\\MOLVARIK\\MOLVARIK.AKA"), "Fido AKAs", 0);
     }},
    {239, FidoPoll},
    {240, TorvelToFido},
    {241, FidoToTorvel},
    {242, [] { View("FIDO.TXT"); }},
    {243,
     [] {
       Edit("SERVER.INI",
            "Diese Bretter/Zweige drüfen nicht an den Server geroutet "
            "werden..."_cp,
            93);
     }},
    {244, [] { EditNetLockTimes(ConsoleNode()); }},
};

}  // namespace

// The table is constant and lives as long as the program, so callers may keep the reference and
// pointers to its entries.
const std::vector<ConsoleCommandEntry>& ConsoleCommandTable() {
  return kTable;
}

// Searches from front to back, so the entries need not be sorted: 112 stands after 115. With a
// duplicate number only the first entry would run, which is why numbers must be unique. Command
// 102 has an empty routine and gives true, while 999 has no entry and gives false.
bool RunConsoleCommand(uint16_t command) {
  const auto& table = ConsoleCommandTable();
  auto entry = std::find_if(
      table.begin(), table.end(),
      [&](const ConsoleCommandEntry& e) { return e.Command == command; });
  if (entry == table.end())
    return false;
  // True says only that an entry was found and its routine returned. A RunTimeError passes through
  // to HandleEvent, and commands that hand over to another program do not come back here.
  entry->Run();
  return true;
}

}  // namespace torvel
