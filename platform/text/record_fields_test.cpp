/*
 * Pins the byte layout of the record field types: real6 against known encodings, strings and
 * integers by their raw bytes, and a whole record by a round trip through RecordFromBytes and
 * RecordToBytes.
 */
#include "platform/text/record_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace torvel {
namespace {

struct Real6Case {
  double value;
  std::vector<uint8_t> bytes;
};

class Real6Vectors : public ::testing::TestWithParam<Real6Case> {};

// If Set refuses the value, the failure is reported and the zeroed bytes are returned.
std::vector<uint8_t> Encoded(double value) {
  Real6 r{};
  EXPECT_TRUE(r.Set(value));
  return std::vector<uint8_t>(r.Bytes, r.Bytes + 6);
}

TEST_P(Real6Vectors, EncodesToKnownBytesAndBack) {
  const auto& c = GetParam();
  EXPECT_EQ(Encoded(c.value), c.bytes);
  Real6 r{};
  std::copy(c.bytes.begin(), c.bytes.end(), r.Bytes);
  EXPECT_DOUBLE_EQ(r.Get(), c.value);
}

// The values cover zero, the sign bit, exponents on both sides of 129 and fractions that reach
// into the lower bytes.
INSTANTIATE_TEST_SUITE_P(
    KnownBytes, Real6Vectors,
    ::testing::Values(Real6Case{0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
                      Real6Case{1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
                      Real6Case{-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
                      Real6Case{0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
                      Real6Case{3.5, {0x82, 0x00, 0x00, 0x00, 0x00, 0x60}},
                      Real6Case{86399.0, {0x91, 0x00, 0x00, 0x80, 0xBF, 0x28}},
                      Real6Case{1e10, {0xA2, 0x00, 0x00, 0xF9, 0x02, 0x15}}));

TEST(Real6, ZeroExponentMeansZeroWhateverTheMantissa) {
  Real6 r{{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}};
  EXPECT_EQ(r.Get(), 0.0);
}

TEST(Real6, RoundsToNearestAndCarriesIntoTheExponent) {
  // Just below 2.0 by less than half a unit of the 39-bit mantissa.
  double almostTwo = 2.0 - std::ldexp(1.0, -42);
  // The fraction rounds up to 2^39, so it becomes 0 and the exponent goes from 0x81 to 0x82, which
  // is exactly 2.0.
  EXPECT_EQ(Encoded(almostTwo),
            (std::vector<uint8_t>{0x82, 0x00, 0x00, 0x00, 0x00, 0x00}));
  // A value with more precision than 39 bits loses only that much.
  double third = 1.0 / 3.0;
  Real6 r{};
  ASSERT_TRUE(r.Set(third));
  // One third lies in [2^-2, 2^-1), where a mantissa unit is 2^-41, so the rounding error stays
  // well inside this bound.
  EXPECT_NEAR(r.Get(), third, std::ldexp(1.0, -40));
}

TEST(Real6, RefusesValuesTooLargeAndFlushesTinyOnes) {
  Real6 r{{1, 2, 3, 4, 5, 6}};
  // The largest exponent, 255 - 129 = 126, keeps values below 2^127, about 1.7e38.
  EXPECT_FALSE(r.Set(1e39));
  EXPECT_EQ(r.Bytes[0], 1);  // unchanged
  EXPECT_FALSE(r.Set(INFINITY));
  // Too small is a success, unlike too large: 1e-40 would need a biased exponent of -4 and is
  // stored as zero.
  EXPECT_TRUE(r.Set(1e-40));
  EXPECT_EQ(r.Get(), 0.0);
}

TEST(PascalString, CutsLongTextsAndKeepsSlackBytes) {
  PascalString<5> s;
  // Fills the length byte too, so the test starts from a field with no valid content.
  std::memset(&s, 'x', sizeof s);
  s.Set("abcdefgh");
  EXPECT_EQ(s.Length, 5);
  EXPECT_EQ(s.Get(), "abcde");
  s.Set("ab");
  EXPECT_EQ(s.Length, 2);
  EXPECT_EQ(s.Get(), "ab");
  // The bytes behind the new length still hold the old text.
  EXPECT_EQ(std::string(s.Chars, 5), "abcde");
}

TEST(PascalString, DamagedLengthByteReadsAsCapacity) {
  PascalString<3> s;
  s.Length = 200;
  std::memcpy(s.Chars, "xyz", 3);
  EXPECT_EQ(s.Get(), "xyz");
  EXPECT_EQ(s.Size(), 3u);
}

TEST(LittleEndian, StoresLeastSignificantByteFirst) {
  I32 n;
  n = -2;
  // -2 is 0xFFFFFFFE in two's complement, so its lowest byte FE comes first.
  EXPECT_EQ(n.Bytes[0], 0xFE);
  EXPECT_EQ(n.Bytes[3], 0xFF);
  EXPECT_EQ(n.Get(), -2);
  U16 w;
  w = 0x1234;
  EXPECT_EQ(w.Bytes[0], 0x34);
  EXPECT_EQ(w.Bytes[1], 0x12);
  EXPECT_EQ(static_cast<uint16_t>(w), 0x1234);
}

struct TSample {
  uint8_t Kind;
  PascalString<6> Name;
  U16 Flags;
  Real6 When;
};
// 1 byte for Kind, 1 + 6 for Name, 2 for Flags and 6 for When make 16, with no padding; Flags thus
// starts at 1 + 7 = 8.
static_assert(IsRecordImage<TSample, 16>);
static_assert(offsetof(TSample, Flags) == 8);

TEST(RecordImage, BytesRoundTripUnchanged) {
  std::string bytes;
  // Byte 1, the length of Name, becomes 8, above its capacity of 6; the copy must carry even such
  // a value through unchanged.
  for (int i = 0; i < 16; ++i)
    bytes.push_back(static_cast<char>(i * 7 + 1));
  auto record = RecordFromBytes<TSample>(bytes);
  EXPECT_EQ(RecordToBytes(record), bytes);
  record.Flags = 0xBEEF;
  std::string changed = RecordToBytes(record);
  // Only bytes 8 and 9 belong to Flags, so everything before and after them must stay as it was.
  EXPECT_EQ(changed.substr(0, 8), bytes.substr(0, 8));
  EXPECT_EQ(changed.substr(10), bytes.substr(10));
}

}  // namespace
}  // namespace torvel
