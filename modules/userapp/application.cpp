/*
 * Takes a caller's application from the choice of a name to a stored user record. AskNewUserName
 * checks the name and hands over to RunNewUserApplication, which repeats the personal data and the
 * options until the caller confirms them, then inserts the record, deposits the welcome mail and
 * may start the mailbox database. The steps share CallState().User, so the answers of one pass are
 * the defaults of the next, and the new record is stored only at the insert.
 * ApplicationSession().Flags must be filled beforehand, as they are handed on to the started
 * module.
 */
#include "modules/userapp/application.h"

#include "base/config_file.h"
#include "base/install_tree.h"
#include "base/launch.h"
#include "base/new_user_insert.h"
#include "base/port_settings.h"
#include "base/record_access.h"
#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_io.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "mail/mail_index.h"
#include "modules/userapp/application_rules.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// The error text in RunNewUserApplication repeats this name, so both change together.
constexpr const char* kUserNumberCounter = "USER_ID.TVL";

// The product is formed in 64 bits, so a large number of seconds cannot overflow int.
void WaitSeconds(int seconds) {
  SleepMilliseconds(int64_t{1000} * seconds);
}

// The directory must come without a closing backslash, as one is added here.
std::string TreeFile(std::string_view dir, std::string_view name) {
  return TreeDirectoryOf(CallState().Node, dir) + "\\" + std::string(name);
}

// Leaves the bright green foreground set; the callers choose their own colour after it.
void ShowTitleLine() {
  SetForeground(kBrightGreen);
  SetBackground(kRed);
  WriteText("░▒▓ Neuanmeldung: User-Antrag ▓▒░"_cp);
  ClearToLineEnd();
  SetBackground(kBlack);
}

// J or N of either case.
bool AskJaNein() {
  // Any other key is dropped and the next one read. The answer is not written here; AskUserOptions
  // does that itself.
  for (;;) {
    const uint8_t key = UpperCaseCallerChar(ReadCallerKey(true, false));
    if (key == 'J')
      return true;
    if (key == 'N')
      return false;
  }
}

std::vector<std::string> BadNameFilter() {
  // Without a readable BADNAMES.INI the filter is empty: it refuses no name, and the fixed rules
  // of IsForbiddenUserName still apply.
  auto lines = ReadTextLines(TreeFile("PROGRAMM", "BADNAMES.INI"));
  return lines ? *lines : std::vector<std::string>();
}

// A field that must be filled: asked again on an empty answer; the third
// empty answer ends the call.
std::string AskMandatory(std::string_view prompt, std::string_view stored) {
  // The count belongs to one field: each call starts at 0, so empty answers to different fields do
  // not add up.
  for (int empty = 0;;) {
    std::string answer = ReadCallerLine(
        prompt, {.MaxLength = 40, .Default = stored, .NewLineAfter = true});
    if (!answer.empty())
      return answer;
    if (++empty == 3) {
      SetForeground(kBrightRed);
      NewLine();
      WriteLine("*** Angaben müßen RICHTIG ausgefüllt werden ***"_cp);
      Logoff();
    }
    // The input has moved on to the next line, so one row up is the prompt again and the retry
    // overwrites it.
    MoveCursor(1, GetScreen().WhereY() - 1);
  }
}

// An empty answer is returned as it is, unlike in AskMandatory.
std::string AskOptional(std::string_view prompt, std::string_view stored,
                        std::size_t maxLength) {
  return ReadCallerLine(
      prompt,
      {.MaxLength = maxLength, .Default = stored, .NewLineAfter = true});
}

void AskPassword() {
  TUserRecord& user = CallState().User;
  // Both entries are read with the same options, so they are compared, and the password is stored,
  // in upper case.
  const LineInputOptions options{.Password = true,
                                 .UpperCase = true,
                                 .MaxLength = 20,
                                 .NewLineAfter = true};
  // The row of the first prompt, kept so that a mismatch can start both entries over in the same
  // place.
  const int row = GetScreen().WhereY();
  for (;;) {
    const std::string first =
        ReadCallerLine("Bitte wählen Sie ein Passwort: "_cp, options);
    std::string second =
        ReadCallerLine("Zur Sicherheit noch einmal...: ", options);
    // An empty password is never confirmed.
    if (second.empty())
      second = "\x01";
    if (first == second) {
      user.Password = first;
      return;
    }
    SetForeground(kBrightRed);
    WriteLine("-> Passwörter unterschiedlich. Bitte noch einmal..."_cp);
    SetForeground(kGrey);
    MoveCursor(1, row);
  }
}

