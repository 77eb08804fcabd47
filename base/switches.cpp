/*
 * Keeps the box's switches as bits of two 16-bit words and moves them between memory and a
 * two-line text file. A fixed table maps each switch name to its word and bit, and the named
 * access goes through it. Both loaders share one reader and parser but differ when the file is
 * missing: one leaves the switches alone, the other zeroes them and creates the file. Writing
 * masks out the bits that have no switch.
 */
#include "base/switches.h"

#include <charconv>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// The rows must stand in the order of the SwitchName values, because InfoOf uses the value as an
// index. A row out of place would make Get and Set touch another switch's bit.
std::array<SwitchInfo, kSwitchCount> MakeSwitchTable() {
  using enum SwitchName;
  return {{
      {SignalTones, 1, 0, "Signaltöne"_cp},
      {PreLoginMenu, 1, 1, "Vorlogin-Menu"_cp},
      {ShowProvidersAtLogin, 1, 2, "Anbieter beim LOGIN zeigen (GV)"_cp},
      {ModemBusyOnLocalLogin, 1, 3, "Modem: Besetzt bei LOKAL LOGIN"_cp},
      {LargeUserStatus, 1, 4, "Großer User-Status unten"_cp},
      {ModemBusyInSo, 1, 5, "Modem: Besetzt in der SO"_cp},
      {GeonetHashIsEmo3, 1, 6, "GEONET: # = EMO 3"_cp},
      {AskUserBeforeChat, 1, 7, "User vor CHAT fragen"_cp},
      {BlockCustomerNumberLogin, 1, 8, "LOGIN per Kunden-Nummer sperren"_cp},
      {SysopAtConsole, 1, 9, "Sysop an der Konsole"_cp},
      {SystemPasswordBeforeLogin, 1, 10, "System-Passwort (vor LOGIN)"_cp},
      {KeepUserApplication, 1, 11, "User-Antrag nicht löschen"_cp},
      {GuestLoginBlocked, 1, 12, "GAST & GUEST gesperrt"_cp},
      {BlueBackgroundForNewFiles, 1, 13, "Blauer Hintergr. bei neuen Files"_cp},
      {OfflinePreLoginMenuOnly, 1, 14, "OFFLINE: nur Vorlog-Menü !!"_cp},
      {GeonetNewFilesOnly, 2, 0, "GEONET: Nur neue Dateien"_cp},
      {UploadCheckExisting, 2, 1, "Upload: File-Check ob vorhanden"_cp},
      {SysopLoginLocalOnly, 2, 2, "SYSOP-LOGIN nur LOKAL erlaubt"_cp},
      {ShowNetPacketsAtLogin, 2, 3, "Netzpakete beim Login zeigen"_cp},
      {UseSoundBlaster, 2, 4, "Soundblaster benutzen"_cp},
      {GeonetNoNets, 2, 5, "GEONET: Netze unterbinden"_cp},
      {CommandInterfaceLocked, 2, 6, "Befehlsoberfläche   sperren"_cp},
      {OneKeyInterfaceLocked, 2, 7, "Eintastenoberfläche sperren"_cp},
      {NewsAtLogin, 2, 8, "TVLNEWS beim LOGIN"_cp},
      {BirthdaysAtLogin, 2, 9, "Geburtstage beim LOGIN"_cp},
  }};
}

const SwitchInfo& InfoOf(SwitchName name) {
  return SwitchTable()[static_cast<std::size_t>(name)];
}

// A line of SCHALTER.TVL as Pascal's ReadLn of a word took it: blanks
// around the number allowed, nothing at all meaning 0.
bool ParseSwitchWord(std::string_view line, uint16_t& word) {
  std::string text = Trim(line);
  if (text.empty()) {
    word = 0;
    return true;
  }
  // Wider than the 16-bit result, so 65536 is seen as too large instead of wrapping to 0.
  unsigned value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" stops early and is refused, and "-1" fails because
  // an unsigned parse takes no minus sign.
  if (error != std::errc() || end != text.data() + text.size() ||
      value > 0xFFFF)
    return false;
  word = static_cast<uint16_t>(value);
  return true;
}

