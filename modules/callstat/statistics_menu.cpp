/*
 * Loops over a picture and a pick list, and turns the chosen number into a shell command, a shown
 * file or a screen of its own until the caller leaves. The program directory is read once from the
 * call state before the loop, and each pass that does not leave changes back to it, since several
 * items name their file without a path. The birthday list keeps no state between calls: it reads
 * the user file from the start, filters by today's date and does its own paging.
 */
#include "modules/callstat/statistics_menu.h"

#include <algorithm>
#include <vector>

#include "base/install_tree.h"
#include "base/launch.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "modules/callstat/monthly_load.h"
#include "modules/callstat/port_load.h"
#include "modules/callstat/system_info.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Ten rows of items and the box's frame below the row the picture leaves
// the cursor on; a picture ending low would push the box off the screen.
constexpr int kLowestPickRow = 14;

// The position in this list is the number the switch in ShowStatisticsMenu tests, so item and case
// must move together. The tenth entry has no case of its own and leaves through the default.
const std::vector<std::string>& MenuItems() {
  static const std::vector<std::string> items = {
      "Die TOP Anrufer",
      "TOP 100 der \"Besten Programme\"",
      "System-Information",
      "TOP 100 Downloader (Bytes)",
      "TOP 100 Uploader   (Bytes)",
      "Auslastung der Ports",
      "Monats-Auslastung",
      "Geburtstage in diesem Monat",
      "TOP  10 der EXTERNEN PROGRAMME",
      "Zurück zur Mailbox"_cp,
  };
  return items;
}

std::string ProgramDirectory() {
  return ProgramDirectoryOf(CallState().Node);
}

void DrawBirthdayHeading(const std::string& monthName) {
  WriteLine(CentreText("░▒▓ GEBURTSTAGE im "_cp + monthName + " ▓▒░"_cp));
  WriteLine(CentreText(std::string(31, '\xC4')));
}

}  // namespace

std::string TopCallersCommand(std::string_view port) {
  return "DORNAT.EXE " + std::string(port) + " ANRUFER";
}

void ShowBirthdays() {
  ClearScreenWithStatusLine();
  NewLine();
  const std::string today = GetDateText();
  // The date text is day, month, year with one separator between them: "17.05.2024" gives day 17
  // from offset 0 and month 5 from offset 3.
  const int day = TextToInteger(today.substr(0, 2));
  const int month = TextToInteger(today.substr(3, 2));
  const std::string monthName = GetMonthName(month);
  SetForeground(kBrightMagenta);
  DrawBirthdayHeading(monthName);
  // A box without users yet has no birthdays rather than a broken call.
  for (const TUserRecord& user :
       ReadRecordsIfPresent<TUserRecord>("TVLUser.TVL")) {
    // Padding to five characters keeps substr(3, 2) within the string; on an empty birthday it
    // would throw.
    const std::string birthday = PadRight(user.Birthday.Get(), 5);
    const int birthMonth = TextToInteger(birthday.substr(3, 2));
    const int birthDay = TextToInteger(birthday.substr(0, 2));
    // The separators are not compared, so "18/05/1991" passes as well and is printed below with a
    // dot.
    if (birthMonth != month || birthDay < day)
      continue;
    SetForeground(kBrightBlue);
    // Name and blanks take 28 columns from column 24, which puts the date at column 52.
    MoveCursor(24, GetScreen().WhereY());
    WriteText(PadRight(user.UserName.Get(), 25) + "   ");
    SetForeground(birthDay == day ? kYellow : kWhite);
    WriteText(birthday.substr(0, 2) + "." + birthday.substr(3, 2));
    NewLine();
    // Names fill rows 5 to 21, so the prompt comes after the seventeenth. A refusal returns at
    // once and skips the closing prompt.
    if (GetScreen().WhereY() >= 22) {
      if (!AskContinue(true))
        return;
      ClearScreenWithStatusLine();
      SetForeground(kBrightMagenta);
      NewLine();
      DrawBirthdayHeading(monthName);
    }
  }
  AskContinue(false);
}

void ShowStatisticsMenu(std::string_view port, HardwareProbe& probe) {
  const std::string programDir = ProgramDirectory();
  for (;;) {
    ShowFile(programDir + "\\STAT.ANS");
    // A picture that leaves the cursor on row 20 gives 14, one that ends on row 9 gives 9.
    const int row = std::min(GetScreen().WhereY(), kLowestPickRow);
    const int choice = PickFromList(23, row, MenuItems(), 30);
    switch (choice) {
      case 1:
        RunShellCommand(TopCallersCommand(port));
        // The list is where the program leaves it, whatever directory it
        // left current.
        ShowTextFilePaged(programDir + "\\ANRUFER.TXT");
        break;
      case 2:
        ShowFile("TOPDOW.ASC");
        break;
      case 3:
        ShowSystemInfo(probe);
        break;
      case 4:
        ShowFile("DOWER.ASC");
        break;
      case 5:
        ShowFile("UPPER.ASC");
        break;
      case 6:
        ShowAllPortsLoad(true);
        break;
      case 7:
        ShowMonthlyLoad();
        break;
      case 8:
        ShowBirthdays();
        break;
      case 9:
        ShowFile("EXTERN.ASC");
        break;
      default:
        return;
    }
    // A started program or a shown file may have left another directory
    // current.
    ChangeToProgramDir(programDir);
  }
}

}  // namespace torvel