// Gives the started module the user record, the remaining time and the login time of this call, so
// that it goes on with the same caller. In mode ANTRAG it enters one mailbox and ends.
// RunNewUserApplication calls this only after the insert has succeeded.
void StartOwnMailboxEntry() {
  const TCallState& state = CallState();
  CallHandover handover;
  handover.User = state.User;
  handover.RemainingSeconds = state.RemainingSeconds;
  handover.LoginTime = state.LoginTime;
  CallerModuleIo io;
  ModuleCall call{state.Node, handover, ApplicationSession().Flags, io};
  RunModule(call, "TVLMBD.EXE", "ANTRAG", "0", false);
}

}  // namespace

TApplicationSession& ApplicationSession() {
  // One object for the whole process, created with cleared flags at the first call.
  static TApplicationSession session;
  return session;
}

void AskNewUserName() {
  TUserRecord& user = CallState().User;
  // A level other than 0 brings only the notice, after which the port is closed; no name is asked
  // for.
  if (user.Level != 0) {
    ClearScreenWithStatusLine();
    NewLine();
    SetForeground(kBrightCyan);
    WriteLine("-->> Sie haben bereits einen Antrag gestellt...");
    NewLine();
    AskContinue(false);
    ClosePort();
    return;
  }
  SetForeground(kBrightBlue);
  WriteLine("░▒▓ User-Antrag für diese Mailbox stellen: ▓▒░"_cp);
  NewLine();
  SetForeground(kGrey);
  const std::string name =
      ReadCallerLine("Username: ", {.UpperCase = true, .MaxLength = 20});
  if (name.empty())
    return;
  // The record is copied before the lookup and put back after it, so the application goes on with
  // the same data whatever the lookup leaves in the session's user.
  const TUserRecord kept = user;
  const bool taken = UserNameTaken(name);
  user = kept;
  if (taken) {
    WriteLine("Username schon vorhanden !!!");
    WaitSeconds(2);
    return;
  }
  // The check for a taken name comes first, so a name that is both taken and forbidden is reported
  // as taken.
  if (IsForbiddenUserName(name, CallState().Node.Setup.SysopName.Get(),
                          BadNameFilter())) {
    WriteLine("Username nicht erlaubt !!!");
    WaitSeconds(2);
    return;
  }
  NewLine();
  NewLine();
  SetForeground(kGrey);
  WriteText("Der Username: \"");
  SetForeground(kYellow);
  WriteText(name);
  SetForeground(kGrey);
  WriteText("\" ist dem Mailbox-System nicht bekannt.");
  NewLine();
  WriteText(
      "Wollen Sie einen Userantrag für diese Mailbox stellen (~J|a/~N|ein) ?"_cp);
  const bool yes = AskJaNein();
  MoveCursor(1, 24);
  ClearToLineEnd();
  if (!yes)
    return;
  // Set only once the caller has agreed. ClearApplicationFields leaves this field alone, so the
  // name survives the first pass.
  user.UserName = name;
  RunNewUserApplication();
}

