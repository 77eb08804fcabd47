// The node's message counter TVLMAIL.<port> as the distributor draws on
// it.  Numbers are reserved on disk, a few at a time under the counter's
// lock, before a body gets one; so whatever ends the run, the counter on
// disk stands above every number in use, and no body name is ever handed
// out again.  At the normal end the numbers reserved but not used are
// given back, so the counter then holds exactly the next number.
#pragma once

#include <cstdint>
#include <string>

namespace torvel {

class MessageNumbers {
 public:
  explicit MessageNumbers(std::string counterPath);

  // Reads the counter; false when the file is missing.
  bool Start();
  // The number the next body gets.
  int32_t Next() const { return next_; }
  // The next number, reserved on disk.
  int32_t Reserve();
  // The body took `number` (the reserved one, or a higher one when names
  // were taken).
  void Used(int32_t number);
  // The normal end.
  void Finish();

 private:
  void ReserveFrom(int32_t first);

  std::string path_;
  int32_t next_ = 0;
  int32_t limit_ = 0;  // the counter on disk as this run wrote it
};

}  // namespace torvel
