// Commands over the whole board list: the branch list, the removal of the
// net boards and the global settings of net boards and of a branch.  Only
// the board records change; directories and messages stay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/text_routines.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_support.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/record_file.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

constexpr uint16_t kKeepNetBoardBits = (1u << 2) | (1u << 5);

// What the global-setting dialogs exchange, in the order of their lines.
#pragma pack(push, 1)
struct NetBoardSettings {
  PascalString<1> ContentLevel;
  PascalString<1> WriteLevel;
  PascalString<1> ReadLevel;
  PascalString<2> DeleteDays;
  PascalString<20> Manager;
};
struct BranchSettings {
  PascalString<40> Branch;
  NetBoardSettings Common;
  PascalString<50> Area;
};
#pragma pack(pop)
static_assert(IsRecordImage<NetBoardSettings, 2 + 2 + 2 + 3 + 21>);
static_assert(IsRecordImage<BranchSettings, 41 + 30 + 51>);

void Notice(std::string_view text) {
  if (StatusLine)
    StatusLine->ShowNotice(text);
}

// The name test of a branch: the board's name begins with it, without
// regard to case.
bool BelongsToBranch(const TBoardRecord& board, std::string_view branch) {
  const std::string name = UpperCaseText(BoardNameOf(board));
  const std::string prefix = UpperCaseText(branch);
  return name.compare(0, prefix.size(), prefix) == 0;
}

std::vector<TBoardRecord> RecordsOf(const std::string& bytes) {
  std::vector<TBoardRecord> boards;
  for (std::size_t at = 0; at + sizeof(TBoardRecord) <= bytes.size();
       at += sizeof(TBoardRecord))
    boards.push_back(RecordFromBytes<TBoardRecord>(
        std::string_view(bytes).substr(at, sizeof(TBoardRecord))));
  return boards;
}

// Changes the boards of `boardFile` under its lock: `change` says for
// each record whether it stays, and may alter it.  Bytes behind the last
// whole record stay where they were.
bool RewriteBoards(std::string_view boardFile,
                   const std::function<bool(TBoardRecord&)>& change) {
  auto lock = FileLock::Acquire(boardFile, LockMode::kMustExist);
  if (!lock) {
    ShowErrorBox("Datei "_cp + std::string(boardFile) +
                 " nicht gefunden !!"_cp);
    return false;
  }
  const std::string bytes = lock->ReadContents();
  const std::size_t whole =
      bytes.size() / sizeof(TBoardRecord) * sizeof(TBoardRecord);
  std::string out;
  for (TBoardRecord& board : RecordsOf(bytes))
    if (change(board))
      out += RecordToBytes(board);
  out += bytes.substr(whole);
  if (lock->Replace(out) != kDosOk) {
    ShowWriteError(boardFile);
    return false;
  }
  return true;
}

bool IsLevelText(const PascalString<1>& level) {
  return level.Empty() || IsDigit(level.Chars[0]);
}

// Levels from 0 to 9 and days as digits: a letter would be stored as
// level 0 and open the boards to callers not yet admitted.
bool SettingsValid(const NetBoardSettings& settings) {
  if (!IsLevelText(settings.ContentLevel) ||
      !IsLevelText(settings.WriteLevel) || !IsLevelText(settings.ReadLevel)) {
    ShowErrorBox("Level bitte als Ziffer 0 bis 9 eingeben !!");
    return false;
  }
  if (!settings.DeleteDays.Empty() && !IsAllDigits(settings.DeleteDays.Get())) {
    ShowErrorBox("Lösch-Tage bitte als Zahl eingeben !!"_cp);
    return false;
  }
  return true;
}

void ApplySettings(const NetBoardSettings& settings, TBoardRecord& board) {
  if (!settings.ContentLevel.Empty())
    board.ContentLevel =
        static_cast<uint8_t>(settings.ContentLevel.Chars[0] - '0');
  if (!settings.WriteLevel.Empty())
    board.WriteLevel = static_cast<uint8_t>(settings.WriteLevel.Chars[0] - '0');
  if (!settings.ReadLevel.Empty())
    board.ReadLevel = static_cast<uint8_t>(settings.ReadLevel.Chars[0] - '0');
  if (!settings.DeleteDays.Empty())
    board.DeleteDays = settings.DeleteDays.Get();
  if (!settings.Manager.Empty())
    board.Manager = settings.Manager.Get();
}

// The five common lines from dialog row `top` on.
void InsertCommonLines(TDialog& dialog, int top) {
  const struct {
    std::string Label;
    int Width;
    int Length;
  } lines[] = {{"~I~nhalt-Level.......:", 3, 1},
               {"~S~chreib-Level......:", 3, 1},
               {"~L~ese-Level.........:", 3, 1},
               {"L~ö~sch-Tage.........:"_cp, 4, 2},
               {"~V~erwalter..........:", 22, 20}};
  int row = top;
  for (const auto& line : lines) {
    auto* input = dialog.Insert(std::make_unique<TInputLine>(
        TRect(23, row, 23 + line.Width, row + 1), line.Length));
    dialog.Insert(std::make_unique<TLabel>(TRect(1, row, 22, row + 1),
                                           line.Label, input));
    ++row;
  }
}

