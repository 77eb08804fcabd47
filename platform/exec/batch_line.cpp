/*
 * Turns the text of one line into its parts by scanning from left to right, without state of its
 * own and without touching files. ExpandBatchLine replaces the '%' forms and asks its callback for
 * variables; ParseCommandLine takes off '@' and the redirections; SplitCommand then separates the
 * command word from what follows. Labels are reduced to one comparable form by NormaliseLabel, for
 * the label line and the GOTO argument alike.
 */
#include "platform/exec/batch_line.h"

#include <array>
#include <cctype>

namespace torvel {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsParameterSeparator(char c) {
  return IsBlank(c) || c == ',' || c == ';' || c == '=';
}

// Changes a to z only, so CP437 bytes such as umlauts stay as they are.
std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Runs of separators count as one, so no word is ever empty: "a,,b" split at commas gives "a" and
// "b".
std::vector<std::string> SplitOn(std::string_view text,
                                 bool (*isSeparator)(char)) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i]))
      ++i;
    std::size_t start = i;
    while (i < text.size() && !isSeparator(text[i]))
      ++i;
    // After trailing separators nothing is left, and no empty word may be added.
    if (i > start)
      words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  return text;
}

std::string TrimBlanks(std::string_view text) {
  text = SkipBlanks(text);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

// Ends the word of an own command, as in "CD\X", "ECHO.", "CD..".
bool EndsCommandWord(char c) {
  return IsBlank(c) || c == '\\' || c == '.' || c == '/' || c == ',' ||
         c == ';' || c == '=' || c == '+';
}

// The commands of the batch files and command lines the programs write.
constexpr std::array<std::string_view, 12> kOwnCommands = {
    "ECHO", "REM", "CD",       "CHDIR", "GOTO", "IF",
    "CALL", "LH",  "LOADHIGH", "SET",   "DEL",  "ERASE"};

}  // namespace

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  return SplitOn(tail, IsBlank);
}

std::vector<std::string> SplitBatchParameters(std::string_view tail) {
  return SplitOn(tail, IsParameterSeparator);
}

std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& parameters,
    const std::function<std::optional<std::string>(const std::string&)>&
        variable) {
  // One pass only: inserted text is not scanned again, so a '%' inside a parameter or a value
  // stays as it is.
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out += line[i];
      continue;
    }
    if (i + 1 >= line.size())
      break;
    char next = line[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '0' && next <= '9') {
      // A parameter is a single digit, so "%10" is %1 followed by "0". The digit is consumed even
      // when the parameter is missing.
      auto index = static_cast<std::size_t>(next - '0');
      if (index < parameters.size())
        out += parameters[index];
      ++i;
    } else if (std::size_t close = line.find('%', i + 1);
               close != std::string_view::npos) {
      // Everything up to the next '%' is the name, blanks included. Without a closing '%' only the
      // sign itself is dropped, as in "50% weg", which gives "50 weg".
      std::string name = UpperAscii(line.substr(i + 1, close - i - 1));
      if (auto value = variable(name))
        out += *value;
      i = close;
    }
  }
  return out;
}

ParsedLine ParseCommandLine(std::string_view line) {
  ParsedLine parsed;
  line = SkipBlanks(line);
  if (!line.empty() && line.front() == '@') {
    // Only one '@' is taken; a second one would stay part of the command.
    parsed.Quiet = true;
    line = SkipBlanks(line.substr(1));
  }
  std::string text;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '>') {
      text += line[i++];
      continue;
    }
    // "x >file rest", "x>>file", "x > file": the word after '>' is the
    // file, the rest of the line stays the command's.  The last one wins.
    LineRedirection redirection;
    ++i;
    if (i < line.size() && line[i] == '>') {
      redirection.Append = true;
      ++i;
    }
    while (i < line.size() && IsBlank(line[i]))
      ++i;
    std::size_t start = i;
    // Another '>' ends the name as well, so "X >A>B" is read as two redirections and writes to B.
    while (i < line.size() && !IsBlank(line[i]) && line[i] != '>')
      ++i;
    redirection.Target = std::string(line.substr(start, i - start));
    // The flag stays set even if a later '>' does name a file.
    if (redirection.Target.empty())
      parsed.BadRedirection = true;
    parsed.Output = redirection;
  }
  // Blanks are trimmed at the ends only. Where a redirection was cut out, those on both sides
  // remain: "A >B /N" becomes "A  /N".
  parsed.Text = TrimBlanks(text);
  return parsed;
}

std::string NormaliseLabel(std::string_view label) {
  label = SkipBlanks(label);
  if (!label.empty() && label.front() == ':')
    label.remove_prefix(1);
  std::size_t end = 0;
  while (end < label.size() && !IsBlank(label[end]))
    ++end;
  // The label ends at the first blank or after eight characters, whichever comes first.
  return UpperAscii(label.substr(0, std::min<std::size_t>(end, 8)));
}

std::optional<std::string> LabelOfLine(std::string_view line) {
  line = SkipBlanks(line);
  if (line.empty() || line.front() != ':')
    return std::nullopt;
  // A bare ":" is still a label line, with an empty name.
  return NormaliseLabel(line);
}

CommandWords SplitCommand(std::string_view text) {
  // Only leading blanks are skipped here. A drive change must be exactly two characters, so "D: "
  // would not be one; ParseCommandLine has already trimmed such an end.
  text = SkipBlanks(text);
  CommandWords words;
  // A drive change: "D:".
  if (text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
      text[1] == ':') {
    words.Verb = UpperAscii(text);
    words.Internal = true;
    return words;
  }
  std::size_t letters = 0;
  while (letters < text.size() &&
         std::isalpha(static_cast<unsigned char>(text[letters])))
    ++letters;
  std::string head = UpperAscii(text.substr(0, letters));
  // The letters must be followed by the end or by a separator: "ECHO2" is a program, while
  // "DEL.EXE" is DEL with the rest ".EXE".
  bool ends = letters == text.size() || EndsCommandWord(text[letters]);
  for (auto own : kOwnCommands) {
    if (!ends || head != own)
      continue;
    words.Verb = head;
    words.Internal = true;
    std::string_view rest = text.substr(letters);
    // One separator goes with the word; "ECHO." and "CD\X" keep theirs as
    // the meaning of the argument.
    if (!rest.empty() && IsBlank(rest.front()))
      rest.remove_prefix(1);
    words.Rest = std::string(rest);
    return words;
  }
  // Anything else is a program name up to the first blank. All blanks after it are dropped, unlike
  // those of an own command. Empty text ends here too, with an empty Verb.
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end]))
    ++end;
  words.Verb = std::string(text.substr(0, end));
  words.Rest = std::string(SkipBlanks(text.substr(end)));
  return words;
}

}  // namespace torvel
