// The point and node systems of NETCALL.TVL and their side files.
#include <memory>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/record_access.h"
#include "base/sorted_records.h"
#include "base/text_routines.h"
#include "console/systems/dialog_parts.h"
#include "console/systems/systems.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {
namespace {

// Keeps the records in NETCALL.TVL together with the name lists, password files and buffers that
// belong to each system. ManageSystems reads the file, shows the list, carries out one command and
// starts again, so the window shows what is stored after each change. Insert and edit both pass
// through EditSystemRecord, which normalises the record and updates POINT.INI and AUTONET.INI; the
// caller then stores the record and after it the .PAS file. Changes to NETCALL.TVL are made on
// records held under a lock and written back with Replace. System names become parts of paths, so
// they are checked with IsValidSystemName before a side file is touched.
constexpr uint16_t kSystemsHelp = 88;

// The value 12 serves two windows, which works because each window interprets the command its own
// ExecView returned. kCmSave is shared as well: in the list window it sits on the insert button.
enum SystemCommand : uint16_t {
  kCmSave = 10,
  kCmBack = 11,
  kCmBoards = 12,  // in the record dialog
  kCmDelete = 12,  // in the list window
  kCmEdit = 13,
  kCmDomain = 15,
  kCmClearBuffer = 16,
};

std::string SystemFilePath(const NodeSettings& node) {
  return ProgramFileOf(node, kSystemFileName);
}

// The name goes into the path unchecked, so callers test it with IsValidSystemName first. BETA
// gives BETA.PAS in the program directory.
std::string PasswordFilePath(const NodeSettings& node, std::string_view name) {
  return ProgramFileOf(node, std::string(name) + ".PAS");
}

// The password a system's .PAS file holds (its first line), if any.
std::optional<std::string> StoredPassword(const NodeSettings& node,
                                          std::string_view name) {
  // A record may carry a name such as "..\X". It counts as having no password, so no path is built
  // from it.
  if (!IsValidSystemName(name))
    return std::nullopt;
  return FirstLineOfFile(PasswordFilePath(node, name));
}

// The password file is only for the box and the programs that check a
// system's login: readable by nobody else.
void WritePasswordFile(const NodeSettings& node, const TSystemRecord& system) {
  const std::string name = system.Name.Get();
  // An empty password leaves an existing .PAS file as it is; clearing the field in the dialog does
  // not remove a stored password.
  if (system.Password.Empty() || !IsValidSystemName(name))
    return;
  const std::string path = PasswordFilePath(node, name);
  // The password is written in capitals as the file's single line, the line that StoredPassword
  // reads back.
  if (int error =
          WriteTextFileAtomic(path, {UpperCaseText(system.Password.Get())},
                              FilePermissions::kPrivate);
      error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
}

// Comparing in capitals keeps the order independent of how a stored name is written: "beta" and
// "BETA" have the same key.
std::string SortKey(const TSystemRecord& system) {
  return UpperCaseText(system.Name.Get());
}

// The data of the system's user beside the record.
std::string UserPanelText(const TUserRecord& user) {
  // Each "\r" starts a new line in the static text. The seven lines fit the panel, which is eight
  // rows high.
  return user.RealName.Get() + "\r" + user.Street.Get() + "\r" +
         user.Town.Get() + "\r" + "Tel. " + user.PhoneNumber.Get() + "\r" +
         "Konto " + user.AccountNumber.Get() + "\r" + "BLZ   " +
         user.BankCode.Get() + "\r" + "Bank  " + user.BankName.Get();
}

// The input lines and clusters follow the order of the fields in TSystemRecord, with the same text
// lengths: 8 for the name, 20 for description and user, 30 for the password, 40 for the domain.
// SetRecord and GetRecord move the record through them, so a field inserted, moved or resized here
// must match the record. Buttons and the static text carry no data.
std::unique_ptr<TDialog> MakeSystemDialog(const TUserRecord& panelUser) {
  auto dialog =
      std::make_unique<TDialog>(TRect(0, 0, 80, 23), "POINT/NODE-Verwaltung");
  dialog->HelpCtx = kSystemsHelp;
  // The save, back and boards buttons use commands of their own, and each has to end ExecView so
  // that EditSystemRecord can act on the command returned.
  dialog->EndsOnAnyButton = true;
  TDialog& d = *dialog;
  AddInputLine(d, 23, 1, 8, 10, 1, "DOS/NODE-Name:");
  AddInputLine(d, 23, 2, 20, 22, 1, "Beschreibung:");
  AddInputLine(d, 23, 3, 20, 22, 1, "Username in der Box:");
  d.Insert(std::make_unique<TStaticText>(TRect(46, 1, 79, 9),
                                         UserPanelText(panelUser)));
  // The password is edited here but never shown: it stays masked.
  AddInputLine(d, 23, 4, 30, 22, 1, "Passwort:")->Masked = true;
  AddInputLine(d, 23, 5, 40, 22, 1, "Domain:");
  AddInputLine(d, 23, 6, 10, 12, 1, "Monatsbeitrag:");
  AddInputLine(d, 23, 7, 10, 12, 1, "Internet-eMAILs:");
  AddInputLine(d, 23, 8, 10, 12, 1, "Letzte Buchung:");
  AddInputLine(d, 23, 9, 10, 12, 1, "Zahlung fällig am:"_cp);
  AddInputLine(d, 23, 10, 10, 12, 1, "Verbuchte Beträge:"_cp);
  AddInputLine(d, 23, 11, 10, 12, 1, "~K~ontostand:");
  AddInputLine(d, 23, 12, 1, 3, 1, "~L~evel:");
  AddCluster<TRadioButtons>(d, TRect(51, 10, 79, 15), "~M~ailer/Login-Typ",
                            {"NET410/GS-Box (DOS)", "TORVEL >V1.00",
                             "ZCONNECT/Janus", "Janus+", "FIDO/EMSI"});
  // Each box stands for the bit of its position in the rights: "*.DBF schicken" is bit 3 and "Darf
  // Bretter anlegen" bit 5. The entry without a function holds the place of bit 4; removing it
  // would move the last right to another bit.
  AddCluster<TCheckBoxes>(
      d, TRect(51, 16, 79, 22), "B~e~rechtigungen:",
      {"Internet-EMAILs", "Mails GATEN", "Darf Bretter bestellen",
       "*.DBF schicken", "(keine Funktion)", "Darf Bretter anlegen"});
  AddCluster<TRadioButtons>(d, TRect(33, 17, 50, 20), "~Z~ahlungsart:",
                            {"KOSTENLOS", "Kontoeinzug", "Rechnung"});
  AddCluster<TRadioButtons>(d, TRect(39, 11, 50, 15),
                            "~P~acker:", {"PKZIP", "ARJ", "LHA", "RAR"});
  d.Insert(std::make_unique<TButton>(TRect(2, 21, 16, 23), "~S~peichern",
                                     kCmSave, bfDefault));
  d.Insert(std::make_unique<TButton>(TRect(17, 21, 31, 23), "~A~bbrechen",
                                     kCmBack, bfNormal));
  d.Insert(std::make_unique<TButton>(TRect(32, 21, 45, 23), "~B~RETTER",
                                     kCmBoards, bfNormal));
  // Puts the focus on the name line, so that typing starts there and not on the button inserted
  // last.
  d.SelectNext(false);
  return dialog;
}

// What a saved record holds: names, user and domain in capitals, the
// domain without its leading dot, the password from the .PAS file when
// none was typed.
void NormaliseSavedSystem(const NodeSettings& node, TSystemRecord& system) {
  system.UserName = UpperCaseText(system.UserName.Get());
  // The name is trimmed and capitalised before it is used below, because the name lists compare
  // whole lines exactly and the .PAS path is built from it.
  system.Name = UpperCaseText(Trim(system.Name.Get()));
  system.Domain = UpperCaseText(system.Domain.Get());
  const std::string name = system.Name.Get();
  // POINT.INI works the other way round from AUTONET.INI: it lists the systems that lack the right
  // to send DBF files, while AUTONET.INI lists those that have the right to create boards.
  UpdateNameListFile(ProgramFileOf(node, "POINT.INI"), name,
                     !HasSystemRight(system, kRightSendDbf));
  UpdateNameListFile(ProgramFileOf(node, "AUTONET.INI"), name,
                     HasSystemRight(system, kRightCreateBoards));
  std::string domain = system.Domain.Get();
  // One leading dot is dropped, so ".DE.NET" becomes "DE.NET". An empty domain is tested first
  // because front() needs at least one character.
  if (!domain.empty() && domain.front() == '.')
    system.Domain = domain.substr(1);
  if (system.Password.Empty())
    if (auto stored = StoredPassword(node, name))
      system.Password = *stored;
  // This comes after the fallback so that a password taken from the file is capitalised too: a
  // stored "alt1" becomes "ALT1".
  system.Password = UpperCaseText(system.Password.Get());
}

// Gives the list window a file to read on a new installation. It is private from the start because
// the records contain passwords.
void CreateEmptySystemFile(const NodeSettings& node) {
  const std::string path = SystemFilePath(node);
  if (GetDosFileInfo(path).Exists)
    return;
  if (int error = WriteFileAtomic(path, "", FilePermissions::kPrivate);
      error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot create");
}

// Overwrites the record at index, or deletes it when replacement is null. The lock is held from
// reading to writing, so the change is applied to the file's current records.
void ReplaceSystemAt(const NodeSettings& node, std::size_t index,
                     const TSystemRecord* replacement) {
  LockedRecords<TSystemRecord> file(SystemFilePath(node), LockMode::kMustExist,
                                    FilePermissions::kPrivate);
  auto& records = file.Records();
  // The index comes from a list read earlier without this lock. If the file has become shorter
  // since then, nothing is written.
  if (index >= records.size())
    return;
  // The record keeps its position even if its name changed: ALPHA renamed to ZULU still stands
  // before GAMMA.
  if (replacement != nullptr)
    records[index] = *replacement;
  else
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
  file.Replace();
}

// A system whose user is not in the user database gets an empty record, so its dialog still opens,
// with only the labels in the panel.
TUserRecord PanelUserOf(std::string_view userName) {
  auto user = FindUserRecord(userName);
  return user ? *user : ZeroRecord<TUserRecord>();
}

void InsertNewSystem(const NodeSettings& node,
                     const TextFileEditor& editTextFile) {
  std::string typed;
  // Repeats until a known user is entered or the box is cancelled. The text typed survives the
  // round, so a misspelt name can be corrected.
  while (true) {
    if (InputBox("SYSTEM: Einfügen"_cp, "Username in der Box:", typed, 20) ==
        cmCancel)
      return;
    const std::string name = UpperCaseText(Trim(typed));
    auto user = FindUserRecord(name);
    // An empty name is refused whatever the lookup returns, since each new system must belong to a
    // user.
    if (!user || name.empty()) {
      MessageBox("\"" + name + "\" nicht gefunden in der Userdatenbank!",
                 mfError | mfOKButton);
      continue;
    }
    TSystemRecord system = NewSystemRecord();
    system.UserName = name;
    // On cancel neither the record nor a password file is written. On save EditSystemRecord has
    // already normalised the record, so the password file gets the final name and password.
    if (EditSystemRecord(node, system, *user, editTextFile)) {
      InsertSystemRecord(node, system);
      WritePasswordFile(node, system);
    }
    return;
  }
}

void EditListedSystem(const NodeSettings& node,
                      const TextFileEditor& editTextFile,
                      const std::vector<TSystemRecord>& systems,
                      std::size_t index) {
  TSystemRecord system = systems[index];
  // The .PAS file takes precedence over the password in the record, so a password changed in the
  // file alone is carried into the record on the next save.
  if (auto stored = StoredPassword(node, system.Name.Get()))
    system.Password = *stored;
  // The system's user is shown from a record of its own: the session's
  // user stays the sysop, who writes every mail of the console.
  const TUserRecord panelUser = PanelUserOf(system.UserName.Get());
  if (!EditSystemRecord(node, system, panelUser, editTextFile))
    return;
  ReplaceSystemAt(node, index, &system);
  // The name is the one after editing: renaming ALPHA to ZULU writes ZULU.PAS.
  WritePasswordFile(node, system);
}

void ClearSystemBuffer(const NodeSettings& node, const TSystemRecord& system) {
  const std::string name = system.Name.Get();
  // Checked before the question, because the name becomes part of the path of the file to delete.
  if (!IsValidSystemName(name))
    return;
  if (MessageBox("Puffer von: " + name + " wirklich löschen ?"_cp,
                 mfConfirmation | mfOKCancel) == cmCancel)
    return;
  // Just the .LZH archive is removed; other files of the system in NET, such as ALPHA.BST, stay.
  DeleteFileIfExists(TreeDirectoryOf(node, "NET") + "\\" + name + ".LZH");
}

}  // namespace

void InsertSystemRecord(const NodeSettings& node, const TSystemRecord& record) {
  TSystemRecord stored = record;
  // The name is the key and names the side files: always in capitals.
  stored.Name = UpperCaseText(record.Name.Get());
  LockedRecords<TSystemRecord> file(SystemFilePath(node),
                                    LockMode::kCreateWhenMissing,
                                    FilePermissions::kPrivate);
  // A record with an equal name goes behind the existing one; duplicates are not refused.
  InsertSorted(file.Records(), stored, SortKey);
  file.Replace();
}

// Makes the list contain the name or not, as present says. The comparison is exact, so callers
// pass the name in the form in which the lists store it.
void UpdateNameListFile(std::string_view fileName, std::string_view name,
                        bool present) {
  auto read = ReadTextLines(fileName);
  std::vector<std::string> lines;
  // A missing file counts as an empty list. Any other read error is raised, since carrying on
  // would replace an unreadable list with a nearly empty one.
  if (read)
    lines = std::move(*read);
  else if (read.Error() != kFileNotFound)
    RaiseRunTimeError(read.Error(), Cp437ToUtf8(fileName) + ": cannot read");
  bool found = false;
  for (const std::string& line : lines)
    found = found || line == name;
  // An existing file that already agrees is not rewritten. A missing one goes on to the write even
  // when there is nothing to add, and is created empty.
  if (read && present == found)
    return;
  if (present) {
    if (!found)
      lines.emplace_back(name);
  } else {
    // Removes every line equal to the name, so a list with duplicates is cleaned in one pass.
    std::erase(lines, std::string(name));
  }
  if (int error = WriteTextFileAtomic(fileName, lines); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(fileName) + ": cannot write");
}

TSystemRecord NewSystemRecord() {
  // Zeroing first gives every field a defined value, including rights and choices. The amounts are
  // texts, so they need "0.00" to show as a sum and not as an empty field.
  TSystemRecord system = ZeroRecord<TSystemRecord>();
  system.MonthlyFee = "0.00";
  system.InternetMailFee = "0.00";
  system.BookedAmounts = "0.00";
  system.Balance = "0.00";
  system.LastBooking = GetDateText();
  system.PaymentDue = GetDateText();
  system.Level = "0";
  return system;
}

std::string SystemListLine(const NodeSettings& node,
                           const TSystemRecord& system) {
  const std::string name = system.Name.Get();
  std::string lastCall = "??.??.????";
  int64_t bufferSize = 0;
  // A name that is no plain DOS name (a record from elsewhere) is not
  // used to look for files.
  if (IsValidSystemName(name)) {
    if (auto line = FirstLineOfFile(ProgramFileOf(node, name + ".CAL")))
      lastCall = *line;
    // The size shown is that of the first file found with this name and any extension, not a
    // total. With no match it stays 0.
    auto found = FindFiles(TreeDirectoryOf(node, "NET") + "\\" + name + ".*");
    if (found && !found->empty())
      bufferSize = found->front().Size;
  }
  // The fixed widths make the columns line up: 8 for the name, 20 for the user, 10 for the date
  // and 10 for the size, with two blanks between them, 54 in all. " INTERNET" brings that to 63,
  // within the 64 columns of the list box.
  std::string line = PadRight(name, 8) + "  " +
                     PadRight(system.UserName.Get(), 20) + "  " + lastCall +
                     "  " + PadLeft(LongintToText(bufferSize), 10);
  if (HasSystemRight(system, kRightInternetMail))
    line += " INTERNET";
  return line;
}

// Returns true with the normalised record after a save. In every other case the record is left as
// the caller passed it.
bool EditSystemRecord(const NodeSettings& node, TSystemRecord& record,
                      const TUserRecord& panelUser,
                      const TextFileEditor& editTextFile) {
  if (Application == nullptr)
    return false;
  while (true) {
    // The dialog is built anew from the record in each round, so whatever was typed before a
    // refused name or a visit to the board list is gone.
    auto dialog = MakeSystemDialog(panelUser);
    dialog->SetRecord(record);
    const uint16_t command = Application->ExecView(*dialog);
    // Starting from a copy of the record keeps the caller's data untouched until the name has
    // passed the check below.
    TSystemRecord typed = record;
    dialog->GetRecord(typed);
    dialog.reset();
    const std::string name = UpperCaseText(Trim(typed.Name.Get()));
    if (command == kCmBoards) {
      // The board list of the name typed; what was typed is not kept.
      if (!IsValidSystemName(name))
        MessageBox(
            name.empty() ? "DOS-NAME fehlt !!" : "DOS-NAME ungültig !!"_cp,
            mfError | mfOKButton);
      else if (editTextFile)
        editTextFile(ProgramFileOf(node, name + ".BST"),
                     "BRETT BESTELLUNGEN von " + name, 0);
      continue;
    }
    // Any other command, the back button and Esc included, counts as cancelling.
    if (command != kCmSave)
      return false;
    if (!IsValidSystemName(name)) {
      MessageBox(name.empty() ? "DOS-NAME fehlt !!" : "DOS-NAME ungültig !!"_cp,
                 mfError | mfOKButton);
      continue;
    }
    record = typed;
    NormaliseSavedSystem(node, record);
    return true;
  }
}

void ManageSystems(const NodeSettings& node,
                   const TextFileEditor& editTextFile) {
  if (Application == nullptr)
    return;
  // Lives outside the loop so that the cursor returns to the same row after each command.
  int32_t focused = 0;
  while (true) {
    // Runs in each round, so the file exists for the read below and for ReplaceSystemAt, which
    // demands an existing file.
    CreateEmptySystemFile(node);
    const std::vector<TSystemRecord> systems =
        ReadSystemRecords(SystemFilePath(node));
    std::vector<std::string> lines;
    for (const TSystemRecord& system : systems)
      lines.push_back(SystemListLine(node, system));

    auto dialog =
        std::make_unique<TDialog>(TRect(5, 2, 73, 19), "SYSTEM-Verwaltung");
    dialog->HelpCtx = kSystemsHelp;
    dialog->EndsOnAnyButton = true;
    TListBox* list = AddListBox(*dialog, TRect(2, 2, 66, 11), lines, focused);
    AddButtons(*dialog, ButtonRow{.Row = 12, .WithDefault = true},
               {{"~E~infügen"_cp, kCmSave},
                {"~B~earbeiten", kCmEdit},
                {"~L~öschen"_cp, kCmDelete},
                {"~Z~urück"_cp, kCmBack}});
    AddButtons(*dialog, ButtonRow{.Row = 14},
               {{"~D~OMAIN", kCmDomain},
                {"~F1~ Hilfe", cmHelp},
                {"~P~uffer löschen"_cp, kCmClearBuffer}});
    list->Select();
    const uint16_t command = Application->ExecView(*dialog);
    // Has to be read before the reset, because the list box belongs to the dialog and is destroyed
    // with it.
    focused = list->Focused;
    dialog.reset();
    // False on an empty list or a row outside it. The commands that work on one system test this
    // before they use index, which would otherwise point past the records.
    const bool any = !systems.empty() && focused >= 0 &&
                     static_cast<std::size_t>(focused) < systems.size();
    const auto index = static_cast<std::size_t>(focused);
    switch (command) {
      case kCmSave:
        InsertNewSystem(node, editTextFile);
        break;
      case kCmEdit:
        if (any)
          EditListedSystem(node, editTextFile, systems, index);
        break;
      case kCmDelete:
        // No question, and the side files stay: a system deleted by
        // mistake is entered again with its old password and boards.
        if (any)
          ReplaceSystemAt(node, index, nullptr);
        break;
      case kCmDomain:
        if (editTextFile)
          editTextFile(ProgramFileOf(node, "DOMAIN.TXT"),
                       "TEXT für FREISCHALTUNG einer DOMAIN"_cp, 0);
        break;
      case kCmClearBuffer:
        if (any)
          ClearSystemBuffer(node, systems[index]);
        break;
      // The back button and Esc end up here and leave the window.
      default:
        return;
    }
  }
}

}  // namespace torvel
