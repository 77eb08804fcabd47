/*
 * Reads and writes line-oriented files through buffers over DosFile. ReadLineEndingAt splits lines
 * for both readers: ByteReader ends them at CR LF or LF, TextReader switches on the lone CR and
 * Ctrl-Z as well. Reading goes through Fill, which keeps the unread bytes between pos_ and end_.
 * TextWriter gathers text in pending_ and hands it to the file in larger pieces, so a failed write
 * may surface only in a later Write, Flush or Close.
 */
#include "platform/dos/text_file.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr size_t kBufferSize = 256 * 1024;
// A threshold, not a limit: pending_ can exceed it by the last text added before the flush.
constexpr size_t kWriteBufferSize = 64 * 1024;
constexpr char kCtrlZ = '\x1A';

}  // namespace

// ---- ByteReader

DosResult<ByteReader> ByteReader::Open(std::string_view dosPath) {
  auto file = DosFile::Open(dosPath, OpenMode::kRead);
  if (!file)
    return DosResult<ByteReader>::Failure(file.Error());
  return ByteReader(std::move(*file));
}

ByteReader::ByteReader(DosFile file)
    : file_(std::move(file)), buffer_(kBufferSize) {
  // The file may come in already positioned; Position() then counts from there, not from 0.
  fileOffset_ = file_.Position();
}

// True when at least one unread byte is buffered. It refills only once the buffer is used up, so
// bytes not yet taken are never overwritten.
bool ByteReader::Fill() {
  if (pos_ < end_)
    return true;
  if (sawEnd_)
    return false;
  pos_ = 0;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  fileOffset_ += static_cast<int64_t>(end_);
  // Remembered so that later calls do not read again; for this reader the file stays ended even if
  // it grows.
  if (end_ == 0)
    sawEnd_ = true;
  return end_ > 0;
}