void InsertStartButtons(TDialog& dialog) {
  dialog.Insert(std::make_unique<TButton>(TRect(47, 4, 58, 6), "Sta~r~t", cmOK,
                                          bfNormal));
  dialog.Insert(std::make_unique<TButton>(TRect(43, 6, 58, 8), "~A~bbrechen",
                                          cmCancel, bfNormal));
  dialog.SelectNext(false);
}

// Runs the dialog until its data is valid or it was cancelled.
template <typename Data>
bool AskSettings(const std::function<std::unique_ptr<TDialog>()>& make,
                 Data& data, const std::function<bool(const Data&)>& valid) {
  data = ZeroRecord<Data>();
  for (;;) {
    std::unique_ptr<TView> view =
        Application ? Application->ValidView(make()) : nullptr;
    if (!view)
      return false;
    auto* dialog = static_cast<TDialog*>(view.get());
    dialog->SetRecord(data);
    const uint16_t command = Application->ExecView(*dialog);
    dialog->GetRecord(data);
    view.reset();
    if (command != cmOK)
      return false;
    if (valid(data))
      return true;
  }
}

}  // namespace

void WriteBoardBranchList() {
  std::string branch;
  if (InputBox("Bretter-Liste erstellen", "Brettzweig:", branch, 50) != cmOK)
    return;
  auto boards = ReadAllRecords<TBoardRecord>(kBoardFileName);
  if (!boards) {
    ShowErrorBox("Datei "_cp + std::string(kBoardFileName) +
                 " nicht gefunden !!"_cp);
    return;
  }
  std::vector<std::string> lines;
  for (const TBoardRecord& board : boards->Records)
    if (BelongsToBranch(board, branch))
      lines.push_back(BoardNameOf(board));
  const std::size_t count = lines.size();
  lines.emplace_back();
  lines.push_back("GESAMT: " + std::to_string(count) + " Bretter");
  if (WriteTextFileAtomic("BRETTER.TXT", lines) != kDosOk) {
    ShowWriteError("BRETTER.TXT");
    return;
  }
  OpenTextViewer("BRETTER.TXT");
}

void DeleteNetBoards() {
  // One key would otherwise remove every unprotected net board for good.
  if (MessageBox("\x03"
                 "Alle NET-Bretter ohne Schalter 3 oder 6 löschen ?"_cp,
                 mfConfirmation | mfOKCancel) != cmOK)
    return;
  Notice("Lösche Netz-Bretter..."_cp);
  RewriteBoards(kBoardFileName, [](TBoardRecord& board) {
    const bool drop = board.Kind == kBoardNet &&
                      (board.Switches.Get() & kKeepNetBoardBits) == 0;
    if (drop)
      Notice("Lösche: "_cp + BoardNameOf(board));
    return !drop;
  });
  if (Application)
    Application->Redraw();
}

void SetNetBoardsGlobally(const NodeSettings& node) {
  NetBoardSettings settings;
  const bool go = AskSettings<NetBoardSettings>(
      [] {
        auto dialog = std::make_unique<TDialog>(
            TRect(7, 3, 67, 15), "Globales setzen von NET-Brettern");
        InsertCommonLines(*dialog, 5);
        InsertStartButtons(*dialog);
        return dialog;
      },
      settings, SettingsValid);
  if (go)
    RewriteBoards(ProgramFileOf(node, kBoardFileName),
                  [&](TBoardRecord& board) {
                    if (board.Kind == kBoardNet) {
                      Notice("Update NET-Brett: " + BoardNameOf(board));
                      ApplySettings(settings, board);
                    }
                    return true;
                  });
  if (Application)
    Application->Redraw();
}

void SetBoardsGlobally(const NodeSettings& node) {
  BranchSettings settings;
  const bool go = AskSettings<BranchSettings>(
      [] {
        auto dialog = std::make_unique<TDialog>(TRect(7, 3, 67, 18),
                                                "Globales setzen von Brettern");
        auto* branch = dialog->Insert(
            std::make_unique<TInputLine>(TRect(16, 2, 58, 3), 40));
        dialog->Insert(std::make_unique<TLabel>(TRect(1, 2, 15, 3),
                                                "~B~rett-Zweig.:", branch));
        InsertCommonLines(*dialog, 5);
        auto* area = dialog->Insert(
            std::make_unique<TInputLine>(TRect(23, 10, 45, 11), 50));
        dialog->Insert(std::make_unique<TLabel>(
            TRect(1, 10, 22, 11), "Bereich..............:", area));
        InsertStartButtons(*dialog);
        return dialog;
      },
      settings,
      [](const BranchSettings& s) {
        // An empty branch would select every board of the box.
        if (Trim(s.Branch.Get()).empty()) {
          ShowErrorBox("Bitte einen Brett-Zweig angeben !!");
          return false;
        }
        return SettingsValid(s.Common);
      });
  if (go)
    RewriteBoards(ProgramFileOf(node, kBoardFileName),
                  [&](TBoardRecord& board) {
                    if (BelongsToBranch(board, settings.Branch.Get())) {
                      Notice("Update Brett: " + BoardNameOf(board));
                      ApplySettings(settings.Common, board);
                      if (!settings.Area.Empty())
                        board.Area = settings.Area.Get();
                    }
                    return true;
                  });
  if (Application)
    Application->Redraw();
}

}  // namespace torvel
