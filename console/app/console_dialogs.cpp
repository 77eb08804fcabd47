/*
 * Lets the sysop edit one file entry in a modal dialog. EditFileEntry copies the caller's strings
 * into a packed record of fixed-width Pascal strings, hands the record's raw bytes to the dialog
 * run and copies them back unless the dialog was cancelled. The transfer carries no field names,
 * so the input lines have to be inserted in the record's field order.
 */
#include "console/app/console_dialogs.h"

#include <algorithm>
#include <memory>

#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/program.h"
#include "ui/window.h"

namespace torvel {

namespace {

constexpr int kButtonWidth = 12;

TFileEntryDialogRecord RecordOf(const TFileEntryDialogData& data) {
  auto record = ZeroRecord<TFileEntryDialogRecord>();
  // Text beyond a field's width is cut here, so after OK a longer string comes back shortened.
  record.RequestName = data.RequestName.substr(0, 30);
  record.Uploader = data.Uploader.substr(0, 30);
  record.ImportTag = data.ImportTag.substr(0, 8);
  for (std::size_t i = 0; i < record.Descriptions.size(); ++i)
    record.Descriptions[i] = data.Descriptions[i].substr(0, 40);
  return record;
}

void TakeRecord(const TFileEntryDialogRecord& record,
                TFileEntryDialogData& data) {
  data.RequestName = record.RequestName.Get();
  data.Uploader = record.Uploader.Get();
  data.ImportTag = record.ImportTag.Get();
  for (std::size_t i = 0; i < record.Descriptions.size(); ++i)
    data.Descriptions[i] = record.Descriptions[i].Get();
}

TInputLine* AddField(TDialog& dialog, int y, std::string label, int width) {
  constexpr int kInputX = 17;
  // The box is two columns wider than its text: width 40 spans columns 17 to 59 of the 64-column
  // dialog.
  auto* line = dialog.Insert(std::make_unique<TInputLine>(
      TRect(kInputX, y, kInputX + width + 2, y + 1), width));
  dialog.Insert(std::make_unique<TLabel>(TRect(2, y, kInputX, y + 1),
                                         std::move(label), line));
  return line;
}

}  // namespace

bool EditFileEntry(TFileEntryDialogData& data) {
  if (!Application || !DeskTop)
    return false;
  auto dialog =
      std::make_unique<TDialog>(TRect(0, 0, 64, 23), "Datei-Eintrag"_cp);
  dialog->Options |= ofCentered;
  AddField(*dialog, 1, "~R~equest-Name:", 30);
  AddField(*dialog, 2, "~U~ploader:", 30);
  AddField(*dialog, 3, "~I~mport:", 8);
  // The 15 lines fill rows 4 to 18, above the buttons at row 20; only the first carries a label.
  for (int i = 0; i < 15; ++i)
    AddField(*dialog, 4 + i, i == 0 ? "~B~eschreibung:" : "", 40);
  dialog->Insert(std::make_unique<TButton>(TRect(18, 20, 18 + kButtonWidth, 22),
                                           "O~K~", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(34, 20, 34 + kButtonWidth, 22),
                                           "Abbruch", cmCancel, bfNormal));
  // Moves the focus on from the button inserted last, round to the first input line.
  dialog->SelectNext(false);
  TFileEntryDialogRecord record = RecordOf(data);
  const uint16_t result = Application->ExecuteDialog(
      std::move(dialog),
      std::span<uint8_t>(reinterpret_cast<uint8_t*>(&record), sizeof(record)));
  // The dialog wrote only to the record, so on cancel the caller's data is still untouched.
  if (result == cmCancel)
    return false;
  TakeRecord(record, data);
  return true;
}

}  // namespace torvel
