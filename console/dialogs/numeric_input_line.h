// An input line for 32-bit whole numbers in the console's setup dialogs:
// it keeps a range, lets only the characters of a number be typed, takes
// decimal or "$" hexadecimal text, and does not let the dialog close or
// the focus leave while its value lies outside the range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/dialogs.h"

namespace torvel {

enum NumericFlag : uint16_t {
  nfHexAllowed = 0x0001,  // "$" may be typed; bounds also shown in hex
  nfEmptyIsZero = 0x0002,
  nfShowHex = 0x0004,  // values set from outside shown in hex
};

std::string ByteToHex(uint8_t value);
std::string WordToHex(uint16_t value);
std::string LongToHex(uint32_t value);
// "$" and the hex digits without leading zeros, "-" in front for a
// negative value: -31 is "-$1F".
std::string FormatHexValue(int32_t value);

// The number of a text as the run time's conversion reads it: an optional
// sign, then decimal digits or "$" and up to eight hex digits (which wrap
// into the 32-bit range: "$FFFFFFFF" is -1).  Nothing for any other text,
// blanks included, and for a decimal value outside 32 bits.
std::optional<int32_t> ParseNumericText(std::string_view text);

class TNumericInputLine : public TInputLine {
 public:
  TNumericInputLine(const TRect& bounds, int maxLen, int32_t min, int32_t max,
                    uint16_t flags);

  // The data record: one 32-bit signed value.
  std::size_t DataSize() const override { return 4; }
  void GetData(std::span<uint8_t> record) override;
  void SetData(std::span<const uint8_t> record) override;
  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;

  virtual bool CheckRange();
  virtual void ShowRangeError();
  // The text of the box ShowRangeError shows.
  std::string RangeErrorText() const;

  uint16_t Flags;
  int32_t Min;
  int32_t Max;

 private:
  bool IsLinkedLabel(const TView* view) const;
};

}  // namespace torvel
