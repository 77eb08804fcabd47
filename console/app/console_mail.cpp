/*
 * Loads the mail writers' settings for the console's node, replaces their editing step with the
 * text-editor window and installs the result as the setup in use.
 */
#include "console/app/console_mail.h"

#include <string>
#include <utility>

#include "console/app/console_state.h"
#include "console/dialogs/console_dialogs.h"
#include "console/mailer/mail_writer.h"
#include "console/mailer/message_editor.h"

namespace torvel {

void InstallConsoleMailWriter() {
  MailWriterSetup setup = LoadMailWriterSetup(ConsoleNode());
  setup.Edit = WindowEditStep(
      [](const std::string& path) { return EditTextFileWindow(path, "", 0); });
  SetMailWriterSetup(std::move(setup));
}

}  // namespace torvel
