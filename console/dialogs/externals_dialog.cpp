// "Weitere EXTERNE-Einstellungen" over EXT.TVL, and the two counter boxes.
#include <memory>
#include <string>

#include "base/config_file.h"
#include "base/install_tree.h"
#include "base/text_routines.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/console_setup.h"
#include "console/dialogs/dialog_support.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

// The order of the labels is the order of the fields in the record: the third input line ends up
// in the third field. Moving a label would attach its text to another field of the file.
std::unique_ptr<TDialog> MakeExternalsDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(2, 1, 77, 16),
                                          "Weitere EXTERNE-Einstellungen");
  const char* const labels[] = {"~V~iren-Scanner:",
                                "F9 in der Box:",
                                "Ext. User-Edit:",
                                "frei:",
                                "FREI:",
                                "FREI:",
                                "FREI:",
                                "FREI:",
                                "FREI:"};
  int row = 2;
  for (const char* label : labels) {
    auto* line = dialog->Insert(
        std::make_unique<TInputLine>(TRect(21, row, 73, row + 1), 50));
    dialog->Insert(
        std::make_unique<TLabel>(TRect(1, row, 20, row + 1), label, line));
    ++row;
  }
  // "Weiter" cancels: what was typed is taken however the dialog ends.
  dialog->Insert(std::make_unique<TButton>(TRect(1, 12, 13, 14), "~W~eiter",
                                           cmCancel, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(59, 12, 73, 14), "~F1~ Hilfe",
                                           cmHelp, bfNormal));
  // Brings the focus to the first input line, so two tabs lead to the third.
  dialog->SelectNext(false);
  return dialog;
}

// A counter value as the sysop typed it: a whole number from 0 on.
std::optional<int32_t> CounterValueOf(std::string_view text) {
  const std::string digits = Trim(text);
  // Nine digits give at most 999999999, which fits into 32 bits, so the conversion cannot
  // overflow. A sign is not a digit, so "-1" is refused, while "0012" gives 12.
  if (digits.empty() || digits.size() > 9 || !IsAllDigits(digits))
    return std::nullopt;
  return static_cast<int32_t>(std::stol(digits));
}

// Asks until a number is stored or the box is cancelled; `text` lives outside the loop, so the
// next round starts from what was typed. If the counter cannot be read, the box starts empty and a
// number is stored without the question about smaller values.
void EditCounter(const std::string& dosPath, std::string_view title) {
  auto current = ReadCounter(dosPath);
  std::string text = current ? std::to_string(*current) : std::string();
  for (;;) {
    if (InputBox(title, "Nummer:", text, 10) != cmOK)
      return;
    const std::optional<int32_t> value = CounterValueOf(text);
    if (!value) {
      ShowErrorBox("Bitte eine Zahl ab 0 eingeben !!");
      continue;
    }
    // Numbers below the counter are in use: a smaller counter would hand
    // them out again and overwrite mails or share board directories.
    if (current && *value < *current &&
        MessageBox("\x03"
                   "Der Zähler wird kleiner als "_cp +
                       std::to_string(*current) +
                       ": vorhandene Nummern werden erneut vergeben. "
                       "Trotzdem speichern ?",
                   mfWarning | mfOKCancel) != cmOK)
      continue;
    // A failed write is reported and ends the editing too; the box does not come back.
    if (WriteCounter(dosPath, *value) != kDosOk)
      ShowWriteError(dosPath);
    return;
  }
}

}  // namespace

// Reads the record, lets the dialog change it and writes it back, whichever command ended the
// dialog. A missing or unreadable file ends the routine before anything is written.
void EditExternalSettings(const NodeSettings& node) {
  const std::string path = ProgramFileOf(node, "EXT.TVL");
  // The routine may still be unset, and calling an empty std::function throws, hence the test. The
  // file is looked for again afterwards, because the setup may end without creating it.
  if (!FileExists(path) && FirstStartSetup())
    FirstStartSetup()();
  if (!FileExists(path))
    return;
  std::optional<TExternalsRecord> record;
  // A run-time error while reading is treated like a record that was not delivered: both lead to
  // the same box.
  try {
    record = ReadExternalsRecord(path);
  } catch (const RunTimeError&) {
    record.reset();
  }
  if (!record) {
    ShowErrorBox("Datei "_cp + path + " ist beschädigt !!"_cp);
    return;
  }
  std::unique_ptr<TView> view =
      Application ? Application->ValidView(MakeExternalsDialog()) : nullptr;
  if (!view)
    return;
  auto* dialog = static_cast<TDialog*>(view.get());
  dialog->SetRecord(*record);
  dialog->HelpCtx = 44;
  Application->ExecView(*dialog);
  // Must come before view.reset(), since `dialog` points into the view. The input goes into the
  // record read from the file, not a fresh one, so bytes behind the field texts survive an
  // unchanged dialog.
  dialog->GetRecord(*record);
  view.reset();
  if (WriteExternalsRecord(path, *record) != kDosOk)
    ShowWriteError(path);
}

// The port is the file's extension, so port 001 counts in TVLMAIL.001.
void EditMailCounter(const NodeSettings& node) {
  EditCounter(ProgramFileOf(node, "TVLMAIL." + node.Port), "Mail-Zähler"_cp);
}

// Unlike the mail counter's, this file name does not contain the port.
void EditDirectoryCounter(const NodeSettings& node) {
  EditCounter(ProgramFileOf(node, "TORVEL.NR"), "Verzeichnis-Zähler"_cp);
}

}  // namespace torvel
