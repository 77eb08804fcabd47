#include "console/dialogs/list_file.h"

#include "platform/dos/dos_file.h"

namespace torvel {

ListFile ListFile::Parse(std::string_view bytes) {
  ListFile file;
  const std::size_t stop = bytes.find('\x1A');
  if (stop != std::string_view::npos) {
    file.Tail = std::string(bytes.substr(stop));
    bytes = bytes.substr(0, stop);
  }
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    ListFileLine line;
    if (end == std::string_view::npos) {
      line.Text = std::string(bytes.substr(at));
      at = bytes.size();
    } else {
      line.Text = std::string(bytes.substr(at, end - at));
      const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() &&
                        bytes[end + 1] == '\n';
      line.Ending = std::string(bytes.substr(end, crlf ? 2 : 1));
      at = end + line.Ending.size();
    }
    file.Lines.push_back(std::move(line));
  }
  return file;
}

std::string ListFile::Bytes() const {
  std::string out;
  for (const ListFileLine& line : Lines)
    out += line.Text + line.Ending;
  return out + Tail;
}

void ListFile::AppendLine(std::string_view text) {
  if (!Lines.empty() && Lines.back().Ending.empty())
    Lines.back().Ending = "\r\n";
  Lines.push_back(ListFileLine{std::string(text), "\r\n"});
  // A Ctrl-Z and what follows it stay behind the new line, so readers
  // still see the new line as part of the text.
}

ListFile ReadListFile(std::string_view dosPath) {
  auto bytes = ReadWholeFile(dosPath);
  return bytes ? ListFile::Parse(*bytes) : ListFile{};
}

int WriteListFile(std::string_view dosPath, const ListFile& file) {
  return WriteFileAtomic(dosPath, file.Bytes());
}

}  // namespace torvel
