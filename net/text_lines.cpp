/*
 * Turns a text file or a text in memory into a list of lines, where a file that cannot be read
 * simply gives an empty list.
 */
#include "net/text_lines.h"

namespace torvel {

std::vector<std::string> TextLinesIfPresent(std::string_view dosPath,
                                            std::size_t maxLength) {
  auto lines = ReadTextLines(dosPath, maxLength);
  return lines ? std::move(*lines) : std::vector<std::string>();
}

std::vector<std::string> TextLinesOf(std::string_view text, bool ctrlZEnds,
                                     std::size_t maxLength) {
  if (ctrlZEnds)
    text = text.substr(0, text.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
      end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.size() > maxLength)
      line.resize(maxLength);
    lines.push_back(std::move(line));
    // Steps over the LF, so a closing LF adds no empty line: "a\r\nb" and "a\r\nb\n" both give a
    // and b.
    pos = end + 1;
  }
  return lines;
}

}  // namespace torvel
