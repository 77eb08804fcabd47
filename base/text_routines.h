// The small routines on texts, numbers, dates and times that every program
// uses.  Texts are CP437 bytes; upper-casing is ASCII only, so sort orders
// match the stored files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/clock.h"

namespace torvel {

// Texts.
std::string PadLeft(std::string_view text, std::size_t width);
std::string PadRight(std::string_view text, std::size_t width);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);
std::string UpperCaseText(std::string_view text);
char UpperCaseChar(char c);
bool IsAllDigits(std::string_view text);
bool IsDigit(char c);
inline bool IsInRange(long value, long lower, long upper) {
  return lower <= value && value <= upper;
}
// For texts of 1 to 79 characters (longer ones are cut to 79 first); an
// empty text gives an empty result and conversion status 10.
std::string RemoveBlanks(std::string_view text);
std::string StripTrailingBlanks(std::string_view text);

// The status of the last RemoveBlanks, StripTrailingBlanks or TextToReal:
// 0 good, 10 empty text given, 21 TextToReal failed.
int ConversionStatus();

// Numbers.
std::string LongintToText(int64_t value);
std::string FormatTwoDigits(int value);
// Leading (and trailing) blanks skipped; decimal or "$" hexadecimal with an
// optional sign; anything else, or a value outside 16 bits, gives 0.
int16_t TextToInteger(std::string_view text);
// Byte counts and other large numbers stored as text: blanks and '.'
// removed, then all digits or 0.  Values beyond the 32-bit range give the
// largest 32-bit value rather than a wrong one.
int32_t TextToLongint(std::string_view text);
// Pascal's Str(value:width:decimals), with every blank removed.
std::string FormatReal(double value, int width, int decimals);
// The same with the blanks kept, at most 79 characters.
std::string RealToText(double value, int width, int decimals);
// Cut to 79 characters, blanks removed, ',' read as '.'; empty or bad text
// gives 0 and status 21.
double TextToReal(std::string_view text);
std::string FormatMegabytes(int32_t bytes);
// Thousands separated by '.', the sign kept, padded left to width when
// width is not 0.
std::string FormatThousands(int64_t value, std::size_t width);

// Dates and times (local time, leading zeros).
std::string FormatDateText(const DateTime& time);  // DD.MM.YYYY
std::string FormatTimeText(const DateTime& time, bool withSeconds);
std::string GetDateText();
std::string GetTimeText(bool withSeconds);
std::string GetMonthName(int month);
// A day number for comparing dates and counting days: day + 30 x month +
// 360 x year.  The whole four-digit year counts, so dates of different
// centuries compare right; a two-digit year is read as 19YY.
int32_t DateToDayNumber(std::string_view date);
int32_t ParseTimeText(std::string_view time);
double ClockSecondsOf(const DateTime& time);
double GetClockSeconds();

// The login time of the current call (seconds since midnight) and the
// elapsed value the time limits show (minutes + seconds / 100).
void StoreLoginTime();
void SetLoginTime(double clockSeconds);
double GetLoginTime();
double GetElapsedValue();
void ElapsedSinceLogin(int& minutes, int& seconds);

// A number for message ids and unique mail numbers, made from the date and
// time as the original did, never below or equal to one this process
// handed out before - nor, once a claimer is set, to one any program of the
// installation handed out (ids are the key of deletion and of the
// duplicate check, so two nodes must never make the same one).
int32_t MakeUniqueNumber();

// The installation-wide part of MakeUniqueNumber: given the number the
// clock gives, returns the number to use.  Set by the installation-tree
// routines once the node's drive is known; nullptr for none.
using UniqueNumberClaimer = int32_t (*)(int32_t candidate);
void SetUniqueNumberClaimer(UniqueNumberClaimer claimer);

}  // namespace torvel
