// The file-open dialog over DOS paths: a name line with its history, the
// files of the current directory that match the wildcard, its
// subdirectories, ".." and the drives of the drive table.  A name with a
// wildcard changes the wildcard, a directory or a drive changes the
// directory; any other name is the choice, as a full DOS name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialogs.h"
#include "ui/list_box.h"

namespace torvel {

enum FileDialogOption : uint16_t {
  fdOKButton = 0x0001,
  fdOpenButton = 0x0002,
};

class TFileDialog;

// The list of the dialog: while it has the focus, its focused entry is
// shown in the name line.
class TFileList : public TListBox {
 public:
  TFileList(const TRect& bounds, TScrollBar* vScrollBar);
  void FocusItem(int32_t item) override;
  void SetState(uint16_t state, bool enable) override;
};

class TFileDialog : public TDialog {
 public:
  TFileDialog(std::string wildCard, std::string title, std::string inputName,
              uint16_t options, uint8_t historyId);

  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;
  // The full DOS name chosen ("C:\TORVEL\PROGRAMM\KATALOG"); empty until
  // the dialog ended with its button.
  std::string GetFileName() const { return fileName_; }

  TInputLine* FileName;
  TFileList* FileList;
  TStaticText* Info;
  std::string Directory;  // "C:\TORVEL\PROGRAMM"
  std::string WildCard;   // "*."

 private:
  void ReadDirectory();
  std::string Resolve(const std::string& name) const;

  std::string fileName_;
};

}  // namespace torvel
