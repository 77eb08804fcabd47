// The two generic list dialogs: a list of single lines and a list of line
// pairs, each with "Einfügen" at the end and "Löschen" of the selected
// entry.
#include <memory>
#include <string>
#include <vector>

#include "base/text_routines.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_support.h"
#include "console/dialogs/list_file.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

// Has to differ from cmOK, cmCancel and cmHelp, the commands of the other buttons, because the
// editors choose their action by it.
constexpr uint16_t cmDeleteEntry = 13;
constexpr int kEntryLength = 50;

// Only these places vary between the two editors. The buttons are fixed in RunListDialog and reach
// column 70 and row 16, so a narrower or lower Dialog would not hold them.
struct ListLayout {
  TRect Dialog;
  TRect ScrollBar;
  TRect List;
  TRect Label;
};

// One pass of the dialog over the entries.
ListChoice RunListDialog(const ListLayout& layout, std::string_view title,
                         std::string_view label, uint16_t helpContext,
                         std::vector<std::string> entries) {
  auto dialog = std::make_unique<TDialog>(layout.Dialog, std::string(title));
  dialog->Palette = wpCyanWindow;
  // The editors act on the command that ended the dialog, so the delete button has to close it
  // just as the insert button does.
  dialog->EndsOnAnyButton = true;
  auto* bar = dialog->Insert(std::make_unique<TScrollBar>(layout.ScrollBar));
  auto* list = dialog->Insert(std::make_unique<TListBox>(layout.List, bar));
  list->NewList(std::move(entries));
  dialog->Insert(
      std::make_unique<TLabel>(layout.Label, std::string(label), list));
  dialog->Insert(std::make_unique<TButton>(TRect(1, 14, 15, 16),
                                           "~E~infügen"_cp, cmOK, bfNormal));
  dialog->Insert(std::make_unique<TButton>(
      TRect(19, 14, 34, 16), "~L~öschen"_cp, cmDeleteEntry, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(38, 14, 53, 16), "~A~bbrechen",
                                           cmCancel, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(55, 14, 70, 16), "~F1~ Hilfe",
                                           cmHelp, bfNormal));
  dialog->SelectNext(false);
  dialog->HelpCtx = helpContext;
  // Moving the unique_ptr hands over ownership but leaves the dialog where it is, so `list` stays
  // valid for the call.
  return ExecListDialog(std::move(dialog), list);
}

// On false the user has already seen the error box; both editors then stop instead of showing the
// list again.
bool SaveListFile(std::string_view fileName, const ListFile& file) {
  if (WriteListFile(fileName, file) == kDosOk)
    return true;
  ShowWriteError(fileName);
  return false;
}

// Cancelling and confirming an empty line both give an empty text, so callers cannot tell them
// apart and treat both as no entry.
std::string AskEntry(std::string_view title, std::string_view label) {
  std::string answer;
  if (InputBox(title, label, answer, kEntryLength) != cmOK)
    return {};
  return answer;
}

}  // namespace

