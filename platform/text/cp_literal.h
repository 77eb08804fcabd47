// "Bitte wählen"_cp: a German text of the system, written in UTF-8 in the
// source and turned into its CP437 bytes while compiling.  A character that
// CP437 lacks is a compile error.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/text/cp437.h"

namespace torvel {

template <std::size_t N>
struct Utf8Literal {
  char chars[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i)
      chars[i] = text[i];
  }
};

namespace detail {

template <std::size_t N>
struct Cp437Bytes {
  std::array<char, N> bytes{};
  std::size_t size = 0;
};

template <std::size_t N>
consteval Cp437Bytes<N> ConvertLiteral(const Utf8Literal<N>& text) {
  Cp437Bytes<N> out;
  std::size_t pos = 0;
  const std::size_t length = N - 1;  // without the terminating zero
  while (pos < length) {
    auto lead = static_cast<unsigned char>(text.chars[pos]);
    char32_t c = lead;
    std::size_t extra = 0;
    if (lead >= 0xF0) {
      c = lead & 0x07u;
      extra = 3;
    } else if (lead >= 0xE0) {
      c = lead & 0x0Fu;
      extra = 2;
    } else if (lead >= 0xC0) {
      c = lead & 0x1Fu;
      extra = 1;
    } else if (lead >= 0x80) {
      throw "malformed UTF-8 in a _cp literal";
    }
    if (pos + extra >= length && extra > 0)
      throw "cut UTF-8 in a _cp literal";
    for (std::size_t i = 1; i <= extra; ++i)
      c = (c << 6) | (static_cast<unsigned char>(text.chars[pos + i]) & 0x3Fu);
    pos += extra + 1;
    auto b = UnicodeToCp437(c);
    if (!b)
      throw "character without a CP437 byte in a _cp literal";
    out.bytes[out.size++] = static_cast<char>(*b);
  }
  return out;
}

}  // namespace detail

// The characters arrive as a template pack (the GNU form of string literal
// operator templates, which GCC and Clang both take): Clang 14 fails on
// literals with a class-type template parameter inside braced lists.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename Char, Char... Utf8>
std::string operator""_cp() {
  static constexpr char kUtf8[] = {static_cast<char>(Utf8)..., '\0'};
  static constexpr auto kBytes =
      detail::ConvertLiteral(Utf8Literal<sizeof...(Utf8) + 1>(kUtf8));
  return std::string(kBytes.bytes.data(), kBytes.size);
}
#pragma GCC diagnostic pop

}  // namespace torvel
