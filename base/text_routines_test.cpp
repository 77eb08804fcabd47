/*
 * Pins down the text, number, date and time routines at their edges: cuts, empty input, the 16-
 * and 32-bit limits, rounding and midnight. The conversion status is read right after the call it
 * belongs to, since a later call overwrites it. Where time or chance matters, a virtual clock and
 * a fixed random sequence are put in place first, so the results do not depend on the machine.
 */
#include "base/text_routines.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/runtime/random_source.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

TEST(TextRoutines, PaddingCutsAndFills) {
  EXPECT_EQ(PadLeft("abc", 5), "  abc");
  EXPECT_EQ(PadRight("abc", 5), "abc  ");
  EXPECT_EQ(PadRight("abcdef", 3), "abc");
  EXPECT_EQ(PadLeft("abcdef", 3), "abc");
  EXPECT_EQ(PadRight("abcdef", 0), "abcdef");
  EXPECT_EQ(TrimLeft("   "), "");
  EXPECT_EQ(TrimRight(" a b  "), " a b");
}

TEST(TextRoutines, UpperCasingIsAsciiOnlySoSortOrderMatchesTheFiles) {
  // The umlaut is byte 0x81 in CP437, outside a to z, and passes unchanged.
  EXPECT_EQ(UpperCaseText("Müller zeta"_cp), "M\x81LLER ZETA");
}

TEST(TextRoutines, DigitTestsIgnoreTrailingBlanksOnly) {
  EXPECT_TRUE(IsAllDigits("0123  "));
  EXPECT_FALSE(IsAllDigits(" 123"));
  EXPECT_FALSE(IsAllDigits("   "));
  EXPECT_FALSE(IsAllDigits("12a"));
}

TEST(TextRoutines, BlankRemovalReportsEmptyInput) {
  EXPECT_EQ(RemoveBlanks(" a b c "), "abc");
  EXPECT_EQ(ConversionStatus(), 0);
  EXPECT_EQ(RemoveBlanks(""), "");
  EXPECT_EQ(ConversionStatus(), 10);
  // Three blanks are not an empty text, so the status returns to 0 although the result is empty.
  EXPECT_EQ(StripTrailingBlanks("   "), "");
  EXPECT_EQ(ConversionStatus(), 0);
  // The cut comes before the trim: 79 of the 91 characters remain, and the blank is already gone.
  EXPECT_EQ(StripTrailingBlanks(std::string(90, 'x') + " ").size(), 79u);
}

struct IntegerCase {
  const char* text;
  int expected;
};

