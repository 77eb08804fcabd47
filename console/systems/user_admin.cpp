// The console's two user lists, "USERANTRÄGE:" and "USER-VERWALTUNG:",
// and what they do with a user: edit, delete, print, insert, write to.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/printer_output.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "console/systems/dialog_parts.h"
#include "console/systems/list_window.h"
#include "console/systems/systems.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {
namespace {

constexpr const char* kUserListHeader =
    " Username:         Lev.: Wohnort:            Anrufe: Letzter Anruf:";

enum ApplicationButton : int {
  kAppEdit = 1,
  kAppDelete = 2,
  kAppLeave = 3,
  kAppPrint = 4
};
enum AdminButton : int {
  kAdminEdit = 1,
  kAdminDelete = 2,
  kAdminLeave = 3,
  kAdminInsert = 4,
  kAdminMail = 5
};

std::string UserFilePath(const NodeSettings& node) {
  return ProgramFileOf(node, kUserFileName);
}

bool UserFileExists(const NodeSettings& node) {
  return GetDosFileInfo(UserFilePath(node)).Exists;
}

std::vector<TUserRecord> ReadUsers(const NodeSettings& node) {
  return ReadRecordsIfPresent<TUserRecord>(UserFilePath(node));
}

// The name a list line stands for: its first 20 characters, trimmed.
std::string NameOfLine(const std::string& line) {
  return Trim(line.substr(0, 20));
}

// Where the listed user stands in the file now: at the listed place while
// that record still has the listed name, else the first record of exactly
// that name (another node may have inserted users meanwhile).  Never a
// user whose name merely begins like the listed one's.
std::optional<std::size_t> LocateUser(const NodeSettings& node,
                                      const TUserRecord& listed,
                                      std::size_t listedIndex) {
  const std::vector<TUserRecord> users = ReadUsers(node);
  const std::string name = listed.UserName.Get();
  if (listedIndex < users.size() && users[listedIndex].UserName == name)
    return listedIndex;
  for (std::size_t i = 0; i < users.size(); ++i)
    if (users[i].UserName == name)
      return i;
  return std::nullopt;
}

bool AskDelete(const std::string& name) {
  return MessageBox("User: " + name + " wirklich löschen ?"_cp,
                    mfInformation | mfOKCancel) == cmOK;
}

void DeleteListedUser(const NodeSettings& node, const TUserRecord& listed,
                      std::size_t listedIndex, const std::string& name) {
  if (!AskDelete(name) || !UserFileExists(node))
    return;
  if (auto index = LocateUser(node, listed, listedIndex))
    DeleteUserRecord(ReadUsers(node)[*index]);
}

void PrintUser(const TUserRecord& user) {
  if (!PrintTextLines(UserPrintLines(user), true))
    MessageBox("Drucker nicht bereit !!", mfError | mfOKButton);
}

// The editable part of a user record, as the editor's data record.
#pragma pack(push, 1)
struct TUserEditData {
  PascalString<30> RealName;
  PascalString<30> Street;
  PascalString<30> Town;
  PascalString<10> Birthday;
  PascalString<40> PhoneNumber;
  PascalString<50> EMail;
  PascalString<3> Level;
  PascalString<10> DailyTime;
  PascalString<10> RemainingTime;
  PascalString<10> Ratio;
  PascalString<30> Infos;
};
#pragma pack(pop)

TUserEditData EditDataOf(const TUserRecord& user) {
  TUserEditData data = ZeroRecord<TUserEditData>();
  data.RealName = user.RealName.Get();
  data.Street = user.Street.Get();
  data.Town = user.Town.Get();
  data.Birthday = user.Birthday.Get();
  data.PhoneNumber = user.PhoneNumber.Get();
  data.EMail = user.EMail.Get();
  data.Level = std::to_string(user.Level);
  data.DailyTime = std::to_string(user.DailyTime.Get());
  data.RemainingTime = std::to_string(user.RemainingTime.Get());
  data.Ratio = std::to_string(user.Ratio.Get());
  data.Infos = user.Infos.Get();
  return data;
}

std::optional<int32_t> NumberOf(const std::string& text, int32_t highest) {
  const std::string digits = Trim(text);
  if (digits.empty() || digits.size() > 9 || !IsAllDigits(digits))
    return std::nullopt;
  const int32_t value = TextToLongint(digits);
  if (value > highest)
    return std::nullopt;
  return value;
}

// The typed values into the record; false when a number is not one.
bool TakeEditData(const TUserEditData& data, TUserRecord& user) {
  const auto level = NumberOf(data.Level.Get(), 255);
  const auto daily = NumberOf(data.DailyTime.Get(), 999999999);
  const auto remaining = NumberOf(data.RemainingTime.Get(), 999999999);
  const auto ratio = NumberOf(data.Ratio.Get(), 999999999);
  if (!level || !daily || !remaining || !ratio)
    return false;
  user.RealName = data.RealName.Get();
  user.Street = data.Street.Get();
  user.Town = data.Town.Get();
  user.Birthday = data.Birthday.Get();
  user.PhoneNumber = data.PhoneNumber.Get();
  user.EMail = data.EMail.Get();
  user.Level = static_cast<uint8_t>(*level);
  user.DailyTime = *daily;
  user.RemainingTime = *remaining;
  user.Ratio = *ratio;
  user.Infos = data.Infos.Get();
  return true;
}

std::unique_ptr<TDialog> MakeUserDialog(const TUserRecord& user) {
  auto dialog = std::make_unique<TDialog>(TRect(5, 2, 75, 20),
                                          "USER: " + user.UserName.Get());
  TDialog& d = *dialog;
  AddInputLine(d, 26, 2, 30, 32, 2, "~N~ame:");
  AddInputLine(d, 26, 3, 30, 32, 2, "~S~traße:"_cp);
  AddInputLine(d, 26, 4, 30, 32, 2, "~W~ohnort:");
  AddInputLine(d, 26, 5, 10, 12, 2, "~G~eburtstag:");
  AddInputLine(d, 26, 6, 40, 32, 2, "~T~elefon:");
  AddInputLine(d, 26, 7, 50, 32, 2, "~E~-Mail:");
  AddInputLine(d, 26, 8, 3, 5, 2, "~L~evel:");
  AddInputLine(d, 26, 9, 10, 12, 2, "Online-Zeit/Tag (Sek.):");
  AddInputLine(d, 26, 10, 10, 12, 2, "Restzeit (Sek.):");
  AddInputLine(d, 26, 11, 10, 12, 2, "~R~atio (Bytes):");
  AddInputLine(d, 26, 12, 30, 32, 2, "~I~nfos:");
  AddButtons(d, ButtonRow{.Row = 15, .Column = 20, .WithDefault = true},
             {{"~S~peichern", cmOK}, {"~A~bbrechen", cmCancel}});
  d.SelectNext(false);
  return dialog;
}

void RedrawDesktop() {
  if (Application != nullptr)
    Application->Redraw();
}

}  // namespace