void RunNewUserApplication() {
  TCallState& state = CallState();
  TUserRecord& user = state.User;
  const TSetupRecord& setup = state.Node.Setup;
  for (bool firstPass = true;; firstPass = false) {
    // Only the first pass empties the record. When the caller answers no at the end, the next pass
    // offers the earlier answers as defaults.
    if (firstPass)
      ClearApplicationFields(user);
    // The values from here on must follow the clearing, which zeroes the level and sets the last
    // call to 1980.
    user.Ratio = TextToLongint(setup.StartRatio.Get());
    user.RemainingTime = TextToLongint(setup.StartOnlineTime.Get());
    user.DailyTime = TextToLongint(setup.StartOnlineTime.Get());
    const std::string today = GetDateText();
    const std::string now = GetTimeText(true);
    user.LastCallDate = today;
    user.LastCallTime = now;
    user.ApplicationDate = today;
    user.Level = 0;
    user.ApplicationStamp = today + " / " + now;
    // Taken under the counter's lock: two applicants never share a number.
    DosResult<int32_t> number = TakeCounter(kUserNumberCounter);
    if (!number)
      RaiseRunTimeError(number.Error(), "USER_ID.TVL");
    // Every pass takes a fresh number: if the first pass got 57 and the caller then rejects the
    // answers, the stored record has a later one.
    user.UserNumber = static_cast<uint16_t>(*number);
    AskPersonalData();
    if (AskUserOptions())
      break;
  }
  // The name is checked again at the insert itself: it may have been
  // taken meanwhile, and an existing user must never be overwritten.
  if (!InsertNewUserRecord(user)) {
    NewLine();
    WriteLine("Username schon vorhanden !!!");
    WaitSeconds(2);
    return;
  }
  // Follows the insert, so a name refused there gets no mail. An empty setting means that no
  // welcome mail is wanted.
  if (!setup.WelcomeMailFile.Empty())
    DepositPersonalMail(user, setup.WelcomeMailFile.Get(),
                        "Willkommen in der " + setup.BoxName.Get());
  NewLine();
  WriteText("Sind Sie selbst ein SYSOP (~J|a/~N|ein) ? ");
  // Any key but J counts as no here, while AskJaNein would insist on J or N.
  if (UpperCaseCallerChar(ReadCallerKey(true, false)) == 'J') {
    WriteText("Ja");
    StartOwnMailboxEntry();
  } else {
    WriteText("Nein");
  }
  NewLine();
}

void AskPersonalData() {
  TCallState& state = CallState();
  TUserRecord& user = state.User;
  const TSetupRecord& setup = state.Node.Setup;
  DeleteFileIfExists(TreeFile("PROGRAMM", "PMS"));
  const std::string picture = TreeFile("TEXTE", "NEWUSER.ANS");
  ShowFile(picture);
  // The wait of 15 steps of one second belongs to the picture: when the file is absent or empty,
  // the form starts at once.
  if (IsFileNonEmpty(picture)) {
    WriteText("Bitte warten");
    for (int i = 0; i < 15; ++i) {
      WriteText(".");
      WaitSeconds(1);
    }
    NewLine();
    AskContinue(false);
  }
  ClearScreen();
  ShowTitleLine();
  NewLine();
  SetForeground(kGrey);
  NewLine();
  WriteLine("Herzlich Willkommen !!!");
  // The applicant is not stored yet, hence the plus one below: with 41 records the caller is
  // greeted as user 42.
  const auto count = ReadRecordsIfPresent<TUserRecord>(kUserFileName).size();
  WriteLine("Sie sind der \xE6" +
            LongintToText(static_cast<int64_t>(count) + 1) +
            ".| User in dieser Mailbox.");
  NewLine();
  SetForeground(kGreen);
  WriteText("Ihr Start-Ratio beträgt.....: "_cp);
  SetForeground(kYellow);
  WriteText(setup.StartRatio.Get() + " BYTES");
  NewLine();
  SetForeground(kGreen);
  WriteText("Ihr Start-Onlinezeit beträgt: "_cp);
  SetForeground(kYellow);
  WriteText(setup.StartOnlineTime.Get() + " Sekunden");
  NewLine();
  NewLine();
  SetForeground(kGrey);
  ChooseProtocol();
  NewLine();
  AskPassword();

  ClearScreen();
  ShowTitleLine();
  NewLine();
  SetForeground(kGrey);
  NewLine();
  WriteText("Anrede: ~H|err, ~F|rau, F~i|rma.: ");
  const uint8_t key = ReadCallerKey(true, false);
  const std::string salutation = SalutationOfKey(key);
  WriteText(salutation);
  // Only a company is asked for its name. That input does not end its line, so the NewLine after
  // the block serves both cases.
  if (salutation == "Firma") {
    NewLine();
    user.CompanyName =
        ReadCallerLine("Firmen-Namen..............: ",
                       {.MaxLength = 40, .Default = user.CompanyName.Get()});
  }
  user.Salutation = salutation;
  NewLine();
  user.RealName =
      AskMandatory("Vor- und Zuname...........: ", user.RealName.Get());
  user.Street = AskMandatory("Strasse...................: ", user.Street.Get());
  user.Town = AskMandatory("PLZ / Ort.................: ", user.Town.Get());
  user.PhoneNumber =
      AskMandatory("Telefon (Voice zu Hause)..: ", user.PhoneNumber.Get());
  user.FaxNumber =
      AskOptional("Fax.......................: ", user.FaxNumber.Get(), 40);
  user.EMail =
      AskOptional("E-Mail-Adresse (z. B: AOL): ", user.EMail.Get(), 50);
  user.MobilePhone =
      AskOptional("Handy / Funktelefon.......: ", user.MobilePhone.Get(), 30);
  user.Birthday =
      AskOptional("Geburtstag (TT/MM/JJJJ)...: ", user.Birthday.Get(), 10);
  SetForeground(kBrightGreen);
  NewLine();
  WriteLine("Freiwillige Angaben:");
  // 20 double-line characters, as many as the heading above has.
  WriteLine(std::string(20, '\xCD'));
  SetForeground(kGrey);
  NewLine();
  user.Modem = AskOptional(
      "Modem...............................: ", user.Modem.Get(), 30);
  user.Computer = AskOptional(
      "Rechner.............................: ", user.Computer.Get(), 30);
  user.Profession = AskOptional(
      "Beruf...............................: ", user.Profession.Get(), 30);
  user.TerminalProgram = AskOptional(
      "Terminal-Programm...................: ", user.TerminalProgram.Get(), 30);
  user.Hobbies = AskOptional(
      "Hobbies.............................: ", user.Hobbies.Get(), 30);
  user.Interest = AskOptional(
      "Welches Interesse hast Du an der Box: ", user.Interest.Get(), 40);
  user.NumberSource = AskOptional(">>> Woher hast Du diese Nummer......? ",
                                  user.NumberSource.Get(), 40);
}

