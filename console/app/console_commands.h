// The console's command table and the commands it carries out itself:
// lists and maintenance (board directories, board list requests to the
// server, deleting boards by name, user search, user addresses, deleting
// the sysop's system mail, the reorganisation runs), the hand-over
// commands that end the console for another program, the log views with
// deletion, and the console busy toggle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

using ConsoleCommandRoutine = void (*)();

struct ConsoleCommandEntry {
  uint16_t Command;
  ConsoleCommandRoutine Run;
};

// One entry per command number.
const std::vector<ConsoleCommandEntry>& ConsoleCommandTable();

// Runs the entry of the command; false when the table has none.
bool RunConsoleCommand(uint16_t command);

// --- lists and maintenance
void ListBoardDirectories();         // 125
void RequestOrderableBoards();       // 142
void RequestOrderedBoards();         // 147
void DeleteBoardsByName();           // 157
void SearchUser();                   // 178
void ListUserAddresses();            // 216
void DeleteSysopSystemMail();        // 217
void ReorganiseNetBoardsCommand();   // 131
void RunCompleteReorganisation();    // 188
void CheckMailboxDatabaseCommand();  // 163
void ExpirePrivateMailCommand();     // 192

// The name test of the deletion by name: the upper-cased board name
// begins with the upper-cased input; an empty input selects nothing.
bool BoardNameMatches(std::string_view upperInput, std::string_view upperName);

// The user search without the user administration: a line (name, real
// name, town) for every user one of whose name, address, telephone or
// e-mail fields holds the text, case aside.
std::vector<std::string> FindUserLines(std::string_view text);

// The request packet of commands 142 and 147 (its file name, for tests).
std::string WriteBoardListRequest(std::string_view subject);

// Log view with deletion (141, 162, 185, 230, 236).
void ViewLogWithDeletion(std::string_view file, std::string_view question);

// --- hand-over commands and the busy toggle
void Standby();                  // 111
void LocalLogin();               // 113
void SysopLogin();               // 130
void DosShell();                 // 108
void TerminalProgram();          // 226
void NewsProgram();              // 215
void PaintSysopScreen();         // 118
void PaintLogoffScreen();        // 119
void PaintMainMenuScreen();      // 121
void PaintBeforeLogoffScreen();  // 193
void FidoPoll();                 // 239
void TorvelToFido();             // 240
void FidoToTorvel();             // 241
void FaxViewer();                // 200
void CompleteReorganisation();   // 155
void ProgramSearch();            // 225
void Statistics();               // 232
void ToggleConsoleBusy();        // 233

// The program search over the file boards: the lines of LISTE.TVL for
// every entry whose file name holds the upper-cased text.
std::vector<std::string> FindProgramLines(std::string_view text);

}  // namespace torvel
