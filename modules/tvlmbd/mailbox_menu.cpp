/*
 * Runs the caller's side of the mailbox database: a menu from which a mailbox is entered, edited,
 * browsed, listed or sent as a file. InitMailboxDatabase creates the missing files and enters the
 * menu loop; each choice runs one function to its end and comes back to the loop. Caller, node and
 * setup come from the shared call state. The screens show copies of the records, while changes go
 * through the locked functions of the mailbox list, because other nodes may use the same database
 * meanwhile.
 */
#include "modules/tvlmbd/mailbox_menu.h"

#include <array>

#include "base/install_tree.h"
#include "base/launch.h"
#include "base/port_settings.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "modules/tvlmbd/mailbox_list.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// A bare name, so it is looked up in the current directory. The menu shows its first line, and a
// download counts it up.
constexpr const char* kDownloadCounter = "TVLMBD.DOW";

void WaitSeconds(int seconds) {
  // Multiplied as 64-bit, so the product can't overflow an int.
  SleepMilliseconds(int64_t{1000} * seconds);
}

std::string TreeFile(std::string_view dir, std::string_view name) {
  return TreeDirectoryOf(CallState().Node, dir) + "\\" + std::string(name);
}

// The example entry for an empty database, made from the box's own setup. Fields not set here stay
// empty.
TMailboxRecord SeedRecord() {
  const TSetupRecord& setup = CallState().Node.Setup;
  TMailboxRecord seed = ZeroRecord<TMailboxRecord>();
  seed.Name = kProtectedMailboxName;
  seed.SysopName = setup.SysopName.Get();
  seed.Software = "TORVEL";
  seed.Specials = setup.BoxName.Get();
  return seed;
}

using FieldPointer = PascalString<50> TMailboxRecord::*;

// Ties a prompt to the record field that its answer goes into, so one loop can fill fields of the
// same string type.
struct MailboxPrompt {
  FieldPointer Field;
  std::string Enter;
};

// Fields 2 to 11 as a new entry asks them; an edit asks field 1 too.
const std::array<FieldPointer, 11> kEditFields = {
    &TMailboxRecord::SysopName,   &TMailboxRecord::CoSysop,
    &TMailboxRecord::Networks,    &TMailboxRecord::Phone,
    &TMailboxRecord::Place,       &TMailboxRecord::MaxBaud,
    &TMailboxRecord::OnlineTimes, &TMailboxRecord::Computers,
    &TMailboxRecord::Specials,    &TMailboxRecord::OnlineSince,
    &TMailboxRecord::Software};

std::string RecordValue(const TMailboxRecord& record, FieldPointer field) {
  return (record.*field).Get();
}

// The first two headings are padded to 25 characters, the width to which Cut25 brings the values
// printed below them. The list calls this again for each new page.
void ShowListHeading() {
  ClearScreenWithStatusLine();
  SetForeground(kWhite);
  WriteText("Mailbox-Name:            ");
  SetForeground(kBrightRed);
  WriteText("Standort:                ");
  SetForeground(kBlue);
  WriteText("Telefon-Nummer:");
  NewLine();
  WriteText(std::string(78, '\xC4'));
  NewLine();
}

std::string Cut25(std::string_view text) {
  return PadRight(text.substr(0, std::min<std::size_t>(text.size(), 25)), 25);
}

void ShowBrowseFrame() {
  ClearScreen();
  DrawBlockBox(12, 2, 65, 18, kBlue);
  SetForeground(kBrightRed);
  SetBackground(kBlue);
  // The order has to match the values in ShowBrowsedRecord, which are matched to the labels by row
  // alone: both start at row 4. A label is 14 characters wide, so from column 15 it ends right
  // before column 29, where the values begin.
  const std::string labels[] = {
      "Name········: "_cp, "Nummer······: "_cp, "PLZ + Ort···: "_cp,
      "Sysop·······: "_cp, "Co-Sysop····: "_cp, "Onlinezeiten: "_cp,
      "Netz(e)·····: "_cp, "Online seit·: "_cp, "Max Baudarte: "_cp,
      "Spezial.....: "_cp, "Mailbox-Soft: "_cp};
  int row = 4;
  for (const std::string& label : labels) {
    MoveCursor(15, row++);
    WriteText(label);
  }
  // The initials of the three labels, V, Z and A, are the keys that BrowseMailboxes accepts.
  DrawTitleLabel(16, 16, "Vor");
  DrawTitleLabel(24, 16, "Zurück"_cp);
  DrawTitleLabel(50, 16, "Abbrechen");
}

