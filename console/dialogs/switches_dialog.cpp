// "Schalter & Optionen:": the two switch words as two groups of check
// boxes.
#include <memory>
#include <string>
#include <vector>

#include "console/dialogs/console_dialogs.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/program.h"

namespace torvel {

namespace {

#pragma pack(push, 1)
// One word for each group of check boxes. SetRecord and GetRecord exchange the whole struct with
// the dialog, so the word order has to follow the order in which the groups are inserted.
struct SwitchesData {
  U16 Word1;
  U16 Word2;
};
#pragma pack(pop)
static_assert(IsRecordImage<SwitchesData, 4>);

// A label's place in the list decides its bit: the third label belongs to bit 2, value 4. Within
// one word, the order of SwitchTable therefore has to be the bit order.
std::vector<std::string> SwitchLabels(int word) {
  std::vector<std::string> labels;
  for (const SwitchInfo& info : SwitchTable())
    if (info.Word == word)
      labels.push_back(info.Label);
  return labels;
}

std::unique_ptr<TDialog> MakeSwitchesDialog() {
  auto dialog =
      std::make_unique<TDialog>(TRect(1, 1, 78, 23), "Schalter & Optionen:");
  dialog->Palette = wpCyanWindow;
  auto* first = dialog->Insert(
      std::make_unique<TCheckBoxes>(TRect(2, 2, 39, 17), SwitchLabels(1)));
  dialog->Insert(
      std::make_unique<TLabel>(TRect(1, 1, 15, 2), "Schalter ~1~:", first));
  auto* second = dialog->Insert(
      std::make_unique<TCheckBoxes>(TRect(40, 2, 76, 17), SwitchLabels(2)));
  dialog->Insert(
      std::make_unique<TLabel>(TRect(45, 1, 60, 2), "Schalter ~2~:", second));
  // The dialog's one closing button cancels: the boxes are taken however
  // the dialog ends.
  dialog->Insert(std::make_unique<TButton>(TRect(2, 19, 34, 21),
                                           "~O~k - Einstellungen speichern",
                                           cmCancel, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(64, 19, 76, 21), "~F1~ Hilfe",
                                           cmHelp, bfNormal));
  // Runs after the last insert and puts the focus on the first group, so that SPACE acts on its
  // first box at once.
  dialog->SelectNext(false);
  return dialog;
}

}  // namespace

void EditSwitches(TSwitches& switches) {
  // With no application or no valid dialog the editing step is skipped, but the words are still
  // written at the end.
  std::unique_ptr<TView> dialog =
      Application ? Application->ValidView(MakeSwitchesDialog()) : nullptr;
  if (dialog) {
    auto* d = static_cast<TDialog*>(dialog.get());
    SwitchesData data{};
    data.Word1 = switches.SwitchWords[0];
    data.Word2 = switches.SwitchWords[1];
    d->SetRecord(data);
    d->HelpCtx = 54;
    Application->ExecView(*d);
    // The boxes must be read while the dialog still exists; it is destroyed at the end of this
    // block.
    d->GetRecord(data);
    switches.SwitchWords[0] = data.Word1.Get();
    switches.SwitchWords[1] = data.Word2.Get();
    // Bits without a box are cleared in memory before the write, so that memory and file agree:
    // 65535 in both words becomes 32767 and 1023.
    switches.SwitchWords[0] &= kSwitchWord1Mask;
    switches.SwitchWords[1] &= kSwitchWord2Mask;
  }
  WriteSwitchSettings(switches);
}

}  // namespace torvel
