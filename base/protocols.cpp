/*
 * Turns a protocol name chosen by a caller into the command line of an external transfer program.
 * Both builders follow one path: read the protocol records, find the named one, put the PROTOS
 * directory before its stored template and expand the macros. An empty string means that there is
 * nothing to run, either because a message or a refusal ended the request or because a local call
 * was served by a file copy instead. Nothing is cached between calls, so each request reads the
 * protocol file again.
 */
#include "base/protocols.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/port_settings.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/exec/dos_program.h"
#include "platform/runtime/clock.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Length is that of the macro name in the template, not of Value, since it tells how much of the
// template to skip.
struct MacroPlace {
  std::size_t Position;  // 0-based in the template
  std::size_t Length;
  std::string Value;
};

std::vector<MacroPlace> FindMacroPlaces(std::string_view line,
                                        const ProtocolMacroValues& values) {
  const std::array<std::pair<std::string_view, std::string>, 5> macros = {{
      {"$BAUD", std::to_string(values.BaudRate)},
      {"$PORT", std::to_string(values.ComNumber)},
      {"$DATEINAME", values.FileName},
      {"$UPLOADVERZ", values.UploadDirectory},
      {"$FOSSIL", values.FossilInUse ? "-f" : ""},
  }};
  // Matching runs on the upper-cased copy, but the positions later cut the original line, so this
  // relies on UpperCaseText keeping the length. The text around the macros thereby keeps its case.
  std::string upper = UpperCaseText(line);
  std::vector<MacroPlace> places;
  for (const auto& [name, value] : macros) {
    std::size_t at = upper.find(name);
    if (at != std::string::npos)
      places.push_back({at, name.size(), value});
  }
  // The table order is not the order in the line: in "ZM $fossil -c$port", $PORT at 13 is found
  // before $FOSSIL at 3. ExpandProtocolMacros copies from left to right, and unsorted places would
  // make its length subtraction wrap around.
  std::sort(places.begin(), places.end(),
            [](const MacroPlace& a, const MacroPlace& b) {
              return a.Position < b.Position;
            });
  return places;
}

std::string NoProtocolsText() {
  return "Es wurden keine Übertragungs-Protokolle gefunden !!"_cp;
}

std::string ProtocolGoneText() {
  return "Protokoll nicht mehr verfügbar. Bitte neues wählen unter SETUP."_cp;
}

std::string ProtosDirectoryOf(const NodeSettings& node) {
  return TreeDirectoryOf(node, "PROTOS") + "\\";
}

// Leaves FileName and UploadDirectory empty. Each builder fills in the one it has, so a macro of
// the other direction expands to nothing.
ProtocolMacroValues MacroValuesOf(const NodeSettings& node, bool fossilActive) {
  ProtocolMacroValues values;
  values.BaudRate = node.BaudRate;
  values.ComNumber = node.ComNumber;
  values.FossilInUse = node.FossilAllowed && fossilActive;
  return values;
}

// `beepWhenNone` matters only when there are no protocols at all: it adds a beep and shortens the
// pause from 3000 to 2000 ms. An unknown name gets the same message and pause either way.
std::optional<TProtocolRecord> LookUpProtocol(ProtocolCallerIo& io,
                                              const NodeSettings& node,
                                              std::string_view protocol,
                                              bool beepWhenNone) {
  std::vector<TProtocolRecord> protocols = LoadProtocols(node);
  if (protocols.empty()) {
    io.WriteLine(NoProtocolsText());
    if (beepWhenNone)
      Beep();
    SleepMilliseconds(beepWhenNone ? 2000 : 3000);
    return std::nullopt;
  }
  std::optional<TProtocolRecord> found = FindProtocol(protocols, protocol);
  if (!found) {
    io.WriteLine(ProtocolGoneText());
    SleepMilliseconds(3000);
  }
  return found;
}

// Both files must exist to count as the same, so a target not yet there never blocks the copy.
// Comparing the host files instead of the strings also catches two spellings of one path.
bool IsSameFile(std::string_view a, std::string_view b) {
  auto first = ResolveDosPath(a);
  auto second = ResolveDosPath(b);
  if (!first || !second || !first->Exists || !second->Exists)
    return false;
  std::error_code ignored;
  return std::filesystem::equivalent(first->Host, second->Host, ignored);
}

