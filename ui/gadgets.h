// The small views an application updates from its Idle: a clock and a
// view of the free memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/views.h"

namespace torvel {

// The local time as "hh:mm:ss", right-aligned, from the clock service.
class TClockView : public TView {
 public:
  explicit TClockView(const TRect& bounds);
  void Draw() override;
  // Draws again when the shown second changed.
  void Update();

 private:
  std::string Text() const;
  std::string shown_;
};

// The memory the system still has for programs, in kilobytes, right-
// aligned; read at most once a second.
class THeapView : public TView {
 public:
  explicit THeapView(const TRect& bounds);
  void Draw() override;
  void Update();
  int64_t Shown() const { return shown_; }

 private:
  int64_t shown_ = -1;
  int64_t checkedAt_ = 0;
  bool checked_ = false;
};

// The MemAvailable line of /proc/meminfo in kilobytes; empty without one.
std::optional<int64_t> ParseMemAvailable(std::string_view meminfo);
std::optional<int64_t> AvailableKilobytes();

}  // namespace torvel
