/*
 * Cleans the contents file in the current directory in three passes: entries whose file is gone,
 * then one entry of a name that stands there twice, then entries without a description. Each pass
 * reads the contents file anew and so builds on what the pass before it wrote. Descriptions come
 * from FILE_ID.DIZ, or else from the file's name or its module title. The unpacker runs between
 * reading and writing an entry, so the result is written back by comparing the old bytes, not by
 * position alone. ESC in the second pass also skips the third.
 */
#include "console/reorg/contents_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "console/reorg/reorg_screen.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/text_file.h"
#include "platform/exec/dos_program.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr const char* kDescriptionFile = "FILE_ID.DIZ";
constexpr std::size_t kDescriptionWidth = 40;
constexpr std::size_t kModuleTitleBytes = 20;

// Only the first three lines count: an entry with text from the fourth line on is still described
// anew.
bool HasNoDescription(const TFileEntry& entry) {
  return entry.Description[0].Empty() && entry.Description[1].Empty() &&
         entry.Description[2].Empty();
}

// Compares the whole record, so a difference in any field counts as a change made meanwhile.
bool SameBytes(const TFileEntry& a, const TFileEntry& b) {
  return std::memcmp(&a, &b, sizeof(TFileEntry)) == 0;
}

// The names of the entries whose file is gone; empty request names are
// filled on the way.  "TXMP.TVL" always ends the list: an entry of that
// name stands for the old work file of this check, never for a file.
std::vector<std::string> FindGoneEntries(ReorgRun& run,
                                         std::vector<TFileEntry>& entries,
                                         bool& changed) {
  // Holds one item per entry, not per name: A.ZIP entered twice without a file stands here twice,
  // and the caller removes one entry for each.
  std::vector<std::string> gone;
  for (TFileEntry& entry : entries) {
    const std::string name = entry.FileName.Get();
    ShowReorgLine("Check: " + name);
    if (entry.RequestName.Empty()) {
      entry.RequestName = name;
      changed = true;
    }
    if (!EntryFileExists(name)) {
      run.Report.WriteLine("- " + PadRight(name, 50) +
                           " existiert nicht mehr. Wurde Datei gelöscht."_cp);
      gone.push_back(name);
    }
  }
  gone.push_back("TXMP.TVL");
  return gone;
}

void RemoveGoneEntries(ReorgRun& run) {
  ChangeRecordsLocked<TFileEntry>(
      kContentsFileName, [&](std::vector<TFileEntry>& entries) {
        bool changed = false;
        // The walk over the entries is finished before the first one is removed; erasing during
        // the walk would invalidate its iterator. By then `changed` may already be true from a
        // filled request name.
        for (const std::string& name : FindGoneEntries(run, entries, changed)) {
          if (RemoveFirstEntryNamed(entries, name))
            changed = true;
          ShowReorgLine("Lösche "_cp + name);
        }
        return changed;
      });
}

// False when ESC stopped it.
bool RemoveDuplicateEntries(ReorgRun& run) {
  std::vector<TFileEntry> entries = ReadContentEntries(kContentsFileName);
  // The names are copied because the loop below erases from `entries`.
  std::vector<std::string> names;
  for (const TFileEntry& entry : entries)
    names.push_back(entry.FileName.Get());
  for (const std::string& name : names) {
    if (EscapeWaiting())
      return false;
    ShowReorgLine("Prüfe "_cp + name + " ob doppelter Eintrag im Brett...");
    // Counts in the shrinking copy. With A.ZIP, B.ZIP, A.ZIP the first A.ZIP counts two and loses
    // an entry; the later A.ZIP counts one and stays.
    if (!IsDuplicateEntry(entries, name))
      continue;
    run.Report.WriteLine("Doppelter Eintrag im Brett für Datei: "_cp + name +
                         " - ein Eintrag wurde gelöscht!"_cp);
    TFileEntry named = ZeroRecord<TFileEntry>();
    named.FileName = name;
    DeleteContentEntry(named);
    // Keeps the copy in step with the file. Without it the second A.ZIP would count two again and
    // be deleted as well.
    RemoveFirstEntryNamed(entries, name);
  }
  return true;
}

