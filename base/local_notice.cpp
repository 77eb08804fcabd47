/*
 * Sends lines, waiting boxes and bells to the one installed sink, or to stderr when none is
 * installed, and sleeps on the clock where a notice has to stay.
 */
#include "base/local_notice.h"

#include <unistd.h>

#include <cstdio>

#include "platform/runtime/clock.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

class StderrNotices : public LocalNotices {
 public:
  void WriteLine(std::string_view text) override {
    std::string line = Cp437ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  void ShowWaitBox(std::string_view text) override {
    WriteLine(std::string(" BITTE WARTEN : ") + std::string(text));
  }
  void Bell() override { RingTerminalBell(); }
};

LocalNotices* g_notices = nullptr;

}  // namespace

LocalNotices& GetLocalNotices() {
  if (g_notices)
    return *g_notices;
  static StderrNotices notices;
  return notices;
}

ScopedLocalNotices::ScopedLocalNotices(LocalNotices& notices)
    : previous_(g_notices) {
  // The sink is kept by address, so it must outlive this object, and nested scopes must end in
  // reverse order.
  g_notices = &notices;
}

ScopedLocalNotices::~ScopedLocalNotices() {
  g_notices = previous_;
}

void Beep() {
  GetLocalNotices().Bell();
  SleepMilliseconds(300);
}

void ShowWaitBoxFor(std::string_view text, int milliseconds, bool beep) {
  GetLocalNotices().ShowWaitBox(text);
  if (beep)
    Beep();
  SleepMilliseconds(milliseconds);
}

void RingTerminalBell() {
  // Keeps the bell byte out of a redirected log.
  if (isatty(STDERR_FILENO) == 1) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

}  // namespace torvel
