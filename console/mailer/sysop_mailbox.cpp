/*
 * Runs a loop that shows the sysop's mail in a modal list dialog, carries out the chosen button as
 * a full-screen command and returns to a newly built dialog. The index is read again in every
 * round, so a deletion shows at once; only the focused row number carries over. RunMailboxDialog
 * turns the records into lines and returns the command with the row, and ShowSysopMailbox maps
 * that row back to a record before it calls RunMailboxCommand.
 */
#include "console/mailer/sysop_mailbox.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "call/call_state.h"
#include "console/mailer/mail_parts.h"
#include "console/mailer/mailbox_commands.h"
#include "mail/mail_index.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp437.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/program.h"
#include "ui/window.h"

namespace torvel {

namespace {

using namespace mailer;

// Every button of the mailbox ends the dialog with its command, not only
// the framework's OK and cancel.
class TMailboxDialog : public TDialog {
 public:
  using TDialog::TDialog;
  // kRead and kEnd are not in the list and go on to TDialog::HandleEvent like every other event.
  // EndModal is called only while the dialog runs modally.
  void HandleEvent(TEvent& event) override {
    if (event.What == evCommand &&
        (event.Command == kLetter || event.Command == kQuote ||
         event.Command == kDelete || event.Command == kPrint ||
         event.Command == kExport) &&
        (State & sfModal) != 0) {
      EndModal(event.Command);
      ClearEvent(event);
      return;
    }
    TDialog::HandleEvent(event);
  }
};

struct DialogResult {
  uint16_t Command = kEnd;
  int32_t Focused = 0;
};

std::optional<DialogResult> RunMailboxDialog(
    const std::vector<TMailIndexRecord>& mails, int32_t focused) {
  auto dialog =
      std::make_unique<TMailboxDialog>(TRect(0, 2, 80, 17), "SYSOP-Postfach:");
  auto* bar =
      dialog->Insert(std::make_unique<TScrollBar>(TRect(78, 2, 79, 12)));
  auto* list =
      dialog->Insert(std::make_unique<TListBox>(TRect(1, 2, 78, 12), bar));
  std::vector<std::string> lines;
  for (const TMailIndexRecord& record : mails)
    lines.push_back(ListLine(record));
  list->NewList(std::move(lines));
  list->FocusItemNum(focused);
  dialog->Insert(std::make_unique<TLabel>(TRect(1, 1, 7, 2), "~P~ost:", list));
  struct ButtonSpec {
    int X1, X2;
    const char* Title;
    uint16_t Command;
  };
  for (const ButtonSpec& button : {ButtonSpec{1, 12, "~L~esen", kRead},
                                   ButtonSpec{12, 24, "~Q~uoten", kQuote},
                                   ButtonSpec{24, 35, "~B~rief", kLetter},
                                   ButtonSpec{35, 48, "D~r~ucken", kPrint},
                                   ButtonSpec{48, 61, "Lösch~e~n", kDelete},
                                   ButtonSpec{61, 69, "E~x~p.", kExport},
                                   ButtonSpec{69, 79, "En~d~e", kEnd}})
    dialog->Insert(std::make_unique<TButton>(
        TRect(button.X1, 12, button.X2, 14),
        Utf8ToCp437Lossy(button.Title, '?'), button.Command,
        button.Command == kRead ? bfDefault : bfNormal));
  dialog->SelectNext(false);
  std::unique_ptr<TView> valid = Application->ValidView(std::move(dialog));
  if (!valid)
    return std::nullopt;
  DialogResult result;
  result.Command = Application->ExecView(*valid);
  // The list belongs to the dialog, which `valid` still owns here; the row has to be read before
  // the return destroys both.
  result.Focused = list->Focused;
  return result;
}

}  // namespace

void ShowSysopMailbox() {
  if (Application == nullptr)
    return;
  int32_t focused = 0;
  for (;;) {
    TCallState& state = CallState();
    state.User.UserName = Node().Setup.SysopName.Get().substr(0, 30);
    const std::string index = ProgramFile(kMailIndexName);
    if (!FileExists(index))
      return;
    const std::vector<TMailIndexRecord> mails = ListSysopMail(index);
    const std::optional<DialogResult> shown = RunMailboxDialog(mails, focused);
    if (!shown)
      return;
    focused = shown->Focused;
    if (shown->Command == kEnd)
      return;
    // The rows were read before the dialog ran, so the record is fetched again by its message id
    // and the command works on what the index holds now.
    std::optional<TMailIndexRecord> mail;
    if (focused >= 0 && static_cast<std::size_t>(focused) < mails.size())
      mail = FindById(index,
                      mails[static_cast<std::size_t>(focused)].MessageId.Get());
    // With an empty list or a vanished record only a new letter is still possible.
    if (!mail && shown->Command != kLetter)
      return;
    if (!mail || shown->Command == kLetter) {
      mail = mail.value_or(ZeroRecord<TMailIndexRecord>());
      // A letter started on a mail keeps that record's other fields, but the recipient must be
      // entered anew.
      mail->Recipient = "";
    }
    // Full-screen work: the mail module's dialogues as a local session.
    const char drive = GetCurrentDrive();
    const std::string dir = GetCurrentDirectory();
    state.LocalCall = true;
    ChangeDriveDirectory(TreeDir("MAILS"));
    SaveScreen();
    const bool goOn = RunMailboxCommand(shown->Command, *mail);
    // Drive and directory are put back before goOn is looked at, so a command that ends the
    // mailbox leaves them as they were too.
    SetCurrentDrive(drive);
    ChangeDirectory(dir);
    ResumeDesktop();
    if (!goOn)
      return;
  }
}

}  // namespace torvel
