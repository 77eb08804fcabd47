// The table of printer control codes every program loads at its start:
// built-in defaults for an Epson RX 80, replaced line by line from
// STANDARD.DT in the current directory.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace torvel {

inline constexpr std::size_t kPrinterEntries = 44;
inline constexpr std::size_t kPrinterEntryLength = 79;  // string[79]

// Entry 1 is the printer's name; entries 2..44 a description padded to 29
// characters, ':' at 30, a blank, and from 32 the codes as decimal numbers
// ('n' a parameter).
struct TPrinterTable {
  std::array<std::string, kPrinterEntries> Entries;

  // Entry `number`, 1..44.
  const std::string& Entry(std::size_t number) const {
    return Entries.at(number - 1);
  }
};

// The Epson RX 80 defaults, as CP437 bytes.
const TPrinterTable& DefaultPrinterTable();

// The working table of the program, filled by `InitPrinterTable`.
TPrinterTable& PrinterTable();

// `InitPrinterTable`: the defaults into the working table, then
// `LoadPrinterCodes`.
void InitPrinterTable();

// `LoadPrinterCodes`: STANDARD.DT applied to the working table.
void LoadPrinterCodes();

// The lines of a STANDARD.DT applied to `table`: nothing with fewer than 44
// lines; line 1 always names the printer; a later line replaces its entry
// when it is at least 32 characters long, has ':' at 30 and neither '-' nor
// a blank at 32.  Lines count up to 79 characters, trailing blanks removed.
void ApplyPrinterCodes(TPrinterTable& table,
                       const std::vector<std::string>& lines);

}  // namespace torvel