void ShowBrowsedRecord(const TMailboxRecord& record) {
  const std::string values[] = {record.Name.Get(),     record.Phone.Get(),
                                record.Place.Get(),    record.SysopName.Get(),
                                record.CoSysop.Get(),  record.OnlineTimes.Get(),
                                record.Networks.Get(), record.OnlineSince.Get(),
                                record.MaxBaud.Get(),  record.Specials.Get(),
                                record.Software.Get()};
  SetForeground(kYellow);
  SetBackground(kBlue);
  int row = 4;
  for (const std::string& value : values) {
    MoveCursor(29, row++);
    // The padding wipes out what a longer value of the previous record left in the row, since the
    // frame is not redrawn between records. The cut is needed because an edit accepts up to 50
    // characters.
    WriteText(
        PadRight(value.substr(0, std::min<std::size_t>(value.size(), 35)), 35));
  }
}

}  // namespace

TMailboxSession& MailboxSession() {
  // One object for the whole program, created at the first call. Its ZmodemFileSwitch is read when
  // the list is sent, so it has to be set before that.
  static TMailboxSession session;
  return session;
}

void InitMailboxDatabase() {
  ReadMailboxRecords();  // creates an empty database when there is none
  // Written only when missing, so the count survives from one call to the next.
  if (!FileExists(kDownloadCounter))
    WriteCounter(kDownloadCounter, 0);
  RunMailboxMenu();
}

void ShowMailboxTitle() {
  SetBackground(kBlack);
  ClearScreenWithStatusLine();
  if (FileExists("TVLMBD.ANS"))
    ShowFile("TVLMBD.ANS");
}

void RunMailboxMenu() {
  const std::vector<std::string> items = {
      "Eigene Mailbox eingeben",  "Eigene Mailbox editieren",
      "Ausgabe: Komplett-Info",   "Ausgabe: Nach Boxnamen",
      "Mailbox-Liste downloaden", "Datenbank beenden"};
  // Both numbers are read anew on each round, so entries and downloads made on other nodes show up
  // when the caller returns to the menu.
  for (;;) {
    ShowMailboxTitle();
    // Stays "0" when the counter file can't be read or has no line.
    std::string downloads = "0";
    if (auto lines = ReadTextLines(kDownloadCounter); lines && !lines->empty())
      downloads = lines->front();
    SetForeground(kBrightCyan);
    WriteText("Anzahl der Downloads.......: ");
    SetForeground(kWhite);
    WriteText(downloads);
    NewLine();
    SetForeground(kBrightCyan);
    WriteText("Datensätze in der Datenbank: "_cp);
    SetForeground(kWhite);
    WriteText(LongintToText(static_cast<int64_t>(ReadMailboxRecords().size())));
    SetForeground(kGrey);
    WriteLine("");
    NewLine();
    switch (PickFromList(23, GetScreen().WhereY(), items, 30)) {
      case 1:
        EnterOwnMailbox();
        break;
      case 2:
        EditOwnMailbox();
        break;
      case 3:
        BrowseMailboxes();
        break;
      case 4:
        ListMailboxesByName();
        break;
      case 5:
        BuildMailboxList();
        break;
      // Takes the sixth item, "Datenbank beenden", and any other result that is not 1 to 5.
      default:
        return;
    }
  }
}