// The switches of SCHALTER.TVL; false when the file is missing.
bool ReadSwitchFile(TSwitches& switches) {
  auto lines = ReadTextLines(kSwitchFileName);
  if (!lines) {
    // Only a missing file is left to the caller to handle; other read errors become run-time
    // errors.
    if (lines.Error() == kFileNotFound)
      return false;
    RaiseRunTimeError(lines.Error(), kSwitchFileName);
  }
  SwitchFileProblem problem;
  ParseSwitchLines(*lines, switches, problem);
  // A bad line is named on the screen but still counts as a file read, so the console's loader
  // does not replace the file.
  if (problem.Line != 0)
    WriteLocalLine(std::string(kSwitchFileName) + ": Zeile " +
                   std::to_string(problem.Line) +
                   " ist keine Zahl: " + problem.Text);
  return true;
}

}  // namespace

const std::array<SwitchInfo, kSwitchCount>& SwitchTable() {
  // Built once, at the first call; the references handed out stay valid afterwards.
  static const std::array<SwitchInfo, kSwitchCount> table = MakeSwitchTable();
  return table;
}

bool TSwitches::Get(SwitchName name) const {
  const SwitchInfo& info = InfoOf(name);
  // Word counts from 1 and the array from 0. SysopAtConsole, word 1 bit 9, is thus the value 512
  // of entry 0.
  unsigned word = SwitchWords[static_cast<std::size_t>(info.Word - 1)];
  return ((word >> info.Bit) & 1u) != 0;
}

void TSwitches::Set(SwitchName name, bool on) {
  const SwitchInfo& info = InfoOf(name);
  uint16_t& word = SwitchWords[static_cast<std::size_t>(info.Word - 1)];
  auto bit = static_cast<uint16_t>(1u << info.Bit);
  // The operators work on int, so ~bit also has high bits set; the cast brings the result back to
  // 16 bits.
  word = static_cast<uint16_t>(on ? (word | bit) : (word & ~bit));
}

void ParseSwitchLines(const std::vector<std::string>& lines, TSwitches& into,
                      SwitchFileProblem& problem) {
  problem = {};
  for (std::size_t i = 0; i < 2; ++i) {
    // A line that is not there becomes an empty one, which parses as 0.
    std::string_view line = i < lines.size() ? lines[i] : std::string_view();
    uint16_t word = 0;
    if (ParseSwitchWord(line, word)) {
      into.SwitchWords[i] = word;
    } else if (problem.Line == 0) {
      problem.Line = static_cast<int>(i) + 1;
      problem.Text = std::string(line);
    }
  }
}

std::string FormatSwitchFile(const TSwitches& switches) {
  return std::to_string(switches.SwitchWords[0] & kSwitchWord1Mask) + "\r\n" +
         std::to_string(switches.SwitchWords[1] & kSwitchWord2Mask) + "\r\n";
}

void LoadSwitches(TSwitches& switches) {
  // Starting from a copy lets a bad line keep the caller's old word. The masks below then apply to
  // both words, kept or read: 33280 (32768 + 512) becomes 512.
  TSwitches read = switches;
  if (!ReadSwitchFile(read))
    return;
  switches.SwitchWords = {
      static_cast<uint16_t>(read.SwitchWords[0] & kSwitchWord1Mask),
      static_cast<uint16_t>(read.SwitchWords[1] & kSwitchWord2Mask)};
}

// Unlike LoadSwitches this applies no mask: bits without a switch stay in memory until
// FormatSwitchFile drops them.
void LoadSwitchSettings(TSwitches& switches) {
  if (ReadSwitchFile(switches))
    return;
  switches.SwitchWords = {0, 0};
  // One line is enough, since the parser reads the absent second line as 0, matching the words
  // just set.
  int error = WriteFileAtomic(kSwitchFileName, "0\r\n");
  if (error != kDosOk)
    RaiseRunTimeError(error, kSwitchFileName);
}

void WriteSwitchSettings(const TSwitches& switches) {
  int error = WriteFileAtomic(kSwitchFileName, FormatSwitchFile(switches));
  if (error != kDosOk)
    RaiseRunTimeError(error, kSwitchFileName);
}

}  // namespace torvel
