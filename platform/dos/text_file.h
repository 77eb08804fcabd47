// Text files (CP437) and a binary-safe buffered reader for packets and
// message bodies.
//
// Text files are read as Pascal reads them: a line ends at CR LF, LF or a
// lone CR; Ctrl-Z (1Ah) ends the file; a line longer than the string it is
// read into is cut, and the rest of that line is skipped. They are written
// with CR LF. Packets and bodies are no text files: there 1Ah is data and
// only CR LF or LF end a line (ByteReader).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_result.h"

namespace torvel {

// A string[255], the longest text a line is read into by default.
inline constexpr size_t kMaxLineLength = 255;
inline constexpr size_t kUnlimitedLine = std::numeric_limits<size_t>::max();

class ByteReader {
 public:
  static DosResult<ByteReader> Open(std::string_view dosPath);
  explicit ByteReader(DosFile file);

  // The next line without its end (CR LF or LF), cut to `maxLength` with
  // the rest of the line skipped; false at the end of the file.
  bool ReadLine(std::string& line, size_t maxLength = kMaxLineLength);
  // Up to `count` bytes; fewer only at the end.
  std::string ReadBytes(size_t count);
  // Skips up to `count` bytes; the number skipped.
  size_t Skip(size_t count);

  int64_t Position() const {
    return fileOffset_ - static_cast<int64_t>(end_ - pos_);
  }
  bool AtEnd();
  DosFile& File() { return file_; }

 private:
  friend class TextReader;
  // The next byte without taking it; -1 at the end.
  int Peek();
  bool Fill();
  bool ReadLineEndingAt(std::string& line, size_t maxLength, bool loneCrEnds,
                        bool ctrlZEnds);

  DosFile file_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  int64_t fileOffset_ = 0;  // file offset just behind the buffer's bytes
  bool sawEnd_ = false;
};

class TextReader {
 public:
  static DosResult<TextReader> Open(std::string_view dosPath);
  explicit TextReader(DosFile file);

  // The next line; false at the end of the file (or at Ctrl-Z).
  bool ReadLine(std::string& line, size_t maxLength = kMaxLineLength);
  // Pascal's Eof of a text file: nothing but possibly Ctrl-Z is left.
  bool AtEnd();

 private:
  ByteReader bytes_;
};

class TextWriter {
 public:
  // Rewrite: a new, empty file.
  static DosResult<TextWriter> Create(
      std::string_view dosPath,
      FilePermissions permissions = FilePermissions::kShared);
  // Append: writes go to the end (a Ctrl-Z that ends the file is removed
  // first, as Pascal does); created when missing.
  static DosResult<TextWriter> Append(
      std::string_view dosPath,
      FilePermissions permissions = FilePermissions::kShared);

  ~TextWriter();
  TextWriter(TextWriter&&) noexcept = default;
  TextWriter& operator=(TextWriter&&) noexcept = default;

  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // Writes what is buffered; raises RunTimeError on failure.
  void Flush();
  // Flushes and closes; call it to learn of a failed write (the
  // destructor cannot report one).
  void Close();

 private:
  explicit TextWriter(DosFile file) : file_(std::move(file)) {}

  DosFile file_;
  std::string pending_;
};

// All lines of a text file.
DosResult<std::vector<std::string>> ReadTextLines(
    std::string_view dosPath, size_t maxLength = kMaxLineLength);

// A text file written whole with CR LF line ends, atomically.
int WriteTextFileAtomic(std::string_view dosPath,
                        const std::vector<std::string>& lines,
                        FilePermissions permissions = FilePermissions::kShared);

}  // namespace torvel