void ReportMissingDescription(ReorgRun& run, const TFileEntry& entry) {
  const std::string block = "█"_cp;
  // The frame is 74 columns wide: 1 + 72 + 1 here, 1 + 1 + 70 + 1 + 1 in the line with the board
  // name.
  run.Report.WriteLine(block + std::string(72, '\xDF') + block);  // ▀
  run.Report.WriteLine(block + " " + PadRight(BoardNameOf(run.Board), 70) +
                       " " + block);
  run.Report.WriteLine(block + std::string(72, '\xDC') + block);  // ▄
  run.Report.WriteLine("-- " + PadRight(entry.FileName.Get(), 12) +
                       " hat keine Beschreibung !");
}

void DescribeUndescribedEntries(ReorgRun& run) {
  const std::vector<TFileEntry> entries = ReadContentEntries(kContentsFileName);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!HasNoDescription(entries[i]))
      continue;
    ReportMissingDescription(run, entries[i]);
    // Works on a copy, since WriteBackEntry needs the untouched entry to find its place again.
    TFileEntry described = entries[i];
    TakeFileDescription(run, described, entries[i].FileName.Get());
    // If another node changed the entry during the unpacking, nothing is written and that node's
    // version stands.
    WriteBackEntry(i, entries[i], described);
    run.Report.WriteLine(std::string(75, '\xC4'));  // ─
  }
}

// Names that reach the unpacker's command line: plain DOS names, and none
// that it could take for an option.
bool MayPassToUnpacker(std::string_view name) {
  return IsPlainDosFileName(name) && name.front() != '-';
}

// GUS.EXE <name> FILE_ID.DIZ in the current directory, its output
// discarded; a missing unpacker gives no description, as a failing one.
void RunUnpacker(const NodeSettings& node, std::string_view name) {
  // A refused name ends like an archive without a description: no FILE_ID.DIZ appears, and the
  // caller falls back on the name.
  if (!MayPassToUnpacker(name))
    return;
  const std::string unpacker =
      std::string(1, NodeDriveOf(node)) + ":\\TORVEL\\PACKER\\GUS.EXE";
  std::optional<FoundProgram> program = FindExactDosProgram(unpacker);
  if (!program)
    return;
  SaveScreen();
  RunDosProgram(*program, {std::string(name), kDescriptionFile},
                OutputRedirection{"/dev/null", false});
  RestoreScreen();
}

// FILE_ID.DIZ as the unpacker left it: a regular file with something in
// it.  A link (an archive member that is one) could make a description of
// any file of the machine, so it counts as none.
bool IsUsableDescriptionFile() {
  auto path = ResolveDosPath(kDescriptionFile);
  if (!path || !path->Exists)
    return false;
  struct stat info {};
  // lstat examines the link itself; stat would follow it and report a regular file.
  return lstat(path->Host.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size > 0;
}

void ReadDescriptionLines(TFileEntry& entry) {
  auto reader = TextReader::Open(kDescriptionFile);
  if (!reader)
    RaiseRunTimeError(reader.Error(), kDescriptionFile);
  std::string line;
  // Sets every line, also past the end of the file, so no older text remains below a short
  // description. Lines are cut to 40 characters.
  for (auto& description : entry.Description)
    description = reader->ReadLine(line, kDescriptionWidth) ? line : "";
}

bool TakeDescriptionFile(TFileEntry& entry) {
  // Decided before the file is deleted below. The deletion happens either way, so an empty file or
  // a link does not stay in the board's directory.
  const bool usable = IsUsableDescriptionFile();
  if (usable)
    ReadDescriptionLines(entry);
  DeleteFileIfExists(kDescriptionFile);
  return usable;
}

void DescribeFileWithout(ReorgRun& run, TFileEntry& entry,
                         std::string_view name) {
  const std::string text(name);
  // This also keeps the entry from counting as undescribed in the next check. Rule files and
  // modules replace it below; other names keep it, along with their remaining lines.
  entry.Description[0] = "Keine DIZ vorhanden !!";
  run.Report.WriteLine(" -> Beschreibung nicht vorhanden. (FILE_ID.DIZ)");
  // Matches upper case only, so "net.rul" keeps the general text, while the module test below
  // takes either case.
  if (text.find(".RUL") != std::string::npos) {
    run.Report.WriteLine("Dateibeschreibung aus " + text + " übernommen."_cp);
    entry.Description[0] = text + ": fidokompatibles Netz";
    entry.Description[1] = "RULES/REGELN für dieses Brett"_cp;
  }
  if (UpperCaseText(text).find(".MOD") != std::string::npos) {
    run.Report.WriteLine("Dateibeschreibung aus " + text + " übernommen."_cp);
    entry.Description[0] = text + ":";
    entry.Description[1] = ReadModuleTitle(text);
  }
}

}  // namespace

