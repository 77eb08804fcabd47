// The state of the call that every program serving a caller keeps for its
// whole run: the caller's record, the online time, the flags of the call,
// the texts the pictures and the sysop's panels show, and the display
// flags of the console.  One object per process, filled at the program's
// start; the caller I/O reads and changes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/board_file.h"
#include "base/handover.h"
#include "base/port_settings.h"
#include "base/switches.h"
#include "base/user_file.h"
#include "platform/text/record_fields.h"

namespace torvel {

// How a lost carrier ends the call at the place where it is noticed.
enum class CarrierLossEnd { kHangUp, kLogoff };

struct TCallState {
  TUserRecord User = ZeroRecord<TUserRecord>();
  int32_t RemainingSeconds = 0;  // recomputed by every CheckTime
  double LoginTime = 0.0;        // seconds since midnight
  uint8_t OnlineMinutes = 0;     // whole minutes since LoginTime
  bool TimeCheckOn = false;
  bool LocalCall = false;  // nothing goes to or comes from the modem
  bool UnlimitedTime = false;
  bool FreeDownload = false;
  std::string ConnectText;
  std::string PromptText;
  PascalString<31> DailyLoadText{};
  PascalString<31> DailyCallsText{};
  PascalString<20> MailboxName{};
  bool EventActive = false;
  PascalString<24> EventLabel{};
  PascalString<8> EventStart{};  // HH:MM:SS
  PascalString<40> EventName{};
  uint16_t EventSwitches = 0;
  bool ChatRequested = false;
  bool StatusHelpPage = false;
  bool LargeScreen = false;
  bool ChatWithoutAsking = false;
  bool ConsoleSession = false;  // the console's own local session
  uint8_t PortNumber = 1;
  std::string PortText = "001";

  // What the routines need of the program beside the call's own values:
  // the node's settings (drive, modem, setup), the box's switches and the
  // board the caller is in (null: none).
  NodeSettings Node;
  TSwitches Switches;
  const TBoardRecord* CurrentBoard = nullptr;

  // The colour number SetForeground was given last.
  uint8_t Foreground = 0;
  // The end of the call has begun: output without carrier is dropped
  // instead of ending the program a second time.
  bool Ending = false;
  CarrierLossEnd OutputCarrierLoss = CarrierLossEnd::kHangUp;
  // Guards against the time check, a chat or a forced logoff starting
  // again from an input loop they run themselves.
  bool InTimeCheck = false;
  bool InChat = false;
  bool InForcedLogoff = false;
  // The date the user panel last saw, for its step at midnight.
  std::string PanelDate;
};

TCallState& CallState();

// A fresh call state for as long as this object lives (tests).
class ScopedCallState {
 public:
  ScopedCallState();
  ~ScopedCallState();
  ScopedCallState(const ScopedCallState&) = delete;
  ScopedCallState& operator=(const ScopedCallState&) = delete;

  TCallState& State() { return state_; }

 private:
  TCallState* previous_;
  TCallState state_;
};

// The node part of a program's start: the node's settings, its port as
// number and text, and the box's switches from SCHALTER.TVL of the current
// directory (every caller program reads them, so SYSOP_DA, the logoff
// signal and the chat question follow the sysop's settings everywhere).
// The 43/50-line mode with the user panel is taken from the switch
// `LargeUserStatus` when a sysop's terminal shows the screen.
void PrepareCallState(const NodeSettings& node);

// The values of the hand-over files: the caller's record, the remaining
// seconds and the login time (which the time routines count from).
void TakeHandover(const CallHandover& handover);

// The call flags of LOC.<port> that the call's units keep: FOSSIL allowed
// and active for the serial driver, the local-call flag for the caller I/O
// and the serial driver alike.  The others are the modules' own.
void TakeCallFlags(const TCallFlags& flags);

bool IsLocalCall();

// Treats the call as local for as long as this object lives, so that a
// question for the sysop never reaches the caller.
class ScopedLocalOnly {
 public:
  ScopedLocalOnly();
  ~ScopedLocalOnly();
  ScopedLocalOnly(const ScopedLocalOnly&) = delete;
  ScopedLocalOnly& operator=(const ScopedLocalOnly&) = delete;

 private:
  bool previous_;
};

// Sets a flag of the call state for as long as this object lives.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), previous_(flag) {
    flag_ = true;
  }
  ~ScopedFlag() { flag_ = previous_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

// <node drive>:\TORVEL\PROGRAMM\<name><port> and \TORVEL\TEXTE\<name> of
// the call's node.
std::string NodeProgramFile(std::string_view name);
std::string NodePortFile(std::string_view name);
std::string NodeTextFile(std::string_view name);

}  // namespace torvel
