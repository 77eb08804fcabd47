// The mailbox database TVLMBD.TVL in \TORVEL\PROGRAMM: mailboxes that
// callers entered themselves, kept in ascending order of the upper-cased
// mailbox name.  The caller module TVLMBD keeps it; the console links
// users to the mailboxes they run.
#pragma once

#include <cstddef>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One mailbox: twelve string[50].
struct TMailboxRecord {
  PascalString<50> Name;         //   0  the key
  PascalString<50> SysopName;    //  51  the entering caller's real name
  PascalString<50> CoSysop;      // 102
  PascalString<50> Networks;     // 153
  PascalString<50> Phone;        // 204  the mailbox's number
  PascalString<50> Place;        // 255  postcode and town
  PascalString<50> MaxBaud;      // 306
  PascalString<50> OnlineTimes;  // 357
  PascalString<50> Computers;    // 408  software for which computers
  PascalString<50> Specials;     // 459  special areas
  PascalString<50> OnlineSince;  // 510
  PascalString<50> Software;     // 561  mailbox software
};

#pragma pack(pop)

static_assert(IsRecordImage<TMailboxRecord, 612>);
static_assert(offsetof(TMailboxRecord, SysopName) == 51);
static_assert(offsetof(TMailboxRecord, CoSysop) == 102);
static_assert(offsetof(TMailboxRecord, Networks) == 153);
static_assert(offsetof(TMailboxRecord, Phone) == 204);
static_assert(offsetof(TMailboxRecord, Place) == 255);
static_assert(offsetof(TMailboxRecord, MaxBaud) == 306);
static_assert(offsetof(TMailboxRecord, OnlineTimes) == 357);
static_assert(offsetof(TMailboxRecord, Computers) == 408);
static_assert(offsetof(TMailboxRecord, Specials) == 459);
static_assert(offsetof(TMailboxRecord, OnlineSince) == 510);
static_assert(offsetof(TMailboxRecord, Software) == 561);

inline constexpr const char* kMailboxDatabaseName = "TVLMBD.TVL";

}  // namespace torvel
