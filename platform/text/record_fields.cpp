/*
 * Converts doubles to and from the six-byte real, with Real6 as a thin wrapper that applies
 * DecodeReal6 and EncodeReal6 to its own bytes.
 */
#include "platform/text/record_fields.h"

#include <cmath>

namespace torvel {

double DecodeReal6(const uint8_t bytes[6]) {
  if (bytes[0] == 0)
    return 0.0;
  // 39 fraction bits: bytes 1..4 whole, then the low 7 bits of byte 5.
  uint64_t fraction = 0;
  fraction |= static_cast<uint64_t>(bytes[5] & 0x7Fu) << 32;
  fraction |= static_cast<uint64_t>(bytes[4]) << 24;
  fraction |= static_cast<uint64_t>(bytes[3]) << 16;
  fraction |= static_cast<uint64_t>(bytes[2]) << 8;
  fraction |= static_cast<uint64_t>(bytes[1]);
  double mantissa = 1.0 + std::ldexp(static_cast<double>(fraction), -39);
  // For 82 00 00 00 00 60 the fraction is 0.75, so 1.75 * 2^(130 - 129) = 3.5.
  double value = std::ldexp(mantissa, static_cast<int>(bytes[0]) - 129);
  return (bytes[5] & 0x80u) ? -value : value;
}

bool EncodeReal6(double value, uint8_t bytes[6]) {
  if (!std::isfinite(value))
    return false;
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);
  // Negative zero ends here as well and loses its sign.
  if (magnitude == 0.0) {
    for (int i = 0; i < 6; ++i)
      bytes[i] = 0;
    return true;
  }
  int exponent = 0;
  double m = std::frexp(magnitude, &exponent);  // m in [0.5, 1)
  // magnitude = (2m) * 2^(exponent-1), 2m in [1, 2).
  int biased = exponent - 1 + 129;
  // Drops the leading 1, which the format implies, and scales the rest to a 39-bit integer.
  double scaled = std::ldexp(2.0 * m - 1.0, 39);
  auto fraction = static_cast<uint64_t>(std::llround(scaled));
  if (fraction >> 39) {  // rounded up to 2.0: next exponent
    fraction = 0;
    ++biased;
  }
  // Tested after the rounding carry, which can itself push the exponent from 255 to 256.
  if (biased > 255)
    return false;
  // An exponent byte of 0 is reserved for zero, so smaller magnitudes are stored as zero, without
  // a sign.
  if (biased < 1) {
    for (int i = 0; i < 6; ++i)
      bytes[i] = 0;
    return true;
  }
  bytes[0] = static_cast<uint8_t>(biased);
  bytes[1] = static_cast<uint8_t>(fraction & 0xFFu);
  bytes[2] = static_cast<uint8_t>((fraction >> 8) & 0xFFu);
  bytes[3] = static_cast<uint8_t>((fraction >> 16) & 0xFFu);
  bytes[4] = static_cast<uint8_t>((fraction >> 24) & 0xFFu);
  bytes[5] = static_cast<uint8_t>(((fraction >> 32) & 0x7Fu) |
                                  (negative ? 0x80u : 0u));
  return true;
}

double Real6::Get() const {
  return DecodeReal6(Bytes);
}

bool Real6::Set(double value) {
  // Encoding into a local buffer leaves Bytes untouched when the value is refused.
  uint8_t encoded[6];
  if (!EncodeReal6(value, encoded))
    return false;
  std::memcpy(Bytes, encoded, 6);
  return true;
}

// Drops the result of Set: a refused value silently leaves the old one in place, so call Set where
// that matters.
Real6& Real6::operator=(double value) {
  Set(value);
  return *this;
}

}  // namespace torvel
