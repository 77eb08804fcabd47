/*
 * Matches the files in the current directory against the entries of its contents file.
 * ScanFileBoard takes the directory listing, lets TreatmentOf sort each name, and passes the real
 * board files to ScanFile, which either counts the matching entry or has EnterFile append a new
 * one. ContentsView is the copy of the contents file shared by all lookups of one scan; it is read
 * again when the size on disk shows that someone else has written. File names carry no path, so
 * the board's directory must stay the current one throughout.
 */
#include "console/reorg/file_board_scan.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/text_routines.h"
#include "console/reorg/contents_check.h"
#include "console/reorg/reorg_screen.h"
#include "mail/board_contents.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/find_files.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kYellow = 14;
constexpr int64_t kEntrySize = static_cast<int64_t>(sizeof(TFileEntry));

// Found anywhere in a name: 100000.TMP goes because it contains "00000.", while BATCH.ZIP stays
// because it has no ".BAT".
constexpr std::array<std::string_view, 3> kDeletedParts = {"TVLMRK.", ".BAT",
                                                           "00000."};
// Compared as whole names, hence REPOLL both with and without the dot.
constexpr std::array<std::string_view, 16> kDeletedNames = {
    "TORVEL.MRK", "TEMP.TMP",    "TEMP.TVL",    "REPOLL.",
    "REPOLL",     "TVL-BOX.TMP", "LISTE.TVL",   "CHECK.OK",
    "FEHLER.TXT", "TORVEL.VER",  "FILE_ID.DIZ", "REPOLL.DAT",
    "POLL.DAT",   "SYSOP.TVL",   "TXMP.TVL",    "AUTOREOR.TVL"};
// "." and ".." are listed so that directory links from the search are not entered as files.
constexpr std::array<std::string_view, 8> kKeptNames = {
    "SCREEN.ANS",   "PASSWORT.ANS", "TORVEL.TVL", "TVLMAIL.TVL",
    "SMARTCHK.CPS", "FILES.TVL",    ".",          ".."};

template <std::size_t N>
bool IsOneOf(std::string_view name,
             const std::array<std::string_view, N>& names) {
  for (std::string_view candidate : names)
    if (name == candidate)
      return true;
  return false;
}

// The scan's view of the contents file: the entries as it read or wrote
// them, and the size the file has when nobody else wrote to it.
struct ContentsView {
  std::vector<TFileEntry> Entries;
  int64_t ExpectedSize = 0;

  // The size is taken from the file, not worked out from the number of entries, so a cut-off entry
  // at the end does not look like somebody's write.
  void Read() {
    Entries = ReadContentEntries(kContentsFileName);
    ExpectedSize = GetDosFileInfo(kContentsFileName).Size;
  }
  // Appended entries show up here; an entry overwritten in place leaves the size as it was.
  bool ChangedOnDisk() const {
    return GetDosFileInfo(kContentsFileName).Size != ExpectedSize;
  }
};

// A size that is no number adds nothing to the bytes, but the file still counts.
void CountEntry(ReorgRun& run, const TFileEntry& entry) {
  run.Totals.Files += 1;
  run.Totals.FileBytes += TextToReal(entry.SizeText.Get());
}

// Counts without repairing or writing anything.
void CountContentsFileOnly(ReorgRun& run) {
  for (const TFileEntry& entry : ReadContentEntries(kContentsFileName)) {
    CountEntry(run, entry);
    ShowReorgTotals(run.Totals);
  }
}

void ReportEntryRepair(ReorgRun& run, const TFileEntry& entry,
                       std::string_view text) {
  run.Report.WriteLine("- " + PadRight(entry.FileName.Get(), 12) +
                       PadRight(text, 60));
}

void SetToNow(TFileEntry& entry) {
  entry.UploadDate = GetDateText();
  entry.UploadTime = GetTimeText(true);
}

// The repairs every entry read on the way gets; true when it changed.
bool RepairEntry(ReorgRun& run, TFileEntry& entry) {
  bool changed = false;
  const std::string sysop = run.Node.Setup.SysopName.Get();
  // NewEntryFor writes this same name, so an entry made by the scan gets the sysop's name as soon
  // as a later lookup passes over it.
  if (entry.Uploader == "SYSTEM") {
    ReportEntryRepair(run, entry, " UPLOADER=SYSTEM. Jetzt -> " + sysop);
    entry.Uploader = sysop;
    changed = true;
  }
  // Not DD.MM.YYYY: also a date cut short or left empty, whose day number
  // would mean nothing (an entry dated "1.1.1997  " is one of them).
  if (!IsReadableDate(entry.UploadDate.Get())) {
    ReportEntryRepair(
        run, entry,
        " hat besitzt ein falsches Upload-Datum. Auf HEUTE korregiert !");
    SetToNow(entry);
    changed = true;
  }
  if (IsLaterThanToday(entry.UploadDate.Get())) {
    ReportEntryRepair(
        run, entry,
        " hat besitzt ein falsches Upload-Datum. Eintrag korregiert !");
    SetToNow(entry);
    changed = true;
  }
  return changed;
}

