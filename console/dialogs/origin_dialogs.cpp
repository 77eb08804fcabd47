// The mailbox origin, the database areas of TVLDB.MEN and the about box.
#include <memory>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_support.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

constexpr const char* kDatabaseMenuFile = "TVLDB.MEN";
constexpr int kDatabaseLines = 24;
constexpr std::size_t kDatabaseLineLength = 36;

#pragma pack(push, 1)
struct DatabaseAreasData {
  PascalString<36> Lines[kDatabaseLines];
};
#pragma pack(pop)
static_assert(IsRecordImage<DatabaseAreasData, 24 * 37>);

std::unique_ptr<TDialog> MakeOriginDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(2, 4, 76, 14), "Origin:");
  for (int row = 1; row <= 6; ++row)
    dialog->Insert(
        std::make_unique<TInputLine>(TRect(1, row, 73, row + 1), 70));
  dialog->Insert(std::make_unique<TButton>(TRect(1, 7, 16, 9), "~S~peichern",
                                           cmOK, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(58, 7, 73, 9), "~A~bbrechen",
                                           cmCancel, bfNormal));
  dialog->SelectNext(false);
  return dialog;
}

std::vector<std::string> ReadDatabaseLines() {
  std::vector<std::string> lines;
  if (auto read = ReadTextLines(kDatabaseMenuFile, kDatabaseLineLength))
    lines = std::move(*read);
  lines.resize(kDatabaseLines);
  return lines;
}

std::unique_ptr<TDialog> MakeDatabaseAreasDialog() {
  auto dialog =
      std::make_unique<TDialog>(TRect(0, 2, 80, 20), "Datenbank-Bereiche");
  TInputLine* first = nullptr;
  for (int i = 0; i < kDatabaseLines; ++i) {
    const int row = 2 + i % 12;
    const TRect bounds =
        i < 12 ? TRect(1, row, 39, row + 1) : TRect(40, row, 78, row + 1);
    auto* line = dialog->Insert(std::make_unique<TInputLine>(
        bounds, static_cast<int>(kDatabaseLineLength)));
    if (!first)
      first = line;
  }
  dialog->Insert(std::make_unique<TLabel>(TRect(1, 1, 21, 2),
                                          "~F~elder: (Hauptmenü)"_cp, first));
  // The one button cancels: the lines are taken however the dialog ends.
  dialog->Insert(std::make_unique<TButton>(TRect(33, 15, 45, 17), "~W~eiter",
                                           cmCancel, bfNormal));
  dialog->SelectNext(false);
  return dialog;
}

// The list of TVLDB.MEN: the lines numbered from 1, fitted to 74 columns.
std::vector<std::string> DatabaseMenuEntries(
    const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < lines.size(); ++i)
    entries.push_back(PadRight(
        PadLeft(std::to_string(i + 1), 3) + ". " + lines[i].substr(0, 78), 74));
  return entries;
}

ListChoice RunDatabaseMenuList(const std::vector<std::string>& lines,
                               int32_t focused) {
  auto dialog = std::make_unique<TDialog>(TRect(1, 3, 79, 20), "DATENBANK:");
  dialog->Insert(std::make_unique<TStaticText>(
      TRect(2, 1, 76, 2), " Hauptmenü-Einträge bearbeiten"_cp));
  auto* bar =
      dialog->Insert(std::make_unique<TScrollBar>(TRect(76, 2, 77, 12)));
  auto* list =
      dialog->Insert(std::make_unique<TListBox>(TRect(2, 2, 76, 12), bar));
  list->NewList(DatabaseMenuEntries(lines));
  list->FocusItemNum(focused);
  dialog->Insert(std::make_unique<TButton>(TRect(2, 13, 16, 15), "Bearbeiten",
                                           cmOK, bfNormal));
  dialog->Insert(std::make_unique<TButton>(TRect(29, 13, 43, 15), "Abbbrechen",
                                           cmCancel, bfNormal));
  dialog->SelectNext(false);
  return ExecListDialog(std::move(dialog), list);
}

}  // namespace

