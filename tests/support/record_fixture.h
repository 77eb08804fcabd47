// Record images for tests, built byte by byte from a table of offsets, so a
// codec is checked against the layout and not against itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace torvel::testing {

class RecordFixture {
 public:
  // `size` bytes of a pattern that no field writer produces, so slack and
  // unknown bytes are recognisable.
  explicit RecordFixture(std::size_t size) : bytes_(size, '\0') {
    for (std::size_t i = 0; i < size; ++i)
      bytes_[i] = static_cast<char>(0xA0 + (i * 7) % 31);
  }

  // string[capacity] at `offset`: the length byte, the text, and the slack
  // left as it is.
  RecordFixture& String(std::size_t offset, std::size_t capacity,
                        std::string_view text) {
    if (text.size() > capacity)
      throw std::logic_error("text too long");
    Check(offset, capacity + 1);
    bytes_[offset] = static_cast<char>(text.size());
    bytes_.replace(offset + 1, text.size(), text);
    return *this;
  }
  RecordFixture& Byte(std::size_t offset, uint8_t value) {
    Check(offset, 1);
    bytes_[offset] = static_cast<char>(value);
    return *this;
  }
  // A little-endian integer of `width` bytes.
  RecordFixture& Integer(std::size_t offset, std::size_t width,
                         uint64_t value) {
    Check(offset, width);
    for (std::size_t i = 0; i < width; ++i)
      bytes_[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return *this;
  }
  RecordFixture& Raw(std::size_t offset, std::string_view raw) {
    Check(offset, raw.size());
    bytes_.replace(offset, raw.size(), raw);
    return *this;
  }

  const std::string& Bytes() const { return bytes_; }

 private:
  void Check(std::size_t offset, std::size_t width) const {
    if (offset + width > bytes_.size())
      throw std::logic_error("field past the record");
  }

  std::string bytes_;
};

// The first and last offset at which two images of one size differ;
// {-1, -1} when they are the same.
inline std::pair<long, long> DifferingRange(std::string_view a,
                                            std::string_view b) {
  if (a.size() != b.size())
    throw std::logic_error("images of two sizes");
  long first = -1, last = -1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i])
      continue;
    if (first < 0)
      first = static_cast<long>(i);
    last = static_cast<long>(i);
  }
  return {first, last};
}

}  // namespace torvel::testing
