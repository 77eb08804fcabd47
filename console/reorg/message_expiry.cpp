/*
 * Deletes old messages and brings an index and its body files back into step. TakeExpired rewrites
 * the index under its lock and hands back the records it removed, and the callers delete bodies
 * from that list. DeleteOrphanBodies then removes files that no record names, and DropBodiless
 * removes records that have no file. ExpirePrivateMail runs all of these on the private mails; the
 * two board functions work on the current directory, so the caller must have changed to the
 * board's directory first.
 */
#include "console/reorg/message_expiry.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/config_file.h"
#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/record_access.h"
#include "base/spinner.h"
#include "base/text_routines.h"
#include "console/reorg/reorg_screen.h"
#include "mail/mail_index.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kBlue = 1;
constexpr int kLightGrey = 7;
constexpr int kSpinnerColumn = 47;
constexpr int kSpinnerRow = 12;

// A body younger than this may belong to a message whose record is still
// on its way: writers store the body first and append the record after.
constexpr int64_t kFreshBodyMicros = int64_t{10} * 60 * 1000 * 1000;

// The limit itself counts as expired: on 15.03.2024 a mail of 15.02.2024 is 30 days old and goes
// with a limit of 30, while one of 16.02.2024 is 29 days old and stays. Dates to come give a
// negative age and stay under any limit above 0.
bool IsExpired(const TMailIndexRecord& record, int32_t days) {
  // A date that reads as no date says nothing of the message's age.
  return IsReadableDate(record.StoredDate.Get()) &&
         AgeInDays(record.StoredDate.Get()) >= days;
}

// A modification time in the future also counts as fresh, as it too lies after the point ten
// minutes ago.
bool IsFresh(const FoundFile& file) {
  int64_t now = EpochMicrosFromDateTime(GetClock().Now());
  return EpochMicrosFromDateTime(file.Modified) > now - kFreshBodyMicros;
}

void DeleteBody(std::string_view bodyDir, std::string_view name) {
  std::string path = JoinPlainName(bodyDir, name);
  // An empty path means that the name could not be joined as a plain file name; nothing is deleted
  // for such a record.
  if (!path.empty())
    DeleteFileIfExists(path);
}

// A record whose name is no plain file name, such as "..\7\4", counts as having no body even if
// that path leads to a file, so DropBodiless removes it.
bool BodyExists(std::string_view bodyDir, std::string_view name) {
  std::string path = JoinPlainName(bodyDir, name);
  return !path.empty() && FileExists(path);
}

// Takes the expired records out of the index; they are returned.
std::vector<TMailIndexRecord> TakeExpired(std::string_view indexPath,
                                          int32_t days) {
  std::vector<TMailIndexRecord> expired;
  ChangeRecordsLocked<TMailIndexRecord>(
      indexPath, [&](std::vector<TMailIndexRecord>& records) {
        std::vector<TMailIndexRecord> kept;
        for (const TMailIndexRecord& record : records)
          (IsExpired(record, days) ? expired : kept).push_back(record);
        records.swap(kept);
        // With nothing expired the callback reports no change; the kept records are then the same
        // ones in the same order.
        return !expired.empty();
      });
  return expired;
}

// Drops the records whose body is not in `bodyDir`.
void DropBodiless(std::string_view indexPath, std::string_view bodyDir,
                  bool withSpinner) {
  int phase = 0;
  ChangeRecordsLocked<TMailIndexRecord>(
      indexPath, [&](std::vector<TMailIndexRecord>& records) {
        std::vector<TMailIndexRecord> kept;
        for (const TMailIndexRecord& record : records) {
          if (withSpinner)
            DrawSpinner(phase, kSpinnerColumn, kSpinnerRow);
          // Each record is judged by its own file name and not by its message id, since several
          // records may share an id or have none.
          if (BodyExists(bodyDir, record.FileName.Get()))
            kept.push_back(record);
        }
        // Records are only left out, never altered, so a difference in count is the same as a
        // change.
        bool changed = kept.size() != records.size();
        records.swap(kept);
        return changed;
      });
}

void ReportExpiredPrivateMail(ReorgRun& run, int32_t limit,
                              const std::vector<TMailIndexRecord>& expired) {
  for (const TMailIndexRecord& record : expired)
    run.Report.WriteLine("- PM älter als "_cp + LongintToText(limit) +
                         " Tage -> " + record.StoredDate.Get() +
                         " EMPF:" + record.Recipient.Get());
}

// TM.<port>: the body names of the expired mails, kept for the sysop.
void WriteExpiredList(const NodeSettings& node,
                      const std::vector<TMailIndexRecord>& expired) {
  // The list is written even when nothing has expired, so it tells of the latest run with a limit
  // and not of an earlier one.
  std::vector<std::string> lines;
  for (const TMailIndexRecord& record : expired)
    lines.push_back(record.FileName.Get());
  const std::string path = ProgramFileOf(node, "TM." + node.Port);
  if (int error = WriteTextFileAtomic(path, lines); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path));
}

