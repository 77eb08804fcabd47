/*
 * Blanks the screen after idle time and puts it back on activity. CountIdle does the timing: it
 * calls Start once the limit is reached, then DrawStep every two seconds. Start captures the image
 * before DrawStep overwrites it, and Reset restores and drops that copy.
 */
#include "console/app/screen_saver.h"

#include "platform/runtime/clock.h"
#include "ui/program.h"

namespace torvel {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kStepMicros = 2 * kMicrosPerSecond;
constexpr std::string_view kSaverText = " TORVEL ";

}  // namespace

TScreenSaver::TScreenSaver(int idleSeconds)
    : idleSeconds_(idleSeconds), lastActivity_(GetClock().MonotonicMicros()) {}

void TScreenSaver::Reset() {
  lastActivity_ = GetClock().MonotonicMicros();
  if (!showing_)
    return;
  showing_ = false;
  if (saved_)
    GetScreen().RestoreImage(*saved_);
  saved_.reset();
  ResumeDesktop();
}

void TScreenSaver::CountIdle() {
  const int64_t now = GetClock().MonotonicMicros();
  if (!showing_) {
    // Zero or a negative number of seconds means the saver does not start.
    if (idleSeconds_ > 0 &&
        now - lastActivity_ >= idleSeconds_ * kMicrosPerSecond)
      Start();
    return;
  }
  if (now - lastStep_ >= kStepMicros)
    DrawStep();
}

void TScreenSaver::Start() {
  showing_ = true;
  saved_ = GetScreen().CaptureImage();
  step_ = 0;
  DrawStep();
}

void TScreenSaver::DrawStep() {
  Screen& screen = GetScreen();
  lastStep_ = GetClock().MonotonicMicros();
  screen.FillRect(TextWindow{1, 1, kScreenColumns, screen.Rows()},
                  Cell{' ', 0x07});
  // A walk over the screen that visits every row and many columns.
  const int rows = screen.Rows();
  // Number of start columns at which the 8-character text still fits: on 80 columns that is 73, so
  // the last start fills columns 73 to 80.
  const int columns = kScreenColumns - static_cast<int>(kSaverText.size()) + 1;
  const int x = 1 + (step_ * 17) % columns;
  const int y = 1 + (step_ * 7) % rows;
  for (std::size_t i = 0; i < kSaverText.size(); ++i)
    screen.PutCell(x + static_cast<int>(i), y,
                   Cell{static_cast<uint8_t>(kSaverText[i]), 0x4F});
  screen.SetCursorShape(CursorShape{0x20, 0});
  ++step_;
}

}  // namespace torvel
