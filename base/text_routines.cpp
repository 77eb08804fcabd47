/*
 * Formats, trims and parses the texts, numbers, dates and times used by the programs. The parsers
 * build on the trimming and digit tests, and the date and time readers cut fixed positions out of
 * a text and pass them to TextToInteger. Some state outlives a call: the conversion status, which
 * must be read before the next routine that sets it, the login time, which has to be stored before
 * elapsed time is asked for, and the last unique number. The current time comes from GetClock, so
 * a replaced clock governs these routines too.
 */
#include "base/text_routines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/runtime/random_source.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

int g_conversionStatus = 0;
double g_loginTime = 0.0;
// The seconds stand in the two decimals and are no fraction of a minute: 12 minutes 5 seconds is
// 12.05.
double g_elapsedValue = 0.0;
// Each new candidate is raised above this number before it is handed out.
int32_t g_lastUniqueNumber = 0;
UniqueNumberClaimer g_uniqueNumberClaimer = nullptr;

constexpr std::size_t kShortTextLimit = 79;

std::string_view CutTo(std::string_view text, std::size_t limit) {
  return text.substr(0, std::min(text.size(), limit));
}

}  // namespace

std::string PadLeft(std::string_view text, std::size_t width) {
  // Width 0 means neither filling nor cutting; it has to be caught before the cut below, which
  // would return an empty text.
  if (width == 0)
    return std::string(text);
  if (text.size() >= width)
    return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string PadRight(std::string_view text, std::size_t width) {
  if (width == 0)
    return std::string(text);
  if (text.size() >= width)
    return std::string(text.substr(0, width));
  return std::string(text) + std::string(width - text.size(), ' ');
}

std::string TrimLeft(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  // A text of blanks alone has nothing to keep, and substr from npos would throw.
  return first == std::string_view::npos ? std::string()
                                         : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string()
                                        : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) {
  return TrimLeft(TrimRight(text));
}

char UpperCaseChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCaseText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = UpperCaseChar(c);
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAllDigits(std::string_view text) {
  std::string trimmed = TrimRight(text);
  // all_of is true for an empty range, so an empty or blank text must be refused separately.
  return !trimmed.empty() &&
         std::all_of(trimmed.begin(), trimmed.end(), IsDigit);
}

std::string RemoveBlanks(std::string_view text) {
  text = CutTo(text, kShortTextLimit);
  // The status judges the given text and not the result: three blanks give an empty result with
  // status 0.
  g_conversionStatus = text.empty() ? 10 : 0;
  std::string out;
  for (char c : text)
    if (c != ' ')
      out.push_back(c);
  return out;
}

std::string StripTrailingBlanks(std::string_view text) {
  text = CutTo(text, kShortTextLimit);
  g_conversionStatus = text.empty() ? 10 : 0;
  return TrimRight(text);
}

int ConversionStatus() {
  return g_conversionStatus;
}

std::string LongintToText(int64_t value) {
  return std::to_string(value);
}

std::string FormatTwoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() == 1 ? "0" + text : text;
}

// Trims, then takes a sign, a '$' and digits in that order, so "-$1F" gives -31. A lone sign or
// '$', or a blank between digits, gives 0.
int16_t TextToInteger(std::string_view text) {
  std::string s = Trim(text);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    negative = s[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < s.size() && s[pos] == '$') {
    base = 16;
    ++pos;
  }
  if (pos >= s.size())
    return 0;
  int64_t value = 0;
  for (; pos < s.size(); ++pos) {
    char c = UpperCaseChar(s[pos]);
    int digit;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return 0;
    }
    value = value * base + digit;
    // Stopping here keeps value small however long the text is; the exact 16-bit limits are tested
    // once the sign is applied.
    if (value > 0x10000)
      return 0;
  }
  // Pascal reads "$FFFF" as -1: hexadecimal fills the 16 bits.
  if (base == 16 && value <= 0xFFFF && !negative)
    return static_cast<int16_t>(static_cast<uint16_t>(value));
  if (negative)
    value = -value;
  // The sign is already in value, so "-32768" passes while "32768" gives 0.
  if (value < std::numeric_limits<int16_t>::min() ||
      value > std::numeric_limits<int16_t>::max())
    return 0;
  return static_cast<int16_t>(value);
}

