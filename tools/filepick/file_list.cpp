/*
 * Builds the list entries in memory, renders them as fixed-width text and derives the names of the
 * files that go with each line. ListDirectory puts the result of ListDrives in front of what the
 * directory search finds; WriteListFile then passes each entry through ListLine, which calls
 * SizeColumn for files. An entry's index plus one is its list line number, so inserting, dropping
 * or reordering entries changes which description file belongs to which line. No state is kept
 * between calls.
 */
#include "tools/filepick/file_list.h"

#include <filesystem>

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/drives.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"

namespace torvel {

namespace {

constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kSizeWidth = 8;

// Goes by length alone: "D:\" has three characters, while "D:\UP" has five and counts as below the
// root.
bool IsDriveRoot(std::string_view dosDir) {
  return dosDir.size() == 3;
}

bool IsSideDescription(std::string_view name) {
  return UpperCaseText(name).find(".TVL") != std::string::npos;
}

TListEntry DirectoryEntry(std::string name) {
  return TListEntry{ListKind::kDirectory, std::move(name), 0, false};
}

// The pattern narrows the search and the predicate decides, since a pattern cannot ask for digits.
// A failed search deletes nothing and is not reported.
void DeleteWorkFiles(std::string_view programDir, std::string_view pattern,
                     bool (*isWorkFile)(const std::string& name)) {
  auto found = FindFiles(std::string(programDir) + "\\" + std::string(pattern));
  if (!found)
    return;
  for (const FoundFile& file : *found)
    if (isWorkFile(file.Name))
      DeleteDosFile(std::string(programDir) + "\\" + file.Name,
                    DeleteMode::kEvenReadOnly);
}

bool IsDescriptionName(const std::string& name) {
  return IsAllDigits(name);
}

// Cuts off the last four characters unchecked and relies on the search pattern for their being
// ".REQ": "3.REQ" leaves "3" and passes, "A1.REQ" leaves "A1" and fails. The length test keeps the
// subtraction from wrapping around.
bool IsRequestName(const std::string& name) {
  return name.size() > 4 && IsAllDigits(name.substr(0, name.size() - 4));
}

}  // namespace

std::string SizeColumn(int64_t size) {
  std::string text = FormatThousands(size, kSizeWidth);
  if (text.size() <= kSizeWidth)
    return text;
  text = std::to_string(size);
  if (text.size() <= kSizeWidth)
    return PadLeft(text, kSizeWidth);
  // Beyond eight digits: rounded megabytes, gigabytes or terabytes.
  struct Unit {
    int Shift;
    const char* Name;
  };
  // Adding half a unit before the shift rounds to nearest: 123456789 bytes give 118 MB. Up to 9999
  // the amount fits five columns with its dot ("9.999"), which with the unit makes eight; 12288 MB
  // is too much and becomes 12 GB. Terabytes are the last unit and are taken whatever the amount.
  for (Unit unit : {Unit{20, " MB"}, Unit{30, " GB"}, Unit{40, " TB"}}) {
    const int64_t amount =
        (size + (int64_t{1} << (unit.Shift - 1))) >> unit.Shift;
    if (amount <= 9999 || unit.Shift == 40)
      return FormatThousands(amount, 5) + unit.Name;
  }
  return text;
}

std::string ListLine(const TListEntry& entry) {
  std::string line(1, entry.Marked ? kMarkChar : ' ');
  line += ' ';
  line += PadRight(entry.Name, kNameWidth) + ' ';
  switch (entry.Kind) {
    case ListKind::kDrive:
      return line + "LAUFWERK";
    case ListKind::kDirectory:
      return line + "   <DIR>";
    case ListKind::kFile:
      break;
  }
  return line + SizeColumn(entry.Size);
}

std::string NameColumns(const TListEntry& entry) {
  return PadRight(entry.Name, kNameWidth + 1);
}

bool IsPickableFile(const TListEntry& entry) {
  return entry.Kind == ListKind::kFile && !entry.Name.empty() &&
         entry.Name[0] != '.';
}

std::vector<TListEntry> ListDrives() {
  std::vector<TListEntry> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<std::string> root = DriveRoot(letter);
    std::error_code error;
    // The overload with an error code returns false for an unreachable root instead of throwing,
    // so one absent drive does not end the listing.
    if (root && std::filesystem::is_directory(*root, error))
      drives.push_back(
          TListEntry{ListKind::kDrive, std::string(1, letter) + ":", 0, false});
  }
  return drives;
}

std::vector<TListEntry> ListDirectory(std::string_view dosDir) {
  std::vector<TListEntry> lines = ListDrives();
  if (!IsDriveRoot(dosDir)) {
    // DOS lists these two below every root; ".." is the way up.
    lines.push_back(DirectoryEntry("."));
    lines.push_back(DirectoryEntry(".."));
  }
  auto found = FindFiles(ListPathPrefix(dosDir) + "*.*", kAttrDirectory);
  // A failed search still returns the drive lines, and the dots below a root, so the list offers a
  // way to another directory.
  if (!found)
    return lines;
  for (const FoundFile& file : *found) {
    if (IsSideDescription(file.Name))
      continue;
    if (file.IsDirectory)
      lines.push_back(DirectoryEntry(file.Name));
    else
      lines.push_back(TListEntry{ListKind::kFile, file.Name, file.Size, false});
  }
  return lines;
}

std::string ListPathPrefix(std::string_view dosDir) {
  std::string path(dosDir);
  // A root already ends in a backslash; a second one would turn "D:\*.*" into "D:\\*.*".
  if (!IsDriveRoot(dosDir))
    path += '\\';
  return path;
}

std::string ListFilePath(std::string_view programDir, std::string_view port) {
  return std::string(programDir) + "\\LISTE." + std::string(port);
}

int WriteListFile(std::string_view programDir, std::string_view port,
                  const std::vector<TListEntry>& lines) {
  std::vector<std::string> text;
  text.reserve(lines.size());
  for (const TListEntry& entry : lines)
    text.push_back(ListLine(entry));
  return WriteTextFileAtomic(ListFilePath(programDir, port), text);
}

std::string DescriptionFilePath(std::string_view programDir, std::size_t n) {
  return std::string(programDir) + "\\" + std::to_string(n);
}

std::string RequestFilePath(std::string_view programDir, std::size_t n) {
  return DescriptionFilePath(programDir, n) + ".REQ";
}

void ClearWorkFiles(std::string_view programDir) {
  DeleteFileIfExists(std::string(programDir) + "\\TEMP.TVL");
  DeleteWorkFiles(programDir, "*.REQ", IsRequestName);
  // "*." finds names without an extension, so "12" goes, while "README" is found too but kept by
  // the digit test.
  DeleteWorkFiles(programDir, "*.", IsDescriptionName);
}

}  // namespace torvel