// A local call transfers nothing: the sysop names a directory and the
// file is copied there.
void RunLocalDownload(ProtocolCallerIo& io, std::string_view file) {
  io.ClearScreenWithStatusLine();
  WriteLocalLine("*** LOKAL DOWNLOAD der TORVEL ***");
  WriteLocalLine("");
  WriteLocalLine("Verzeichnis: " + GetCurrentDirectory());
  WriteLocalLine("Datei      : " + std::string(file));
  WriteLocalLine("");
  WriteLocalLine("");
  std::string target = io.AskLine("Ziel-Verzeichnis: ", 60);
  // Cut as in LocalDownloadTarget, so "D:\" appears in the title as "D:".
  std::string shown = target.size() == 3 ? target.substr(0, 2) : target;
  std::string title = "Kopiere: " + std::string(file) + " nach " + shown;
  WriteLocalLine(title);
  std::string targetFile = LocalDownloadTarget(target, file);
  // Must come before the copy, which overwrites its target.
  if (IsSameFile(file, targetFile)) {
    ShowWaitBoxFor("Quelle und Ziel sind dieselbe Datei !!"_cp, 3000, true);
    return;
  }
  io.CopyFileWithProgress(std::string(file), targetFile, title);
}

}  // namespace

std::vector<TProtocolRecord> LoadProtocols(const NodeSettings& node) {
  return ReadRecordsIfPresent<TProtocolRecord>(
      ProgramFileOf(node, "TVLPROT.TVL"));
}

std::string BuildReceiveCommand(const NodeSettings& node, bool fossilActive,
                                ProtocolCallerIo& io, std::string_view protocol,
                                std::string_view uploadDirectory) {
  std::optional<TProtocolRecord> found =
      LookUpProtocol(io, node, protocol, false);
  if (!found)
    return {};
  ProtocolMacroValues values = MacroValuesOf(node, fossilActive);
  values.UploadDirectory = std::string(uploadDirectory);
  return ExpandProtocolMacros(
      ProtosDirectoryOf(node) + found->ReceiveCommand.Get(), values);
}

std::string BuildSendCommand(const NodeSettings& node, bool fossilActive,
                             ProtocolCallerIo& io, std::string_view protocol,
                             std::string_view file) {
  // Looked up for a local call too, so an unknown protocol ends that call before any directory is
  // asked for.
  std::optional<TProtocolRecord> found =
      LookUpProtocol(io, node, protocol, true);
  if (!found)
    return {};
  // The file may be a caller's upload: only a plain DOS name goes into a
  // command line, where a blank, ';', '>' or '$' would make it more than
  // the one file to send.
  if (!io.IsLocalCall() && !IsPlainCommandFileName(file))
    return {};
  ProtocolMacroValues values = MacroValuesOf(node, fossilActive);
  values.FileName = std::string(file);
  std::string command = ExpandProtocolMacros(
      ProtosDirectoryOf(node) + found->SendCommand.Get(), values);
  if (!io.IsLocalCall())
    return command;
  RunLocalDownload(io, file);
  return {};
}

TProtocolRecord DefaultProtocolRecord() {
  auto record = ZeroRecord<TProtocolRecord>();
  record.ProtocolName = "ZMODEM";
  record.SendCommand = "ZM $fossil -c$port sz $dateiname";
  record.ReceiveCommand = "ZM $fossil -c$port rz $uploadverz";
  return record;
}

void ReplaceAt(std::string& text, std::string_view insertion,
               std::size_t position, std::size_t count) {
  // Positions count from 1, so 0 names no character and leaves the text alone.
  if (position == 0)
    return;
  std::size_t at = position - 1;
  // erase and insert throw when the start lies behind the end; clamping turns such a position into
  // an append. A `count` reaching past the end is cut by erase itself.
  if (at > text.size())
    at = text.size();
  text.erase(at, count);
  text.insert(at, insertion);
}

std::string ExpandProtocolMacros(std::string_view line,
                                 const ProtocolMacroValues& values) {
  // No two macros can overlap: each begins with '$' and holds no other.
  std::string result;
  std::size_t copied = 0;
  for (const MacroPlace& place : FindMacroPlaces(line, values)) {
    result += line.substr(copied, place.Position - copied);
    result += place.Value;
    // Skips the macro name. In "X $PORT $PORT" the first place is 2 with length 5, so copying
    // resumes at 7 and the second $PORT goes out with the tail.
    copied = place.Position + place.Length;
  }
  result += line.substr(copied);
  return result;
}

// With duplicate names the first record wins. The result is a copy, so it outlives the list that
// LookUpProtocol drops on return.
std::optional<TProtocolRecord> FindProtocol(
    const std::vector<TProtocolRecord>& protocols, std::string_view name) {
  std::string wanted = UpperCaseText(TrimRight(name));
  for (const TProtocolRecord& record : protocols)
    if (UpperCaseText(TrimRight(record.ProtocolName.Get())) == wanted)
      return record;
  return std::nullopt;
}

std::string LocalDownloadTarget(std::string_view target,
                                std::string_view file) {
  std::string directory(target);
  // "D:\" already ends in the backslash added below, and cutting it avoids "D:\\X.ZIP" with two.
  if (directory.size() == 3)
    directory.resize(2);
  return directory + "\\" + ExtractFileName(file);
}

}  // namespace torvel
