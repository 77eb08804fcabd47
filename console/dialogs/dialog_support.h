// Small pieces the console's dialogs share.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/dialogs.h"
#include "ui/list_box.h"

namespace torvel {

// The error box of a file that could not be written (the old file stays).
void ShowWriteError(std::string_view path);

// How a dialog with a list box ended, and the entry that had the focus.
struct ListChoice {
  uint16_t Command = cmCancel;
  int32_t Selected = 0;
};
// Validates and runs the dialog on the desktop; `list` lies in it.
ListChoice ExecListDialog(std::unique_ptr<TDialog> dialog, TListBox* list);

}  // namespace torvel
