// The online engine BOX for one node: BOX <port> [SYSOP LOKAL | LOKAL
// LOKAL].  It waits for a caller on the node's line (or serves the console
// locally), logs the caller in against TVLUser.TVL, runs the menus and the
// caller modules, and at the end of every call saves the caller's record,
// appends the call to TVLLOG.TVL and counts it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/call_log.h"
#include "base/port_settings.h"
#include "base/program_frame.h"

namespace torvel {

// Exit codes for the node's start batch.
inline constexpr int kBoxCallEnded = 0;  // also: the sysop took the node
inline constexpr int kBoxConfigurationStop = 1;  // the line cannot be used

enum class BoxStart {
  kCall,         // a caller on the node's line
  kSysopLocal,   // SYSOP LOKAL: the sysop at the console, no password
  kCallerLocal,  // LOKAL LOKAL: a login at the console, no line
};

// The start of the words behind the port (compared without regard to
// case); anything else waits for a caller on the line.
BoxStart BoxStartOf(const std::vector<std::string>& arguments);

// What the engine keeps of the current call beside the call state.
struct BoxCall {
  BoxStart Start = BoxStart::kCall;
  std::string ConnectText;
  std::string LoginDate;       // DD.MM.YYYY
  std::string LoginTime;       // HH:MM:SS
  bool LoggedIn = false;       // the caller's record is the call's user
  int32_t LoginRemaining = 0;  // the record's remaining seconds at login
};

// The log record of a call that ends now.
TCallLogRecord MakeCallLogRecord(const BoxCall& call, std::string_view port,
                                 std::string_view userName,
                                 std::string_view logoffDate,
                                 std::string_view logoffTime);

// A stored password against a typed one: letters compared upper-cased (the
// login line upper-cases what the caller types), every byte looked at
// whatever the first difference.  An empty stored password admits nobody.
bool PasswordMatches(std::string_view stored, std::string_view typed);

// A text of outside origin (a message, a subject, a file description) as
// it may go to the caller: control bytes and the bytes the output reads as
// colour changes become blanks, so no author steers the caller's terminal.
std::string CallerSafeText(std::string_view text);

// The whole engine for one start; the exit code.
int RunBox(ProgramContext& context);

// The menus after the login (box_menus.cpp); returns when the caller
// chose to log off.
void RunMainMenu(const NodeSettings& node);

// Starts a caller module for the caller through the hand-over files and
// takes the caller's record back afterwards.
void RunCallerModule(const NodeSettings& node, std::string_view program,
                     std::string_view mode, std::string_view minimumLevel);

}  // namespace torvel
