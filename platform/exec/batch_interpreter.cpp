/*
 * Runs DOS command lines and batch files on top of BatchServices, which supplies programs, files,
 * directories and variables. ParseCommandLine splits a line, and Execute sends it to a built-in
 * command or a program. Naming a batch file does not run it on the spot: StartBatch puts its lines
 * on the frames_ stack, and RunFrames works on the top frame until the stack is empty, so batch
 * files nest without recursion. echo_ and errorLevel_ belong to the interpreter, not to a frame,
 * and carry over between batch files.
 */
#include "platform/exec/batch_interpreter.h"

#include <cctype>
#include <fstream>
#include <utility>

#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Changes a to z alone, so CP437 umlauts and other bytes stay as they are, whatever the locale.
std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

// The next blank-separated word of `text`; `text` moves behind it.
std::string TakeWord(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end]))
    ++end;
  std::string word(text.substr(0, end));
  text.remove_prefix(end);
  // Blanks behind the word go too, so callers can use text.empty() to see whether anything
  // follows: "NOT  EXIST A" yields "NOT" and leaves "EXIST A".
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  return word;
}

bool IsNumber(std::string_view text) {
  // At most five digits, so std::stoi in RunIf cannot overflow an int; the largest value is 99999.
  if (text.empty() || text.size() > 5)
    return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  return true;
}

std::string BadCommandText() {
  return "Befehl oder Dateiname nicht gefunden"_cp;
}
std::string SyntaxErrorText() {
  return "Syntaxfehler"_cp;
}

}  // namespace

BatchInterpreter::BatchInterpreter(
    BatchServices& services, std::function<void(std::string_view)> console)
    : services_(services), console_(std::move(console)) {}

void BatchInterpreter::RunCommandLine(std::string_view line) {
  ParsedLine parsed = ParseCommandLine(line);
  if (parsed.BadRedirection) {
    Show(SyntaxErrorText());
    return;
  }
  if (!parsed.Text.empty())
    Execute(parsed.Text, parsed.Output);
  // Execute may only have put a batch file on the stack; its lines run here, before the call
  // returns.
  RunFrames();
}

// True means the batch file was found, read and worked through, whatever its commands did.
bool BatchInterpreter::RunBatchFile(const std::string& name,
                                    const std::vector<std::string>& arguments) {
  auto found = services_.FindProgram(name);
  if (!found || !found->IsBatchFile) {
    Show(BadCommandText());
    return false;
  }
  if (!StartBatch(*found, arguments, false))
    return false;
  RunFrames();
  return true;
}

void BatchInterpreter::RunFrames() {
  while (!frames_.empty()) {
    Frame& frame = frames_.back();
    if (frame.Next >= frame.Lines.size()) {
      frames_.pop_back();
      continue;
    }
    // The line is copied and Next moved on first, because running the line can replace or remove
    // this frame, and GOTO sets Next itself. After a CALL the caller resumes at the line behind
    // it.
    std::string line = frame.Lines[frame.Next++];
    RunBatchLine(line);
  }
}

void BatchInterpreter::RunBatchLine(std::string_view line) {
  if (LabelOfLine(line))
    return;
  // Expansion comes before parsing, so a verb or redirection that stems from a parameter or
  // variable takes effect.
  std::string expanded = ExpandBatchLine(
      line, frames_.back().Parameters,
      [this](const std::string& name) { return services_.GetVariable(name); });
  ParsedLine parsed = ParseCommandLine(expanded);
  if (parsed.Text.empty() && !parsed.Output)
    return;
  // With ECHO on DOS shows every line behind an empty line and the
  // prompt, before it runs it.
  if (echo_ && !parsed.Quiet) {
    console_("");
    console_(services_.CurrentDirectory(0) + ">" + Trimmed(expanded));
  }
  if (parsed.BadRedirection) {
    Show(SyntaxErrorText());
    return;
  }
  Execute(parsed.Text, parsed.Output);
}

void BatchInterpreter::Execute(std::string_view text,
                               const std::optional<LineRedirection>& output) {
  CommandWords words = SplitCommand(text);
  if (words.Verb.empty())
    return;
  if (words.Internal)
    RunOwnCommand(words, output);
  else
    RunProgramLine(text, output, false);
}

