// The user file TVLUser.TVL in \TORVEL\PROGRAMM: one TUserRecord per user,
// kept in ascending order of the upper-cased user name.  The same record
// is the hand-over file D_USER.<port> of a call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One user.  Fields named Reserved... belong to the layout and are read by
// no program of this system; a record written back keeps them.
struct TUserRecord {
  PascalString<30> UserName;          //    0  the key, compared upper-cased
  PascalString<30> CompanyName;       //   31  "-": none
  PascalString<20> Password;          //   62  never shown or logged
  PascalString<30> RealName;          //   83
  PascalString<30> Street;            //  114
  PascalString<30> Town;              //  145  postcode and town
  PascalString<10> Birthday;          //  176  DD.MM.YYYY
  PascalString<40> FaxNumber;         //  187
  PascalString<40> PhoneNumber;       //  228
  PascalString<20> MailboxNumber;     //  269  placeholder MAILBOX_NR
  PascalString<20> Reserved290;       //  290
  PascalString<10> Salutation;        //  311  "Herr", "Frau", "Firma"
  PascalString<30> Profession;        //  322
  PascalString<30> Hobbies;           //  353
  uint8_t Level;                      //  384  0 = application pending
  I32 DailyTime;                      //  385  online seconds per day
  I32 RemainingTime;                  //  389  remaining online seconds
  U16 TariffZone;                     //  393  0 City .. 3 Fern
  PascalString<30> CustomerNumber;    //  395  order system
  PascalString<20> Interface;         //  426  "EINTASTEN" or "GEONET"
  PascalString<30> TerminalProgram;   //  447
  PascalString<40> NumberSource;      //  478
  I32 Ratio;                          //  519  download ratio in bytes
  U16 Calls;                          //  523
  uint8_t Reserved525;                //  525
  PascalString<10> ApplicationDate;   //  526  DD.MM.YYYY
  PascalString<30> Computer;          //  537
  PascalString<30> Modem;             //  568
  PascalString<30> Infos;             //  599
  PascalString<10> LastCallDate;      //  630  DD.MM.YYYY
  PascalString<8> LastCallTime;       //  641  HH:MM:SS
  PascalString<10> Protocol;          //  650  a TProtocolRecord name
  PascalString<40> Interest;          //  661
  PascalString<15> Packer;            //  702  "ARJ", "PKZIP", "LHA", "RAR"
  U16 Reserved718;                    //  718
  U16 Reserved720;                    //  720
  PascalString<78> UploadedBytes;     //  722  decimal text
  PascalString<78> DownloadedBytes;   //  801  decimal text
  PascalString<78> Reserved880;       //  880
  PascalString<50> EMail;             //  959
  PascalString<30> MobilePhone;       // 1010
  PascalString<50> BankName;          // 1041
  PascalString<30> AccountNumber;     // 1092
  PascalString<30> BankCode;          // 1123
  PascalString<20> ApplicationStamp;  // 1154  DD.MM.YYYY / HH:MM:SS
  U16 UserNumber;                     // 1175  from USER_ID.TVL
  std::array<PascalString<50>, 3> Signature;  // 1177
};

#pragma pack(pop)