// Reads the entries from the first until one names `fileName`, repairing
// each on the way; the matching entry's place.
std::optional<std::size_t> LookUp(ReorgRun& run, ContentsView& view,
                                  const std::string& fileName) {
  for (std::size_t i = 0; i < view.Entries.size(); ++i) {
    TFileEntry& entry = view.Entries[i];
    // Handed over with the index, since after another node's append the place in the view may
    // differ from the place in the file.
    const TFileEntry before = entry;
    if (RepairEntry(run, entry))
      WriteBackEntry(i, before, entry);
    // Tested after the repair, so the matching entry is repaired too, while those behind it stay
    // unread.
    if (TrimRight(entry.FileName.Get()) == fileName)
      return i;
  }
  return std::nullopt;
}

TFileEntry NewEntryFor(const std::string& fileName) {
  TFileEntry entry = ZeroRecord<TFileEntry>();
  entry.Uploader = "SYSTEM";
  entry.FileName = TrimRight(fileName);
  entry.UploadDate = GetDateText();
  entry.SizeText = LongintToText(GetFileSize(fileName));
  entry.UploadTime = GetTimeText(true);
  entry.Downloads = "0";
  // A first text, which TakeFileDescription may overwrite.
  entry.Description[0] = "Keine Beschreibung vorhanden";
  return entry;
}

void EnterFile(ReorgRun& run, ContentsView& view, const std::string& fileName) {
  run.Report.WriteLine("* " + BoardKindText(run.Board.Kind) + ": " +
                       BoardNameOf(run.Board));
  run.Report.WriteLine("- Datei: " + PadRight(fileName, 12) +
                       " wurde gefunden und eingefügt..."_cp);
  run.Report.WriteLine();
  SaveScreen();
  ShowWaitBox(fileName + " wird neu eingefügt..."_cp);
  // The description is fetched before the entry is appended. An unpacker may run in between, and
  // an upload entered meanwhile then stands in front of this entry.
  TFileEntry entry = NewEntryFor(fileName);
  TakeFileDescription(run, entry, fileName);
  RestoreScreen();
  GetScreen().TextColor(kYellow);
  for (const auto& line : entry.Description)
    if (!line.Empty())
      run.Report.WriteLine("----> " + line.Get());
  run.Report.WriteLine(std::string(76, '\xC4'));
  AppendContentEntry(entry);
  view.Entries.push_back(entry);
  // Grows by this one entry only. If another node appended one during the unpacking, the file is
  // now one entry larger than expected, and the next failed lookup reads it again.
  view.ExpectedSize += kEntrySize;
  run.Board.LastDate = GetDateText();
  run.Board.LastTime = GetTimeText(true);
  // The board is found by its name because its place in the list may have shifted. Both values are
  // copied from run.Board, so the two records agree.
  ChangeStoredBoard(run.Node, BoardNameOf(run.Board), [&](TBoardRecord& b) {
    b.LastDate = run.Board.LastDate.Get();
    b.LastTime = run.Board.LastTime.Get();
  });
}

void ScanFile(ReorgRun& run, ContentsView& view, const std::string& name) {
  std::optional<std::size_t> match = LookUp(run, view, name);
  // An upload may have been entered since the scan read the file: look
  // again before entering the file a second time.
  if (!match && view.ChangedOnDisk()) {
    view.Read();
    match = LookUp(run, view, name);
  }
  if (match)
    CountEntry(run, view.Entries[*match]);
  else
    EnterFile(run, view, name);
}

}  // namespace

// Deletion is decided first, so a name added to kKeptNames must not contain any of kDeletedParts.
BoardFileTreatment TreatmentOf(std::string_view name) {
  for (std::string_view part : kDeletedParts)
    if (name.find(part) != std::string_view::npos)
      return BoardFileTreatment::kDelete;
  if (IsOneOf(name, kDeletedNames))
    return BoardFileTreatment::kDelete;
  if (IsOneOf(name, kKeptNames))
    return BoardFileTreatment::kKeep;
  return BoardFileTreatment::kScan;
}

void ScanFileBoard(ReorgRun& run) {
  CreateEmptyFileWhenMissing(kContentsFileName);
  auto found = FindFiles("*.*");
  if (!found)
    RaiseRunTimeError(found.Error(), "*.*");
  // The listing is complete before anything is deleted or unpacked, so files that appear during
  // the scan are not visited.
  const std::vector<FoundFile> files = std::move(*found);
  ShowReorgLine("Prüfe Eintrag von "_cp + (files.empty() ? "" : files[0].Name));
  // Has to come before the loop: such a board keeps even its work files.
  if (run.Board.SkipFileCheck != 0) {
    CountContentsFileOnly(run);
    return;
  }
  ContentsView view;
  view.Read();
  for (const FoundFile& file : files) {
    switch (TreatmentOf(file.Name)) {
      case BoardFileTreatment::kDelete:
        DeleteFileIfExists(file.Name);
        continue;
      case BoardFileTreatment::kKeep:
        continue;
      case BoardFileTreatment::kScan:
        break;
    }
    ScanFile(run, view, file.Name);
    ShowReorgTotals(run.Totals);
  }
}

}  // namespace torvel