void BatchInterpreter::RunOwnCommand(
    const CommandWords& words, const std::optional<LineRedirection>& output) {
  const std::string& verb = words.Verb;
  if (verb.size() == 2 && verb[1] == ':') {
    if (!services_.ChangeDrive(verb[0]))
      Show("Ungültige Laufwerksangabe"_cp);
  } else if (verb == "ECHO") {
    RunEcho(words.Rest, output);
  } else if (verb == "REM") {
    return;
  } else if (verb == "CD" || verb == "CHDIR") {
    RunChangeDirectory(words.Rest, output);
  } else if (verb == "GOTO") {
    RunGoto(words.Rest);
  } else if (verb == "IF") {
    RunIf(words.Rest, output);
  } else if (verb == "CALL") {
    RunProgramLine(words.Rest, output, true);
  } else if (verb == "LH" || verb == "LOADHIGH") {
    RunProgramLine(words.Rest, output, false);
  } else if (verb == "SET") {
    RunSet(words.Rest, output);
  } else if (verb == "DEL" || verb == "ERASE") {
    RunDelete(words.Rest);
  }
}

void BatchInterpreter::RunEcho(const std::string& rest,
                               const std::optional<LineRedirection>& output) {
  std::string word = UpperAscii(Trimmed(rest));
  // Tested before ON and OFF, so a rest of ".ON" prints "ON" and "." alone prints an empty line.
  if (!rest.empty() && rest.front() == '.') {
    Show(rest.substr(1), output);
  } else if (word.empty()) {
    Show(echo_ ? "ECHO ist eingeschaltet (ON)"_cp
               : "ECHO ist ausgeschaltet (OFF)"_cp,
         output);
  } else if (word == "ON" || word == "OFF") {
    echo_ = word == "ON";
  } else {
    // The text is shown untrimmed; trimming served only to recognise ON, OFF and an empty rest.
    Show(rest, output);
  }
}

void BatchInterpreter::RunChangeDirectory(
    const std::string& rest, const std::optional<LineRedirection>& output) {
  std::string target = Trimmed(rest);
  if (target.empty()) {
    Show(services_.CurrentDirectory(0), output);
  } else if (target.size() == 2 && target[1] == ':') {
    // A bare drive such as "D:" shows that drive's directory and changes nothing.
    std::string directory = services_.CurrentDirectory(target[0]);
    Show(directory.empty() ? "Ungültige Laufwerksangabe"_cp : directory,
         output);
  } else if (!services_.ChangeDirectory(target)) {
    Show("Ungültiges Verzeichnis"_cp);
  }
}

void BatchInterpreter::RunGoto(const std::string& rest) {
  // Outside a batch file GOTO has nowhere to go, as at the DOS prompt.
  if (frames_.empty())
    return;
  std::string label = NormaliseLabel(rest);
  Frame& frame = frames_.back();
  // The search starts at the top, so a jump can go back as well as ahead, and of two equal labels
  // the first wins.
  for (std::size_t i = 0; i < frame.Lines.size(); ++i) {
    if (LabelOfLine(frame.Lines[i]) == label) {
      frame.Next = i + 1;
      return;
    }
  }
  Show("Sprungmarke nicht gefunden"_cp);
  // Ends this batch file alone; one that called it goes on behind its CALL.
  frames_.pop_back();
}

void BatchInterpreter::RunIf(const std::string& rest,
                             const std::optional<LineRedirection>& output) {
  std::string_view text = rest;
  std::string word = UpperAscii(TakeWord(text));
  bool negate = word == "NOT";
  // One NOT is taken; a second one ends in the syntax error below.
  if (negate)
    word = UpperAscii(TakeWord(text));
  bool holds = false;
  // With errorLevel_ 2, ERRORLEVEL 1 and 2 hold and ERRORLEVEL 3 does not.
  if (word == "ERRORLEVEL") {
    std::string number = TakeWord(text);
    if (!IsNumber(number)) {
      Show(SyntaxErrorText());
      return;
    }
    // As on DOS: true for this exit code and every higher one.
    holds = errorLevel_ >= std::stoi(number);
  } else if (word == "EXIST") {
    std::string name = TakeWord(text);
    holds = !name.empty() && services_.FileExists(name);
  } else {
    Show(SyntaxErrorText());
    return;
  }
  // Checked before the condition counts, so a missing command is an error even when the condition
  // is false.
  if (text.empty()) {
    Show(SyntaxErrorText());
    return;
  }
  // The command may itself be another IF. It gets the redirection that was split off the whole
  // line.
  if (holds != negate)
    Execute(text, output);
}

