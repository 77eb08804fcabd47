/*
 * Lists the mail addressed to the sysop and carries out the mailbox commands on one selected mail.
 * ListSysopMail filters the index into a vector and writes the same entries to a text file in the
 * same order, so a line's position also finds its record. RunMailboxCommand takes such a record,
 * builds the path of its body under MAILS and branches: text goes to a pager, binary mail to an
 * export question, and the rest to replying, writing, printing, deleting or copying. Its result
 * tells the caller whether the mailbox stays open.
 */
#include "console/mailer/mailbox_commands.h"

#include <algorithm>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/printer_output.h"
#include "base/progress.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "console/mailer/mail_parts.h"
#include "console/mailer/mail_writer.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/text_file.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"
#include "ui/message_box.h"
#include "ui/views.h"

namespace torvel::mailer {

namespace {

constexpr int kReaderTop = 2;
constexpr int kReaderBottom = 21;

// `sysop` must arrive in upper case, since only the recipient is converted here. The empty check
// keeps a blank sysop name from matching mails with a blank recipient.
bool IsSysopMail(const TMailIndexRecord& record, const std::string& sysop) {
  const std::string recipient = UpperCaseText(record.Recipient.Get());
  return recipient == "SYSOP" || (!sysop.empty() && recipient == sysop);
}

// The mail reader: the body in rows 2 to 21, a page at a time.
void ReadMailText(const TMailIndexRecord& record, const std::string& body) {
  Screen& screen = GetScreen();
  screen.TextBackground(1);
  screen.TextColor(14);
  screen.ClrScr();
  WriteAt(1, 23, 14, 1, "BETREFF : " + PadRight(record.Subject.Get(), 70));
  WriteAt(1, 24, 14, 1,
          "ABSENDER: " +
              PadRight(record.Sender.Get() + " -> " + record.StoredDate.Get() +
                           "/" + record.StoredTime.Get(),
                       70));
  // A body that cannot be read leaves `lines` empty, so the reader shows blank rows until Escape.
  std::vector<std::string> lines;
  if (auto read = ReadTextLines(body))
    lines = *read;
  const int page = kReaderBottom - kReaderTop + 1;
  int top = 0;
  for (;;) {
    for (int row = 0; row < page; ++row) {
      const std::size_t at = static_cast<std::size_t>(top + row);
      // Rows past the end of the text are written as blanks, otherwise the previous page would
      // show through.
      const std::string text = at < lines.size() ? lines[at] : std::string();
      WriteAt(1, kReaderTop + row, 14, 1, PadRight(text, 80).substr(0, 80));
    }
    uint8_t key = ReadCallerKey(false, true);
    // A zero byte announces an extended key whose code is the next byte read.
    if (key == 0)
      key = ReadCallerKey(false, true);
    // The highest top line that still fills the page: 45 lines on 20 rows give 25, so paging down
    // from 0 stops at 20 and then at 25. A text shorter than a page gives 0 and does not scroll.
    const int last = std::max(0, static_cast<int>(lines.size()) - page);
    if (key == 0x1B)
      return;
    if (key == 'P')
      top = std::min(top + 1, last);
    else if (key == 'H')
      top = std::max(top - 1, 0);
    else if (key == 'Q' || key == ' ')
      top = std::min(top + page, last);
    else if (key == 'I')
      top = std::max(top - page, 0);
  }
}

void ExportBinary(const TMailIndexRecord& record, const std::string& body) {
  Screen& screen = GetScreen();
  screen.TextColor(7);
  screen.TextBackground(0);
  screen.ClrScr();
  WriteLine("Bei dieser Nachricht handelt es sich um eine BINÄRE-Datei."_cp);
  NewLine();
  WriteText("Wollen Sie diese jetzt exportieren (~J|a/~N|ein) ? ");
  bool yes = true;
  for (;;) {
    const uint8_t key = UpperCaseCallerChar(ReadCallerKey(false, false));
    if (key == 'J' || key == 'N' || key == 0x0D) {
      // Enter counts as yes, because only N turns the answer into no.
      yes = key != 'N';
      break;
    }
  }
  WriteText(yes ? "Ja" : "Nein");
  // The tag came with the message, maybe from the net: only a plain name
  // may become a file in \TORVEL\SEND.
  const std::string tag = record.Tag.Get();
  if (!yes || tag.empty() || tag.find_first_of("\\/:") != std::string::npos ||
      tag == "." || tag == "..")
    return;
  CopyFileWithProgress(body, JoinPlainName(TreeDir("SEND"), tag),
                       "Kopiere: " + tag, false, true);
}

void PrintMail(const std::string& body, const std::string& name) {
  DosResult<std::vector<std::string>> lines = ReadTextLines(body);
  if (!FileExists(body) || !lines) {
    MessageBox(name + " nicht gefunden !!", mfError | mfOKButton);
    return;
  }
  if (!PrintTextLines(*lines))
    MessageBox("Drucker nicht bereit !!", mfError | mfOKButton);
}

}  // namespace

// One line of LISTE.TVL for a mail.
std::string ListLine(const TMailIndexRecord& record) {
  // The binary flag wins over the sender test, so a binary mail from an address with '@' is still
  // listed as BIN.
  const std::string kind = record.IsBinary != 0 ? "BIN"
                           : record.Sender.Get().find('@') != std::string::npos
                               ? "NET"
                               : "ASC";
  // Sender and subject are padded and then cut, which keeps the columns aligned. With a date of at
  // most 10 characters the message id follows after 3+2+16+1+10+2+40+5 = 79 characters.
  return kind + "  " + PadRight(record.Sender.Get(), 16).substr(0, 16) + " " +
         PadRight(record.StoredDate.Get(), 10) + "  " +
         PadRight(record.Subject.Get(), 40).substr(0, 40) + "     " +
         record.MessageId.Get();
}

// The mails of the list, kept in memory in list order: the selected line
// finds its mail at any position.
std::vector<TMailIndexRecord> ListSysopMail(const std::string& index) {
  const std::string sysop = UpperCaseText(Node().Setup.SysopName.Get());
  std::vector<TMailIndexRecord> mails;
  for (const TMailIndexRecord& record : ReadMailIndex(index))
    if (IsSysopMail(record, sysop))
      mails.push_back(record);
  std::string text;
  for (const TMailIndexRecord& record : mails)
    text += ListLine(record) + "\r\n";
  WriteFileAtomic(ProgramFile("LISTE.TVL"), text);
  return mails;
}

// False when the mailbox ends after this command.
bool RunMailboxCommand(uint16_t command, const TMailIndexRecord& mail) {
  const std::string body = JoinPlainName(TreeDir("MAILS"), mail.FileName.Get());
  switch (command) {
    case kRead:
      if (mail.IsBinary == 0)
        ReadMailText(mail, body);
      else
        ExportBinary(mail, body);
      return true;
    case kQuote:
      ReplyWithQuote(mail, true);
      return true;
    case kLetter:
      WritePrivateMail("", "");
      return true;
    case kPrint:
      PrintMail(body, mail.FileName.Get());
      return true;
    case kDelete:
      // Only the first character of the node's drive is used; an empty setting falls back to C.
      DeletePrivateMail(Node().NodeDrive.empty() ? 'C' : Node().NodeDrive[0],
                        mail.MessageId.Get());
      return true;
    case kExport: {
      std::string target = "\\TORVEL\\TEXT.TXT";
      if (InputBox("Exportieren eines Textes", "Pfad+Ziel-Dateiname:", target,
                   78) != cmOK)
        return false;
      CopyFileWithProgress(body, target, "Text exportieren", false, true);
      return true;
    }
    // kEnd has no case of its own and arrives here, which closes the mailbox.
    default:
      return false;
  }
}

std::optional<TMailIndexRecord> FindById(const std::string& index,
                                         const std::string& id) {
  // The index is read again on each call, and the first record with this id wins.
  for (const TMailIndexRecord& record : ReadMailIndex(index))
    if (record.MessageId.Get() == id)
      return record;
  return std::nullopt;
}

}  // namespace torvel::mailer
