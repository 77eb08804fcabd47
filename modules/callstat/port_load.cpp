/*
 * Counts one day's calls per node and shows them together with a report file. ShowPortLoad fixes
 * the day, lets CountPortCalls go through the log, and sends each line through a PortReport, which
 * writes to the screen and gathers the same text for the file. The bars go to the screen alone,
 * drawn over rows whose text is already out, so their fixed row numbers depend on the lines before
 * them. CallDuration and DayLoadPercent also serve the monthly chart.
 */
#include "modules/callstat/port_load.h"

#include <algorithm>

#include "base/install_tree.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr char kLineChar = '\xC4';

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Reads the parts at fixed places 0, 3 and 6, so the hour needs two digits. A part past the end
// counts as 0, which makes an empty time midnight.
int32_t SecondsOfDay(std::string_view time) {
  auto part = [&](std::size_t at) -> int32_t {
    return at < time.size() ? TextToInteger(time.substr(at, 2)) : 0;
  };
  return part(0) * 3600 + part(3) * 60 + part(6);
}

// The report is built whole and then put in place of the old one, so a
// CALLSTAT of another node writing the same reports at the same time never
// leaves a mixed file.
class PortReport {
 public:
  void Label(std::string_view text) {
    text_ += text;
    WriteText(text);
  }
  void Value(std::string_view text) {
    SetForeground(kYellow);
    WriteText(text);
    NewLine();
    SetForeground(kGreen);
    text_ += text;
    EndLine();
  }
  // Ends the line in the file text alone; the screen needs its own NewLine, and callers have to
  // keep the two in step.
  void EndLine() { text_ += "\r\n"; }
  void Separator() {
    SetForeground(kDarkGrey);
    for (int i = 0; i < 79; ++i)
      Label(std::string(1, kLineChar));
    EndLine();
    NewLine();
    SetForeground(kGreen);
  }
  void Save(std::string_view port) const {
    const std::string name = "DORNAT." + std::string(port);
    int error = WriteFileAtomic(name, text_);
    if (error != kDosOk)
      RaiseRunTimeError(error, Cp437ToUtf8(name) + ": cannot write");
  }

 private:
  std::string text_;
};

// The prompt-free run takes the first line of LASTRE.TVL as it stands. With the prompt, or when
// the file is absent, unreadable or has no lines, the day is today.
std::string ReportDay(bool withPrompt) {
  if (!withPrompt && FileExists("LASTRE.TVL")) {
    auto lines = ReadTextLines("LASTRE.TVL");
    if (lines && !lines->empty())
      return (*lines)[0];
  }
  return GetDateText();
}

std::string FreeMegabytes() {
  const int64_t bytes = DriveFreeSpace().value_or(0);
  return LongintToText(bytes / 1024 / 1024);
}

std::string DurationText(int32_t seconds) {
  return FormatTwoDigits(seconds / 3600) + ":" +
         FormatTwoDigits(seconds % 3600 / 60) + ":" +
         FormatTwoDigits(seconds % 60);
}

// DrawCountBar takes 16-bit counts; the text beside the bar is made from the full value.
uint16_t Low16(int32_t value) {
  return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}

}  // namespace

PortDayCounts CountPortCalls(const std::vector<TCallLogRecord>& records,
                             std::string_view port, std::string_view day) {
  PortDayCounts counts;
  // The blank after the colon is part of the match, and the text may stand anywhere in the field.
  const std::string node = std::string(port) + ": ";
  for (const TCallLogRecord& record : records) {
    const std::string portUser = record.PortUser.Get();
    if (!Contains(portUser, node) ||
        StripTrailingBlanks(record.LoginDate.Get()) != day)
      continue;
    const std::string connect = record.Connect.Get();
    if (connect.empty())
      ++counts.Local;
    if (Contains(connect, "LOKAL"))
      ++counts.Local;
    // Tested apart from the next check, so a record holding both words adds two to Net and one to
    // Total.
    if (Contains(portUser, "NETCALL"))
      ++counts.Net;
    if (Contains(portUser, "POLL->"))
      ++counts.Net;
    // "64000" rules out the modem count, and so does "LOKAL " with its blank. An empty text or a
    // bare "LOKAL" matches neither and is counted as modem besides local.
    if (Contains(connect, "64000"))
      ++counts.Isdn;
    else if (!Contains(connect, "LOKAL "))
      ++counts.Modem;
    counts.Seconds +=
        CallDuration(record.LoginTime.Get(), record.LogoffTime.Get());
    ++counts.Total;
  }
  return counts;
}

