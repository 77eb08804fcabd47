/*
 * Fills one screen in two passes: the labels are written top to bottom, then each value is placed
 * beside its label by row number, in the order the files are read. Both passes count on the
 * heading leaving the first label on row 6. Missing counter files leave blanks or zeros, so the
 * screen appears on a new box too. The rows about the machine are all worked out from one set of
 * hardware facts.
 */
#include "modules/callstat/system_info.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// The count labels are 29 characters long, so this is the first column after them.
constexpr int kValueColumn = 30;
constexpr std::size_t kHardwareWidth = 35;  // columns 15 to 49

// The lines of a small counter file; none when it is missing.  These
// files belong to the online mailbox and the reorganisation: a box that
// has not written one yet shows an empty row instead of ending the call.
std::vector<std::string> LinesOf(std::string_view name) {
  if (!FileExists(name))
    return {};
  // A file that exists but cannot be read counts as one without lines, too.
  auto lines = ReadTextLines(name);
  return lines ? *lines : std::vector<std::string>();
}

std::string LineOf(const std::vector<std::string>& lines, std::size_t n) {
  return n < lines.size() ? lines[n] : std::string();
}

// Going through a number turns a missing file or a text such as "viele" into "0", so the result
// can be shown and also divided later.
std::string NumberFileText(std::string_view name) {
  return LongintToText(TextToLongint(Trim(LineOf(LinesOf(name), 0))));
}

void ValueAt(int row, std::string_view text) {
  MoveCursor(kValueColumn, row);
  WriteText(text);
}

// Leaves white set, so the value written next needs no colour of its own.
void WriteLabel(std::string_view label) {
  SetForeground(kGreen);
  WriteText(label);
  SetForeground(kWhite);
}

void ShowCounts() {
  // The order fixes the rows, 6 for the first label and 17 for the twelfth. A label put in between
  // would shift the ones after it away from their ValueAt rows.
  static constexpr std::string_view kLabels[] = {
      "Anzahl der Bretter.........: ", "Anzahl der User............: ",
      "Gesamt Downloads...........: ", "Gesamt Uploads.............: ",
      "Tagesanrufe/Tagesauslastung: ", "Online seit / Online-Tage..: ",
      "Gesamtanrufe...............: ", "Anzahl der Nachrichten.....: ",
      "Anzahl der Programme.......: ", "Durchschn. Tagesanrufer....: ",
      "Durchschn. Tages-DOWNLOADs.: ", "Durchschn. Tages-UPLOADs...: ",
  };
  for (std::string_view label : kLabels)
    WriteLine(label);
  SetForeground(kWhite);
  ValueAt(6, LongintToText(GetFileSize("bretter.TVL") / 479));
  // The division drops an incomplete rest: 2677 bytes give 2. A missing file shows 0.
  ValueAt(7, LongintToText(GetFileSize("TVLUser.TVL") / 1330));
  const std::vector<std::string> status = LinesOf("STATUS.TVL");
  // The file's first line belongs to the lower of the two rows.
  ValueAt(14, LineOf(status, 0));
  ValueAt(13, LineOf(status, 1));
  const std::string downloads = NumberFileText("DOWNLOAD.DAT");
  const std::string uploads = NumberFileText("UPLOAD.DAT");
  ValueAt(8, downloads);
  ValueAt(9, uploads);
  const std::vector<std::string> calls = LinesOf("CALLS.TVL");
  // Skipped without the file, since otherwise a bare pair of brackets would appear.
  if (!calls.empty())
    ValueAt(10, LineOf(calls, 0) + " (" + LineOf(calls, 1) + ")");
  const std::string since = LineOf(LinesOf("SEIT.TVL"), 0);
  // Without a start date the total and the averages stay blank as well. Leaving here is harmless
  // to the machine rows, because ShowMachine sets its own cursor position.
  if (since.empty())
    return;
  // A date after today, or a clock set back, gives no day count; the
  // averages then stand for one day rather than dividing by nothing.
  const int32_t days = std::max<int32_t>(
      DateToDayNumber(GetDateText()) - DateToDayNumber(since) + 1, 1);
  // First day and today both count: from 08.05. to 17.05. makes 17 - 8 + 1 = 10 days.
  ValueAt(11, since + " (" + LongintToText(days) + " Tage)");
  const std::string totalCalls = LineOf(LinesOf("TVLCALLS.TVL"), 0);
  ValueAt(12, totalCalls);
  // Whole-number division: 1000 calls in 10 days give 100, and 7 calls in 10 days would give 0.
  ValueAt(15, LongintToText(TextToLongint(totalCalls) / days) + " pro Tag");
  ValueAt(16, LongintToText(TextToLongint(downloads) / days) + " pro Tag");
  ValueAt(17, LongintToText(TextToLongint(uploads) / days) + " pro Tag");
  NewLine();
  NewLine();
}

void ShowMachine(const HardwareFacts& facts) {
  MoveCursor(2, 18);
  SetForeground(kDarkGrey);
  WriteText(std::string(78, '\xC4'));
  NewLine();
  WriteLabel("Computertyp : ");
  // Anything longer would run into the right-hand column, which starts at 50.
  WriteText(DetectMachineModel(facts).substr(0, kHardwareWidth));
  MoveCursor(50, 19);
  WriteLabel("Netzwerk    : ");
  WriteText(DetectNetwork(facts) != 0 ? "vorhanden" : "nicht vorhanden");
  NewLine();
  WriteLabel("Prozessor   : ");
  // The clock is built first because it is kept whole and the name gets what is left: ", 3200.00
  // MHz" takes 13 of 35 characters, leaving 22.
  const std::string clock =
      ", " + FormatReal(MeasureCpuMhz(facts), 4, 2) + " MHz";
  // The sizes are unsigned, so subtracting a longer clock text would wrap to a huge number instead
  // of going below zero.
  const std::size_t room =
      kHardwareWidth > clock.size() ? kHardwareWidth - clock.size() : 0;
  WriteText(GetCpuName(facts, room) + clock);
  MoveCursor(50, 20);
  WriteLabel("Co-Prozessor: ");
  WriteText(DetectFpu(facts));
  NewLine();
  WriteLabel("BIOS        : ");
  WriteText(DetectBiosVendor(facts) + " " + FormatBiosDate(facts));
}

}  // namespace

void ShowSystemInfo(HardwareProbe& probe) {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightCyan);
  WriteLine(CentreText("░▒▓ System-Information der "_cp +
                       CallState().Node.Setup.BoxName.Get() + " ▓▒░"_cp));
  WriteLine(CentreText(std::string(54, '\xC4')));
  SetForeground(kGreen);
  // This blank row brings the labels down to row 6, where the fixed value rows begin.
  NewLine();
  ShowCounts();
  ShowMachine(probe.Probe());
  AskContinue(false);
}

}  // namespace torvel
