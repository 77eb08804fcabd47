/*
 * Keeps the range from next_ up to, but not including, limit_ as numbers this run may use, with
 * limit_ written to the counter file. Reserve and Used extend the range through ReserveFrom, and
 * Finish returns the rest. Start must have succeeded first. Each access holds the file lock from
 * reading to writing.
 */
#include "net/message_numbers.h"

#include <algorithm>
#include <limits>

#include "base/install_tree.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/file_lock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

// Few enough that a killed run leaves only a small gap, many enough that
// the counter is not rewritten for every message.
constexpr int32_t kReservedAtOnce = 64;

FileLock LockCounter(const std::string& path) {
  auto lock = FileLock::Acquire(path, LockMode::kMustExist);
  if (!lock)
    RaiseRunTimeError(lock.Error(), Cp437ToUtf8(path));
  return std::move(*lock);
}

int32_t CounterValue(FileLock& lock, const std::string& path) {
  std::optional<int32_t> value = ParseCounter(lock.ReadContents());
  if (!value)
    RaiseRunTimeError(kInvalidNumericFormat,
                      Cp437ToUtf8(path) + ": holds no number");
  return *value;
}

void WriteValue(FileLock& lock, const std::string& path, int32_t value) {
  int error = lock.Replace(CounterText(value));
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
}

}  // namespace

MessageNumbers::MessageNumbers(std::string counterPath)
    : path_(std::move(counterPath)) {}

bool MessageNumbers::Start() {
  if (!GetDosFileInfo(path_).Exists)
    return false;
  FileLock lock = LockCounter(path_);
  next_ = CounterValue(lock, path_);
  // An empty range, so the first Reserve goes to the disk.
  limit_ = next_;
  return true;
}

void MessageNumbers::ReserveFrom(int32_t first) {
  FileLock lock = LockCounter(path_);
  // Numbers another program took meanwhile are skipped.
  next_ = std::max(first, CounterValue(lock, path_));
  // Near the largest value the block shrinks instead of overflowing. Normally 40 on disk becomes
  // 104.
  int32_t room = std::numeric_limits<int32_t>::max() - next_;
  limit_ = next_ + std::min(room, kReservedAtOnce);
  WriteValue(lock, path_, limit_);
}

int32_t MessageNumbers::Reserve() {
  if (next_ >= limit_)
    ReserveFrom(next_);
  return next_;
}

void MessageNumbers::Used(int32_t number) {
  // With 41 expected and 43 used, the next is 44.
  next_ = std::max(next_, number);
  if (next_ < std::numeric_limits<int32_t>::max())
    ++next_;
  // A jump past the reserved block must reach the disk too.
  if (next_ > limit_)
    ReserveFrom(next_);
}

void MessageNumbers::Finish() {
  if (!GetDosFileInfo(path_).Exists)
    return;
  FileLock lock = LockCounter(path_);
  // A different value means another program drew numbers since; lowering the counter would hand
  // those out twice.
  if (CounterValue(lock, path_) == limit_ && limit_ != next_)
    WriteValue(lock, path_, next_);
  limit_ = next_;
}

}  // namespace torvel