// 23:50:00 to 00:10:00 is 86400 - 85800 + 600 = 1200. Equal times give 0, so a result is always
// less than a full day for valid times.
int32_t CallDuration(std::string_view start, std::string_view end) {
  const int32_t from = SecondsOfDay(start);
  const int32_t to = SecondsOfDay(end);
  if (to < from)
    return 86400 - from + to;
  return to - from;
}

std::string DayLoadPercent(double seconds) {
  // 864 seconds are one percent of a day's 86400: 10800 / 864 gives "12.50".
  return FormatReal(seconds / 864, 2, 2);
}

int CountBarLength(int width, uint16_t count, uint16_t total) {
  if (count == 0 || total == 0)
    return 0;
  const double percent = count / (total / 100.0);
  // Rounded to whole blocks by way of the text: 2 of 3 at width 46 is 30.67, so 31. A count of 2
  // against a total of 1 gives 92 and is cut to 46.
  const int length = TextToInteger(FormatReal(width * percent / 100, 3, 0));
  // A count above its total (the kinds overlap) would run the bar past
  // the screen's edge.
  return std::clamp(length, 0, width);
}

void DrawCountBar(int x, int y, int width, uint16_t count, uint16_t total) {
  MoveCursor(x, y);
  SetForeground(kMagenta);
  WriteText(std::string(
      static_cast<std::size_t>(CountBarLength(width, count, total)), '\xB1'));
  WriteText(" ");
  SetForeground(kWhite);
  WriteText(LongintToText(count));
  NewLine();
  SetForeground(kGreen);
}

// The heading carries the present date and time, while the counts belong to the day from
// ReportDay; the two can differ in a run without the prompt.
void ShowPortLoad(const TPortRecord& port, bool withPrompt) {
  ClearScreenWithStatusLine();
  NewLine();
  SetForeground(kBrightCyan);
  WriteLine(CentreText("░▒▓ Port-Auslastung am "_cp + GetDateText() + "/" +
                       GetTimeText(false) + " ▓▒░"_cp));
  WriteLine(CentreText(std::string(52, kLineChar)));
  PortReport report;
  SetForeground(kGreen);
  const std::string day = ReportDay(withPrompt);
  const PortDayCounts counts =
      CountPortCalls(ReadCallLog().Records, port.Port.Get(), day);

  NewLine();
  report.EndLine();
  auto line = [&](std::string_view label, std::string_view value) {
    report.Label(label);
    report.Value(value);
  };
  line("Tageswerte vom.....: ", day);
  line("Port-Nr............: ", port.Port.Get());
  line("Bezeichnung........: ", port.NodeName.Get());
  line("Server-Laufwerk....: ",
       port.Drive.Get() +
           ":\\TORVEL\\... (Freier Speicher: " + FreeMegabytes() + " MB)");
  report.Separator();
  struct CountLine {
    std::string_view Label;
    int32_t Count;
  };
  const CountLine kinds[] = {
      {"Gesamt- Tagesanrufe: ", counts.Total},
      {"ISDN  - Tagesanrufe: ", counts.Isdn},
      {"MODEM - Tagesanrufe: ", counts.Modem},
      {"LOKAL - Tagesanrufe: ", counts.Local},
      {"NETZ  - Tagesanrufe: ", counts.Net},
  };
  // The first count line lands on row 11: heading on 3, rule on 4, a blank row, four head lines on
  // 6 to 9 and the separator on 10. A head line more or less has to move this number too.
  int row = 11;
  for (const CountLine& kind : kinds) {
    line(kind.Label, LongintToText(kind.Count));
    // line() has already gone to the next row, so the bar moves back up to column 30. Its closing
    // NewLine puts the cursor where the next label starts.
    DrawCountBar(30, row++, 46, Low16(kind.Count), Low16(counts.Total));
  }
  report.Separator();
  line("Tagesauslastung....: ", DurationText(counts.Seconds) + " / " +
                                    DayLoadPercent(counts.Seconds) + "%");
  NewLine();
  // Saved before the prompt, so the file is complete while the screen waits for a key.
  report.Save(port.Port.Get());
  if (withPrompt)
    AskContinue(false);
}

void ShowAllPortsLoad(bool withPrompt) {
  for (const TPortRecord& port :
       ReadRecordsIfPresent<TPortRecord>("TVLPORTS.TVL"))
    ShowPortLoad(port, withPrompt);
}

}  // namespace torvel
