// 410MULTI.TVL in \TORVEL\PROGRAMM: the second servers (gates) this box
// polls besides its main server, one TPollServerRecord each, in ascending
// order of the upper-cased gate name.  The console keeps the file; the
// gate poll reads the server it is told to poll from GATPOL.INI.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

struct TPollServerRecord {
  PascalString<8> OwnNode;       //   0  this box's node name there
  PascalString<1> DialAttempts;  //   9  one digit
  PascalString<22> PhoneNumber;  //  11
  PascalString<22> ServerBox;    //  34  box name in SYSTEM% addresses
  PascalString<8> GateName;      //  57  the key; names \TORVEL\<gate>
  PascalString<8> Password;      //  66  poll password, never listed
  PascalString<6> BaudRate;      //  75
  PascalString<40> InitString;   //  82
  PascalString<10> DialCommand;  // 123
  PascalString<22> Domain;       // 134  without a leading '.'
  U16 NoGating;                  // 157  bit 0: addresses left unchanged
};

#pragma pack(pop)

static_assert(IsRecordImage<TPollServerRecord, 159>);
static_assert(offsetof(TPollServerRecord, DialAttempts) == 9);
static_assert(offsetof(TPollServerRecord, PhoneNumber) == 11);
static_assert(offsetof(TPollServerRecord, ServerBox) == 34);
static_assert(offsetof(TPollServerRecord, GateName) == 57);
static_assert(offsetof(TPollServerRecord, Password) == 66);
static_assert(offsetof(TPollServerRecord, BaudRate) == 75);
static_assert(offsetof(TPollServerRecord, InitString) == 82);
static_assert(offsetof(TPollServerRecord, DialCommand) == 123);
static_assert(offsetof(TPollServerRecord, Domain) == 134);
static_assert(offsetof(TPollServerRecord, NoGating) == 157);

inline constexpr const char* kPollServerFileName = "410MULTI.TVL";
inline constexpr const char* kGatePollIniName = "GATPOL.INI";

inline bool NoGatingSet(const TPollServerRecord& server) {
  return (server.NoGating.Get() & 1u) != 0;
}

// The ten lines of GATPOL.INI for a poll of `server` from the node `port`.
std::vector<std::string> GatePollIniLines(const TPollServerRecord& server,
                                          std::string_view port);

}  // namespace torvel
