/*
 * Paints the reorganisation's progress into fixed cells of the text screen. ShowReorgScreen draws
 * the frame and labels once, and the later calls overwrite just the value cells, relying on the
 * same row and column numbers. The stop with a message leaves this path: it closes the report,
 * resets the screen and does not return.
 */
#include "console/reorg/reorg_screen.h"

#include <string>

#include "base/local_screen.h"
#include "base/progress.h"
#include "base/serial_driver.h"
#include "base/text_routines.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kBlue = 1;
constexpr int kCyan = 3;
constexpr int kLightGrey = 7;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

constexpr int kBoxLeft = 10;
constexpr int kBoxRight = 65;
constexpr int kLabelColumn = 12;
constexpr int kValueColumn = 32;
constexpr int kBarRow = 12;
// From column 12 these 52 characters end at column 63, inside the right border at 65.
constexpr std::size_t kReorgLineWidth = 52;
constexpr std::size_t kRuleWidth = 53;

// The settings are loaded first because the two checks below read them from `node`. Without a baud
// rate or a valid port the line is not touched.
void HangUpModem(NodeSettings& node) {
  LoadPortSettings(node, node.Port);
  if (node.BaudRate == 0 || !node.ComPortValid)
    return;
  OpenPort(node.BaudRate, node.ComNumber);
  // Whether opening worked is read from the shared serial state. The carriage return ends the
  // command, without which a modem does not carry it out.
  if (SerialState().PortOpen)
    SendToModem(node.Modem.HangUpCommand.Get() + "\r");
}

void DrawRule(int row) {
  WriteCentered(kBoxLeft, kBoxRight, row, kWhite, kBlue,
                std::string(kRuleWidth, '\xC4'));
}

// A megabyte counts 1024 * 1024 bytes here, so 1572864 bytes are 1.5 MB.
std::string BytesText(double bytes) {
  return FormatReal(bytes, 16, 0) + " (" +
         FormatReal(bytes / 1024 / 1024, 16, 2) + " MB)";
}

}  // namespace

void ShowReorgScreen(ReorgRun& run) {
  if (run.Node.Port != "001")
    return;
  FullWindow();
  HangUpModem(run.Node);
  DrawShadowBox(kBoxLeft, 4, kBoxRight, 17, kCyan, kBlue, true);
  WriteCentered(kBoxLeft, kBoxRight, 4, kWhite, kBlue,
                " █▓▒░ Re-Organisation V1.00 ░▒▓█ "_cp);
  WriteAt(kLabelColumn, 6, "STATUS............:");
  DrawRule(7);
  // Written after the rule on the same row, since it replaces the middle of the line.
  WriteCentered(kBoxLeft, kBoxRight, 7, kLightRed, kBlue,
                " [ESC] Reorganisation abbrechen ");
  GetScreen().TextColor(kWhite);
  // The label with its blank takes 20 characters, so the starting "0" stands at column 12 + 20 =
  // 32, which is kValueColumn. ShowReorgTotals then writes over it; a label of another length
  // would leave this zero standing beside the value.
  WriteAt(kLabelColumn, 8, "Anzahl Programme..: 0");
  WriteAt(kLabelColumn, 9, "Bytes  Programme..: 0");
  WriteAt(kLabelColumn, 10, "Anzahl Nachrichten: 0");
  WriteAt(kLabelColumn, 11, "Bytes  Nachrichten: 0");
  DrawRule(kBarRow);
  // The bar shares row 12 with the rule drawn just before, so the rule has to come first.
  ShowProgressBar("", kLabelColumn, kBarRow, 0, 0, true, true);
}

void ShowReorgLine(std::string_view text) {
  // The padding wipes what a longer earlier text left in the cells.
  WriteAt(kLabelColumn, 13, PadRight(text, kReorgLineWidth));
}

void ShowReorgStatus(std::string_view text) {
  WriteAt(kValueColumn, 6, kYellow, kBlue, text);
}

void ShowReorgTotals(const ReorgTotals& totals) {
  // These writes name no colours and take the current ones, so the box's background is set again
  // first; the text colour stays whatever it was.
  GetScreen().TextBackground(kBlue);
  WriteAt(kValueColumn, 8, LongintToText(totals.Files));
  WriteAt(kValueColumn, 9, BytesText(totals.FileBytes));
  WriteAt(kValueColumn, 10, LongintToText(totals.Messages));
  WriteAt(kValueColumn, 11, BytesText(totals.MessageBytes));
}

void ShowReorgProgress(int64_t total, int64_t done) {
  ShowProgressBar("", kLabelColumn, kBarRow, total, done, false, true);
}

void ShowBrokenContentsFile(std::string_view text) {
  // The cells must be saved before the wait box covers them, or there is nothing to bring back.
  SaveScreen();
  ShowWaitBox(text);
  Beep();
  RestoreScreen();
}

void AbortWithMessage(ReorgRun& run, std::string_view text) {
  // Done before anything else because Halt below ends the program.
  run.Report.Close();
  Screen& screen = GetScreen();
  screen.TextMode(kTextModeCo80);
  screen.TextBackground(0);
  screen.TextColor(kLightGrey);
  ShowWaitBox(text);
  screen.TextBackground(0);
  screen.TextColor(kLightGrey);
  screen.GotoXY(1, 20);
  for (int i = 0; i < 3; ++i)
    Beep();
  SleepMilliseconds(5000);
  Halt(0);
}

}  // namespace torvel
