#include "console/dialogs/numeric_input_line.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "ui/message_box.h"

namespace torvel {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string HexDigits(uint64_t value, int digits) {
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kHexDigits[value & 0xF];
    value >>= 4;
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

std::string BoundText(int32_t value, uint16_t flags) {
  std::string text = std::to_string(value);
  if (flags & nfHexAllowed)
    text += "(" + FormatHexValue(value) + ")";
  return text;
}

}  // namespace

std::string ByteToHex(uint8_t value) {
  return HexDigits(value, 2);
}
std::string WordToHex(uint16_t value) {
  return HexDigits(value, 4);
}
std::string LongToHex(uint32_t value) {
  return HexDigits(value, 8);
}

std::string FormatHexValue(int32_t value) {
  // In 64 bits, so that the smallest value has an absolute value too.
  const int64_t wide = value;
  std::string digits =
      LongToHex(static_cast<uint32_t>(wide < 0 ? -wide : wide));
  const std::size_t first =
      std::min(digits.find_first_not_of('0'), digits.size() - 1);
  return std::string(value < 0 ? "-$" : "$") + digits.substr(first);
}

std::optional<int32_t> ParseNumericText(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty())
    return std::nullopt;
  int64_t value = 0;
  if (text[0] == '$') {
    text.remove_prefix(1);
    if (text.empty() || text.size() > 8)
      return std::nullopt;
    uint32_t bits = 0;
    for (char c : text) {
      const int digit = HexValue(c);
      if (digit < 0)
        return std::nullopt;
      bits = (bits << 4) | static_cast<uint32_t>(digit);
    }
    int32_t wrapped;
    std::memcpy(&wrapped, &bits, sizeof wrapped);
    value = wrapped;
  } else {
    for (char c : text) {
      if (c < '0' || c > '9')
        return std::nullopt;
      value = value * 10 + (c - '0');
      if (value > int64_t{INT32_MAX} + 1)
        return std::nullopt;
    }
  }
  if (negative)
    value = -value;
  if (value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return static_cast<int32_t>(value);
}

TNumericInputLine::TNumericInputLine(const TRect& bounds, int maxLen,
                                     int32_t min, int32_t max, uint16_t flags)
    : TInputLine(bounds, maxLen),
      Flags(static_cast<uint16_t>((flags & nfShowHex) ? flags | nfHexAllowed
                                                      : flags)),
      Min(min),
      Max(max) {
  if (Flags & nfEmptyIsZero)
    Data = "0";
}

void TNumericInputLine::GetData(std::span<uint8_t> record) {
  // A text that is no number (the data may be taken after cancel) gives
  // the value nearest to 0 in the range, never an undefined one.
  const int32_t value =
      ParseNumericText(Data).value_or(std::clamp<int32_t>(0, Min, Max));
  std::memcpy(record.data(), &value, std::min<std::size_t>(4, record.size()));
}

void TNumericInputLine::SetData(std::span<const uint8_t> record) {
  int32_t value = 0;
  std::memcpy(&value, record.data(), std::min<std::size_t>(4, record.size()));
  if (value > Max)
    value = Max;
  else if (value < Min)
    value = Min;
  std::string text =
      (Flags & nfShowHex) ? FormatHexValue(value) : std::to_string(value);
  Data = text.substr(0, static_cast<std::size_t>(MaxLen));
  CurPos = 0;
  FirstPos = 0;
  SelectAll(true);
}

bool TNumericInputLine::CheckRange() {
  if (Data.empty() && (Flags & nfEmptyIsZero)) {
    Data = "0";
    DrawView();
  }
  const std::optional<int32_t> value = ParseNumericText(Data);
  return value && Min <= *value && *value <= Max;
}

bool TNumericInputLine::IsLinkedLabel(const TView* view) const {
  const auto* label = dynamic_cast<const TLabel*>(view);
  return label && typeid(*label) == typeid(TLabel) && label->Link == this;
}

std::string TNumericInputLine::RangeErrorText() const {
  std::string name;
  if (Owner)
    for (const TView* view : Owner->Subviews())
      if (IsLinkedLabel(view)) {
        name =
            "\"" + StripTildes(static_cast<const TLabel*>(view)->Text) + "\"";
        break;
      }
  return name + "\r\nValue not within range " + BoundText(Min, Flags) + " to " +
         BoundText(Max, Flags);
}

void TNumericInputLine::ShowRangeError() {
  MessageBox(RangeErrorText(), mfError | mfOKButton);
}

void TNumericInputLine::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown) {
    if ((event.KeyCode == kbTab || event.KeyCode == kbShiftTab) &&
        !CheckRange()) {
      ShowRangeError();
      SelectAll(true);
      ClearEvent(event);
      return;
    }
    uint8_t c = event.CharCode();
    if (c != 0) {
      if (c >= 'a' && c <= 'z')
        c = static_cast<uint8_t>(c - 'a' + 'A');
      event.KeyCode = static_cast<uint16_t>((event.KeyCode & 0xFF00) | c);
      bool pass = (c >= '0' && c <= '9') || (c >= 1 && c <= 27);
      if (c == '-')
        pass = Min < 0 && CurPos == 0;
      else if (c == '$')
        pass = (Flags & nfHexAllowed) != 0;
      else if (c >= 'A' && c <= 'F')
        pass = Data.find('$') != std::string::npos;
      if (!pass) {
        ClearEvent(event);
        return;
      }
    }
  }
  TInputLine::HandleEvent(event);
}

bool TNumericInputLine::Valid(uint16_t command) {
  if (!TInputLine::Valid(command))
    return false;
  if (command == cmValid || command == cmCancel)
    return true;
  if (CheckRange())
    return true;
  ShowRangeError();
  Select();
  SelectAll(true);
  return false;
}

}  // namespace torvel