bool AskUserOptions() {
  TCallState& state = CallState();
  TUserRecord& user = state.User;
  ClearScreen();
  ShowTitleLine();
  NewLine();
  NewLine();
  SetForeground(kGrey);
  WriteLine("Bitte wählen Sie eine Gebührenzone: "_cp);
  WriteLine("  ~0| = City (Orts-/Nahtarif)");
  WriteLine("  ~1| = Region  50 (R  50)");
  WriteLine("  ~2| = Region 200 (R 200)");
  WriteLine("  ~3| = Fern");
  WriteText("Zone: ");
  // The key is mapped before it is shown, so the caller sees what is stored: a 7 appears as 0. The
  // packer below works the same way, where an X appears as ARJ.
  const uint16_t zone = TariffZoneOfKey(ReadCallerKey(true, false));
  WriteText(LongintToText(zone));
  user.TariffZone = zone;
  NewLine();
  NewLine();
  WriteText("Bitte wählen Sie einen Packer: "_cp);
  WriteText(" ~A|RJ, ~P|kZIP, ~L|HA, ~R|AR");
  NewLine();
  WriteText("Wahl: ");
  const std::string packer = PackerOfKey(ReadCallerKey(true, false));
  WriteText(packer);
  user.Packer = packer;
  NewLine();
  // The configuration value and the two locks decide together. When Ask is false the preset is
  // stored without a question.
  const InterfaceChoice choice =
      InterfaceChoiceOf(ReadConfigValue(state.Node, "EINTASTEN"),
                        state.Switches.Get(SwitchName::OneKeyInterfaceLocked),
                        state.Switches.Get(SwitchName::CommandInterfaceLocked));
  if (!choice.Ask) {
    user.Interface = choice.Preset;
  } else {
    std::string chosen;
    // Only the key of an offered choice ends the loop. This relies on InterfaceChoiceOf, which
    // sets Ask only when at least one choice is offered; otherwise no key could end it.
    while (chosen.empty()) {
      ClearScreenWithStatusLine();
      SetForeground(kWhite);
      NewLine();
      WriteLine("Mit welcher Oberfläche möchten Sie arbeiten ? "_cp);
      if (choice.OfferOneKey)
        WriteLine(
            "~1| = Eintasten-Steuerung -> empfehlenswert für Anfänger"_cp);
      if (choice.OfferCommands)
        WriteLine(
            "~2| = Befehlsoberfläche   -> Eingabe erfolgt durch Befehle"_cp);
      WriteText("Oberfläche: "_cp);
      const uint8_t key = ReadCallerKey(true, false);
      if (key == '1' && choice.OfferOneKey)
        chosen = "EINTASTEN";
      else if (key == '2' && choice.OfferCommands)
        chosen = "GEONET";
      NewLine();
    }
    user.Interface = chosen;
  }
  NewLine();
  SetForeground(kWhite);
  WriteText("Alle Angaben richtig (~J|a/~N|ein) ? ");
  const bool confirmed = AskJaNein();
  WriteText(confirmed ? "Ja" : "Nein");
  NewLine();
  WriteText("Bitte warten... (prüfe Userdaten)"_cp);
  // False sends RunNewUserApplication into another pass over the same record.
  return confirmed;
}

