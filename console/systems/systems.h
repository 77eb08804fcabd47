// The console's administration of the systems connected to this box: the
// point and node systems that fetch their mail here (NETCALL.TVL), the
// second servers this box polls (410MULTI.TVL), and the users of the box
// (TVLUser.TVL).  Every routine runs its dialogs modally on the console's
// desktop; the current directory is the node's \TORVEL\PROGRAMM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/poll_server_file.h"
#include "base/port_settings.h"
#include "base/system_file.h"
#include "base/user_file.h"

namespace torvel {

// The console's text editor window on a text file (path, title, help
// context); the console hands in its own.
using TextFileEditor = std::function<void(
    const std::string& dosPath, const std::string& title, uint16_t helpCtx)>;

// Gets the name of the recipient and writes a private mail to that user
// from the sysop (the console's mail writer); subject empty.
using PrivateMailWriter = std::function<void(const std::string& recipient)>;

// --- Point and node systems ---------------------------------------------

// A name that may name a system's side files: 1 to 8 DOS name characters,
// no extension, no path, no wildcard, no device.
bool IsValidSystemName(std::string_view name);

// `InsertSystemRecord`: the record at its place in the node's NETCALL.TVL
// (behind the records of the same upper-cased name); a missing file is
// created with it.
void InsertSystemRecord(const NodeSettings& node, const TSystemRecord& record);

// `UpdateNameListFile`: the text file holds `name` as a line (present) or
// no line equal to it (not present); created empty when missing.
void UpdateNameListFile(std::string_view fileName, std::string_view name,
                        bool present);

// A new system's record: the amounts "0.00", the two dates today, level
// "0", everything else empty or 0.
TSystemRecord NewSystemRecord();

// The line of a system in the list of "SYSTEM-Verwaltung".
std::string SystemListLine(const NodeSettings& node,
                           const TSystemRecord& system);

// `EditSystemRecord`: the dialog "POINT/NODE-Verwaltung" over `record`,
// with the data of `panelUser` (the system's user) beside it; true when
// saved, `record` then holds what was entered, normalised.
bool EditSystemRecord(const NodeSettings& node, TSystemRecord& record,
                      const TUserRecord& panelUser,
                      const TextFileEditor& editTextFile);

// `ManageSystems`: the window "SYSTEM-Verwaltung" (console command 203).
void ManageSystems(const NodeSettings& node,
                   const TextFileEditor& editTextFile);

// --- Second servers and the multi-poll --------------------------------

// A gate name that may name a server directory \TORVEL\<gate name>: a
// valid system name that is none of the installation's own directories.
bool IsValidGateName(std::string_view name);

// `InsertPollServer`: `server` into the node's 410MULTI.TVL in sorted
// place, and its directory \TORVEL\<gate name> made; false (with the
// message box) when the gate name is empty or unusable.
bool InsertPollServer(const NodeSettings& node,
                      const TPollServerRecord& server);

// `DeletePollServer`: every record of the server's gate name taken out of
// 410MULTI.TVL, and its directory removed with the files in it.
void DeletePollServer(const NodeSettings& node,
                      const TPollServerRecord& server);

// `EditPollServer`: the dialog "MULTI-POLL: SERVER" over `server`; what
// was typed is taken back however it ends; true for "~S~peichern".
bool EditPollServer(TPollServerRecord& server);

// Writes GATPOL.INI and the node's <port>.BAT for a poll of `server`.
void WriteGatePollFiles(const NodeSettings& node,
                        const TPollServerRecord& server,
                        std::string_view eventName);

// `ManagePollServers`: the window "NET410-Multi-Poll" (console command
// 184).  "~P~ollen" ends the console with exit code 0 (Halt).
void ManagePollServers(const NodeSettings& node);

// --- Users ----------------------------------------------------------------

// The line of a user in both user lists.
std::string UserListLine(const TUserRecord& user);

// The record the sysop inserts for a new user `name`.
TUserRecord NewUserBySysop(const TSetupRecord& setup, std::string_view name);

// `ShowUserApplications`: "USERANTRÄGE:", the users of level 0 (console
// command 123).
void ShowUserApplications(const NodeSettings& node);

// `ShowUserAdministration`: "USER-VERWALTUNG:", every user (console
// command 115); "Mail" writes through `writeMail`.
void ShowUserAdministration(const NodeSettings& node,
                            const PrivateMailWriter& writeMail);

// The user editor: a dialog over the user's record at `index` in the
// node's TVLUser.TVL; true when it was saved.
bool EditUserRecord(const NodeSettings& node, std::size_t index);

// The printout of a user: the lines sent to the printer.
std::vector<std::string> UserPrintLines(const TUserRecord& user);

}  // namespace torvel
