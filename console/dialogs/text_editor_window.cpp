// The modal editor window over one configuration text.
#include <memory>
#include <optional>
#include <string>

#include "base/install_tree.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_support.h"
#include "platform/dos/dos_file.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/memo.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

// The limit of both the loader and the memo. They have to share it, so that a file the loader
// accepts fits into the memo whole; exactly 30000 bytes still pass.
constexpr std::size_t kEditorBufferSize = 30000;
// The load button's own command. It must differ from cmOK and cmCancel, because the editor loop
// decides by the command what happens next.
constexpr uint16_t cmLoadText = 15;

// The bytes of the file, empty for a missing one; nothing for a file that
// does not fit the editor's buffer (loading a part of it would cut the file
// at the next save).
std::optional<std::string> LoadEditorText(std::string_view fileName) {
  if (!FileExists(fileName))
    return std::string();
  auto bytes = ReadWholeFile(fileName);
  // The file exists but cannot be read. Returning empty text here, as for a missing file, would
  // let the next save wipe its contents.
  if (!bytes) {
    ShowErrorBox("Datei "_cp + std::string(fileName) +
                 " kann nicht gelesen werden !!"_cp);
    return std::nullopt;
  }
  if (bytes->size() > kEditorBufferSize) {
    ShowErrorBox("Datei "_cp + std::string(fileName) +
                 " ist zu groß für den Editor !!"_cp);
    return std::nullopt;
  }
  return std::move(*bytes);
}

// `memo` receives a pointer into the dialog, which owns the view; it is valid only as long as the
// dialog lives.
std::unique_ptr<TDialog> MakeEditorDialog(const std::string& title,
                                          uint16_t helpContext, TMemo*& memo) {
  auto dialog = std::make_unique<TDialog>(TRect(0, 2, 80, 22), title);
  // Lets the load button end ExecView with cmLoadText, so that the caller can ask for a file name
  // and open the window again.
  dialog->EndsOnAnyButton = true;
  auto* bar =
      dialog->Insert(std::make_unique<TScrollBar>(TRect(78, 1, 79, 16)));
  memo = dialog->Insert(std::make_unique<TMemo>(TRect(1, 1, 78, 16), nullptr,
                                                bar, kEditorBufferSize));
  dialog->Insert(std::make_unique<TButton>(TRect(1, 17, 16, 19), "~S~peichern",
                                           cmOK, bfNormal));
  dialog->Insert(std::make_unique<TButton>(
      TRect(17, 17, 34, 19), "Text ~e~inladen", cmLoadText, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(35, 17, 55, 19),
                                           "~H~ilfe (F1)", cmHelp, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(64, 17, 79, 19), "~A~bbrechen",
                                           cmCancel, bfNormal));
  dialog->SelectNext(false);
  dialog->HelpCtx = helpContext;
  return dialog;
}

}  // namespace

// True only after the text was written. Cancelling, a refused file, a failed write and a missing
// application all give false.
bool EditTextFileWindow(std::string_view fileName, std::string_view title,
                        uint16_t helpContext) {
  if (!Application)
    return false;
  std::optional<std::string> text = LoadEditorText(fileName);
  if (!text)
    return false;
  const std::string shownTitle =
      title.empty() ? std::string("Text-Editor") : std::string(title);
  // Each round builds a new dialog, and only `text` is carried from one round to the next. Loading
  // another file thus means replacing `text` and going round again.
  for (;;) {
    TMemo* memo = nullptr;
    std::unique_ptr<TView> dialog =
        Application->ValidView(MakeEditorDialog(shownTitle, helpContext, memo));
    if (!dialog)
      return false;
    memo->SetText(*text);
    const uint16_t command = Application->ExecView(*dialog);
    *text = memo->Text();
    // The text was copied out just before because the memo dies with the dialog. Closing it here
    // also takes the window off the screen before an input or error box appears.
    dialog.reset();
    if (command == cmOK) {
      // Always the file the window was opened for, also after another
      // file's text was loaded into it.
      if (WriteFileAtomic(fileName, *text) != kDosOk) {
        ShowWriteError(fileName);
        return false;
      }
      return true;
    }
    if (command != cmLoadText)
      return false;
    std::string other;
    if (InputBox("Text-Datei einladen...", "Pfad+Dateiname:", other, 78) !=
        cmOK)
      return false;
    // If the file is refused, the user has already seen the error box and `text` keeps the edited
    // version, which the next round shows again. A missing file counts as loaded and leaves the
    // window empty.
    if (std::optional<std::string> loaded = LoadEditorText(other))
      *text = std::move(*loaded);
  }
}

bool EditConnectionInfo(const NodeSettings& node) {
  return EditTextFileWindow(ProgramFileOf(node, "ZUSATZ.TXT"),
                            "Informationen zur Verbindung: ZUSATZ.TXT", 53);
}

}  // namespace torvel