void DepositPersonalMail(const TUserRecord& user, std::string_view textFile,
                         std::string_view subject) {
  const NodeSettings& node = CallState().Node;
  const std::string port = CallState().PortText;
  // Read before a number is taken, so a missing text leaves the counter and the index untouched.
  auto text = ReadTextLines(textFile);
  if (!text)
    return;
  std::string body;
  for (const std::string& line : *text)
    body += line + "\r\n";
  const char drive = node.NodeDrive.empty() ? 'C' : node.NodeDrive[0];
  // The port is part of the counter's name and of the tag, so two lines that both reach number 19
  // still get different tags.
  const std::string counter = ProgramFileOf(node, "TVLMAIL." + port);
  DosResult<int32_t> taken = TakeCounter(counter);
  if (!taken)
    RaiseRunTimeError(taken.Error(), "TVLMAIL." + port);
  // A copy, since storing the body may raise it while taken keeps the counter's value. If 17 is
  // drawn but 17 and 18 are in use, number becomes 19 and the counter is set to 20.
  int32_t number = *taken;
  // The body is stored before the index entry, so a failure in between leaves a body without an
  // entry, not an entry without its body.
  DosResult<std::string> stored =
      StoreMessageBody(PrivateMailBodyDir(drive), number, port, body);
  if (!stored)
    RaiseRunTimeError(stored.Error(), "welcome mail body");
  // A body number skipped past names already taken: the counter follows.
  if (number != *taken)
    WriteCounter(counter, number + 1);
  const std::string tag = LongintToText(number) + "." + port;
  // Zeroed first, so the fields not set below do not hold stray bytes.
  TMailIndexRecord record = ZeroRecord<TMailIndexRecord>();
  record.IsBinary = 0;
  record.Tag = tag;
  record.FileName = tag;
  record.Sender = node.Setup.SysopName.Get();
  record.Recipient = user.UserName.Get();
  record.Subject = std::string(subject);
  record.StoredDate = GetDateText();
  record.OriginalDate = GetDateText();
  record.StoredTime = GetTimeText(true);
  record.OriginalTime = GetTimeText(true);
  // Counts two bytes for each line end: lines of 5 and 3 characters make 12.
  record.Size = static_cast<int32_t>(body.size());
  record.MessageId = LongintToText(MakeUniqueNumber()) +
                     node.Setup.IdNode.Get() + "." + node.Setup.IdDomain.Get();
  const std::string index = PrivateMailIndexPath(drive);
  // The private-mail index of a new box may not exist yet.
  if (!FileExists(index))
    WriteFileAtomic(index, "");
  if (int error = AppendMailIndexRecord(index, record); error != kDosOk)
    RaiseRunTimeError(error, "Tvlmail.TVL");
}

}  // namespace torvel
