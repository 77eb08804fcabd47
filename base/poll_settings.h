// POLL.TVL: the one record of the network settings, written by the
// console's settings dialog and read whole by every network program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)
struct TPollSettings {
  PascalString<8> MainServer;    //   0 root of the net
  PascalString<8> PollServer;    //   9 the server this box polls
  PascalString<30> PhoneNumber;  //  18 number dialled
  PascalString<10> OwnNode;      //  49 this box's node name
  PascalString<1> DialAttempts;  //  60 failed dials before giving up
  PascalString<20> Password;     //  62 sent after "Passwort:"
  PascalString<10> LoginName;    //  83 sent at the login prompt
  PascalString<50> InitString;   //  94 modem init command
  PascalString<10> DialCommand;  // 145 dial prefix (ATDT)
  PascalString<12> BaudText;     // 156 baud rate as decimal text
  U16 Switches;                  // 169 poll switches, bit 0 first
};
#pragma pack(pop)
static_assert(IsRecordImage<TPollSettings, 171>);
static_assert(offsetof(TPollSettings, PollServer) == 9);
static_assert(offsetof(TPollSettings, PhoneNumber) == 18);
static_assert(offsetof(TPollSettings, OwnNode) == 49);
static_assert(offsetof(TPollSettings, DialAttempts) == 60);
static_assert(offsetof(TPollSettings, Password) == 62);
static_assert(offsetof(TPollSettings, LoginName) == 83);
static_assert(offsetof(TPollSettings, InitString) == 94);
static_assert(offsetof(TPollSettings, DialCommand) == 145);
static_assert(offsetof(TPollSettings, BaudText) == 156);
static_assert(offsetof(TPollSettings, Switches) == 169);

// The poll switch bits the network programs test.
enum PollSwitch : unsigned {
  kPollAcceptEveryBoard = 0,   // also: no route or unknown-box checks
  kPollServerRunsTorvel = 2,   // wait for the server's name, not "**"
  kPollParkInSpool = 3,        // keep received packets in \TORVEL\SPOOL
  kPollDuplicateCheckById = 4  // duplicate check of board messages
};

inline bool PollSwitchSet(const TPollSettings& settings, unsigned bit) {
  return ((static_cast<unsigned>(settings.Switches.Get()) >> bit) & 1u) != 0;
}

}  // namespace torvel