TEST(TextRoutines, TextToIntegerReadsPascalNumbers) {
  // 70000 is beyond 16 bits and gives 0, "-32768" fits only with its sign, and the inner blank of
  // "4 2" spoils the number.
  const IntegerCase cases[] = {
      {" 42", 42},      {"x", 0},           {"-5", -5},   {"42 ", 42},
      {"70000", 0},     {"$1F", 31},        {"", 0},      {"4 2", 0},
      {"32767", 32767}, {"-32768", -32768}, {"$FFFF", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(TextToInteger(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextRoutines, TextToLongintReadsByteCountsExactly) {
  const IntegerCase cases[] = {
      {"1.234.567", 1234567},
      {"12 345", 12345},
      {"29999", 29999},
      {"30000", 30000},
      {"", 0},
      {"12a", 0},
      {"-5", 0},
      {" 000012345678 ", 12345678},
      {"2147483647", 2147483647},
      // Beyond 32 bits the largest value, never a number cut to 9 digits.
      {"12345678901", 2147483647},
      {"1234567890", 1234567890}};
  for (const auto& c : cases)
    EXPECT_EQ(TextToLongint(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextRoutines, RealsFormatLikePascalStr) {
  EXPECT_EQ(FormatReal(3.14159, 7, 2), "3.14");
  EXPECT_EQ(RealToText(3.14159, 7, 2), "   3.14");
  EXPECT_EQ(FormatReal(0.125, 0, 2), "0.13");  // halves away from zero
  // -0.001 rounds to a negative zero, which must print without the sign.
  EXPECT_EQ(FormatReal(-0.001, 5, 2), "0.00");
  EXPECT_EQ(FormatReal(-2.5, 0, 0), "-3");
  EXPECT_EQ(FormatMegabytes(2500000), "2.50 MB");
  // 125000 bytes are 0.125 megabytes, an exact half at two decimals.
  EXPECT_EQ(FormatMegabytes(125000), "0.13 MB");
}

TEST(TextRoutines, TextToRealTakesCommaAndReportsStatus) {
  EXPECT_DOUBLE_EQ(TextToReal("3,5"), 3.5);
  EXPECT_EQ(ConversionStatus(), 0);
  // The blanks go first, which leaves 12.5e1.
  EXPECT_DOUBLE_EQ(TextToReal(" 1 2.5e1"), 125.0);
  EXPECT_EQ(TextToReal(""), 0.0);
  EXPECT_EQ(ConversionStatus(), 21);
  // The comma becomes a second point, so a grouped number is refused and not misread.
  EXPECT_EQ(TextToReal("1.234,5"), 0.0);
  EXPECT_EQ(ConversionStatus(), 21);
  EXPECT_EQ(TextToReal(".5"), 0.0);
  EXPECT_EQ(ConversionStatus(), 21);
}

TEST(TextRoutines, ThousandsGroupEveryThreeDigits) {
  EXPECT_EQ(FormatThousands(999, 0), "999");
  EXPECT_EQ(FormatThousands(1000, 0), "1.000");
  EXPECT_EQ(FormatThousands(12345678, 0), "12.345.678");
  EXPECT_EQ(FormatThousands(2147483647, 0), "2.147.483.647");
  EXPECT_EQ(FormatThousands(-1234, 0), "-1.234");
  // The sign is added after grouping; counted as a digit it would give "-.123".
  EXPECT_EQ(FormatThousands(-123, 0), "-123");
  EXPECT_EQ(FormatThousands(1234, 8), "   1.234");
}

TEST(TextRoutines, DatesAndTimesFromTheClock) {
  // One-digit day, month, hour, minute and second make a lost leading zero visible.
  VirtualClock clock(DateTime{2027, 3, 5, 9, 5, 7, 0, 0});
  ScopedClock scoped(clock);
  EXPECT_EQ(GetDateText(), "05.03.2027");
  EXPECT_EQ(GetTimeText(true), "09:05:07");
  EXPECT_EQ(GetTimeText(false), "09:05");
  EXPECT_EQ(GetClockSeconds(), 9 * 3600 + 5 * 60 + 7);
  EXPECT_EQ(GetMonthName(3), "M\x84rz");
  EXPECT_EQ(GetMonthName(0), "??");
  EXPECT_EQ(GetMonthName(13), "??");
  EXPECT_EQ(ParseTimeText("12:34:56"), 12 * 3600 + 34 * 60 + 56);
}

TEST(TextRoutines, DayNumbersOrderDatesAcrossTheCentury) {
  // 15 + 180 + 719640 = 719835 stands against 1 + 30 + 720000 = 720031.
  EXPECT_LT(DateToDayNumber("15.06.1999"), DateToDayNumber("01.01.2000"));
  EXPECT_EQ(DateToDayNumber("02.01.2000") - DateToDayNumber("01.01.2000"), 1);
  // The month counts 30 days, as every stored age relies on.
  EXPECT_EQ(DateToDayNumber("01.02.2027") - DateToDayNumber("01.01.2027"), 30);
  EXPECT_EQ(DateToDayNumber("24.12.97"), DateToDayNumber("24.12.1997"));
}

TEST(TextRoutines, ElapsedTimeRunsOverMidnight) {
  VirtualClock clock(DateTime{2027, 3, 5, 23, 59, 0, 0, 0});
  ScopedClock scoped(clock);
  StoreLoginTime();
  clock.Advance(std::chrono::minutes(2));
  int minutes = -1, seconds = -1;
  // The clock now shows 60 seconds and the login was at 86340, so a day is added and 120 seconds
  // remain.
  ElapsedSinceLogin(minutes, seconds);
  EXPECT_EQ(minutes, 2);
  EXPECT_EQ(seconds, 0);
  clock.Advance(std::chrono::minutes(10) + std::chrono::seconds(5));
  // The login time is unchanged by the first query, so this one counts from it again: 665 + 86400
  // - 86340 = 725 seconds.
  ElapsedSinceLogin(minutes, seconds);
  EXPECT_EQ(minutes, 12);
  EXPECT_EQ(seconds, 5);
  EXPECT_DOUBLE_EQ(GetElapsedValue(), 12.05);
}

TEST(TextRoutines, UniqueNumbersAreDistinctWithoutWaiting) {
  VirtualClock clock(DateTime{2027, 3, 5, 10, 0, 0, 0, 0});
  ScopedClock scoped(clock);
  // With clock and draws fixed, the formula gives the same candidate each time, so distinct
  // numbers can come only from the step above the last one.
  SequenceRandom zeros({0});
  ScopedRandom fixed(zeros);
  std::set<int32_t> seen;
  for (int i = 0; i < 1000; ++i)
    seen.insert(MakeUniqueNumber());
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_EQ(clock.SleptMicros(), 0);
  // The first number keeps the original's formula.
  EXPECT_GE(*seen.begin(), 5 + 30 * 3 + 360 * 2027 + 360 * 10);
}

}  // namespace
}  // namespace torvel
