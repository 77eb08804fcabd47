/*
 * Turns the call log into a total, a monthly or a daily report, and the user file into a list of
 * names with their interfaces. The three call reports share one routine, which takes a title, a
 * layout and a filter, and numbers the records that pass. Each report replaces the same file, so
 * only the latest one is kept. The viewer is opened only after the write succeeded.
 */
#include "console/dialogs/caller_reports.h"

#include <functional>
#include <vector>

#include "base/text_routines.h"
#include "base/user_file.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_support.h"
#include "platform/dos/record_file.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr std::size_t kReportWidth = 78;

// A title of 28 characters gets (78 - 28) / 2 = 25 blanks before it and none behind. Limiting the
// length first keeps the unsigned subtraction from wrapping when the text is longer than the
// report is wide.
std::string Centred(std::string_view text) {
  const std::size_t shown = std::min(text.size(), kReportWidth);
  return std::string((kReportWidth - shown) / 2, ' ') +
         std::string(text.substr(0, kReportWidth));
}

std::vector<std::string> HeaderLines(std::string_view title) {
  const std::string rule(kReportWidth, '\xCD');
  return {rule, Centred("TORVEL Mailbox-Software V1.00"), Centred(title), rule};
}

bool WriteReport(const std::vector<std::string>& lines) {
  if (WriteTextFileAtomic(kReportFileName, lines) == kDosOk)
    return true;
  ShowWriteError(kReportFileName);
  return false;
}

// The same characters at the given 1-based places; a place beyond either
// text never matches.
bool SamePlaces(std::string_view a, std::string_view b,
                std::initializer_list<std::size_t> places) {
  for (std::size_t place : places)
    if (place > a.size() || place > b.size() || a[place - 1] != b[place - 1])
      return false;
  return true;
}

// ColumnHeader is a bare pointer and must outlive the layout, which string literals do. Line gets
// the running number and the record.
struct ReportLayout {
  const char* ColumnHeader;
  std::string Rule;
  std::function<std::string(int, const TCallLogRecord&)> Line;
};

void WriteCallerReport(
    std::string_view title, const ReportLayout& layout,
    const std::function<bool(const TCallLogRecord&)>& passes) {
  std::vector<std::string> lines = HeaderLines(title);
  const CallLog log = ReadCallLog(kCallLogFile);
  if (!log.Exists) {
    // Without a log the old report is still replaced, by the header lines alone, and no viewer
    // opens.
    WriteReport(lines);
    return;
  }
  lines.push_back(layout.ColumnHeader);
  lines.push_back(layout.Rule);
  // Counts passing records only, so the printed numbers run from 1 without gaps.
  int count = 0;
  for (const TCallLogRecord& record : log.Records)
    if (passes(record))
      lines.push_back(layout.Line(++count, record));
  if (WriteReport(lines))
    OpenTextViewer(kReportFileName);
}

const ReportLayout& FullLayout() {
  static const ReportLayout layout{
      "Nr:   Port: Username:       Baudrate:          LOGIN:   LOGOFF:    "
      "DATUM:",
      std::string(77, '-'), FormatCallLine};
  return layout;
}

}  // namespace

void WriteReportHeader(std::string_view title) {
  WriteReport(HeaderLines(title));
}

// The fixed columns and blanks take 67 places and the date 10 more, which matches the rule of 77.
// The date shown is that of the logoff, while the filters look at the login: a call from 29.02. to
// 01.03. prints 01.03. but does not count for March.
std::string FormatCallLine(int number, const TCallLogRecord& record) {
  return PadLeft(std::to_string(number), 4) + "  " +
         PadRight(record.PortUser.Get(), 21) + " " +
         PadRight(record.Connect.Get(), 16) + " " +
         PadRight(record.LoginTime.Get(), 10) + " " +
         PadRight(record.LogoffTime.Get(), 10) + " " + record.LogoffDate.Get();
}

// There is no date column because the title names the day. The caller's column is 20 wide here
// instead of 21, so one character less of a long name is shown.
std::string FormatDailyCallLine(int number, const TCallLogRecord& record) {
  return PadLeft(std::to_string(number), 3) + "  " +
         PadRight(record.PortUser.Get(), 20) + "  " +
         PadRight(record.Connect.Get(), 20) + "  " +
         PadRight(record.LoginTime.Get(), 10) + "  " +
         PadRight(record.LogoffTime.Get(), 10) + "  ";
}

bool LoggedInThisMonth(const TCallLogRecord& record, std::string_view today) {
  // In DD.MM.YYYY places 4 and 5 are the month, 6 is the dot, 9 and 10 the last year digits. The
  // century at 7 and 8 is not compared, so 31.03.1924 passes for 15.03.2024. A date cut to "15.03"
  // fails at place 6.
  return SamePlaces(record.LoginDate.Get(), today, {4, 5, 6, 9, 10});
}

bool LoggedInToday(const TCallLogRecord& record, std::string_view today) {
  return record.LoginDate.Get() == today;
}

void WriteTotalCallerReport() {
  WriteCallerReport("Gesamt-Protokoll der Anrufer", FullLayout(),
                    [](const TCallLogRecord&) { return true; });
}

void WriteMonthlyCallerReport() {
  // Taken once before the records are read, so that one day applies to the whole report even if
  // midnight passes meanwhile.
  const std::string today = GetDateText();
  WriteCallerReport("Monats-Protokoll der Anrufer", FullLayout(),
                    [&](const TCallLogRecord& record) {
                      return LoggedInThisMonth(record, today);
                    });
}

void WriteDailyCallerReport() {
  const std::string today = GetDateText();
  const ReportLayout daily{
      "Nr:  Username:             Baudrate:             LOGIN:      LOGOFF:",
      std::string(72, '~'), FormatDailyCallLine};
  WriteCallerReport("Tages-Protokoll der Anrufer vom " + today, daily,
                    [&](const TCallLogRecord& record) {
                      return LoggedInToday(record, today);
                    });
}

void WriteUserInterfaceList() {
  auto users = ReadAllRecords<TUserRecord>(kUserFileName);
  if (!users) {
    ShowErrorBox("User-Datei nicht gefunden !!");
    return;
  }
  std::vector<std::string> lines;
  // This list has no header lines: each user gives one line, the name filled up to 30 places, then
  // the bar and the interface.
  for (const TUserRecord& user : users->Records)
    lines.push_back(PadRight(user.UserName.Get(), 30) + " \xB3 " +
                    user.Interface.Get());
  if (WriteReport(lines))
    OpenTextViewer(kReportFileName);
}

}  // namespace torvel