void EnterOwnMailbox() {
  // Seeding comes before the name is checked, so that in an empty database the example's name
  // already counts as taken.
  SeedMailboxDatabase(SeedRecord());
  ClearScreenWithStatusLine();
  SetForeground(kGrey);
  NewLine();
  WriteLine("Bitte geben Sie nun ~KORREKT| Ihre Mailboxdaten ein, da");
  WriteLine("Sie automatisch in die Mailbox-Datenbank eingetragen werden.");
  NewLine();
  TMailboxRecord record = ZeroRecord<TMailboxRecord>();
  // Names entered here are stored in upper case. The search compares exactly, so without this the
  // same name in another spelling would pass as a new one.
  record.Name = ReadCallerLine(
      "Mailbox-Name·············: "_cp,
      {.UpperCase = true, .MaxLength = 35, .NewLineAfter = true});
  // An empty name is the way out; the database is left as it is.
  if (record.Name.Empty())
    return;
  auto alreadyThere = [] {
    WriteLine("");
    SetForeground(kBrightRed);
    WriteLine("Mailbox-Name schon vorhanden !!");
    WaitSeconds(2);
  };
  // This early check spares the caller the remaining questions. It holds no lock afterwards and so
  // can't replace the check at insertion.
  if (FindMailboxRecord(record.Name.Get())) {
    alreadyThere();
    return;
  }
  // A reference, so the mailbox number assigned below lands in the call state itself.
  TUserRecord& user = CallState().User;
  // Not asked but taken from the caller's own record. EditOwnMailbox later compares this field
  // with the caller's real name to decide who may change the entry.
  record.SysopName = user.RealName.Get();
  WriteText("SYSOP (Realname)·········: "_cp + record.SysopName.Get());
  NewLine();
  const MailboxPrompt prompts[] = {
      {&TMailboxRecord::CoSysop, "CO-SYSOP·················: "_cp},
      {&TMailboxRecord::Networks, "NETZ(e)··················: "_cp},
      {&TMailboxRecord::Phone, "Mailbox-Nummer···········: "_cp},
      {&TMailboxRecord::Place, "PLZ + Ort················: "_cp},
      {&TMailboxRecord::MaxBaud, "Maximale Baudrate········: "_cp},
      {&TMailboxRecord::OnlineTimes, "Onlinezeiten·············: "_cp},
      {&TMailboxRecord::Computers, "Soft. für welche Compis··: "_cp},
      {&TMailboxRecord::Specials, "Spezial-Gebiet(e)········: "_cp},
      {&TMailboxRecord::OnlineSince, "Online seit.(Datum /Jahr): "_cp},
      {&TMailboxRecord::Software, "BBS-Software·············: "_cp},
  };
  for (const MailboxPrompt& prompt : prompts)
    record.*prompt.Field =
        ReadCallerLine(prompt.Enter, {.MaxLength = 35, .NewLineAfter = true});
  user.MailboxNumber = record.Phone.Get();
  NewLine();
  WriteText("Sichere Eingabe...");
  WaitSeconds(1);
  // Checked again under the lock: another node may have entered the name
  // while this caller typed.
  if (!InsertMailboxRecord(record, true)) {
    alreadyThere();
    return;
  }
  WriteLine("OK !!");
  const std::string notice = TreeFile("PROGRAMM", "MAILB.TXT");
  // The entry is already stored at this point, so an error while writing the notice ends in a
  // run-time error but does not undo it.
  if (int error = WriteTextFileAtomic(
          notice, MailboxNotice(record, user.NumberSource.Get()));
      error != kDosOk)
    RaiseRunTimeError(error, "MAILB.TXT: cannot write");
}

void EditOwnMailbox() {
  ClearScreenWithStatusLine();
  const TCallState& state = CallState();
  const std::string name = state.MailboxName.Get();
  auto notFound = [] {
    SetForeground(kBrightRed);
    WriteLine("*** Ihre Mailbox wurde nicht gefunden ***");
    WaitSeconds(2);
  };
  // Without a mailbox name in the call state there is nothing to look up.
  if (name.empty()) {
    notFound();
    return;
  }
  SetForeground(kBrightRed);
  WriteLine("Mailbox aus der Liste editieren: " + name);
  WriteLine("");
  SetForeground(kGrey);
  std::optional<FoundMailbox> found = FindMailboxRecord(name);
  if (!found)
    return;
  // Only the caller who runs the mailbox may change its entry.
  if (UpperCaseText(Trim(found->Record.SysopName.Get())) !=
      UpperCaseText(Trim(state.User.RealName.Get()))) {
    notFound();
    return;
  }
  // Starts as a copy because the name is not asked again: it has to stay as stored, and with it
  // the place in the sorted file.
  TMailboxRecord record = found->Record;
  // Matched to kEditFields by index, eleven of each; a change to one list has to be made in the
  // other at the same position.
  const std::string prompts[] = {
      "SYSOP····················: "_cp, "CO-SYSOP·················: "_cp,
      "NETZ(e)··················: "_cp, "Telefon-Nummer···········: "_cp,
      "PLZ + Ort················: "_cp, "Modem/Baudrate···········: "_cp,
      "Onlinezeiten·············: "_cp, "Soft. für welche Compis··: "_cp,
      "Spezial-Gebiet(e)········: "_cp, "Online seit··············: "_cp,
      "Mailbox-Software·········: "_cp};
  // The stored value is offered as the default for each field. The first field is the sysop, so a
  // new name there also decides who may edit the entry from then on.
  for (std::size_t i = 0; i < kEditFields.size(); ++i)
    record.*kEditFields[i] = ReadCallerLine(
        prompts[i], {.MaxLength = 50,
                     .Default = RecordValue(found->Record, kEditFields[i]),
                     .NewLineAfter = true});
  NewLine();
  WriteText("Sichere Eingabe...");
  WaitSeconds(1);
  // The old entry goes only in the same rewrite that puts in the new one.
  ReplaceMailboxRecord(name, record);
  WriteLine("OK !!");
}

