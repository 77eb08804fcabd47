/*
 * Implements some of the functions declared in install_tree.h with little more than the DOS layer,
 * keeping the node drive letter as its only state. It defines names that install_tree.cpp defines
 * as well, so one program cannot link both.
 */
#include <cstdlib>

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"

namespace torvel {

namespace {
std::string g_nodeDrive;
}

std::string NodeDriveLetter() {
  return g_nodeDrive;
}
void SetNodeDriveLetter(std::string_view letter) {
  g_nodeDrive = std::string(letter.substr(0, 1));
}

bool ChangeToProgramDir(std::string_view dir) {
  if (ChangeDirectory(dir))
    return true;
  // Order matters: the node's own drive is tried before the TORVEL variable, and false reports
  // that either fallback was used.
  if (ChangeDirectory(g_nodeDrive + ":\\TORVEL\\PROGRAMM"))
    return false;
  const char* torvel = std::getenv("TORVEL");
  // getenv gives null for an unset variable, from which no std::string may be built.
  std::string b =
      UpperCaseText(std::string(torvel ? torvel : "") + "\\TORVEL\\PROGRAMM");
  if (ChangeDirectory(b))
    return false;
  Halt(1);
}

bool FileExists(std::string_view name) {
  if (name.empty())
    return false;
  // A pattern is answered by a search; a plain name must be a file and not a directory.
  if (name.find_first_of("*?") != std::string_view::npos)
    return AnyFileMatches(name);
  DosFileInfo info = GetDosFileInfo(name);
  return info.Exists && !info.IsDirectory;
}

bool IsFileNonEmpty(std::string_view name) {
  DosFileInfo info = GetDosFileInfo(name);
  return info.Exists && !info.IsDirectory && info.Size > 0;
}

void DeleteFileIfExists(std::string_view name) {
  if (FileExists(name))
    DeleteDosFile(name, DeleteMode::kEvenReadOnly);
}

int CountTextLines(std::string_view name) {
  auto lines = ReadTextLines(name);
  return lines ? static_cast<int>(lines->size()) : 0;
}

std::string ExtractFileName(std::string_view path) {
  std::size_t at = path.find_last_of("\\:/");
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

}  // namespace torvel
