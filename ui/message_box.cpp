/*
 * Turns a text and a few options into a centred modal dialog, runs it and hands back the command
 * that ended it. Both boxes work out their size first, then insert their controls, put the focus
 * on the first one and only then call ExecView. The dialog belongs to a local pointer and is gone
 * on return, so results are read before that. Without an application or a desktop nothing is
 * built.
 */
#include "ui/message_box.h"

#include <algorithm>
#include <memory>

#include "ui/dialogs.h"
#include "ui/program.h"

namespace torvel {

namespace {

constexpr int kMinWidth = 40;
constexpr int kMaxWidth = 76;
constexpr int kMinTextRows = 3;
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

const char* TitleOf(uint16_t options) {
  switch (options & 0x03) {
    case mfError:
      return "Error";
    case mfInformation:
      return "Information";
    case mfConfirmation:
      return "Confirm";
    default:
      return "Warning";
  }
}

struct ButtonKind {
  uint16_t Flag;
  const char* Title;
  uint16_t Command;
};

// MessageBox walks this table from top to bottom, so moving a row moves its button and can change
// which one Enter presses.
constexpr ButtonKind kButtons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

// Counts the longest stretch between breaks. Character 3 takes no column on the screen and is left
// out; CR LF just resets the count twice.
int LongestLine(std::string_view text) {
  int longest = 0;
  int current = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      current = 0;
    } else if (c != 3) {
      longest = std::max(longest, ++current);
    }
  }
  return longest;
}

}  // namespace

uint16_t MessageBox(std::string_view text, uint16_t options) {
  if (!Application || !DeskTop)
    return cmCancel;
  std::vector<const ButtonKind*> buttons;
  for (const ButtonKind& kind : kButtons)
    if (options & kind.Flag)
      buttons.push_back(&kind);
  // Gaps lie only between buttons, hence one less: three buttons take 3 * 12 - 2 = 34 columns.
  const int buttonRow =
      static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) -
      kButtonGap;
  // Six columns go to the frame and margins, three a side. A 28-character text with one button
  // asks for 34 and gets the minimum of 40; a 100-character line is held at 76 and wraps at 70.
  const int width = std::clamp(std::max(LongestLine(text), buttonRow) + 6,
                               kMinWidth, kMaxWidth);
  const int textWidth = width - 6;
  const int maxRows = DeskTop->Size.Y - 6;
  // std::clamp needs an upper bound that is not below the lower one, so the inner max covers a
  // very low desktop. A 23-row desktop allows 17 text rows.
  const int rows =
      std::clamp(static_cast<int>(WrapStaticText(text, textWidth).size()),
                 kMinTextRows, std::max(maxRows, kMinTextRows));
  const int height = rows + 6;

  auto dialog =
      std::make_unique<TDialog>(TRect(0, 0, width, height), TitleOf(options));
  dialog->Options |= ofCentered;
  dialog->Insert(std::make_unique<TStaticText>(
      TRect(3, 2, 3 + textWidth, 2 + rows), std::string(text)));
  int x = (width - buttonRow) / 2;
  bool first = true;
  for (const ButtonKind* kind : buttons) {
    dialog->Insert(std::make_unique<TButton>(
        TRect(x, height - 3, x + kButtonWidth, height - 1), kind->Title,
        kind->Command, first ? bfDefault : bfNormal));
    x += kButtonWidth + kButtonGap;
    first = false;
  }
  dialog->SelectNext(false);
  return Application->ExecView(*dialog);
}

uint16_t InputBox(std::string_view title, std::string_view label,
                  std::string& text, int limit, bool masked) {
  if (!Application || !DeskTop)
    return cmCancel;
  const int labelWidth = CStrLen(label);
  const int width = std::clamp(labelWidth + 40, 60, kScreenColumns - 2);
  auto dialog =
      std::make_unique<TDialog>(TRect(0, 0, width, 8), std::string(title));
  dialog->Options |= ofCentered;
  const int inputX = 4 + labelWidth;
  // The dialog owns the input line; this pointer is good only while the dialog lives.
  auto* line = dialog->Insert(
      std::make_unique<TInputLine>(TRect(inputX, 2, width - 3, 3), limit));
  line->Masked = masked;
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, inputX, 3),
                                          std::string(label), line));
  const int buttonsX = width / 2 - kButtonWidth - 1;
  dialog->Insert(std::make_unique<TButton>(
      TRect(buttonsX, 5, buttonsX + kButtonWidth, 7), "O~K~", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(
      TRect(buttonsX + kButtonWidth + kButtonGap, 5,
            buttonsX + 2 * kButtonWidth + kButtonGap, 7),
      "Cancel", cmCancel, bfNormal));
  dialog->SelectNext(false);

  std::vector<uint8_t> data(line->DataSize(), 0);
  // The record is a length byte followed by the characters, so a start text longer than its size
  // less one is cut.
  const std::size_t n = std::min(text.size(), data.size() - 1);
  data[0] = static_cast<uint8_t>(n);
  std::copy_n(text.begin(), n, data.begin() + 1);
  line->SetData(data);
  const uint16_t command = Application->ExecView(*dialog);
  if (command != cmCancel)
    text = line->Data;
  return command;
}

}  // namespace torvel
