// The lines of a plain list file kept byte for byte, so that removing one
// entry rewrites every other line exactly as it stood (long lines, empty
// lines and odd line ends included).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

struct ListFileLine {
  std::string Text;    // without its line end
  std::string Ending;  // "\r\n", "\n", "\r" or "" for a last unended line
};

struct ListFile {
  std::vector<ListFileLine> Lines;
  // From a Ctrl-Z on: the end of the text for every reader, kept as it is.
  std::string Tail;

  static ListFile Parse(std::string_view bytes);
  std::string Bytes() const;
  // Adds a line at the end of the text, after ending an unended last line.
  void AppendLine(std::string_view text);
};

// The list file of `dosPath`; empty when it is missing.
ListFile ReadListFile(std::string_view dosPath);
// Replaces the file whole; kDosOk or the error.
int WriteListFile(std::string_view dosPath, const ListFile& file);

}  // namespace torvel
