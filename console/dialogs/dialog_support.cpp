/*
 * Reports a failed write in an error box, and runs a list dialog until it ends, returning the
 * closing command with the focused entry. A dialog that cannot be shown counts as cancelled.
 */
#include "console/dialogs/dialog_support.h"

#include <string>

#include "console/dialogs/console_dialogs.h"
#include "platform/text/cp_literal.h"
#include "ui/program.h"

namespace torvel {

void ShowWriteError(std::string_view path) {
  ShowErrorBox("Datei "_cp + std::string(path) +
               " kann nicht geschrieben werden !!"_cp);
}

ListChoice ExecListDialog(std::unique_ptr<TDialog> dialog, TListBox* list) {
  ListChoice choice;
  std::unique_ptr<TView> view =
      Application ? Application->ValidView(std::move(dialog)) : nullptr;
  if (!view)
    return choice;
  choice.Command = Application->ExecView(*view);
  // The list lies in the dialog that `view` owns, so its focus must be read before `view` is
  // destroyed on return.
  choice.Selected = list->Focused;
  return choice;
}

}  // namespace torvel
