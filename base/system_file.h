// NETCALL.TVL in \TORVEL\PROGRAMM: the point and node systems that fetch
// their mail from this box, one TSystemRecord each, kept in ascending
// order of the upper-cased name.  The network programs read the name, the
// domain, the level and the rights; the rest is kept for the sysop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One connected point or node system.
struct TSystemRecord {
  PascalString<8> Name;              //   0  DOS and node name, upper-cased
  PascalString<20> Description;      //   9
  PascalString<20> UserName;         //  30  its user in this box
  PascalString<30> Password;         //  51  upper-cased, never logged
  PascalString<40> Domain;           //  82  upper-cased, no leading '.'
  PascalString<10> MonthlyFee;       // 123  amount text
  PascalString<10> InternetMailFee;  // 134  amount text
  PascalString<10> LastBooking;      // 145  date text
  PascalString<10> PaymentDue;       // 156  date text
  PascalString<10> BookedAmounts;    // 167  amount text
  PascalString<10> Balance;          // 178  amount text
  PascalString<1> Level;             // 189  highest content level to order
  U16 MailerType;                    // 191  0 NET410 .. 4 FIDO/EMSI
  U16 Rights;                        // 193  see SystemRight
  U16 PaymentMethod;                 // 195  0 free, 1 debit, 2 invoice
  U16 Packer;                        // 197  0 PKZIP, 1 ARJ, 2 LHA, 3 RAR
};

#pragma pack(pop)

static_assert(IsRecordImage<TSystemRecord, 199>);
static_assert(offsetof(TSystemRecord, Description) == 9);
static_assert(offsetof(TSystemRecord, UserName) == 30);
static_assert(offsetof(TSystemRecord, Password) == 51);
static_assert(offsetof(TSystemRecord, Domain) == 82);
static_assert(offsetof(TSystemRecord, MonthlyFee) == 123);
static_assert(offsetof(TSystemRecord, InternetMailFee) == 134);
static_assert(offsetof(TSystemRecord, LastBooking) == 145);
static_assert(offsetof(TSystemRecord, PaymentDue) == 156);
static_assert(offsetof(TSystemRecord, BookedAmounts) == 167);
static_assert(offsetof(TSystemRecord, Balance) == 178);
static_assert(offsetof(TSystemRecord, Level) == 189);
static_assert(offsetof(TSystemRecord, MailerType) == 191);
static_assert(offsetof(TSystemRecord, Rights) == 193);
static_assert(offsetof(TSystemRecord, PaymentMethod) == 195);
static_assert(offsetof(TSystemRecord, Packer) == 197);

// Bits of TSystemRecord.Rights.
enum SystemRight : unsigned {
  kRightInternetMail = 0,  // "Internet-EMAILs"
  kRightGateMail = 1,      // "Mails GATEN"
  kRightOrderBoards = 2,   // "Darf Bretter bestellen"
  kRightSendDbf = 3,       // "*.DBF schicken"
  kRightCreateBoards = 5,  // "Darf Bretter anlegen"
};

inline bool HasSystemRight(const TSystemRecord& system, SystemRight right) {
  return (static_cast<unsigned>(system.Rights.Get()) >> right) & 1u;
}

inline constexpr const char* kSystemFileName = "NETCALL.TVL";

// Every record of a NETCALL.TVL, in file order; none when the file is
// missing.  A file that ends inside a record is damaged: run-time error
// 100, as the original's read of it ended the program.
std::vector<TSystemRecord> ReadSystemRecords(std::string_view dosPath);

// The first record whose name is exactly `name` (names are stored
// upper-cased).
std::optional<TSystemRecord> FindSystemRecord(
    const std::vector<TSystemRecord>& systems, std::string_view name);

}  // namespace torvel
