/*
 * Draws the sysop's panel below the caller's 25 rows and switches the screen between the two text
 * modes. ShowUserPanel() paints background, labels and bar once, then FillUserPanel() rewrites the
 * values in each pass. Labels and values are separate lists joined only by their position, so an
 * entry added to one needs its partner at the same place in the other. Both drawing methods return
 * early unless PanelShown() holds, and the saving of the record at a change of date hangs on the
 * filling, so it too runs only while the panel is up.
 */
#include "call/user_panel.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "base/local_screen.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/call_state.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"

namespace torvel {

namespace {

// Rows 26 and 43 stay blank as a frame. The values lie between them: 16 on the left in rows 27 to
// 42 and 15 on the right in rows 27 to 41.
constexpr int kPanelTop = 26;
constexpr int kPanelBottom = 43;
constexpr int kFirstRow = 27;
// The left labels are 15 characters wide, so values fill columns 16 to 45. The right labels are 11
// wide from column 50, so values fill 61 to 80, the edge of the screen.
constexpr int kLeftValueColumn = 16;
constexpr std::size_t kLeftValueWidth = 30;
constexpr int kBarColumn = 48;
constexpr int kRightLabelColumn = 50;
constexpr int kRightValueColumn = 61;
constexpr std::size_t kRightValueWidth = 20;

constexpr uint8_t kPanelAttribute = 0x11;  // blue on blue
constexpr uint8_t kLabelAttribute = 0x1E;  // yellow on blue
constexpr uint8_t kValueAttribute = 0x1F;  // white on blue
constexpr uint8_t kBarAttribute = 0x51;
constexpr uint8_t kMemoryAttribute = 0x1C;  // light red on blue

// Same order and number as LeftValues().
constexpr std::string_view kLeftLabels[] = {
    "Username.....: ", "Real-Name....: ", "Firma........: ", "Strasse......: ",
    "Wohnort......: ", "Telefon......: ", "Fax-Nummer...: ", "Geb. Datum...: ",
    "Level........: ", "Ratio........: ", "Protokoll....: ", "Packer.......: ",
    "Letzter Anruf: ", "Anrufe.......: ", "Zone.........: ", "Rechner......: ",
};

// Same order and number as RightValues(). The memory entry has to stay last, because
// FillUserPanel() picks its colour by that position.
constexpr std::string_view kRightLabels[] = {
    "Modem....: ", "Restzeit.: ", "Passwort.: ", "CONNECT..: ", "MAILBOX..: ",
    "MB_Quelle: ", "BBS-Name : ", "Infos....: ", "Freedownl: ", "Prompt...: ",
    "Steuerung: ", "Brett....: ", "Event....: ", "Sperrzeit: ", "Speicher : ",
};

// Bit 1 of the event's switch word marks a blocked time.
constexpr uint16_t kEventBlockBit = 1u << 1;

// The panel needs the rows below the caller's screen; in 25 rows (a chat
// switched back for its run) there is nowhere to draw it.
bool PanelShown() {
  return CallState().LargeScreen && GetScreen().Rows() >= kPanelBottom;
}

// Writes cells directly and so leaves the cursor and the current colour alone. One byte makes one
// cell, and text past the last column is cut off, not wrapped.
void PutText(int x, int y, uint8_t attribute, std::string_view text) {
  Screen& screen = GetScreen();
  for (char c : text) {
    if (x > kScreenColumns)
      break;
    screen.PutCell(x++, y, Cell{static_cast<uint8_t>(c), attribute});
  }
}

// Changes the characters of a row and keeps the attribute each cell already has.
void PutChars(int y, char c) {
  Screen& screen = GetScreen();
  for (int x = 1; x <= kScreenColumns; ++x) {
    Cell cell = screen.CellAt(x, y);
    cell.Char = static_cast<uint8_t>(c);
    screen.PutCell(x, y, cell);
  }
}

std::string Number(int64_t value) {
  return LongintToText(value);
}

std::vector<std::string> LeftValues(const TUserRecord& user) {
  return {user.UserName.Get(),
          user.RealName.Get(),
          user.CompanyName.Get(),
          user.Street.Get(),
          user.Town.Get(),
          user.PhoneNumber.Get(),
          user.FaxNumber.Get(),
          user.Birthday.Get(),
          Number(user.Level),
          Number(user.Ratio.Get()),
          user.Protocol.Get(),
          user.Packer.Get(),
          user.LastCallDate.Get() + " / " + user.LastCallTime.Get(),
          Number(user.Calls.Get()),
          Number(user.TariffZone.Get()),
          user.Computer.Get()};
}

// Null stands for no current board and gives an empty value, which still clears the field once it
// is padded.
std::string BoardValue(const TBoardRecord* board) {
  if (!board)
    return {};
  return board->Drive.Get() + ": " + board->Directory.Get();
}

std::string EventBlockValue(const TCallState& state) {
  const int32_t now = static_cast<int32_t>(GetClockSeconds());
  // Taken within the day, unlike in IsEventDue(): 60 at 09:59:00 for a start at 10:00:00, and
  // negative once the start has passed.
  const int32_t until = ParseTimeText(state.EventStart.Get()) - now;
  return std::string((state.EventSwitches & kEventBlockBit) ? "Ja" : "Nein") +
         "->" + state.EventStart.Get() + "(" + Number(until) + ")";
}

std::vector<std::string> RightValues(const TCallState& state) {
  const TUserRecord& user = state.User;
  return {user.Modem.Get(),
          Number(state.RemainingSeconds) + " (" + GetTimeText(true) + ")",
          std::string(user.Password.Size(), '*'),
          state.ConnectText,
          user.MailboxNumber.Get(),
          user.NumberSource.Get(),
          state.MailboxName.Get(),
          user.Infos.Get(),
          "",
          state.PromptText,
          user.Interface.Get(),
          BoardValue(state.CurrentBoard),
          state.EventLabel.Get(),
          EventBlockValue(state),
          Number(FreeMemoryBytes())};
}

// A new day while the caller is online: the record is saved and the
// online time counts from now.  Once per change of the date - the loops
// pass midnight many times a second, or not at all in that second.
void StepAtMidnight() {
  TCallState& state = CallState();
  const std::string today = GetDateText();
  // The first pass only notes the date; without this, opening the panel would count as a new day.
  if (state.PanelDate.empty()) {
    state.PanelDate = today;
    return;
  }
  if (state.PanelDate == today)
    return;
  // Noted before saving, so later passes on the same day stop at the test above.
  state.PanelDate = today;
  SaveUserRecord(state.Node, state.User);
  // The login time is kept in two places; the copy in the call state is read back after the store
  // so that both agree.
  StoreLoginTime();
  state.LoginTime = GetLoginTime();
}

}  // namespace

void ShowUserPanel() {
  // Done even when no panel is drawn, since it comes before the test.
  DetectVideoSegment();
  if (!PanelShown())
    return;
  Screen& screen = GetScreen();
  // Covers rows 26 to 42. It has to precede labels and bar, which it would otherwise wipe out.
  screen.FillRect(TextWindow{1, kPanelTop, kScreenColumns, kPanelBottom - 1},
                  Cell{' ', kPanelAttribute});
  PutChars(kPanelTop, ' ');
  PutChars(kPanelBottom, ' ');
  int row = kFirstRow;
  for (std::string_view label : kLeftLabels)
    PutText(1, row++, kLabelAttribute, label);
  for (row = kFirstRow; row < kFirstRow + 16; ++row)
    PutText(kBarColumn, row, kBarAttribute, " ");
  row = kFirstRow;
  for (std::string_view label : kRightLabels)
    PutText(kRightLabelColumn, row++, kLabelAttribute, label);
  FillUserPanel();
}

void FillUserPanel() {
  if (!PanelShown())
    return;
  const TCallState& state = CallState();
  int row = kFirstRow;
  // Padding to the full field width clears what a longer earlier value left behind, as the
  // background is not painted again.
  for (const std::string& value : LeftValues(state.User))
    PutText(kLeftValueColumn, row++, kValueAttribute,
            PadRight(value, kLeftValueWidth));
  row = kFirstRow;
  const std::vector<std::string> right = RightValues(state);
  for (std::size_t i = 0; i < right.size(); ++i, ++row) {
    const uint8_t attribute =
        i + 1 == right.size() ? kMemoryAttribute : kValueAttribute;
    PutText(kRightValueColumn, row, attribute,
            PadRight(right[i], kRightValueWidth));
  }
  // Comes after the drawing, so values that depend on the new login time show it in the next pass.
  StepAtMidnight();
}

void EnterLargeScreen() {
  Screen& screen = GetScreen();
  // Read before the mode change and set again at the end, so the caller's output goes on in the
  // colour it had.
  const uint8_t attribute = screen.TextAttr();
  SaveScreen();
  screen.TextMode(kTextModeCo80 + kTextModeFont8x8);
  // The caller's screen keeps its 25 rows; line ends and scrolling of the
  // mirror stay above the panel.
  screen.Window(1, 1, kScreenColumns, 25);
  RestoreScreen();
  screen.SetTextAttr(attribute);
  // Must be set before ShowUserPanel(), because PanelShown() tests it and would draw nothing.
  CallState().LargeScreen = true;
  ShowUserPanel();
}

void LeaveLargeScreen() {
  Screen& screen = GetScreen();
  const uint8_t attribute = screen.TextAttr();
  SaveScreen();
  screen.TextMode(kTextModeCo80);
  RestoreScreen();
  screen.SetTextAttr(attribute);
  CallState().LargeScreen = false;
}

int64_t FreeMemoryBytes() {
  // Reads groups of name, number and unit. Lines without a unit come after MemAvailable on Linux,
  // so the search is over before them. A file that cannot be opened, or has no such line, gives 0.
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  int64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit)
    if (key == "MemAvailable:")
      return kilobytes * 1024;
  return 0;
}

}  // namespace torvel
