/*
 * Lets the user move through DOS directories and drives until a name stands for a file. Directory
 * and WildCard hold the current place: ReadDirectory turns them into list entries, and Valid
 * changes them from what stands in the name line. The list never acts on the dialog directly. It
 * broadcasts its focused entry, HandleEvent copies that into the name line, and Valid later reads
 * it from there, so typed names and picked entries take the same path.
 */
#include "ui/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"
#include "platform/dos/find_files.h"
#include "ui/history.h"
#include "ui/message_box.h"

namespace torvel {

namespace {

// One limit serves both the input line and the text fetched from the list, so a copied entry fits
// the line.
constexpr int kNameLength = 79;

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool IsDriveOnly(const std::string& name) {
  return name.size() == 2 && name[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(name[0]));
}

// "C:LISTE" counts as absolute although it has no backslash: a name with its own drive must not be
// joined to Directory.
bool IsAbsolute(const std::string& name) {
  return (name.size() >= 2 && name[1] == ':') ||
         (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

// A root already ends in a backslash: "C:\" and "ALT" give "C:\ALT", while "C:\TORVEL" and "ALT"
// give "C:\TORVEL\ALT".
std::string JoinDirectory(const std::string& directory,
                          const std::string& name) {
  if (!directory.empty() && directory.back() == '\\')
    return directory + name;
  return directory + "\\" + name;
}

}  // namespace

// ---------------------------------------------------------------- TFileList

TFileList::TFileList(const TRect& bounds, TScrollBar* vScrollBar)
    : TListBox(bounds, vScrollBar) {}

void TFileList::FocusItem(int32_t item) {
  TListBox::FocusItem(item);
  // Without the focus the list stays silent, so it cannot overwrite a name being typed. The Range
  // test keeps HandleEvent from fetching an entry of an empty list.
  if ((State & sfFocused) && Range > 0)
    Message(Owner, evBroadcast, cmFileFocused, this);
}

void TFileList::SetState(uint16_t state, bool enable) {
  TListBox::SetState(state, enable);
  // Gaining the focus does not move the focused item, so the entry is announced here as well. TAB
  // and then ENTER thus picks the first entry.
  if ((state & sfFocused) && enable && Range > 0)
    Message(Owner, evBroadcast, cmFileFocused, this);
}

// -------------------------------------------------------------- TFileDialog

TFileDialog::TFileDialog(std::string wildCard, std::string title,
                         std::string inputName, uint16_t options,
                         uint8_t historyId)
    : TDialog(TRect(0, 0, 60, 18), std::move(title)),
      Directory(GetCurrentDirectory()),
      WildCard(std::move(wildCard)) {
  // On a screen of 80 by 25 the 60 by 18 dialog stands at column 10, row 3.
  Options |= ofCentered;
  FileName =
      Insert(std::make_unique<TInputLine>(TRect(3, 2, 41, 3), kNameLength));
  FileName->Data = inputName.empty() ? WildCard : inputName;
  Insert(std::make_unique<TLabel>(TRect(2, 1, 9, 2), "~N~ame", FileName));
  Insert(std::make_unique<THistory>(TRect(41, 2, 44, 3), FileName, historyId));
  auto* bar = Insert(std::make_unique<TScrollBar>(TRect(41, 5, 42, 15)));
  FileList = Insert(std::make_unique<TFileList>(TRect(3, 5, 41, 15), bar));
  Insert(std::make_unique<TLabel>(TRect(2, 4, 10, 5), "~F~iles", FileList));
  // Only the caption depends on the options; either way the button sends cmOK.
  const char* open = (options & fdOpenButton) ? "~O~pen" : "O~K~";
  Insert(std::make_unique<TButton>(TRect(45, 2, 57, 4), open, cmOK, bfDefault));
  Insert(std::make_unique<TButton>(TRect(45, 5, 57, 7), "Cancel", cmCancel,
                                   bfNormal));
  Info = Insert(std::make_unique<TStaticText>(TRect(3, 16, 57, 17), ""));
  SelectNext(false);
  // Comes last because it fills FileList and Info, which must exist by then.
  ReadDirectory();
}

void TFileDialog::ReadDirectory() {
  std::vector<std::string> entries;
  if (auto files = FindFiles(JoinDirectory(Directory, WildCard), 0))
    for (const FoundFile& file : *files)
      entries.push_back(file.Name);
  // A DOS search with the directory attribute returns ordinary files too, hence the test of each
  // entry.
  if (auto dirs = FindFiles(JoinDirectory(Directory, "*.*"), kAttrDirectory))
    for (const FoundFile& dir : *dirs)
      if (dir.IsDirectory)
        entries.push_back(dir.Name + "\\");
  // A root such as "C:\" has three characters and no parent to offer.
  if (Directory.size() > 3)
    entries.push_back("..\\");
  const char drive = Directory.empty() ? 0 : Directory[0];
  for (char letter : KnownDrives())
    if (letter != drive)
      entries.push_back(std::string(1, letter) + ":");
  FileList->NewList(std::move(entries));
  Info->Text = JoinDirectory(Directory, WildCard);
  Info->DrawView();
}

void TFileDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.What == evBroadcast && event.Command == cmFileFocused &&
      event.InfoPtr == FileList) {
    FileName->Data = FileList->GetText(FileList->Focused, kNameLength);
    FileName->SelectAll(false);
    FileName->DrawView();
  }
}

std::string TFileDialog::Resolve(const std::string& name) const {
  return IsAbsolute(name) ? name : JoinDirectory(Directory, name);
}

// Returning true lets the dialog end, and for cmOK that happens only once fileName_ is set. Moving
// to another place returns false, so the same button or ENTER both navigates and chooses.
bool TFileDialog::Valid(uint16_t command) {
  if (command == cmValid || command == cmCancel)
    return true;
  if (!TDialog::Valid(command))
    return false;
  const std::string name = Trimmed(FileName->Data);
  if (name.empty())
    return false;
  if (IsDriveOnly(name)) {
    // DOS keeps a current directory for each drive, so "D:" leads there and not to the root.
    const std::string directory = GetCurrentDirectory(name[0]);
    if (directory.empty()) {
      MessageBox("Invalid drive or directory.", mfError | mfOKButton);
      return false;
    }
    Directory = directory;
  } else {
    const std::string path = Resolve(name);
    const std::string lastPart = DosNamePart(path);
    if (HasDosWildcard(lastPart)) {
      const std::string directory = FullDosPath(DosDirectoryPart(path));
      if (directory.empty() || !GetDosFileInfo(directory).IsDirectory) {
        MessageBox("Invalid drive or directory.", mfError | mfOKButton);
        return false;
      }
      // Both fields change only after the directory was checked, so a refused name leaves the list
      // as it was. From "C:\TORVEL", "ALT\*.TVL" sets "C:\TORVEL\ALT" and "*.TVL".
      Directory = directory;
      WildCard = lastPart;
    } else {
      const std::string full = FullDosPath(path);
      if (full.empty()) {
        MessageBox("Invalid file name.", mfError | mfOKButton);
        return false;
      }
      if (!GetDosFileInfo(full).IsDirectory) {
        fileName_ = full;
        return true;
      }
      Directory = full;
    }
  }
  FileName->Data = WildCard;
  FileName->SelectAll(true);
  ReadDirectory();
  return false;
}

}  // namespace torvel
