/*
 * Queues key pairs decoded from terminal bytes and hands them out whole or as single bytes. Pump
 * reads what the descriptor has ready, lets the decoder time out a pending ESC and appends the
 * keys to queue_; it runs before a reader looks at the queue. Blocking calls present the screen,
 * then poll until bytes come or the decoder's deadline passes. Once a read finds the end of input,
 * inputEnded_ stays set, and waits hand out what is left and then throw KeyInputEnded.
 */
#include "platform/keyboard/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/runtime/clock.h"
#include "platform/screen/terminal.h"

namespace torvel {

KeyInputEnded::KeyInputEnded()
    : RunTimeError(kDiskReadError, "keyboard: no more key input") {}

Keyboard::Keyboard() {
  // With TERM unset the decoder keeps its default flavour.
  if (const char* term = std::getenv("TERM"))
    decoder_.SetFlavour(FlavourOfTerminalType(term));
}

int Keyboard::InputFd() const {
  return inputFd_ >= 0 ? inputFd_ : TerminalInputFd();
}

bool Keyboard::KeyPressed() {
  if (pendingScan_)
    return true;
  // A program that polls in a loop never reaches the PresentScreen of the blocking calls, so its
  // drawing gets a chance here.
  PresentScreenIfDue();
  Pump();
  return !queue_.empty();
}

uint8_t Keyboard::ReadKey() {
  if (pendingScan_) {
    uint8_t code = *pendingScan_;
    pendingScan_.reset();
    return code;
  }
  KeyPair key = ReadKeyPair();
  // F1 is {0, 59}: this call returns 0 and the next one 59. For a plain key the scan code is
  // dropped.
  if (key.Extended())
    pendingScan_ = key.Scan;
  return key.Char;
}

KeyPair Keyboard::ReadKeyPair() {
  for (;;) {
    Pump();
    if (!queue_.empty()) {
      KeyPair key = queue_.front();
      queue_.pop_front();
      return key;
    }
    const int fd = InputFd();
    if (fd < 0 || inputEnded_) {
      // This either leaves a key in the queue or throws, so the loop cannot spin.
      TakeLastKeys();
      continue;
    }
    PresentScreen();
    WaitForInput(fd);
  }
}

bool Keyboard::WaitForKey(std::chrono::microseconds timeout) {
  if (KeyPressed())
    return true;
  const int fd = InputFd();
  if (fd < 0 || inputEnded_) {
    TakeLastKeys();
    return true;
  }
  PresentScreen();
  int64_t waitMicros = timeout.count();
  // A lone ESC becomes a key by time passing, not by new bytes, so its deadline may shorten the
  // wait.
  if (decoder_.Pending())
    waitMicros = std::min<int64_t>(
        waitMicros, std::max<int64_t>(
                        0, decoder_.Deadline() - GetClock().MonotonicMicros()));
  pollfd ready{fd, POLLIN, 0};
  // Rounded up to whole milliseconds: 1 microsecond polls for 1 ms, 1001 for 2, so a short wait
  // never turns into a busy poll of 0.
  const int result =
      poll(&ready, 1, static_cast<int>((waitMicros + 999) / 1000));
  if (result == 0 && decoder_.Pending()) {
    // As in ReadKeyPair: the clock service ends the wait for the rest of
    // an ESC sequence, so a virtual clock decides it too.
    const int64_t remaining =
        decoder_.Deadline() - GetClock().MonotonicMicros();
    // A deadline beyond the caller's timeout is not slept for; the ESC then stays pending.
    if (remaining > 0 && remaining <= timeout.count())
      SleepFor(std::chrono::microseconds(remaining));
  }
  return KeyPressed();
}

void Keyboard::FlushKeys() {
  // Pump first, so that typed bytes still in the descriptor are dropped too.
  Pump();
  queue_.clear();
}

void Keyboard::PushKey(KeyPair key) {
  queue_.push_back(key);
}

void Keyboard::PushKeys(const std::vector<KeyPair>& keys) {
  queue_.insert(queue_.end(), keys.begin(), keys.end());
}

void Keyboard::FeedTerminalBytes(std::string_view bytes) {
  std::vector<KeyPair> keys;
  decoder_.Feed(bytes, GetClock().MonotonicMicros(), keys);
  TakeDecoded(keys);
}

void Keyboard::Pump() {
  const int fd = InputFd();
  if (fd >= 0 && !inputEnded_)
    ReadAvailable(fd);
  std::vector<KeyPair> keys;
  // Expiry comes after reading, so the rest of a sequence that is already waiting reaches the
  // decoder before the time limit is applied.
  decoder_.Expire(GetClock().MonotonicMicros(), keys);
  TakeDecoded(keys);
}

bool Keyboard::ReadAvailable(int fd) {
  bool gotBytes = false;
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0)
      break;
    // A hang-up or error goes on to read, whose result then marks the end of input.
    if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
      break;
    char bytes[256];
    ssize_t n = read(fd, bytes, sizeof bytes);
    if (n > 0) {
      FeedTerminalBytes(std::string_view(bytes, static_cast<std::size_t>(n)));
      gotBytes = true;
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      break;
    inputEnded_ = true;  // end of input, or the terminal is gone
    break;
  }
  return gotBytes;
}

void Keyboard::WaitForInput(int fd) {
  int timeoutMs = -1;
  if (decoder_.Pending()) {
    const int64_t remaining =
        decoder_.Deadline() - GetClock().MonotonicMicros();
    timeoutMs = remaining > 0 ? static_cast<int>((remaining + 999) / 1000) : 0;
  }
  pollfd ready{fd, POLLIN, 0};
  const int result = poll(&ready, 1, timeoutMs);
  if (result == 0 && decoder_.Pending()) {
    // Nothing followed the ESC in time.  The clock service decides when
    // the wait is over, so a test's virtual clock is moved on too.
    const int64_t remaining =
        decoder_.Deadline() - GetClock().MonotonicMicros();
    if (remaining > 0)
      SleepFor(std::chrono::microseconds(remaining));
  }
}

void Keyboard::TakeLastKeys() {
  // Nothing more can arrive: a pending ESC stands alone.
  std::vector<KeyPair> keys;
  // Passing the deadline itself as the time expires the ESC without a wait.
  if (decoder_.Pending())
    decoder_.Expire(decoder_.Deadline(), keys);
  TakeDecoded(keys);
  if (queue_.empty())
    throw KeyInputEnded();
}

void Keyboard::TakeDecoded(std::vector<KeyPair>& keys) {
  queue_.insert(queue_.end(), keys.begin(), keys.end());
  keys.clear();
}

namespace {

Keyboard* g_keyboard = nullptr;

Keyboard& TheProcessKeyboard() {
  static Keyboard keyboard;
  return keyboard;
}

}  // namespace

Keyboard& GetKeyboard() {
  return g_keyboard ? *g_keyboard : TheProcessKeyboard();
}

// Only the address is kept, so the keyboard must outlive the scope. Nested scopes must end in
// reverse order.
ScopedKeyboard::ScopedKeyboard(Keyboard& keyboard) : previous_(g_keyboard) {
  g_keyboard = &keyboard;
}

ScopedKeyboard::~ScopedKeyboard() {
  g_keyboard = previous_;
}

}  // namespace torvel
