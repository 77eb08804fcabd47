// "NETZSPERRE FÜR PORT:": the node's net-lock windows in SPERR.<port>.
#include "console/dialogs/net_lock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_support.h"
#include "platform/dos/dos_file.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/program.h"

namespace torvel {

namespace {

// A file shorter than the record is read as far as it goes; a damaged
// length byte is cut to the field.
TNetLockRecord ReadNetLockRecord(std::string_view path) {
  TNetLockRecord record = ZeroRecord<TNetLockRecord>();
  if (auto bytes = ReadWholeFile(path)) {
    std::memcpy(&record, bytes->data(),
                std::min(bytes->size(), sizeof(TNetLockRecord)));
    for (PascalString<8>* field :
         {&record.From1, &record.To1, &record.From2, &record.To2, &record.From3,
          &record.To3, &record.From4, &record.To4, &record.From5, &record.To5})
      field->Length = static_cast<uint8_t>(field->Size());
  }
  return record;
}

std::unique_ptr<TDialog> MakeNetLockDialog(const std::string& port) {
  auto dialog = std::make_unique<TDialog>(TRect(18, 5, 57, 16),
                                          "NETZSPERRE FÜR PORT: "_cp + port);
  dialog->Insert(std::make_unique<TStaticText>(TRect(9, 1, 31, 2),
                                               "Allgemeine Netzsperre:"));
  for (int n = 1; n <= 5; ++n) {
    const int row = n + 1;
    auto* from = dialog->Insert(
        std::make_unique<TInputLine>(TRect(9, row, 19, row + 1), 8));
    dialog->Insert(std::make_unique<TLabel>(
        TRect(1, row, 9, row + 1), "~" + std::to_string(n) + "~: von:", from));
    auto* to = dialog->Insert(
        std::make_unique<TInputLine>(TRect(27, row, 37, row + 1), 8));
    dialog->Insert(
        std::make_unique<TLabel>(TRect(22, row, 27, row + 1), "bis:", to));
  }
  dialog->Insert(std::make_unique<TButton>(TRect(1, 8, 16, 10), "~S~peichern",
                                           cmOK, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(23, 8, 38, 10), "~A~bbrechen",
                                           cmCancel, bfNormal));
  dialog->SelectNext(false);
  return dialog;
}

}  // namespace

void EditNetLockTimes(const NodeSettings& node) {
  const std::string path = ProgramFileOf(node, "SPERR." + node.Port);
  TNetLockRecord record = ReadNetLockRecord(path);
  std::unique_ptr<TView> view =
      Application ? Application->ValidView(MakeNetLockDialog(node.Port))
                  : nullptr;
  if (!view)
    return;
  auto* dialog = static_cast<TDialog*>(view.get());
  dialog->SetRecord(record);
  if (Application->ExecView(*dialog) != cmOK)
    return;
  dialog->GetRecord(record);
  view.reset();
  if (WriteFileAtomic(path, RecordToBytes(record)) != kDosOk) {
    ShowWriteError(path);
    return;
  }
  if (StatusLine)
    StatusLine->ShowNotice("Sperrzeit wurde gespeichert...");
}

}  // namespace torvel
