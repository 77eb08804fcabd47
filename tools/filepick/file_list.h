// The list of FILEPICK: one line per drive that can be made current, then
// the entries of the directory being listed, kept in memory and mirrored
// into LISTE.<port> in the program directory, one line of exactly 23
// characters each.  List line n (from 1) owns the description files <n>
// and <n>.REQ that the scan leaves beside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

enum class ListKind { kDrive, kDirectory, kFile };

struct TListEntry {
  ListKind Kind = ListKind::kFile;
  std::string Name;  // "C:" for a drive, else the DOS name
  int64_t Size = 0;
  bool Marked = false;
};

inline constexpr char kMarkChar = '\x10';
inline constexpr std::size_t kListLineLength = 23;

// The line of an entry: the mark, a blank, the name padded to 12, a blank
// and "LAUFWERK", "   <DIR>" or the size in 8 columns.
std::string ListLine(const TListEntry& entry);

// The size column: the size with thousands dots, or in plain digits when
// the dots would not fit, or in megabytes beyond that, so that no digit is
// ever cut away and the column never ends in 'K' or '>'.
std::string SizeColumn(int64_t size);

// Columns 3 to 15 of the entry's line: the name padded to 13.
std::string NameColumns(const TListEntry& entry);

// The entry may be marked and deleted: a file line, not "." or "..".
bool IsPickableFile(const TListEntry& entry);

// The drive lines: every letter A..Z whose drive is in the table and
// whose root is there, in letter order.
std::vector<TListEntry> ListDrives();

// The drive lines, then the entries of `dosDir`, files and directories in
// the order of the directory search; "." and ".." first below a root;
// entries whose name holds ".TVL" are left out (side descriptions).
std::vector<TListEntry> ListDirectory(std::string_view dosDir);

// A directory as the front of a path: "C:\DIR\", a root "C:\" as it is.
std::string ListPathPrefix(std::string_view dosDir);

// <programDir>\LISTE.<port>.
std::string ListFilePath(std::string_view programDir, std::string_view port);
// Writes the lines as LISTE.<port>, whole or not at all; the DOS error.
int WriteListFile(std::string_view programDir, std::string_view port,
                  const std::vector<TListEntry>& lines);

// <programDir>\<n>, the description file of list line n.
std::string DescriptionFilePath(std::string_view programDir, std::size_t n);
std::string RequestFilePath(std::string_view programDir, std::size_t n);

// `ClearWorkFiles`: TEMP.TVL and the description files of the last list
// (names of digits only, and <digits>.REQ) in the program directory.
// Other files without an extension there belong to other programs (the
// failed-dial counter RCALL, NETMAILS, SERVER) and stay.
void ClearWorkFiles(std::string_view programDir);

}  // namespace torvel