static_assert(IsRecordImage<TUserRecord, 1330>);
static_assert(offsetof(TUserRecord, CompanyName) == 31);
static_assert(offsetof(TUserRecord, Password) == 62);
static_assert(offsetof(TUserRecord, RealName) == 83);
static_assert(offsetof(TUserRecord, Street) == 114);
static_assert(offsetof(TUserRecord, Town) == 145);
static_assert(offsetof(TUserRecord, Birthday) == 176);
static_assert(offsetof(TUserRecord, FaxNumber) == 187);
static_assert(offsetof(TUserRecord, PhoneNumber) == 228);
static_assert(offsetof(TUserRecord, MailboxNumber) == 269);
static_assert(offsetof(TUserRecord, Reserved290) == 290);
static_assert(offsetof(TUserRecord, Salutation) == 311);
static_assert(offsetof(TUserRecord, Profession) == 322);
static_assert(offsetof(TUserRecord, Hobbies) == 353);
static_assert(offsetof(TUserRecord, Level) == 384);
static_assert(offsetof(TUserRecord, DailyTime) == 385);
static_assert(offsetof(TUserRecord, RemainingTime) == 389);
static_assert(offsetof(TUserRecord, TariffZone) == 393);
static_assert(offsetof(TUserRecord, CustomerNumber) == 395);
static_assert(offsetof(TUserRecord, Interface) == 426);
static_assert(offsetof(TUserRecord, TerminalProgram) == 447);
static_assert(offsetof(TUserRecord, NumberSource) == 478);
static_assert(offsetof(TUserRecord, Ratio) == 519);
static_assert(offsetof(TUserRecord, Calls) == 523);
static_assert(offsetof(TUserRecord, Reserved525) == 525);
static_assert(offsetof(TUserRecord, ApplicationDate) == 526);
static_assert(offsetof(TUserRecord, Computer) == 537);
static_assert(offsetof(TUserRecord, Modem) == 568);
static_assert(offsetof(TUserRecord, Infos) == 599);
static_assert(offsetof(TUserRecord, LastCallDate) == 630);
static_assert(offsetof(TUserRecord, LastCallTime) == 641);
static_assert(offsetof(TUserRecord, Protocol) == 650);
static_assert(offsetof(TUserRecord, Interest) == 661);
static_assert(offsetof(TUserRecord, Packer) == 702);
static_assert(offsetof(TUserRecord, Reserved718) == 718);
static_assert(offsetof(TUserRecord, Reserved720) == 720);
static_assert(offsetof(TUserRecord, UploadedBytes) == 722);
static_assert(offsetof(TUserRecord, DownloadedBytes) == 801);
static_assert(offsetof(TUserRecord, Reserved880) == 880);
static_assert(offsetof(TUserRecord, EMail) == 959);
static_assert(offsetof(TUserRecord, MobilePhone) == 1010);
static_assert(offsetof(TUserRecord, BankName) == 1041);
static_assert(offsetof(TUserRecord, AccountNumber) == 1092);
static_assert(offsetof(TUserRecord, BankCode) == 1123);
static_assert(offsetof(TUserRecord, ApplicationStamp) == 1154);
static_assert(offsetof(TUserRecord, UserNumber) == 1175);
static_assert(offsetof(TUserRecord, Signature) == 1177);

struct NodeSettings;

inline constexpr const char* kUserFileName = "TVLUser.TVL";

// The names whose records are never saved back: "", "GAST", "GUEST" and
// "KEIN LOGIN", compared exactly ("Gast" is saved).
bool IsNeverSavedUserName(std::string_view name);

enum class SaveUserResult { kSaved, kNeverSaved, kNotFound };

// `SaveUserRecord`: writes a caller's record over the stored record of the
// same name in <node drive>:\TORVEL\PROGRAMM\TVLUser.TVL.  A record whose
// name matches exactly is preferred; only without one does the first name
// that is equal when upper-cased count, so saving "Anna" never overwrites
// "ANNA".  Not found: the line "*** USER: <name> nicht gefunden ***", the
// beep, 3 s, and nothing written.  The current directory is not changed.
SaveUserResult SaveUserRecord(const NodeSettings& node,
                              const TUserRecord& record);

// `UserNameTaken`: some record of TVLUser.TVL in the current directory has
// `candidate` as user name, or as company name unless that is "-", both
// compared upper-cased.
bool UserNameTaken(std::string_view candidate);

// `InsertUserRecord`: the record at its place in TVLUser.TVL in the current
// directory (behind the records of the same upper-cased name); a missing
// file is created with it.  The file is replaced whole under its lock, so
// inserts of several nodes at once lose nothing.
void InsertUserRecord(const TUserRecord& record);

// The stored record of `name` in TVLUser.TVL in the current directory:
// the one of exactly that name, else the first equal when upper-cased.
std::optional<TUserRecord> FindUserRecord(std::string_view name);

// Removes the first record of exactly the name of `record` from TVLUser.TVL
// in the current directory; false when there is none.
bool DeleteUserRecord(const TUserRecord& record);

}  // namespace torvel