void BatchInterpreter::RunSet(const std::string& rest,
                              const std::optional<LineRedirection>& output) {
  if (Trimmed(rest).empty()) {
    // Gathered into one text for a single Show: without Append each Show truncates the target, so
    // one call per variable would leave only the last.
    std::string listing;
    for (const auto& variable : services_.Variables()) {
      if (!listing.empty())
        listing += "\r\n";
      listing += variable;
    }
    if (!listing.empty())
      Show(listing, output);
    return;
  }
  // The first '=' separates: "a=B=C" sets A to "B=C". Blanks around the name are trimmed, those in
  // the value kept. Without '=' the whole rest becomes the name, and the check below rejects it.
  std::size_t equals = rest.find('=');
  std::string name = UpperAscii(Trimmed(rest.substr(0, equals)));
  if (equals == std::string::npos || name.empty()) {
    Show(SyntaxErrorText());
    return;
  }
  std::string value = rest.substr(equals + 1);
  // "X=" passes nullopt, not an empty string.
  services_.SetVariable(
      name, value.empty() ? std::nullopt : std::optional<std::string>(value));
}

void BatchInterpreter::RunDelete(const std::string& rest) {
  std::string_view text = rest;
  std::string pattern = TakeWord(text);
  if (pattern.empty()) {
    Show("Erforderlicher Parameter fehlt"_cp);
  } else if (services_.DeleteFiles(pattern) == 0) {
    Show("Datei nicht gefunden"_cp);
  }
}

void BatchInterpreter::RunProgramLine(
    std::string_view text, const std::optional<LineRedirection>& output,
    bool call) {
  std::string_view rest = text;
  std::string name = TakeWord(rest);
  if (name.empty())
    return;
  auto found = services_.FindProgram(name);
  if (!found) {
    Show(BadCommandText());
    return;
  }
  if (found->IsBatchFile) {
    StartBatch(*found, SplitBatchParameters(rest), call);
    return;
  }
  std::optional<OutputRedirection> redirection;
  if (output) {
    // Settled before the program starts: when there is no target, HostRedirection has shown the
    // message and nothing is run.
    redirection = HostRedirection(output);
    if (!redirection)
      return;
  }
  ProcessResult result =
      services_.RunProgram(*found, SplitCommandTail(rest), redirection);
  // Keeps the low byte, 0 to 255: 256 becomes 0 and -1 becomes 255. A program that did not run
  // leaves errorLevel_ as it was.
  if (result.Ran())
    errorLevel_ = result.ExitCode & 0xFF;
  else
    Show(BadCommandText());
}

// Only prepares the frame; RunFrames runs it. If A calls B, the stack is A, B; when B names C
// without CALL it becomes A, C, and A goes on once C ends.
bool BatchInterpreter::StartBatch(const FoundProgram& batch,
                                  const std::vector<std::string>& parameters,
                                  bool call) {
  // Read before frames_ is touched, so after a failure the current batch file carries on.
  auto lines = services_.ReadBatchFile(batch);
  if (!lines) {
    Show("Stapelverarbeitungsdatei fehlt"_cp);
    return false;
  }
  Frame frame;
  frame.Lines = std::move(*lines);
  // Parameter 0 is the batch file's own name; the arguments follow from 1.
  frame.Parameters.push_back(batch.DosName);
  frame.Parameters.insert(frame.Parameters.end(), parameters.begin(),
                          parameters.end());
  // Without CALL a batch file hands over to the one it names and does not
  // come back, as on DOS.
  if (call || frames_.empty())
    frames_.push_back(std::move(frame));
  else
    frames_.back() = std::move(frame);
  return true;
}

// nullopt means no redirection or a target that failed, the latter already reported. Callers test
// `output` first to tell the two apart.
std::optional<OutputRedirection> BatchInterpreter::HostRedirection(
    const std::optional<LineRedirection>& output) {
  if (!output)
    return std::nullopt;
  auto target = services_.OutputFile(output->Target);
  if (!target) {
    Show("Datei kann nicht erstellt werden"_cp);
    return std::nullopt;
  }
  return OutputRedirection{*target, output->Append};
}

void BatchInterpreter::Show(std::string_view text,
                            const std::optional<LineRedirection>& output) {
  if (!output) {
    console_(text);
    return;
  }
  auto target = HostRedirection(output);
  if (!target)
    return;
  // Binary mode keeps the CR LF as written on every host.
  std::ofstream file(
      target->Target,
      std::ios::binary | (target->Append ? std::ios::app : std::ios::trunc));
  file << text << "\r\n";
  // Reported without a redirection, so the message goes to the console and the call cannot recurse
  // again.
  if (!file)
    Show("Datei kann nicht erstellt werden"_cp);
}

}  // namespace torvel