bool IsDuplicateEntry(const std::vector<TFileEntry>& entries,
                      std::string_view name) {
  return std::count_if(entries.begin(), entries.end(),
                       [&](const TFileEntry& entry) {
                         return entry.FileName == name;
                       }) == 2;
}

void CheckBoardEntries(ReorgRun& run) {
  if (!FileExists(kContentsFileName))
    return;
  // Goes first, so that a pair without a file is reported as gone rather than as a duplicate, and
  // the unpacker is not started for it.
  RemoveGoneEntries(run);
  if (RemoveDuplicateEntries(run))
    DescribeUndescribedEntries(run);
}

void TakeFileDescription(ReorgRun& run, TFileEntry& entry,
                         std::string_view name) {
  // A FILE_ID.DIZ left from before would otherwise be taken as the description of this file.
  DeleteFileIfExists(kDescriptionFile);
  // Written without a line end, as the outcome continues the same line.
  run.Report.Write(PadRight(name, 8) + " wird nach FILE_ID.DIZ durchsucht...");
  RunUnpacker(run.Node, name);
  if (TakeDescriptionFile(entry))
    run.Report.WriteLine(" -> FILE_ID.DIZ wurde gefunden und übernommen."_cp);
  else
    DescribeFileWithout(run, entry, name);
}

std::string ReadModuleTitle(std::string_view name) {
  // A missing file yields a text that can stand as the description; a file that exists but cannot
  // be opened raises a run-time error.
  if (!EntryFileExists(name))
    return "(keine Beschreibung im MOD-File gefunden)";
  auto file = DosFile::Open(name, OpenMode::kRead);
  if (!file)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(name));
  // The cast in the replacement below matters: where char is signed, bytes from 0x80 up would be
  // negative and turn into blanks too.
  std::string title = file->Read(kModuleTitleBytes);
  // Module titles are padded with NUL bytes, which no caller's screen
  // should get.
  std::replace_if(
      title.begin(), title.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  // Trimming works on the padding because the NUL bytes are blanks by now: "tune" and 16 NUL bytes
  // give "TUNE".
  return TrimRight(UpperCaseText(title));
}

bool WriteBackEntry(std::size_t index, const TFileEntry& before,
                    const TFileEntry& after) {
  bool written = false;
  ChangeRecordsLocked<TFileEntry>(
      kContentsFileName, [&](std::vector<TFileEntry>& entries) {
        auto place = entries.end();
        // Example: the entry was read at index 4 and another node then removed the one at index 1.
        // Index 4 now holds other bytes or lies past the end, and the search finds the entry at 3.
        if (index < entries.size() && SameBytes(entries[index], before))
          place = entries.begin() + static_cast<std::ptrdiff_t>(index);
        else
          place = std::find_if(entries.begin(), entries.end(),
                               [&](const TFileEntry& entry) {
                                 return SameBytes(entry, before);
                               });
        if (place == entries.end())
          return false;
        *place = after;
        written = true;
        return true;
      });
  return written;
}

}  // namespace torvel
