#include "net/distribution_journal.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "base/text_routines.h"
#include "net/text_lines.h"
#include "platform/dos/dos_path.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

bool ParseNumber(const std::string& text, int64_t& value) {
  if (text.empty() || !IsAllDigits(text) || text.size() > 18)
    return false;
  value = std::stoll(text);
  return true;
}

// One action line; false for a line a killed writer left half written.
bool ParseAction(const std::vector<std::string>& w, JournalAction& action) {
  int64_t number = 0;
  if (w.size() == 4 && w[1] == "B") {
    action = {'B', 0, 0, w[2], w[3]};
    return true;
  }
  if (w.size() == 4 && w[1] == "O" && ParseNumber(w[2], number)) {
    action = {'O', static_cast<int>(number), 0, "", w[3]};
    return true;
  }
  int64_t size = 0;
  if (w.size() == 5 && w[1] == "C" && ParseNumber(w[2], number) &&
      ParseNumber(w[3], size)) {
    action = {'C', static_cast<int>(number), size, "", w[4]};
    return true;
  }
  return false;
}

std::string StatusText(int64_t offset, int attempts) {
  char text[32];
  std::snprintf(text, sizeof text, "%012" PRId64 " %04d", offset,
                std::min(attempts, 9999));
  return text;
}

std::string ActionText(int64_t offset, const JournalAction& action) {
  std::string line = std::to_string(offset) + " " + action.Kind + " ";
  switch (action.Kind) {
    case 'B':
      line += action.Index + " " + action.Path;
      break;
    case 'O':
      line += std::to_string(action.Number) + " " + action.Path;
      break;
    default:
      line += std::to_string(action.Number) + " " +
              std::to_string(action.SizeBefore) + " " + action.Path;
  }
  return line + "\r\n";
}

}  // namespace

JournalState ParseJournal(std::string_view text) {
  JournalState state;
  std::vector<std::string> lines = TextLinesOf(text, false);
  if (lines.empty())
    return state;
  state.PacketName = Trim(lines[0]);
  if (lines.size() < 2)
    return state;
  std::vector<std::string> status = Words(lines[1]);
  int64_t attempts = 0;
  if (status.size() != 2 || !ParseNumber(status[0], state.Offset) ||
      !ParseNumber(status[1], attempts)) {
    state.Offset = 0;
    return state;
  }
  state.Attempts = static_cast<int>(attempts);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::vector<std::string> w = Words(lines[i]);
    int64_t tag = 0;
    JournalAction action;
    // Lines of another message are what a run killed between finishing a
    // message and clearing its lines left; they are no longer in hand.
    if (w.size() < 2 || !ParseNumber(w[0], tag) || tag != state.Offset ||
        !ParseAction(w, action))
      continue;
    state.Actions.push_back(action);
  }
  return state;
}

DosResult<DistributionJournal> DistributionJournal::Open(
    std::string_view netTmpDir) {
  std::string path = std::string(netTmpDir) + "\\" + kPacketMarkName;
  auto lock = FileLock::Acquire(path, LockMode::kCreateWhenMissing);
  if (!lock)
    return DosResult<DistributionJournal>::Failure(lock.Error());
  JournalState leftover = ParseJournal(lock->ReadContents());
  auto file = DosFile::Open(path, OpenMode::kReadWrite);
  if (!file)
    return DosResult<DistributionJournal>::Failure(file.Error());
  return DistributionJournal(std::move(*lock), std::move(*file),
                             FullDosPath(path), std::move(leftover));
}

DistributionJournal::DistributionJournal(FileLock lock, DosFile file,
                                         std::string path,
                                         JournalState leftover)
    : lock_(std::move(lock)),
      file_(std::move(file)),
      path_(std::move(path)),
      leftover_(std::move(leftover)) {}

void DistributionJournal::StartPacket(std::string_view name, int64_t offset,
                                      int attempts) {
  offset_ = offset;
  attempts_ = attempts;
  std::string head = std::string(name) + "\r\n";
  statusAt_ = static_cast<int64_t>(head.size());
  std::string text = head + StatusText(offset_, attempts_) + "\r\n";
  actionsAt_ = static_cast<int64_t>(text.size());
  file_.Truncate(0);
  file_.WriteAt(0, text);
  end_ = actionsAt_;
}

void DistributionJournal::Note(const JournalAction& action) {
  std::string line = ActionText(offset_, action);
  file_.WriteAt(end_, line);
  end_ += static_cast<int64_t>(line.size());
}

void DistributionJournal::WriteStatus() {
  file_.WriteAt(statusAt_, StatusText(offset_, attempts_));
}

void DistributionJournal::CompleteMessage(int64_t nextOffset) {
  // The new offset first: lines left behind by a kill in between carry the
  // old offset and are ignored.
  offset_ = nextOffset;
  attempts_ = 1;
  WriteStatus();
  file_.Truncate(actionsAt_);
  end_ = actionsAt_;
}

void DistributionJournal::Close() {
  if (closed_)
    return;
  closed_ = true;
  file_.Close();
  DeleteDosFile(path_, DeleteMode::kEvenReadOnly);
  // The lock goes with the descriptor: a waiting distributor then finds
  // PAKET gone and takes a new one.
  FileLock released = std::move(lock_);
}

}  // namespace torvel