int32_t TextToLongint(std::string_view text) {
  std::string digits;
  for (char c : Trim(text))
    if (c != ' ' && c != '.')
      digits.push_back(c);
  // A minus sign survives the filter above and fails here, so negative texts give 0.
  if (!IsAllDigits(digits))
    return 0;
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Tested after each digit, so value cannot outgrow 64 bits: "12345678901" still fits after ten
    // digits and is capped at the eleventh.
    if (value > std::numeric_limits<int32_t>::max())
      return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

std::string RealToText(double value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 24);
  // Pascal rounds halves away from zero; printf would round exact binary
  // halves to even (0.125 -> "0.12").
  long double scale = std::pow(10.0L, decimals);
  // 0.125 with 2 decimals is scaled to 12.5 and rounds to 13, so snprintf prints 0.13 and has no
  // half left to decide.
  long double rounded = std::round(static_cast<long double>(value) * scale);
  if (rounded == 0)
    rounded = 0;  // no "-0.00" after rounding
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%*.*Lf", std::clamp(width, 0, 79),
                decimals, rounded / scale);
  std::string text(buffer);
  return std::string(CutTo(text, kShortTextLimit));
}

std::string FormatReal(double value, int width, int decimals) {
  std::string out;
  for (char c : RealToText(value, width, decimals))
    if (c != ' ')
      out.push_back(c);
  return out;
}

namespace {

// Pascal's Val for reals: [sign] digits [. digits] [e [sign] digits].
bool IsPascalRealText(std::string_view s) {
  // digitsAt moves past a run of digits and fails when there is none. The whole part, the fraction
  // and the exponent each need a digit, so ".5" and "2." are refused.
  std::size_t pos = 0;
  auto digitsAt = [&](std::size_t& p) {
    std::size_t start = p;
    while (p < s.size() && IsDigit(s[p]))
      ++p;
    return p > start;
  };
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
    ++pos;
  if (!digitsAt(pos))
    return false;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    if (!digitsAt(pos))
      return false;
  }
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
      ++pos;
    if (!digitsAt(pos))
      return false;
  }
  // Leftover characters refuse the text, such as the second point in "1.234.5".
  return pos == s.size();
}

}  // namespace

double TextToReal(std::string_view text) {
  std::string s;
  for (char c : CutTo(text, kShortTextLimit)) {
    // Blanks are dropped wherever they stand, so "1 2,5" reads as 12.5.
    if (c == ' ')
      continue;
    s.push_back(c == ',' ? '.' : c);
  }
  // strtod alone would also take forms such as "inf" and stop silently at a bad character, so the
  // form is checked first.
  if (!IsPascalRealText(s)) {
    g_conversionStatus = 21;
    return 0.0;
  }
  g_conversionStatus = 0;
  return std::strtod(s.c_str(), nullptr);
}

std::string FormatMegabytes(int32_t bytes) {
  // A megabyte counts as 1000 * 1000 bytes here: 2500000 gives "2.50 MB".
  return FormatReal(static_cast<double>(bytes) / 1000.0 / 1000.0, 7, 2) + " MB";
}

std::string FormatThousands(int64_t value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string grouped;
  // The first group takes the digits left over: 8 digits leave 2, giving 12.345.678. Six digits
  // leave 0, and the first group must then be 3 or the text would begin with a point.
  std::size_t lead = digits.size() % 3;
  if (lead == 0)
    lead = 3;
  grouped = digits.substr(0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3)
    grouped += "." + digits.substr(i, 3);
  if (value < 0)
    grouped = "-" + grouped;
  // PadLeft cuts texts longer than its width, so the width is raised to the text's own size and no
  // digit is lost.
  return width == 0 ? grouped
                    : PadLeft(grouped, std::max(width, grouped.size()));
}

std::string FormatDateText(const DateTime& time) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", time.Day, time.Month,
                time.Year);
  return buffer;
}

std::string FormatTimeText(const DateTime& time, bool withSeconds) {
  char buffer[16];
  if (withSeconds) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", time.Hour,
                  time.Minute, time.Second);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", time.Hour, time.Minute);
  }
  return buffer;
}

