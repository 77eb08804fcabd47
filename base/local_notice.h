// The few things the base units show on the local screen while they work:
// a plain line, the " BITTE WARTEN " box and the speaker.  They go through
// one small sink so that the console can draw them in its own screen and
// tests can read them; the default writes them to stderr.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

class LocalNotices {
 public:
  virtual ~LocalNotices() = default;
  // A line of CP437 text on the local screen.
  virtual void WriteLine(std::string_view text) = 0;
  // The waiting box with its one line of CP437 text.
  virtual void ShowWaitBox(std::string_view text) = 0;
  // One sound of the PC speaker; the speaker here is the terminal bell.
  virtual void Bell() = 0;
};

// The process sink: stderr unless a program or test installed another.
LocalNotices& GetLocalNotices();

class ScopedLocalNotices {
 public:
  explicit ScopedLocalNotices(LocalNotices& notices);
  ~ScopedLocalNotices();
  ScopedLocalNotices(const ScopedLocalNotices&) = delete;
  ScopedLocalNotices& operator=(const ScopedLocalNotices&) = delete;

 private:
  LocalNotices* previous_;
};

// `Beep`: the speaker's 1000 Hz for 300 ms, that is the bell and the wait.
void Beep();

// A notice shown for a while: the wait box, optionally the beep, then the
// wait on the process clock.
void ShowWaitBoxFor(std::string_view text, int milliseconds, bool beep);

// The bell to stderr when that is a terminal, else nothing.  Stands in
// until the screen layer drives the sysop's terminal itself.
void RingTerminalBell();

}  // namespace torvel
