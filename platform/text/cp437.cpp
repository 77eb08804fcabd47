/*
 * Converts text between CP437 bytes and UTF-8. On the way out each byte becomes a code point that
 * AppendUtf8 writes; on the way in DecodeUtf8 takes one sequence at a time and UnicodeToCp437
 * looks up its byte. The strict converter gives up at the first problem, the lossy one puts in a
 * replacement and goes on.
 */
#include "platform/text/cp437.h"

namespace torvel {

// Picks the shortest form by range: U+00FC falls in the second branch and gives 0xC0 | 3 = 0xC3,
// then 0x80 | 0x3C = 0xBC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    // Plain char may be signed, so without this cast bytes from 0x80 up could index the table with
    // a negative number.
    auto b = static_cast<uint8_t>(ch);
    // Bytes below 0x80 bypass the table, which keeps control characters such as CR and LF as they
    // are.
    AppendUtf8(out, b < 0x80 ? char32_t{b} : kCp437Glyphs[b]);
  }
  return out;
}

// Unlike Cp437ToUtf8, sends the low bytes through the glyph table too, so control codes come out
// as whatever the table holds for them.
std::string Cp437GlyphsToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437)
    AppendUtf8(out, kCp437Glyphs[static_cast<uint8_t>(ch)]);
  return out;
}

namespace {

// Decodes one UTF-8 sequence at `pos`; false on a malformed sequence.
bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& c) {
  auto lead = static_cast<uint8_t>(text[pos]);
  int extra = 0;
  if (lead < 0x80) {
    c = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    c = lead & 0x1Fu;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    c = lead & 0x0Fu;
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    c = lead & 0x07u;
    extra = 3;
  } else {
    return false;
  }
  // The last continuation byte sits at pos + extra and must lie inside the text: a three-byte lead
  // at 0 in a text of size 2 fails, as 0 + 2 >= 2.
  if (pos + static_cast<size_t>(extra) >= text.size() && extra > 0)
    return false;
  for (int i = 1; i <= extra; ++i) {
    auto next = static_cast<uint8_t>(text[pos + static_cast<size_t>(i)]);
    if ((next & 0xC0) != 0x80)
      return false;
    c = (c << 6) | (next & 0x3Fu);
  }
  // The position moves only on success; Utf8ToCp437Lossy relies on this to step over a bad byte
  // itself.
  pos += static_cast<size_t>(extra) + 1;
  return true;
}

}  // namespace

// An empty text gives an empty string, not nullopt.
std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = 0;
    if (!DecodeUtf8(utf8, pos, c))
      return std::nullopt;
    auto b = UnicodeToCp437(c);
    if (!b)
      return std::nullopt;
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

std::string Utf8ToCp437Lossy(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = 0;
    if (!DecodeUtf8(utf8, pos, c)) {
      out.push_back(replacement);
      // Skipping a single byte lets decoding pick up again at the next lead; a cut "\xE2\x82"
      // therefore yields two replacements.
      ++pos;
      continue;
    }
    auto b = UnicodeToCp437(c);
    // A well-formed character without a CP437 byte costs one replacement, however many bytes it
    // took.
    out.push_back(b ? static_cast<char>(*b) : replacement);
  }
  return out;
}

}  // namespace torvel