// Each pass reads the file anew, shows it and carries out at most one change, which is saved at
// once. The loop ends on cancel, on an empty new entry or on a failed write.
void EditTextList(std::string_view fileName, std::string_view title,
                  std::string_view label, uint16_t helpContext) {
  const ListLayout layout{TRect(2, 2, 79, 19), TRect(75, 2, 76, 13),
                          TRect(2, 2, 75, 13), TRect(1, 1, 30, 2)};
  for (;;) {
    ListFile file = ReadListFile(fileName);
    std::vector<std::string> entries;
    std::vector<std::size_t> lineOf;  // the file line of each entry
    for (std::size_t i = 0; i < file.Lines.size(); ++i)
      if (!file.Lines[i].Text.empty()) {
        // Cuts only the text shown; saving writes file.Lines, where the line keeps its full
        // length.
        entries.push_back(file.Lines[i].Text.substr(0, kMaxLineLength));
        lineOf.push_back(i);
      }
    const ListChoice pass =
        RunListDialog(layout, title, label, helpContext, std::move(entries));
    if (pass.Command == cmOK) {
      // An entry of blanks alone becomes empty here and closes the editor.
      const std::string answer = Trim(AskEntry(title, label));
      if (answer.empty())
        return;
      file.AppendLine(answer);
      if (!SaveListFile(fileName, file))
        return;
    } else if (pass.Command == cmDeleteEntry) {
      // In an empty list a Selected of 0 is not below the size 0, so nothing is erased and the
      // dialog opens again.
      if (pass.Selected < 0 ||
          static_cast<std::size_t>(pass.Selected) >= lineOf.size())
        continue;
      file.Lines.erase(file.Lines.begin() +
                       static_cast<std::ptrdiff_t>(
                           lineOf[static_cast<std::size_t>(pass.Selected)]));
      if (!SaveListFile(fileName, file))
        return;
    } else {
      return;
    }
  }
}

void EditTwoColumnList(std::string_view fileName, std::string_view title,
                       std::string_view listLabel, std::string_view firstLabel,
                       std::string_view secondLabel, uint16_t helpContext) {
  const ListLayout layout{TRect(3, 2, 73, 19), TRect(67, 2, 68, 13),
                          TRect(2, 2, 67, 13), TRect(1, 1, 8, 2)};
  for (;;) {
    ListFile file = ReadListFile(fileName);
    std::vector<std::string> entries;
    std::vector<std::size_t> pairOf;  // the first file line of each entry
    // A pair with an empty first line is skipped in the list but still takes its two lines. With
    // "", "x", "B" and "y" only B is shown, and pairOf is {2}.
    for (std::size_t i = 0; i < file.Lines.size(); i += 2) {
      if (file.Lines[i].Text.empty())
        continue;
      // An odd number of lines leaves the last one without a partner; it is shown with an empty
      // second column.
      const std::string second =
          i + 1 < file.Lines.size() ? file.Lines[i + 1].Text : std::string();
      entries.push_back((PadRight(file.Lines[i].Text, 30) + " \xB3 " + second)
                            .substr(0, kMaxLineLength));
      pairOf.push_back(i);
    }
    const ListChoice pass = RunListDialog(layout, title, listLabel, helpContext,
                                          std::move(entries));
    if (pass.Command == cmOK) {
      // Both questions are asked before either answer is checked. If one is empty nothing is
      // stored, and the list is shown again, whereas EditTextList would end.
      const std::string first = AskEntry(title, firstLabel);
      const std::string second = AskEntry(title, secondLabel);
      if (first.empty() || second.empty())
        continue;
      // A first line left alone at the end would pair with the new first
      // line and push every later pair out of step: close it with an
      // empty second line.
      if (file.Lines.size() % 2 == 1)
        file.AppendLine("");
      // With three lines in the file the empty one makes four, so the new pair lands at 4 and 5,
      // where the steps of two find it.
      file.AppendLine(first);
      file.AppendLine(second);
      if (!SaveListFile(fileName, file))
        return;
    } else if (pass.Command == cmDeleteEntry) {
      if (pass.Selected < 0 ||
          static_cast<std::size_t>(pass.Selected) >= pairOf.size())
        continue;
      const std::size_t at = pairOf[static_cast<std::size_t>(pass.Selected)];
      // Both lines of the pair go, which keeps the later pairs at even places. For a lone last
      // line, say `at` 4 of 5 lines, the end is min(6, 5) = 5, so only that line is erased and the
      // range stays within the vector.
      const std::size_t end = std::min(at + 2, file.Lines.size());
      file.Lines.erase(file.Lines.begin() + static_cast<std::ptrdiff_t>(at),
                       file.Lines.begin() + static_cast<std::ptrdiff_t>(end));
      if (!SaveListFile(fileName, file))
        return;
    } else {
      return;
    }
  }
}

}  // namespace torvel
