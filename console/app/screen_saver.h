// The console's screen saver: after a number of seconds without a key
// the screen goes dark and a small text wanders over it; the next key
// brings the screen back and is not passed on.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/screen/screen.h"

namespace torvel {

class TScreenSaver {
 public:
  // Seconds without a key or mouse event before it starts.
  explicit TScreenSaver(int idleSeconds);

  bool Showing() const { return showing_; }
  // A key or mouse event: the idle time starts again, and a shown saver
  // gives the screen back.
  void Reset();
  // From the application's Idle: starts the saver when the time is up,
  // moves the text while it shows.
  void CountIdle();

  int IdleSeconds() const { return idleSeconds_; }

 private:
  void Start();
  void DrawStep();

  int idleSeconds_;
  int64_t lastActivity_;
  int64_t lastStep_ = 0;
  int step_ = 0;
  bool showing_ = false;
  std::optional<ScreenImage> saved_;
};

}  // namespace torvel
