// The console's own small dialogs: the file-entry dialog of a board
// import and the list window (a list with buttons below it).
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

// A button of the list window: its text and the command it gives back.
struct ListWindowButton {
  std::string Title;
  uint16_t Command;
};

struct ListWindowChoice {
  uint16_t Command = 0;  // cmCancel for Esc
  int32_t Item = -1;     // the focused line, -1 for an empty list
};

// The list window: a title, a heading line above the items, the items and
// a row of buttons; Enter on an item gives the first button's command.
ListWindowChoice ShowListWindow(std::string_view title,
                                std::string_view heading,
                                std::vector<std::string> items,
                                const std::vector<ListWindowButton>& buttons,
                                int32_t focused = 0);

}  // namespace torvel
