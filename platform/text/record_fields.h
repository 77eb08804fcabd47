// Byte-exact field types of the record files.  Every record type is a
// plain struct of these (all of alignment 1, so the struct has no padding
// and its bytes are the file's bytes); a record read, changed and written
// back keeps every byte that was not assigned.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace torvel {

// string[N]: a length byte, then N bytes of CP437 text.  The bytes behind
// the length are slack: they keep what was on disk.  Assigning a longer
// text cuts it to N, as Pascal does.
template <std::size_t N>
struct PascalString {
  static_assert(N >= 1 && N <= 255, "string[n] holds 1 to 255 characters");
  static constexpr std::size_t kCapacity = N;

  uint8_t Length;
  char Chars[N];

  // The text; a damaged length byte above N reads as N.
  std::string Get() const {
    return std::string(Chars, std::min<std::size_t>(Length, N));
  }
  std::size_t Size() const { return std::min<std::size_t>(Length, N); }
  bool Empty() const { return Size() == 0; }

  void Set(std::string_view text) {
    std::size_t n = std::min(text.size(), N);
    if (n > 0)
      std::memcpy(Chars, text.data(), n);
    Length = static_cast<uint8_t>(n);
  }

  PascalString& operator=(std::string_view text) {
    Set(text);
    return *this;
  }
  operator std::string() const { return Get(); }
  bool operator==(std::string_view text) const {
    return std::string_view(Chars, Size()) == text;
  }
};

// A little-endian integer field of sizeof(T) bytes.
template <typename T>
struct LittleEndian {
  static_assert(std::is_integral_v<T>);
  uint8_t Bytes[sizeof(T)];

  T Get() const {
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
      value = static_cast<U>((value << 8) | Bytes[i]);
    return static_cast<T>(value);
  }
  void Set(T value) {
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      Bytes[i] = static_cast<uint8_t>(u & 0xFFu);
      u = static_cast<decltype(u)>(u >> 4 >> 4);
    }
  }
  LittleEndian& operator=(T value) {
    Set(value);
    return *this;
  }
  operator T() const { return Get(); }
};

using U16 = LittleEndian<uint16_t>;  // Pascal word
using I16 = LittleEndian<int16_t>;   // Pascal integer
using U32 = LittleEndian<uint32_t>;
using I32 = LittleEndian<int32_t>;  // Pascal longint

// real6: the 6-byte Pascal real.  Byte 0 is the exponent biased by 129
// (0 means zero), bytes 1..5 the 39-bit mantissa with a hidden leading 1,
// least significant byte first, the sign in the top bit of byte 5.
struct Real6 {
  uint8_t Bytes[6];

  double Get() const;
  // Stores the value rounded to the nearest real6; false (and nothing
  // stored) when it is too large for the format.  Values too small for it
  // become zero.
  bool Set(double value);
  Real6& operator=(double value);
  operator double() const { return Get(); }
};

double DecodeReal6(const uint8_t bytes[6]);
bool EncodeReal6(double value, uint8_t bytes[6]);

// A record image: a struct of the types above with exactly the given size.
template <typename T, std::size_t Size>
inline constexpr bool IsRecordImage =
    sizeof(T) == Size && alignof(T) == 1 &&
    std::is_trivially_copyable_v<T>&& std::is_standard_layout_v<T>;

// A record from the first sizeof(T) bytes of `bytes` (which must hold
// them), and the bytes of a record.
template <typename T>
T RecordFromBytes(std::string_view bytes) {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) == 1);
  T record;
  std::memcpy(&record, bytes.data(), sizeof(T));
  return record;
}

template <typename T>
std::string RecordToBytes(const T& record) {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) == 1);
  return std::string(reinterpret_cast<const char*>(&record), sizeof(T));
}

// A record of all zero bytes, the state of a new record in a new file.
template <typename T>
T ZeroRecord() {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) == 1);
  T record;
  std::memset(&record, 0, sizeof(T));
  return record;
}

}  // namespace torvel
