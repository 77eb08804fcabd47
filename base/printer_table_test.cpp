/*
 * Tests the defaults of the printer table, the rules by which lines replace entries, and the load
 * at a program's start. The tests of ApplyPrinterCodes hand lines over directly and change a local
 * copy, so the defaults stay the yardstick to compare with. The last test goes through
 * InitPrinterTable instead, which fills the one table behind PrinterTable from a STANDARD.DT in a
 * temporary tree.
 */
#include "base/printer_table.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

std::vector<std::string> DefaultLines() {
  const TPrinterTable& defaults = DefaultPrinterTable();
  return {defaults.Entries.begin(), defaults.Entries.end()};
}

TEST(PrinterTable, DefaultsAreTheEpsonLinesInCp437) {
  const TPrinterTable& table = DefaultPrinterTable();
  EXPECT_EQ(table.Entry(1), "Epson RX 80");
  // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
  // and the b and e of the next word are such digits.
  EXPECT_EQ(table.Entry(7),
            "Perforation n Zeilen \x81"
            "berspr.: 27 78 n");
  EXPECT_EQ(table.Entry(27), "Formularl\x84nge auf n Zoll     : 27 67 0 n");
  EXPECT_EQ(table.Entry(44), "Tiefstellung aus             : 27 84");
  // Every function line has its ':' at position 30 and codes from 32.
  for (std::size_t number = 2; number <= kPrinterEntries; ++number) {
    const std::string& entry = table.Entry(number);
    // Index 29 is position 30 and index 31 is position 32; the size is asserted first, so that a
    // short entry ends the test before the indexing.
    ASSERT_GE(entry.size(), 32u) << number;
    EXPECT_EQ(entry[29], ':') << number;
    EXPECT_NE(entry[31], ' ') << number;
  }
}

TEST(PrinterTable, FewerThan44LinesChangeNothing) {
  TPrinterTable table = DefaultPrinterTable();
  std::vector<std::string> lines = DefaultLines();
  lines.pop_back();
  lines[0] = "Star LC-10";
  ApplyPrinterCodes(table, lines);
  EXPECT_EQ(table.Entries, DefaultPrinterTable().Entries);
  ApplyPrinterCodes(table, {});
  EXPECT_EQ(table.Entries, DefaultPrinterTable().Entries);
}

TEST(PrinterTable, LinesReplaceOnlyWellFormedEntries) {
  TPrinterTable table = DefaultPrinterTable();
  std::vector<std::string> lines = DefaultLines();
  lines[0] = "NEC P6   ";  // short, but the name always counts
  lines[1] = "Drucker normieren            : 27 64 1   ";
  lines[2] = "Papierenderkennung ein       : -";    // codes begin '-'
  lines[3] = "Papierenderkennung aus       :  27";  // blank at 32
  lines[4] = "Seitenvorschub                 12";   // no ':' at 30
  lines[5] = "Kurz: 1";                             // too short
  // 31 characters and 70 sevens make 101; cut to 79, 48 sevens remain, and the entry is still
  // replaced.
  lines[6] = std::string(29, 'x') + ": " + std::string(70, '7');  // > 79
  lines.push_back("line 45 is never read");
  ApplyPrinterCodes(table, lines);
  EXPECT_EQ(table.Entry(1), "NEC P6");
  EXPECT_EQ(table.Entry(2), "Drucker normieren            : 27 64 1");
  for (std::size_t kept : {3u, 4u, 5u, 6u})
    EXPECT_EQ(table.Entry(kept), DefaultPrinterTable().Entry(kept)) << kept;
  EXPECT_EQ(table.Entry(7),
            (std::string(29, 'x') + ": " + std::string(79 - 31, '7')));
}

std::string AsFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

TEST(PrinterTable, StartOfAProgramLoadsStandardDtFromTheCurrentDirectory) {
  testing::TempTree tree;
  InitPrinterTable();
  EXPECT_EQ(PrinterTable().Entries, DefaultPrinterTable().Entries);

  std::vector<std::string> lines = DefaultLines();
  lines[0] = "Star LC-10";
  lines[4] = "Seitenvorschub               : 12 13";
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\STANDARD.DT", AsFile(lines));
  InitPrinterTable();
  EXPECT_EQ(PrinterTable().Entry(1), "Star LC-10");
  EXPECT_EQ(PrinterTable().Entry(5), "Seitenvorschub               : 12 13");
  EXPECT_EQ(PrinterTable().Entry(6), DefaultPrinterTable().Entry(6));

  // 43 lines: the defaults again.
  lines.pop_back();
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\STANDARD.DT", AsFile(lines));
  // The name in the file is still Star LC-10; the default name returns because the table is reset
  // first and the 43 lines are then ignored.
  InitPrinterTable();
  EXPECT_EQ(PrinterTable().Entries, DefaultPrinterTable().Entries);
  // Elsewhere there is no STANDARD.DT.
  EXPECT_TRUE(ChangeDirectory("C:\\TORVEL"));
  InitPrinterTable();
  EXPECT_EQ(PrinterTable().Entries, DefaultPrinterTable().Entries);
}

}  // namespace
}  // namespace torvel
