/*
 * Turns the end of a call, or a finished download, into changes of small text files. CountCall
 * works in a fixed order: the daily pair under the lock of CALLS.TVL, then SEIT.TVL under its own
 * lock, then the total through AddToCounter. An error ends it at that step, and the steps before
 * it stay done.
 */
#include "box/box_counters.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_result.h"
#include "platform/dos/file_lock.h"

namespace torvel {

namespace {

// The lines of a small text file's bytes (CR LF or LF; Ctrl-Z ends it).
std::vector<std::string> LinesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\x1a')
      break;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  // A last line without a line end still counts; empty contents give no lines at all.
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

std::string TextOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + "\r\n";
  return bytes;
}

std::string FirstLine(std::string_view bytes) {
  std::vector<std::string> lines = LinesOf(bytes);
  return lines.empty() ? std::string() : Trim(lines.front());
}

// The number TakeCounter hands out is not needed here, only whether it worked.
int AddToCounter(const NodeSettings& node, const char* name) {
  DosResult<int32_t> taken = TakeCounter(ProgramFileOf(node, name));
  return taken ? kDosOk : taken.Error();
}

}  // namespace

std::string DailyLoadText(int64_t minutes) {
  return LongintToText(minutes) + " Min.";
}

int32_t DailyLoadMinutes(std::string_view text) {
  int64_t minutes = 0;
  for (char c : Trim(text)) {
    if (!IsDigit(c))
      break;
    minutes = minutes * 10 + (c - '0');
    // Checked after each digit, so the 64-bit sum cannot overflow however long the digit run is.
    if (minutes > INT32_MAX)
      return INT32_MAX;
  }
  return static_cast<int32_t>(minutes);
}

int CountCall(const NodeSettings& node, std::string_view today,
              int32_t onlineSeconds) {
  {
    // CALLS.TVL's lock also covers LASTRE.TVL, which only changes with it.
    DosResult<FileLock> calls =
        FileLock::Acquire(ProgramFileOf(node, kDailyCallsFile));
    if (!calls)
      return calls.Error();
    const std::string lastDayPath = ProgramFileOf(node, kLastDayFile);
    // Read only once the lock is held: of two nodes ending the day's first calls together, the
    // second then sees the new date and adds instead of starting again.
    DosResult<std::string> lastDay = ReadWholeFile(lastDayPath);
    std::vector<std::string> lines = LinesOf(calls->ReadContents());
    // Missing lines become empty ones, so both indexes below exist even for an empty file.
    lines.resize(2);
    if (!lastDay || FirstLine(*lastDay) != today) {
      lines = {"0", DailyLoadText(0)};
      if (int error = WriteFileAtomic(lastDayPath, std::string(today) + "\r\n");
          error != kDosOk)
        return error;
    }
    const int32_t callsToday = TextToLongint(Trim(lines[0]));
    // Started minutes count whole: 61 seconds give (61 + 59) / 60 = 2, 0 seconds give 0.
    const int64_t minutes = int64_t{DailyLoadMinutes(lines[1])} +
                            (int64_t{std::max(onlineSeconds, 0)} + 59) / 60;
    lines = {LongintToText(int64_t{callsToday} + 1), DailyLoadText(minutes)};
    if (int error = calls->Replace(TextOf(lines)); error != kDosOk)
      return error;
  }
  {
    DosResult<FileLock> since =
        FileLock::Acquire(ProgramFileOf(node, kOnlineSinceFile));
    if (!since)
      return since.Error();
    if (FirstLine(since->ReadContents()).empty())
      if (int error = since->Replace(std::string(today) + "\r\n");
          error != kDosOk)
        return error;
  }
  return AddToCounter(node, kTotalCallsFile);
}

int CountDownload(const NodeSettings& node) {
  return AddToCounter(node, kDownloadsFile);
}

}  // namespace torvel
