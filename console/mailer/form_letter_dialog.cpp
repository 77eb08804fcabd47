// The form-letter command; apart from the mailbox since it needs the
// status line of the framework, whose names meet the caller output's.
#include <memory>
#include <string>

#include "console/mailer/mail_writer.h"
#include "console/mailer/sysop_mailbox.h"
#include "ui/dialogs.h"
#include "ui/menus.h"
#include "ui/program.h"

namespace torvel {

void RunFormLetterDialog() {
  // The dialog runs inside the application object; without one there is nothing to show it in.
  if (Application == nullptr)
    return;
  auto dialog = std::make_unique<TDialog>(TRect(7, 5, 66, 12), "Serienbrief");
  // A plain pointer to a view the dialog owns. It stays good after the dialog moves into `valid`,
  // because the object itself remains where it is until the function ends.
  auto* line =
      dialog->Insert(std::make_unique<TInputLine>(TRect(15, 2, 57, 3), 40));
  dialog->Insert(
      std::make_unique<TLabel>(TRect(1, 2, 14, 3), "~B~etreff....:", line));
  dialog->Insert(std::make_unique<TButton>(TRect(1, 4, 18, 6), "~V~erschicken",
                                           cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(42, 4, 57, 6), "~A~bbrechen",
                                           cmCancel, bfNormal));
  dialog->SelectNext(false);
  // Takes over the dialog and gives it back, or null if it was refused; in that case `line` must
  // no longer be used.
  std::unique_ptr<TView> valid = Application->ValidView(std::move(dialog));
  if (!valid)
    return;
  const uint16_t command = Application->ExecView(*valid);
  const std::string subject = line->Data;
  // Any command but OK sends nothing.
  if (command != cmOK)
    return;
  if (StatusLine != nullptr) {
    StatusLine->ShowNotice("Verschicke Serienbriefe");
  }
  SendFormLetter("\\TORVEL\\PROGRAMM\\SERIENB.TVL", subject);
  ResumeDesktop();
}

}  // namespace torvel