std::string GetDateText() {
  return FormatDateText(GetClock().Now());
}

std::string GetTimeText(bool withSeconds) {
  return FormatTimeText(GetClock().Now(), withSeconds);
}

std::string GetMonthName(int month) {
  switch (month) {
    case 1:
      return "Januar";
    case 2:
      return "Februar";
    case 3:
      return "März"_cp;
    case 4:
      return "April";
    case 5:
      return "Mai";
    case 6:
      return "Juni";
    case 7:
      return "Juli";
    case 8:
      return "August";
    case 9:
      return "September";
    case 10:
      return "Oktober";
    case 11:
      return "November";
    case 12:
      return "Dezember";
    default:
      return "??";
  }
}

namespace {

int NumberAt(std::string_view text, std::size_t position, std::size_t count) {
  // substr would throw for a start beyond the end. A part that is not there counts as 0, so
  // "12:34" has zero seconds.
  if (position >= text.size())
    return 0;
  return TextToInteger(text.substr(position, count));
}

}  // namespace

int32_t DateToDayNumber(std::string_view date) {
  int day = NumberAt(date, 0, 2);
  int month = NumberAt(date, 3, 2);
  // Ten characters mean a four-digit year; "24.12.97" and "24.12.1997" both give 24 + 360 + 718920
  // = 719304.
  int year = date.size() >= 10 ? NumberAt(date, 6, 4) : NumberAt(date, 6, 2);
  if (date.size() < 10 && year < 100)
    year += 1900;
  return day + 30 * month + 360 * year;
}

int32_t ParseTimeText(std::string_view time) {
  return NumberAt(time, 0, 2) * 3600 + NumberAt(time, 3, 2) * 60 +
         NumberAt(time, 6, 2);
}

double ClockSecondsOf(const DateTime& time) {
  return time.Hour * 3600.0 + time.Minute * 60.0 + time.Second;
}

double GetClockSeconds() {
  return ClockSecondsOf(GetClock().Now());
}

void StoreLoginTime() {
  g_loginTime = GetClockSeconds();
}
void SetLoginTime(double clockSeconds) {
  g_loginTime = clockSeconds;
}
double GetLoginTime() {
  return g_loginTime;
}
double GetElapsedValue() {
  return g_elapsedValue;
}

void ElapsedSinceLogin(int& minutes, int& seconds) {
  double now = GetClockSeconds();
  // A login at 86340 seen at 60 seconds past midnight gives 86460 - 86340 = 120 seconds.
  if (now < g_loginTime)
    now += 86400.0;  // midnight passed since the login
  // Whole seconds in integers, so the seconds never round up to 60.
  auto diff = static_cast<int64_t>(std::llround(now - g_loginTime));
  minutes = static_cast<int>(diff / 60);
  seconds = static_cast<int>(diff % 60);
  g_elapsedValue = minutes + seconds / 100.0;
}

int32_t MakeUniqueNumber() {
  DateTime now = GetClock().Now();
  int32_t sum = now.Day + 30 * now.Month + 360 * now.Year;
  sum += 360 * now.Hour + 60 * now.Minute + now.Second;
  // The original waited 400 ms here so that the clock moved on between
  // two numbers; the check below gives distinct numbers without the wait.
  uint32_t r1 = RandomBelow(1000);
  // The first draw widens the range of the second, so the order of the two draws matters for a
  // fixed random sequence.
  auto bound = static_cast<uint32_t>(now.Hour + now.Minute + now.Second +
                                     now.Hundredths) +
               r1;
  int32_t result =
      sum + now.Hundredths + static_cast<int32_t>(RandomBelow(bound));
  // While the clock stands still the formula can repeat or fall back; one above the last number
  // keeps the sequence rising.
  if (result <= g_lastUniqueNumber)
    result = g_lastUniqueNumber + 1;
  // The claimer is given a number already above the last one. Its answer is what gets remembered,
  // so the next call starts above that.
  if (g_uniqueNumberClaimer)
    result = g_uniqueNumberClaimer(result);
  g_lastUniqueNumber = result;
  return result;
}

void SetUniqueNumberClaimer(UniqueNumberClaimer claimer) {
  g_uniqueNumberClaimer = claimer;
}

}  // namespace torvel
