/*
 * Finds and enters the program directory, answers questions about files, and hands out names and
 * numbers that several processes must not share. File names get their uniqueness from exclusive
 * creation, numbers from a lock held across read and write. The node drive letter is process-wide
 * state: it gives the first fallback directory, locates the shared unique-number file and decides
 * whether that file is used at all. The line counter leaves a second piece of such state, a flag
 * telling whether its last file was missing.
 */
#include "base/install_tree.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "base/text_routines.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/runtime/random_source.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

extern char** environ;

namespace torvel {

namespace {

constexpr size_t kSearchNameLength = 79;
constexpr int kUniqueNameAttempts = 1000;

std::string g_nodeDriveLetter;
bool g_fileWasMissing = false;

// Waits for one key, but only at a terminal: a node started without one
// must not hang here.
void WaitForKeyAtTerminal() {
  if (!isatty(STDIN_FILENO))
    return;
  // If tcgetattr fails, the settings stay untouched and the read below works in whatever mode the
  // terminal has.
  termios saved{};
  bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (raw) {
    termios oneKey = saved;
    // Without ICANON a single key is delivered without Enter; without ECHO it does not appear on
    // the screen.
    oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    oneKey.c_cc[VMIN] = 1;
    oneKey.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &oneKey);
  }
  char key = 0;
  // Repeats only when a signal interrupted the read; a key, end of input or another error ends the
  // wait.
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  if (raw)
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

[[noreturn]] void StopWithoutProgramDir(std::string_view dir,
                                        std::string_view secondPath) {
  const std::vector<std::string> lines = {
      "Verzeichnis: "_cp + std::string(dir) + " nicht gefunden..."_cp,
      "Außerdem   : "_cp + std::string(secondPath),
      "",
      "System wurde angehalten. Bitte neustarten..."_cp,
      "Möglicher Fehler: SET TORVEL=Laufwerk falsch !!"_cp,
      "Beispiel        : SET TORVEL=C:"_cp,
      "",
  };
  // The lines are held in code page 437 and converted to UTF-8 only on output.
  for (const std::string& line : lines)
    std::fputs((Cp437ToUtf8(line) + "\n").c_str(), stdout);
  // The text must be out before the wait, or the user would face a silent program that expects a
  // key.
  std::fflush(stdout);
  WaitForKeyAtTerminal();
  Halt(1);
}

bool IsWildcardPath(std::string_view name) {
  return HasDosWildcard(DosNamePart(name));
}

// The first file a search for `name` finds (a wildcard or a plain name).
std::optional<FoundFile> FirstFile(std::string_view name) {
  auto found = FindFiles(name, kAttrArchive);
  if (!found || found->empty())
    return std::nullopt;
  return found->front();
}

std::string CutToSearchLength(std::string_view name) {
  return std::string(name.substr(0, kSearchNameLength));
}

}  // namespace

// The number of a counter file's text; empty when it holds none. An empty
// file is a counter that was just created.
std::optional<int32_t> ParseCounter(std::string_view text) {
  // Only the first line counts, and \x1A, the DOS end-of-file mark, ends it too: "41\x1A" gives
  // 41.
  size_t end = text.find_first_of("\r\n\x1A");
  std::string line = Trim(text.substr(0, end));
  if (line.empty())
    return 0;
  // Signs and inner blanks fail the digit test. The limit of ten characters keeps stoll within 64
  // bits; ten digits can still exceed 32 bits, hence the range check below.
  if (!IsAllDigits(line) || line.size() > 10)
    return std::nullopt;
  int64_t value = std::stoll(line);
  if (value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string CounterText(int32_t value) {
  return std::to_string(value) + "\r\n";
}

std::string NodeDriveLetter() {
  return g_nodeDriveLetter;
}

void SetNodeDriveLetter(std::string_view letter) {
  // Keeps one character, so "C:" and "C" mean the same drive.
  g_nodeDriveLetter = std::string(letter.substr(0, 1));
  // The claimer has to follow the letter, because ClaimUniqueNumber builds its path from it.
  SetUniqueNumberClaimer(g_nodeDriveLetter.empty() ? nullptr
                                                   : ClaimUniqueNumber);
}

int32_t ClaimUniqueNumber(int32_t candidate) {
  if (g_nodeDriveLetter.empty())
    return candidate;
  std::string path =
      g_nodeDriveLetter + ":\\TORVEL\\PROGRAMM\\" + kUniqueNumberFile;
  auto lock = FileLock::Acquire(path, LockMode::kCreateWhenMissing);
  // Numbering goes on without the shared file when it cannot be locked; the candidate is then
  // unique only as far as its maker ensures it.
  if (!lock)
    return candidate;
  std::optional<int32_t> last;
  try {
    last = ParseCounter(lock->ReadContents());
  } catch (const RunTimeError&) {
    return candidate;
  }
  int32_t result = candidate;
  // With 500 in the file, candidate 480 becomes 501 while candidate 600 stays 600. The last test
  // keeps the addition from overflowing.
  if (last && *last >= candidate && *last < std::numeric_limits<int32_t>::max())
    result = *last + 1;
  // Stores the result while the lock is still held, so the next process compares with this number
  // and not with the older one.
  lock->Replace(CounterText(result));
  return result;
}

bool ChangeToProgramDir(std::string_view dir) {
  if (ChangeDirectory(dir))
    return true;
  // With no node letter set this starts with ":" and names no drive, so the TORVEL entry decides.
  std::string nodeFallback = g_nodeDriveLetter + ":\\TORVEL\\PROGRAMM";
  std::string torvelFallback =
      UpperCaseText(GetEnvValue("TORVEL=") + "\\TORVEL\\PROGRAMM");
  if (ChangeDirectory(nodeFallback) || ChangeDirectory(torvelFallback))
    return false;
  StopWithoutProgramDir(dir, torvelFallback);
}

std::string GetEnvValue(std::string_view name) {
  std::string wanted = UpperCaseText(name);
  // Without this test an empty name would turn into "=" below and be searched for.
  if (wanted.empty())
    return {};
  if (wanted.back() != '=')
    wanted += '=';
  std::string value;
  // Runs through the whole environment, so the last of several matching entries wins.
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text = *entry;
    // The whole name, from the start of the entry: "XTORVEL=D:" and
    // "REPORT=X" are no entries of TORVEL and PORT.
    if (text.size() >= wanted.size() &&
        UpperCaseText(text.substr(0, wanted.size())) == wanted)
      value = std::string(text.substr(wanted.size()));
  }
  return value;
}

bool FileExists(std::string_view name) {
  if (name.empty())
    return false;
  // Only the first 79 characters of the name take part in the test.
  std::string cut = CutToSearchLength(name);
  if (IsWildcardPath(cut))
    return AnyFileMatches(cut);
  DosFileInfo info = GetDosFileInfo(cut);
  return info.Exists && !info.IsDirectory;
}

bool IsFileNonEmpty(std::string_view name) {
  if (IsWildcardPath(name)) {
    // Judges the first match alone: a wildcard whose first file is empty gives false even when
    // later ones hold data.
    auto file = FirstFile(name);
    return file && file->Size != 0;
  }
  DosFileInfo info = GetDosFileInfo(name);
  return info.Exists && !info.IsDirectory && info.Size != 0;
}

int32_t GetFileSize(std::string_view name) {
  int64_t size = 0;
  if (IsWildcardPath(name)) {
    if (auto file = FirstFile(name))
      size = file->Size;
  } else if (DosFileInfo info = GetDosFileInfo(name);
             info.Exists && !info.IsDirectory) {
    size = info.Size;
  }
  // Clamps before the cast; 5 GiB would otherwise lose its upper bits and come out as 1073741824.
  return static_cast<int32_t>(
      std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
}

void DeleteFileIfExists(std::string_view name) {
  if (!name.empty())
    DeleteDosFile(name, DeleteMode::kEvenReadOnly);
}

int CountTextLines(std::string_view name) {
  auto reader = TextReader::Open(name);
  // Set before the early return, so each call leaves a flag that belongs to its own file.
  g_fileWasMissing = !reader;
  if (!reader)
    return 0;
  int count = 0;
  std::string line;
  while (reader->ReadLine(line))
    ++count;
  return count;
}

bool FileWasMissing() {
  return g_fileWasMissing;
}

std::string ExtractFileName(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path
                                                   : path.substr(cut + 1));
}

// The directory goes first, so a dot in "\A.B\PUFFER" is not taken for an extension. Only the last
// dot cuts: "A.B.C" gives "A.B".
std::string ExtractBaseName(std::string_view path) {
  std::string name = ExtractFileName(path);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    name.resize(dot);
  return name;
}

std::string MakeUniqueFileName() {
  DateTime now = GetClock().Now();
  // Only the day has a fixed width. Day 5, hundredths 0, random 7, second 4 and minute 2 give
  // "050742" and two blanks. Different moments can give the same name, so CreateUniqueFile does
  // the final check.
  std::string name = FormatTwoDigits(now.Day) + std::to_string(now.Hundredths) +
                     std::to_string(RandomBelow(999)) +
                     std::to_string(now.Second) + std::to_string(now.Minute);
  return PadRight(name, 8);
}

DosResult<UniqueFile> CreateUniqueFile(std::string_view dosDir,
                                       std::string_view extension) {
  int error = kFileExists;
  for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
    // The padding blanks must go before the extension is added, or they would end up inside the
    // name.
    std::string name = TrimRight(MakeUniqueFileName());
    if (!extension.empty())
      name += "." + std::string(extension);
    std::string path = JoinPlainName(dosDir, name);
    if (path.empty())
      return DosResult<UniqueFile>::Failure(kPathNotFound);
    // Creation itself is the test for a free name; asking first and creating afterwards would
    // leave a gap for another process.
    auto file = DosFile::CreateExclusive(path);
    if (file)
      return UniqueFile{FullDosPath(path), std::move(*file)};
    error = file.Error();
    // Only a taken name is worth another try. Any other error would come back with each new name,
    // so it is returned at once.
    if (error != kFileExists)
      break;
  }
  return DosResult<UniqueFile>::Failure(error);
}

// The lock covers reading and replacing, so no other taker can read the same number in between. A
// file with "41" returns 41 and then holds "42".
DosResult<int32_t> TakeCounter(std::string_view dosPath) {
  auto lock = FileLock::Acquire(dosPath, LockMode::kCreateWhenMissing);
  if (!lock)
    return DosResult<int32_t>::Failure(lock.Error());
  std::optional<int32_t> value;
  try {
    value = ParseCounter(lock->ReadContents());
  } catch (const RunTimeError& error) {
    return DosResult<int32_t>::Failure(error.Code());
  }
  // The largest value is refused because its successor would not fit.
  if (!value || *value == std::numeric_limits<int32_t>::max())
    return DosResult<int32_t>::Failure(kInvalidNumericFormat);
  // If the new number cannot be stored, the old one is not handed out, since the next caller would
  // get it again.
  if (int error = lock->Replace(CounterText(*value + 1)); error != kDosOk)
    return DosResult<int32_t>::Failure(error);
  return *value;
}

// Takes no lock and creates nothing, so the number may be outdated as soon as it is returned. Use
// TakeCounter to claim one.
DosResult<int32_t> ReadCounter(std::string_view dosPath) {
  auto text = ReadWholeFile(dosPath);
  if (!text && text.Error() == kFileNotFound)
    return 0;
  if (!text)
    return DosResult<int32_t>::Failure(text.Error());
  auto value = ParseCounter(*text);
  if (!value)
    return DosResult<int32_t>::Failure(kInvalidNumericFormat);
  return *value;
}

int WriteCounter(std::string_view dosPath, int32_t value) {
  auto lock = FileLock::Acquire(dosPath, LockMode::kCreateWhenMissing);
  if (!lock)
    return lock.Error();
  return lock->Replace(CounterText(value));
}

}  // namespace torvel
