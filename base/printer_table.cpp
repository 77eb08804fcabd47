/*
 * Keeps the program's one table of printer control codes, built from Epson defaults and overlaid
 * with the lines of STANDARD.DT. Entries are matched by position and not by label, so the order of
 * the defaults and of the file's lines must agree. A line that does not hold a code leaves the
 * entry already in the table.
 */
#include "base/printer_table.h"

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// The first entry is the printer's name and the rest are code lines, with a label padded to 29
// characters, a colon, a blank and the codes. Several entries repeat the same codes and must stay
// separate, since the position identifies them.
TPrinterTable MakeEpsonDefaults() {
  return TPrinterTable{{
      "Epson RX 80"_cp,
      "Drucker normieren            : 27 64"_cp,
      "Papierenderkennung ein       : 27 57"_cp,
      "Papierenderkennung aus       : 27 56"_cp,
      "Seitenvorschub               : 12"_cp,
      "Perforation überspr. aus     : 27 79"_cp,
      "Perforation n Zeilen überspr.: 27 78 n"_cp,
      "Normalschrift ein            : 27 80"_cp,
      "Eliteschrift ein             : 27 77"_cp,
      "Eliteschrift aus             : 27 80"_cp,
      "Gedehnte Schrift ein         : 27 87 1"_cp,
      "Gedehnte Schrift aus         : 27 87 0"_cp,
      "Kleinschrift ein             : 15"_cp,
      "Kleinschrift aus             : 18"_cp,
      "Fettdruck ein                : 27 69"_cp,
      "Fettdruck aus                : 27 70"_cp,
      "Doppeldruck ein              : 27 71"_cp,
      "Doppeldruck aus              : 27 72"_cp,
      "Italic ein                   : 27 52"_cp,
      "Italic aus                   : 27 53"_cp,
      "Druckrichtung unidirektional : 27 85 1"_cp,
      "Druckrichtung bidirektional  : 27 85 0"_cp,
      "Linker Rand auf Grad n       : 27 108 n"_cp,
      "Rechter Rand auf Grad n      : 27 81 n"_cp,
      "Zeilenabstand auf n/72 Zoll  : 27 65 n"_cp,
      "Formularlänge auf n Zeilen   : 27 67 n"_cp,
      "Formularlänge auf n Zoll     : 27 67 0 n"_cp,
      "Langsamdruck ein             : 27 115 1"_cp,
      "Langsamdruck aus             : 27 115 0"_cp,
      "Zeichensatz USA              : 27 82 0"_cp,
      "Zeichensatz France           : 27 82 1"_cp,
      "Zeichensatz Germany          : 27 82 2"_cp,
      "Zeichensatz England          : 27 82 3"_cp,
      "Zeichensatz Sweden           : 27 82 5"_cp,
      "Zeichensatz Italy            : 27 82 6"_cp,
      "Zeichensatz Spain            : 27 82 7"_cp,
      "Unterstreichen ein           : 27 45 1"_cp,
      "Unterstreichen aus           : 27 45 0"_cp,
      "Schönschrift (LQ) ein        : 27 71"_cp,
      "Schönschrift (LQ) aus        : 27 72"_cp,
      "Hochstellung ein             : 27 83 0"_cp,
      "Hochstellung aus             : 27 84"_cp,
      "Tiefstellung ein             : 27 83 1"_cp,
      "Tiefstellung aus             : 27 84"_cp,
  }};
}

// The colon is at index 29 and the first code character at 31, so 32 characters are the least:
// "Seitenvorschub" has its '1' of "12" there. A dash or blank in that place means no code.
bool IsValidCodeLine(const std::string& line) {
  return line.size() >= 32 && line[29] == ':' && line[31] != '-' &&
         line[31] != ' ';
}

}  // namespace

const TPrinterTable& DefaultPrinterTable() {
  static const TPrinterTable defaults = MakeEpsonDefaults();
  return defaults;
}

// Shared and changeable; the first call copies the defaults, which themselves stay untouched.
TPrinterTable& PrinterTable() {
  static TPrinterTable table = DefaultPrinterTable();
  return table;
}

void ApplyPrinterCodes(TPrinterTable& table,
                       const std::vector<std::string>& lines) {
  // Too few lines change nothing, so a table is never half taken over.
  if (lines.size() < kPrinterEntries)
    return;
  for (std::size_t i = 0; i < kPrinterEntries; ++i) {
    std::string line = TrimRight(std::string_view(lines[i]).substr(
        0, std::min(lines[i].size(), kPrinterEntryLength)));
    // Trimming comes first, so a line with only blanks after its colon is too short to pass. The
    // name at index 0 has no colon and skips the check.
    if (i == 0 || IsValidCodeLine(line))
      table.Entries[i] = line;
  }
}

void InitPrinterTable() {
  // Back to the defaults first, or lines rejected now would leave codes from an earlier load.
  PrinterTable() = DefaultPrinterTable();
  LoadPrinterCodes();
}

void LoadPrinterCodes() {
  if (CountTextLines("STANDARD.DT") < static_cast<int>(kPrinterEntries))
    return;
  auto lines = ReadTextLines("STANDARD.DT", kPrinterEntryLength);
  // A file that was counted but cannot be read is an error, not a reason to keep the defaults.
  if (!lines)
    RaiseRunTimeError(lines.Error(), "STANDARD.DT");
  ApplyPrinterCodes(PrinterTable(), *lines);
}

}  // namespace torvel
