/*
 * Moves one call's state between programs through small per-port files whose names carry no
 * directory, so each read or write works in the current directory. The writer enters the program
 * directory first; the reader relies on being started there. Failures become run-time errors that
 * carry the file's name, except two expected absences: no remaining-time file ends the program
 * quietly, and no flags file gives an empty result.
 */
#include "base/handover.h"

#include <charconv>
#include <cstring>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/port_settings.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"

namespace torvel {

namespace {

std::string PortFile(std::string_view name, std::string_view port) {
  return std::string(name) + "." + std::string(port);
}

// The number at the start of Z_USER's first line, read as Pascal's ReadLn
// of a longint: blanks first, then a signed decimal number; the rest of
// the line is skipped.  A file without a line reads as 0.
int32_t ReadRemainingSeconds(const std::string& name) {
  // A file without a line gives 0, but a line that is blank or starts with other text raises
  // kInvalidNumericFormat.
  auto reader = TextReader::Open(name);
  if (!reader)
    RaiseRunTimeError(reader.Error(), Cp437ToUtf8(name));
  std::string line;
  if (!reader->ReadLine(line))
    return 0;
  std::string_view text = line;
  // On a line of blanks find_first_not_of gives npos, and remove_prefix must not go past the end;
  // the min turns npos into the full length.
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  std::size_t length = 0;
  // A sign counts only in first place, so "-60 rest" gives "-60" and "12-3" gives "12".
  while (length < text.size() &&
         (IsDigit(text[length]) ||
          (length == 0 && (text[0] == '-' || text[0] == '+'))))
    ++length;
  std::string_view number = text.substr(0, length);
  // from_chars accepts a minus but no plus, so "+5" has to become "5" here.
  if (!number.empty() && number[0] == '+')
    number.remove_prefix(1);
  int32_t value = 0;
  auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), value);
  // Catches a lone "-" and values beyond 32 bits such as 99999999999, which from_chars reports as
  // out of range.
  if (number.empty() || error != std::errc() ||
      end != number.data() + number.size())
    RaiseRunTimeError(kInvalidNumericFormat,
                      Cp437ToUtf8(name) + ": no number of seconds");
  return value;
}

double ReadLoginTime(const std::string& name) {
  auto file = DosFile::Open(name, OpenMode::kRead);
  if (!file)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(name));
  Real6 time{};
  if (file->Read(time.Bytes, sizeof time.Bytes) != sizeof time.Bytes)
    RaiseRunTimeError(kDiskReadError,
                      Cp437ToUtf8(name) + ": shorter than 6 bytes");
  return time.Get();
}

void WriteOrRaise(const std::string& name, std::string_view bytes,
                  FilePermissions permissions) {
  int error = WriteFileAtomic(name, bytes, permissions);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(name));
}

}  // namespace

CallHandover ReadHandoverFiles(std::string_view port) {
  CallHandover call;
  // D_USER comes before the Z_USER test, so a missing D_USER raises its error even when Z_USER is
  // missing too.
  call.User = ReadFirstRecord<TUserRecord>(PortFile("D_USER", port));
  std::string remaining = PortFile("Z_USER", port);
  if (!FileExists(remaining)) {
    WriteLocalLine("TORVEL: Externes-System");
    WriteLocalLine("");
    Halt(0);
  }
  call.RemainingSeconds = ReadRemainingSeconds(remaining);
  call.LoginTime = ReadLoginTime(PortFile("ZEIT", port));
  SetLoginTime(call.LoginTime);
  if (FileExists("POLL.TVL"))
    call.Poll = ReadFirstRecord<TPollSettings>("POLL.TVL");
  return call;
}

void WriteHandoverFiles(const NodeSettings& node, std::string_view port,
                        const CallHandover& call) {
  // Must precede the writes, whose names are relative. A false result is accepted: a fallback
  // directory was entered then, and the files go there.
  ChangeToProgramDir(ProgramDirectoryOf(node));
  WriteOrRaise(PortFile("D_USER", port), RecordToBytes(call.User),
               FilePermissions::kPrivate);
  WriteOrRaise(PortFile("Z_USER", port),
               std::to_string(call.RemainingSeconds) + "\r\n",
               FilePermissions::kShared);
  Real6 time{};
  // Real6 has a smaller range than double, so Set can refuse a value.
  if (!time.Set(call.LoginTime))
    RaiseRunTimeError(kDiskWriteError, "ZEIT: login time out of range");
  WriteOrRaise(PortFile("ZEIT", port), RecordToBytes(time),
               FilePermissions::kShared);
}

std::optional<TCallFlags> ReadCallFlags(std::string_view port,
                                        std::size_t count) {
  std::string name = PortFile("LOC", port);
  auto file = DosFile::Open(name, OpenMode::kRead);
  if (!file) {
    // Only a missing file means "no flags"; any other open error is raised.
    if (file.Error() == kFileNotFound)
      return std::nullopt;
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(name));
  }
  // Keeps the memcpy below within the seven-byte record, whatever the caller asks for.
  count = std::min(count, sizeof(TCallFlags));
  auto flags = ZeroRecord<TCallFlags>();
  std::string bytes = file->Read(count);
  if (bytes.size() < count)
    RaiseRunTimeError(kDiskReadError, Cp437ToUtf8(name) + ": too short");
  std::memcpy(&flags, bytes.data(), count);
  return flags;
}

void WriteCallFlags(std::string_view port, const TCallFlags& flags) {
  WriteOrRaise(PortFile("LOC", port), RecordToBytes(flags),
               FilePermissions::kShared);
}

}  // namespace torvel