int ByteReader::Peek() {
  if (!Fill())
    return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool ByteReader::AtEnd() {
  return Peek() < 0;
}

bool ByteReader::ReadLineEndingAt(std::string& line, size_t maxLength,
                                  bool loneCrEnds, bool ctrlZEnds) {
  line.clear();
  // A line needs at least one byte. So "a\r\n" gives one line and no empty second one, while a
  // final "a" without a line end still counts.
  if (!Fill())
    return false;
  if (ctrlZEnds && buffer_[pos_] == kCtrlZ)
    return false;
  for (;;) {
    if (!Fill())
      return true;
    // Scan the buffered run up to the next byte that may end the line.
    const char* start = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* special = std::find_if(start, stop, [&](char c) {
      return c == '\n' || c == '\r' || (ctrlZEnds && c == kCtrlZ);
    });
    size_t run = static_cast<size_t>(special - start);
    // Only the stored part is capped; pos_ moves over the whole run. With maxLength 4, "abcdefgh"
    // is stored as "abcd" and all 8 bytes are consumed.
    if (line.size() < maxLength)
      line.append(start, std::min(run, maxLength - line.size()));
    pos_ += run;
    if (special == stop)
      continue;
    // Copied, because the Peek below may refill the buffer and overwrite what `special` points at.
    char c = *special;
    if (c == kCtrlZ)
      return true;  // left in place: it ends the file
    ++pos_;
    if (c == '\n')
      return true;
    // CR: a line end when LF follows, or alone in a text file.
    if (Peek() == '\n') {
      ++pos_;
      return true;
    }
    if (loneCrEnds)
      return true;
    // The CR was data after all. "a\r\r\nb" read this way gives "a\r" and "b": the first CR is
    // kept, the second belongs to the LF.
    if (line.size() < maxLength)
      line.push_back('\r');
  }
}

bool ByteReader::ReadLine(std::string& line, size_t maxLength) {
  return ReadLineEndingAt(line, maxLength, false, false);
}

std::string ByteReader::ReadBytes(size_t count) {
  std::string out;
  while (out.size() < count && Fill()) {
    size_t take = std::min(count - out.size(), end_ - pos_);
    out.append(buffer_.data() + pos_, take);
    pos_ += take;
  }
  return out;
}

size_t ByteReader::Skip(size_t count) {
  size_t skipped = 0;
  while (skipped < count && Fill()) {
    size_t take = std::min(count - skipped, end_ - pos_);
    pos_ += take;
    skipped += take;
  }
  return skipped;
}

// ---- TextReader

DosResult<TextReader> TextReader::Open(std::string_view dosPath) {
  auto file = DosFile::Open(dosPath, OpenMode::kRead);
  if (!file)
    return DosResult<TextReader>::Failure(file.Error());
  return TextReader(std::move(*file));
}

TextReader::TextReader(DosFile file) : bytes_(std::move(file)) {}

bool TextReader::ReadLine(std::string& line, size_t maxLength) {
  return bytes_.ReadLineEndingAt(line, maxLength, true, true);
}

bool TextReader::AtEnd() {
  // ReadLine leaves the Ctrl-Z unread, so it is still here to be seen after the last line.
  int next = bytes_.Peek();
  return next < 0 || next == kCtrlZ;
}

// ---- TextWriter

DosResult<TextWriter> TextWriter::Create(std::string_view dosPath,
                                         FilePermissions permissions) {
  auto file = DosFile::Open(dosPath, OpenMode::kCreate, permissions);
  if (!file)
    return DosResult<TextWriter>::Failure(file.Error());
  return TextWriter(std::move(*file));
}

DosResult<TextWriter> TextWriter::Append(std::string_view dosPath,
                                         FilePermissions permissions) {
  // An existing file is opened first because kCreate would start an empty one. Only kFileNotFound
  // leads to kCreate; other errors go back to the caller.
  auto file = DosFile::Open(dosPath, OpenMode::kReadWrite, permissions);
  if (!file && file.Error() == kFileNotFound)
    file = DosFile::Open(dosPath, OpenMode::kCreate, permissions);
  if (!file)
    return DosResult<TextWriter>::Failure(file.Error());
  try {
    int64_t size = file->Size();
    char last = 0;
    // At most one Ctrl-Z is removed: the 6 bytes "alt\r\n\x1A" become 5, and writing goes on at
    // offset 5.
    if (size > 0 && file->ReadAt(size - 1, &last, 1) == 1 && last == kCtrlZ)
      file->Truncate(--size);
    file->Seek(size);
  } catch (const RunTimeError& error) {
    return DosResult<TextWriter>::Failure(error.Code());
  }
  return TextWriter(std::move(*file));
}

TextWriter::~TextWriter() {
  if (!file_.IsOpen())
    return;
  try {
    Flush();
  } catch (const RunTimeError&) {
    // Nobody is left to tell; Close() is where failures are reported.
  }
}

void TextWriter::Write(std::string_view text) {
  pending_.append(text);
  if (pending_.size() >= kWriteBufferSize)
    Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  pending_.append(text);
  pending_.append("\r\n");
  if (pending_.size() >= kWriteBufferSize)
    Flush();
}

void TextWriter::Flush() {
  if (pending_.empty())
    return;
  std::string bytes;
  // pending_ is emptied before the write, so after a failure the destructor does not write the
  // same bytes again.
  bytes.swap(pending_);
  file_.Write(bytes);
}

void TextWriter::Close() {
  if (!file_.IsOpen())
    return;
  Flush();
  file_.Close();
}

// ---- whole files

DosResult<std::vector<std::string>> ReadTextLines(std::string_view dosPath,
                                                  size_t maxLength) {
  using Result = DosResult<std::vector<std::string>>;
  auto reader = TextReader::Open(dosPath);
  if (!reader)
    return Result::Failure(reader.Error());
  std::vector<std::string> lines;
  try {
    std::string line;
    while (reader->ReadLine(line, maxLength))
      lines.push_back(line);
  } catch (const RunTimeError& error) {
    // Lines read before the error are dropped.
    return Result::Failure(error.Code());
  }
  return lines;
}

int WriteTextFileAtomic(std::string_view dosPath,
                        const std::vector<std::string>& lines,
                        FilePermissions permissions) {
  // No Ctrl-Z is added, and an empty list gives an empty file.
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + "\r\n";
  return WriteFileAtomic(dosPath, bytes, permissions);
}

}  // namespace torvel
