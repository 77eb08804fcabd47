// The console's own small dialog: the file-entry dialog of a board
// import.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/app/console_services.h"
#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// The dialog's data record, its input lines in this order.
struct TFileEntryDialogRecord {
  PascalString<30> RequestName;                   //   0
  PascalString<30> Uploader;                      //  31
  PascalString<8> ImportTag;                      //  62
  std::array<PascalString<40>, 15> Descriptions;  // 71
};

#pragma pack(pop)

static_assert(IsRecordImage<TFileEntryDialogRecord, 686>);
static_assert(offsetof(TFileEntryDialogRecord, Uploader) == 31);
static_assert(offsetof(TFileEntryDialogRecord, ImportTag) == 62);
static_assert(offsetof(TFileEntryDialogRecord, Descriptions) == 71);

// The file-entry dialog over `data`; true when it ended with OK (the
// values are then taken back).
bool EditFileEntry(TFileEntryDialogData& data);

}  // namespace torvel
