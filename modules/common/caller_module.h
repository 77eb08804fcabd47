// The frame of the caller modules CALLSTAT, ORDERS, TVLMBD and USERAPP:
// what each does from its start to its first caller screen (command line,
// checks, hand-over files, the line) and from its last screen to its exit.
// The online mailbox starts a module as <program> <port> [<mode word>]
// after writing the hand-over files; the module takes the caller over and
// hands the node back by ending.
//
// Exit codes: 0 after a normal end, a logoff, a hang-up, a missing
// Z_USER.<port> or LOC.<port>; 1 after a configuration stop and on a
// processor below the 80286.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handover.h"

namespace torvel {

enum class CallerModuleKind {
  kCallstat,
  kOrdersOnline,
  // The stand-alone order program on a customer's own PC: local screen,
  // no line, no hand-over files, the start directory as its tree.
  kOrdersOffline,
  kTvlmbd,
  kUserapp,
};

// The port of a module's command line, once for every file name and
// command line the module builds: "001" when it is missing, cut to three
// characters, and "001" when the rest is not all digits (so no caller's
// or batch's text ever reaches a path).
std::string ModulePortFromArgument(std::string_view argument);

// What the frame hands the module's own flow.
struct CallerModule {
  CallerModuleKind Kind = CallerModuleKind::kCallstat;
  std::string Port = "001";
  // The second word of the command line as typed; modes are compared
  // exactly, case included.
  std::string Mode;
  // LOC.<port>; bytes the file lacks are 0.  ORDERS offline: local call,
  // may order.
  TCallFlags Flags{};
  // The full DOS path of the directory the module was started in; ORDERS
  // changes back to it at its end.
  std::string StartDirectory;
  // The node's line was opened (false in a local call and without modem).
  bool PortOpened = false;
};

using CallerModuleFlow = std::function<void(CallerModule&)>;

// A module's whole run: its start sequence, `flow` (the dispatch on the
// mode word and the mode's screens), its end sequence; the exit code.
// A lost carrier or a time-out inside the flow ends it with 0 through
// Logoff or HangUp, skipping the end sequence.
int RunCallerModule(int argc, char** argv, CallerModuleKind kind,
                    const CallerModuleFlow& flow);

// The steps of RunCallerModule, for the programs' tests.  `arguments` are
// the command-line words after the program name.  The start may end the
// program (Halt) with the exit codes above.
CallerModule StartCallerModule(CallerModuleKind kind,
                               const std::vector<std::string>& arguments);
// The end sequence: the caller's screen cleared, "Zurück zur Mailbox..."
// in white (CALLSTAT, TVLMBD, ORDERS online; ORDERS offline only sets the
// colour, USERAPP neither), the line closed.  The caller's record is not
// saved here: the modes that change it save it themselves.
void EndCallerModule(const CallerModule& module);

// `IsCpu286OrBetter`: every processor Linux runs on is one.
bool IsCpu286OrBetter();
// `RequireCpu286`: on an 8086 or 8088 the stop text goes to the local
// screen and the program ends with exit code 1.
void RequireCpu286(bool isCpu286OrBetter = IsCpu286OrBetter());

// LOC.<port> in the current directory, its first `count` bytes; a file
// shorter than that leaves the rest 0.  Empty when the file is missing.
std::optional<TCallFlags> ReadModuleCallFlags(std::string_view port,
                                              std::size_t count);

// ORDERS offline asks the customer's data on the PC's own console: a
// line of at most `maxLength` characters typed at the keyboard, echoed
// at the local cursor, ended with Enter.
std::string ReadConsoleLine(std::string_view prompt, std::size_t maxLength);

}  // namespace torvel
