// ORIGIN.TVL: the six origin lines that the mail functions put into
// outgoing messages, one record of six string[70].
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)
struct TOriginRecord {
  PascalString<70> Lines[6];  // 0, 71, 142, 213, 284, 355
};
#pragma pack(pop)

static_assert(IsRecordImage<TOriginRecord, 426>);

inline constexpr const char* kOriginFileName = "ORIGIN.TVL";

// The record of `dosPath`; false when the file is missing.  A file shorter
// than the record is read as far as it goes and the rest is empty, and a
// length byte above 70 is cut to 70.
bool ReadOriginFile(std::string_view dosPath, TOriginRecord& origin);
// Written whole and atomically; kDosOk or the error.
int WriteOriginFile(std::string_view dosPath, const TOriginRecord& origin);

}  // namespace torvel