std::string UserListLine(const TUserRecord& user) {
  std::string line = PadRight(user.UserName.Get(), 20) + "  " +
                     std::to_string(user.Level) + " " +
                     PadRight(user.Town.Get(), 20) + " " +
                     PadRight(std::to_string(user.Calls.Get()), 7) +
                     PadRight(user.LastCallDate.Get(), 10) + "  " +
                     PadRight(user.LastCallTime.Get(), 10);
  return line.substr(0, 78);
}

TUserRecord NewUserBySysop(const TSetupRecord& setup, std::string_view name) {
  TUserRecord user = ZeroRecord<TUserRecord>();
  user.UserName = UpperCaseText(name);
  user.Level = 0;
  // Like a caller's own application: the day's time is the start time.
  user.RemainingTime = TextToLongint(Trim(setup.StartOnlineTime.Get()));
  user.DailyTime = user.RemainingTime.Get();
  user.Ratio = TextToLongint(Trim(setup.StartRatio.Get()));
  user.LastCallDate = GetDateText();
  user.ApplicationDate = GetDateText();
  user.LastCallTime = GetTimeText(true);
  user.Calls = 0;
  return user;
}

std::vector<std::string> UserPrintLines(const TUserRecord& user) {
  return {"Username     : " + user.UserName.Get(),
          "Name         : " + user.RealName.Get(),
          "Straße       : "_cp + user.Street.Get(),
          "Wohnort      : " + user.Town.Get(),
          "Geburtstag   : " + user.Birthday.Get(),
          "Telefon      : " + user.PhoneNumber.Get(),
          "Fax          : " + user.FaxNumber.Get(),
          "E-Mail       : " + user.EMail.Get(),
          "Level        : " + std::to_string(user.Level),
          "Anrufe       : " + std::to_string(user.Calls.Get()),
          "Antrag vom   : " + user.ApplicationDate.Get(),
          "Letzter Anruf: " + user.LastCallDate.Get() + " " +
              user.LastCallTime.Get()};
}

