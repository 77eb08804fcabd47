/*
 * Turns the head of a music module into one line for the screen, or gives a fixed German text when
 * the path names no single existing file.
 */
#include "mail/file_description.h"

#include <algorithm>

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

constexpr std::size_t kModuleTitleBytes = 20;

}  // namespace

std::string ReadModuleTitle(std::string_view dosPath) {
  if (!FileExists(dosPath) || HasDosWildcard(dosPath))
    return "(keine Beschreibung im MOD-File gefunden)";
  // A file that exists but cannot be opened raises a run-time error instead of giving the
  // placeholder.
  auto file = DosFile::Open(dosPath, OpenMode::kRead);
  if (!file)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath));
  std::string title = file->Read(kModuleTitleBytes);
  // Module titles are padded with NUL bytes, which no caller's screen
  // should get.
  std::replace_if(
      title.begin(), title.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return TrimRight(UpperCaseText(title));
}

}  // namespace torvel