void BrowseMailboxes() {
  // The caller pages through this copy; changes made meanwhile appear when the function is opened
  // again.
  const std::vector<TMailboxRecord> records = ReadMailboxRecords();
  ShowBrowseFrame();
  std::size_t current = 0;
  for (;;) {
    // With no records the frame stays empty, both paging keys do nothing, and A still leaves.
    if (!records.empty())
      ShowBrowsedRecord(records[current]);
    const uint8_t key = UpperCaseCallerChar(ReadCallerKey(true, false));
    if (key == 'A')
      break;
    // Written as an addition because size() - 1 would wrap around for an empty list. With three
    // records, V at index 2 tests 3 < 3 and stays there.
    if (key == 'V' && current + 1 < records.size())
      ++current;
    else if (key == 'Z' && current > 0)
      --current;
  }
  // The frame and the values were drawn on blue, which would otherwise remain set for what is
  // written next.
  SetBackground(kBlack);
}

void ListMailboxesByName() {
  const std::vector<TMailboxRecord> records = ReadMailboxRecords();
  ShowListHeading();
  for (const TMailboxRecord& record : records) {
    SetForeground(kWhite);
    WriteText(Cut25(record.Name.Get()));
    SetForeground(kBrightRed);
    WriteText(Cut25(record.Place.Get()));
    SetForeground(kBrightBlue);
    WriteText(Cut25(record.Phone.Get()));
    NewLine();
    // The page break depends on the cursor row, not on a count of records, so it also allows for
    // the rows taken by the heading.
    if (GetScreen().WhereY() >= 24) {
      if (!AskNextPage())
        return;
      ShowListHeading();
    }
  }
  NewLine();
  if (records.size() % 20 != 0)
    AskNextPage();
}

bool AskNextPage() {
  SetForeground(kYellow);
  WriteText("[RETURN] Weiter, [A] Abbrechen");
  const uint8_t key = ReadCallerKey(true, false);
  ClearScreen();
  // Any key other than A or a goes on, not just RETURN. The screen is cleared in either case, so
  // the caller of this function has to draw the heading again.
  return key != 'A' && key != 'a';
}

void BuildMailboxList() {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightGreen);
  WriteText("Bitte warten, erstelle Datei...");
  SetForeground(kGrey);
  std::vector<std::string> text;
  // Without the advertisement the list is still built.
  if (auto advert = ReadTextLines(TreeFile("PROGRAMM", "WERBUNG.!!!")))
    text = std::move(*advert);
  // The returned vector lives until the loop ends, so its lines can be moved out instead of
  // copied.
  for (std::string& line :
       MailboxListText(ReadMailboxRecords(), GetDateText(), GetTimeText(true)))
    text.push_back(std::move(line));
  // Replaced whole: a download running on another node keeps its file.
  const std::string listFile = TreeFile("PROGRAMM", "TVL-MBL.TXT");
  if (int error = WriteTextFileAtomic(listFile, text); error != kDosOk)
    RaiseRunTimeError(error, "TVL-MBL.TXT: cannot write");
  WriteLine("");
  WriteLine("");
  const std::string sender = TreeFile("PROTOS", "ZM.EXE");
  // Checked after the list is built, so the file is up to date even when it can't be sent. This
  // way out does not count as a download.
  if (!FileExists(sender)) {
    WriteLine("\\TORVEL\\PROTOS\\ZM.EXE nicht gefunden !!!");
    NewLine();
    WaitSeconds(2);
    return;
  }
  // The start of a ZMODEM header, by which a terminal program can begin receiving on its own. The
  // literal is split because B is a hex digit and would be taken into the escape.
  WriteLine(
      "**\x18"
      "B00");
  // For port 1 with the switch set, the arguments are "-f -c1 sz TVL-MBL.TXT". The file is named
  // without a path, so the sender has to find it in its current directory.
  RunShellCommand(
      sender + (MailboxSession().ZmodemFileSwitch ? " -f -c" : " -c") +
      LongintToText(CallState().Node.ComNumber) + " sz TVL-MBL.TXT");
  TakeCounter(kDownloadCounter);
}

}  // namespace torvel