bool EditUserRecord(const NodeSettings& node, std::size_t index) {
  if (Application == nullptr)
    return false;
  std::vector<TUserRecord> users = ReadUsers(node);
  if (index >= users.size())
    return false;
  TUserRecord user = users[index];
  TUserEditData data = EditDataOf(user);
  while (true) {
    auto dialog = MakeUserDialog(user);
    dialog->SetRecord(data);
    if (Application->ExecView(*dialog) != cmOK)
      return false;
    dialog->GetRecord(data);
    if (TakeEditData(data, user))
      break;
    MessageBox("Level, Zeiten und Ratio müssen Zahlen sein !!"_cp,
               mfError | mfOKButton);
  }
  // Under the file's lock the typed values go into the record as it is
  // stored now: what a call changed meanwhile (calls, times, password)
  // is kept.
  LockedRecords<TUserRecord> file(UserFilePath(node), LockMode::kMustExist,
                                  FilePermissions::kPrivate);
  auto& records = file.Records();
  const std::string name = user.UserName.Get();
  std::optional<std::size_t> at;
  if (index < records.size() && records[index].UserName == name)
    at = index;
  for (std::size_t i = 0; i < records.size() && !at; ++i)
    if (records[i].UserName == name)
      at = i;
  if (!at)
    return false;
  TakeEditData(data, records[*at]);
  file.Replace();
  return true;
}

void ShowUserApplications(const NodeSettings& node) {
  while (true) {
    std::vector<TUserRecord> listed;
    std::vector<std::size_t> places;
    std::vector<std::string> lines;
    const std::vector<TUserRecord> users = ReadUsers(node);
    for (std::size_t i = 0; i < users.size(); ++i)
      if (users[i].Level == 0) {
        listed.push_back(users[i]);
        places.push_back(i);
        lines.push_back(UserListLine(users[i]));
      }
    const ListWindowResult result =
        RunListWindow("USERANTRÄGE:"_cp, kUserListHeader, lines,
                      {{"Bearbeiten", 3, kAppEdit},
                       {"Löschen"_cp, 18, kAppDelete},
                       {"Abbrechen", 30, kAppLeave},
                       {"User drucken", 45, kAppPrint}});
    if (result.Escaped || result.Button == kAppLeave)
      break;
    if (result.Button != kAppDelete && !UserFileExists(node)) {
      MessageBox("User-Datei nicht gefunden !!", mfError | mfOKButton);
      break;
    }
    if (result.Selected < 0)
      continue;
    const auto selected = static_cast<std::size_t>(result.Selected);
    const TUserRecord& user = listed[selected];
    if (result.Button == kAppDelete) {
      DeleteListedUser(node, user, places[selected],
                       NameOfLine(lines[selected]));
      continue;
    }
    const auto index = LocateUser(node, user, places[selected]);
    if (!index)
      continue;
    if (result.Button == kAppPrint)
      PrintUser(ReadUsers(node)[*index]);
    else if (result.Button == kAppEdit)
      EditUserRecord(node, *index);
  }
  RedrawDesktop();
}

void ShowUserAdministration(const NodeSettings& node,
                            const PrivateMailWriter& writeMail) {
  while (true) {
    const std::vector<TUserRecord> users = ReadUsers(node);
    std::vector<std::string> lines;
    for (const TUserRecord& user : users)
      lines.push_back(UserListLine(user));
    const ListWindowResult result =
        RunListWindow("USER-VERWALTUNG:", kUserListHeader, lines,
                      {{"Bearbeiten", 3, kAdminEdit},
                       {"Löschen"_cp, 18, kAdminDelete},
                       {"Abbrechen", 30, kAdminLeave},
                       {"Einfügen"_cp, 45, kAdminInsert},
                       {"Mail", 57, kAdminMail}});
    if (result.Escaped || result.Button == kAdminLeave)
      break;
    if (result.Button == kAdminInsert) {
      std::string typed;
      if (InputBox("USER-VERWALTUNG:", "Username:", typed, 20) == cmCancel)
        continue;
      const std::string name = UpperCaseText(Trim(typed));
      if (name.empty())
        continue;
      if (UserNameTaken(name)) {
        MessageBox("User ist bereits vorhanden !!", mfError | mfOKButton);
        continue;
      }
      InsertUserRecord(NewUserBySysop(node.Setup, name));
      MessageBox("Erfolgreich eingefügt !!"_cp, mfError | mfOKButton);
      continue;
    }
    if (result.Selected < 0 || !UserFileExists(node))
      continue;
    const auto selected = static_cast<std::size_t>(result.Selected);
    const TUserRecord& user = users[selected];
    switch (result.Button) {
      case kAdminMail: {
        GetScreen().TextMode(kTextModeCo80);
        TCallState& call = CallState();
        call.LocalCall = true;
        call.User.UserName = node.Setup.SysopName.Get();
        if (writeMail)
          writeMail(user.UserName.Get());
        ResumeDesktop();
        break;
      }
      case kAdminEdit:
        RedrawDesktop();
        if (auto index = LocateUser(node, user, selected))
          EditUserRecord(node, *index);
        break;
      case kAdminDelete:
        DeleteListedUser(node, user, selected, NameOfLine(lines[selected]));
        break;
      default:
        break;
    }
  }
  RedrawDesktop();
}

}  // namespace torvel
