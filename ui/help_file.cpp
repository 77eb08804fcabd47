/*
 * Loads a help file into memory and decodes its topics on request. FromBytes checks the header and
 * copies the index, but topic positions are tested only when ReadTopic follows them. One damaged
 * topic therefore does not cost the others. All decoding goes through ByteReader, whose failures
 * stick, so callers can read several values and test Ok once at the end.
 */
#include "ui/help_file.h"

#include <fstream>
#include <iterator>

namespace torvel {

namespace {

// A help file is a few hundred kilobytes; anything far beyond that is no
// help file and is not read into memory.
constexpr std::size_t kMaxHelpFileSize = 16 * 1024 * 1024;
constexpr std::size_t kHeaderSize = 12;

// Reads little-endian values; once a read runs past the end, every later
// one fails too.
class ByteReader {
 public:
  ByteReader(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {
    // A start past the end fails at once, which also keeps the subtraction in Fits from wrapping.
    ok_ = at <= bytes.size();
  }
  bool Ok() const { return ok_; }

  uint8_t U8() {
    if (!Need(1))
      return 0;
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint16_t U16() {
    // Separate statements fix the order of the reads; within one expression C++ would leave it
    // open.
    const uint8_t low = U8();
    const uint8_t high = U8();
    return static_cast<uint16_t>(low | (high << 8));
  }
  uint32_t U32() {
    const uint16_t low = U16();
    const uint16_t high = U16();
    return static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
  }
  std::string Text(std::size_t n) {
    if (!Need(n))
      return {};
    std::string text(bytes_.substr(at_, n));
    at_ += n;
    return text;
  }
  // Compares against the bytes left instead of adding n to the position, so a huge n cannot
  // overflow.
  bool Fits(std::size_t n) const { return ok_ && bytes_.size() - at_ >= n; }

 private:
  bool Need(std::size_t n) {
    if (!Fits(n))
      ok_ = false;
    return ok_;
  }

  std::string_view bytes_;
  std::size_t at_;
  bool ok_ = true;
};

}  // namespace

std::string THelpTopic::Text() const {
  std::string text;
  for (const THelpParagraph& paragraph : Paragraphs)
    text += paragraph.Text;
  return text;
}

THelpTopic NoHelpTopic() {
  THelpTopic topic;
  topic.Paragraphs.push_back(
      THelpParagraph{"No help available in this context.", true});
  return topic;
}

std::optional<THelpFile> THelpFile::FromBytes(std::string bytes) {
  if (bytes.size() < kHeaderSize || bytes.size() > kMaxHelpFileSize)
    return std::nullopt;
  ByteReader header(bytes, 0);
  if (header.U32() != kHelpFileMagic)
    return std::nullopt;
  // Steps over the reserved field to reach the index position.
  header.U32();
  const uint32_t indexAt = header.U32();
  ByteReader index(bytes, indexAt);
  const uint16_t count = index.U16();
  // Checked before anything is reserved: 3 contexts need 12 bytes after the count.
  if (!index.Ok() || !index.Fits(static_cast<std::size_t>(count) * 4))
    return std::nullopt;
  THelpFile file;
  file.index_.reserve(count);
  for (uint16_t i = 0; i < count; ++i)
    file.index_.push_back(index.U32());
  // Must follow the last index read, since both readers only view the string being moved.
  file.bytes_ = std::move(bytes);
  return file;
}

std::optional<THelpFile> THelpFile::Load(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in)
    return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1; the upper limit is applied before any contents are read.
  if (size < 0 || static_cast<std::size_t>(size) > kMaxHelpFileSize)
    return std::nullopt;
  in.seekg(0);
  std::string bytes((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  if (in.bad())
    return std::nullopt;
  return FromBytes(std::move(bytes));
}

bool THelpFile::HasTopic(uint16_t context) const {
  // Decodes the whole topic, so a damaged one counts as missing, in agreement with GetTopic.
  return context < index_.size() && index_[context] != 0 &&
         ReadTopic(index_[context]).has_value();
}

THelpTopic THelpFile::GetTopic(uint16_t context) const {
  if (context >= index_.size() || index_[context] == 0)
    return NoHelpTopic();
  std::optional<THelpTopic> topic = ReadTopic(index_[context]);
  return topic ? *topic : NoHelpTopic();
}

std::optional<THelpTopic> THelpFile::ReadTopic(uint32_t position) const {
  ByteReader in(bytes_, position);
  THelpTopic topic;
  const uint16_t paragraphs = in.U16();
  std::size_t textLength = 0;
  // Stopping at the first failed read keeps a false count of 65535 from adding thousands of empty
  // paragraphs.
  for (uint16_t i = 0; i < paragraphs && in.Ok(); ++i) {
    const uint16_t size = in.U16();
    const bool wrap = in.U8() != 0;
    topic.Paragraphs.push_back(THelpParagraph{in.Text(size), wrap});
    // This total bounds the marks below: with 10 bytes of text, a mark at offset 8 is kept with
    // length 2 and dropped with length 3.
    textLength += size;
  }
  const uint16_t refs = in.U16();
  for (uint16_t i = 0; i < refs && in.Ok(); ++i) {
    THelpCrossRef ref;
    ref.Ref = in.U16();
    ref.Offset = in.U16();
    ref.Length = in.U8();
    // A mark outside the text would point at nothing: it is left out.
    if (static_cast<std::size_t>(ref.Offset) + ref.Length <= textLength &&
        ref.Length > 0)
      topic.CrossRefs.push_back(ref);
  }
  if (!in.Ok())
    return std::nullopt;
  return topic;
}

}  // namespace torvel