void EditOrigin(TOriginRecord& origin) {
  origin = ZeroRecord<TOriginRecord>();
  if (!ReadOriginFile(kOriginFileName, origin) &&
      WriteOriginFile(kOriginFileName, origin) != kDosOk)
    ShowWriteError(kOriginFileName);
  std::unique_ptr<TView> view =
      Application ? Application->ValidView(MakeOriginDialog()) : nullptr;
  if (view) {
    auto* dialog = static_cast<TDialog*>(view.get());
    dialog->SetRecord(origin);
    dialog->HelpCtx = 51;
    if (Application->ExecView(*dialog) == cmOK)
      dialog->GetRecord(origin);
  }
  view.reset();
  if (WriteOriginFile(kOriginFileName, origin) != kDosOk)
    ShowWriteError(kOriginFileName);
}

void EditDatabaseAreas() {
  if (!FileExists(kDatabaseMenuFile) &&
      WriteFileAtomic(kDatabaseMenuFile, "") != kDosOk) {
    ShowWriteError(kDatabaseMenuFile);
    return;
  }
  const std::vector<std::string> lines = ReadDatabaseLines();
  DatabaseAreasData data = ZeroRecord<DatabaseAreasData>();
  for (int i = 0; i < kDatabaseLines; ++i)
    data.Lines[i].Set(lines[static_cast<std::size_t>(i)]);
  std::unique_ptr<TView> view =
      Application ? Application->ValidView(MakeDatabaseAreasDialog()) : nullptr;
  if (!view)
    return;
  auto* dialog = static_cast<TDialog*>(view.get());
  dialog->SetRecord(data);
  Application->ExecView(*dialog);
  dialog->GetRecord(data);
  view.reset();
  std::vector<std::string> out;
  for (const auto& line : data.Lines)
    out.push_back(line.Get());
  if (WriteTextFileAtomic(kDatabaseMenuFile, out) != kDosOk)
    ShowWriteError(kDatabaseMenuFile);
}

void ShowDatabaseMenu() {
  if (!Application)
    return;
  if (!FileExists(kDatabaseMenuFile)) {
    if (StatusLine)
      StatusLine->ShowNotice("Bitte erst das Hauptmenü bearbeiten..."_cp);
    SleepMilliseconds(2000);
    if (StatusLine)
      StatusLine->DrawView();
    return;
  }
  int32_t focused = 0;
  for (;;) {
    std::vector<std::string> lines;
    if (auto read = ReadTextLines(kDatabaseMenuFile))
      lines = std::move(*read);
    const ListChoice choice = RunDatabaseMenuList(lines, focused);
    if (choice.Command != cmOK)
      return;
    focused = choice.Selected;
    if (focused < 0 || static_cast<std::size_t>(focused) >= lines.size())
      continue;
    // "Bearbeiten" edits the chosen entry of the main menu in place.
    std::string text =
        lines[static_cast<std::size_t>(focused)].substr(0, kDatabaseLineLength);
    if (InputBox("DATENBANK:", "Eintrag:", text,
                 static_cast<int>(kDatabaseLineLength)) != cmOK)
      continue;
    lines[static_cast<std::size_t>(focused)] = text;
    if (WriteTextFileAtomic(kDatabaseMenuFile, lines) != kDosOk)
      ShowWriteError(kDatabaseMenuFile);
  }
}

void ShowAboutBox(std::string_view port, std::string_view programPath) {
  if (!Application)
    return;
  auto dialog =
      std::make_unique<TDialog>(TRect(10, 4, 70, 18), "Über TORVEL"_cp);
  dialog->Insert(std::make_unique<TStaticText>(
      TRect(2, 2, 58, 10),
      "\x03TORVEL V1.00\r\r\x03Mailbox-System mit Netz-Anbindung\r"
      "\x03Konsole des Sysops\r\r\x03Programm: "_cp +
          std::string(programPath) + "\r\x03" +
          "Aktueller Port: " + std::string(port)));
  dialog->Insert(std::make_unique<TButton>(TRect(24, 11, 36, 13), "~O~K", cmOK,
                                           bfDefault));
  dialog->SelectNext(false);
  Application->ExecuteDialog(std::move(dialog));
}

}  // namespace torvel
