// Taking apart one line of a batch file or of "COMMAND /C", the way the
// DOS command interpreter does it: '@', %-parameters, '>' redirection
// anywhere in the line, the command word, blank-separated arguments.
// Nothing here knows a shell's quoting or metacharacters: a line can only
// name a program, its argument words and an output file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// A DOS command tail split into argument words: blanks and tabs separate,
// nothing quotes.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// Batch parameters %1..%9 of "CALL X.BAT a,b;c=d": DOS separates them by
// blanks, tabs, ',', ';' and '='.
std::vector<std::string> SplitBatchParameters(std::string_view tail);

// %0..%9 from `parameters` (missing ones are empty), %% as %, %NAME% from
// `variable` (unset ones are empty); a lone % is dropped.
std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& parameters,
    const std::function<std::optional<std::string>(const std::string&)>&
        variable);

struct LineRedirection {
  std::string Target;  // as written: a DOS file name, NUL, ...
  bool Append = false;
};

struct ParsedLine {
  bool Quiet = false;  // '@': not echoed
  std::string Text;    // the command without '@' and the redirection
  std::optional<LineRedirection> Output;
  bool BadRedirection = false;  // a '>' with no file after it
};

ParsedLine ParseCommandLine(std::string_view line);

// A label line (":ok") gives its name as GOTO compares it: upper case,
// eight characters significant.
std::optional<std::string> LabelOfLine(std::string_view line);
std::string NormaliseLabel(std::string_view label);

// The command word and what follows it.  For the interpreter's own
// commands the word may be glued to its argument ("CD\TORVEL", "ECHO.",
// "CD.."); a program's word ends at a blank.
struct CommandWords {
  std::string Verb;  // upper case for an own command, else as written
  std::string Rest;  // after the word and one separator
  bool Internal = false;
};

CommandWords SplitCommand(std::string_view text);

}  // namespace torvel