void DeleteOrphanBodies(std::string_view indexPath, std::string_view bodyDir) {
  // The names are read before the directory is listed. A message stored between the two steps
  // shows up as a body without a known name, and the IsFresh test below is what keeps it.
  const std::set<std::string> known = KnownPrivateMailFiles(indexPath);
  // The pattern "*." finds names without an extension only, so a body such as "1234.001" is not
  // considered even when no record names it.
  auto bodies = FindFiles(std::string(bodyDir) + "\\*.");
  if (!bodies)
    return;
  int phase = 0;
  for (const FoundFile& body : *bodies) {
    DrawSpinner(phase, kSpinnerColumn, kSpinnerRow);
    if (!IsPrivateMailFileKnown(known, body.Name) && !IsFresh(body))
      DeleteBody(bodyDir, body.Name);
  }
}

}  // namespace

std::set<std::string> KnownPrivateMailFiles(std::string_view indexPath) {
  std::set<std::string> known;
  for (const TMailIndexRecord& record :
       ReadRecordsIfPresent<TMailIndexRecord>(indexPath))
    known.insert(UpperCaseText(record.FileName.Get()));
  return known;
}

bool IsPrivateMailFileKnown(const std::set<std::string>& known,
                            std::string_view name) {
  return known.count(UpperCaseText(name)) != 0;
}

void ExpirePrivateMail(ReorgRun& run) {
  const NodeSettings& node = run.Node;
  const char drive = NodeDriveOf(node);
  const std::string indexPath = PrivateMailIndexPath(drive);
  const std::string bodyDir = PrivateMailBodyDir(drive);
  // The whole number: a limit of 300 days is no limit of 44.
  const int32_t limit = TextToInteger(ReadConfigValue(node, "DEL_TAGE"));
  // Without an index there are no names to hold the bodies against, so the pass stops before it
  // touches any file.
  if (!GetDosFileInfo(indexPath).Exists)
    RaiseRunTimeError(kFileNotFound, Cp437ToUtf8(indexPath));
  SaveScreen();
  ShowWaitBox("Suche nach PMs");
  run.Report.Continue(ReportPathOf(node));
  // A limit of 0 must not get through: every mail with a readable date up to today would be at
  // least 0 days old.
  if (limit > 0) {
    std::vector<TMailIndexRecord> expired = TakeExpired(indexPath, limit);
    ReportExpiredPrivateMail(run, limit, expired);
    // Report and list come before the bodies are deleted. If either fails, the records have left
    // the index but the bodies remain, and a later run finds those without an extension as
    // orphans.
    WriteExpiredList(node, expired);
    ShowWaitBox("Lösche PMs älter als "_cp + LongintToText(limit) + " Tage...");
    for (const TMailIndexRecord& record : expired)
      DeleteBody(bodyDir, record.FileName.Get());
  }
  ShowWaitBox("Prüfe Postfach"_cp);
  GetScreen().TextColor(0);
  GetScreen().TextBackground(kLightGrey);
  DeleteOrphanBodies(indexPath, bodyDir);
  ShowWaitBox("Lösche alte Mails..."_cp);
  DropBodiless(indexPath, bodyDir, true);
  RestoreScreen();
}

std::optional<int32_t> BoardExpiryDays(std::string_view deleteDays) {
  // Anything but a number above 0 keeps the messages: an empty or
  // mistyped setting must never delete a whole board.
  std::string text = Trim(deleteDays);
  // IsAllDigits also turns away a sign, so "-3" ends here; "00" passes and is caught by the test
  // for a number above 0.
  if (text.empty() || !IsAllDigits(text))
    return std::nullopt;
  int32_t days = TextToInteger(text);
  if (days <= 0)
    return std::nullopt;
  return days;
}

void ExpireBoardMessages(ReorgRun& run) {
  if (!FileExists(kMailIndexName))
    return;
  std::optional<int32_t> days = BoardExpiryDays(run.Board.DeleteDays.Get());
  if (!days)
    return;
  ShowReorgLine("Prüfe Mails auf Datum (Löschtage)"_cp);
  std::vector<TMailIndexRecord> expired = TakeExpired(kMailIndexName, *days);
  GetScreen().TextBackground(kBlue);
  for (const TMailIndexRecord& record : expired) {
    // Padding to 40 columns wipes what a longer name before it left on the line.
    WriteAt(12, 13, PadRight("Lösche Mail: "_cp + record.FileName.Get(), 40));
    DeleteBody(".", record.FileName.Get());
  }
  WriteAt(12, 13, std::string(38, ' '));
}

void DropMissingMessages() {
  ShowReorgLine("Prüfe vorhandene Mails..."_cp);
  // A directory without an index is left alone; there are no records to check.
  if (FileExists(kMailIndexName))
    DropBodiless(kMailIndexName, ".", false);
}

}  // namespace torvel
