/*
 * Checks key reading, the end of input, ESC timing, flushing, key scripts and the scoped
 * replacement against expected key pairs. The fixture puts a pipe where the terminal would be:
 * Type writes to it and HangUp closes the writing end. Tests without the fixture push keys or feed
 * bytes directly, and those that expect KeyInputEnded need a process without a terminal
 * descriptor. Tests that decide a lone ESC install a VirtualClock, so the time that counts is
 * under their control.
 */
#include "platform/keyboard/keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/runtime/clock.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

// A keyboard fed through a real pipe, as a terminal would feed it.
class PipeKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    keyboard_.SetInputFd(fds_[0]);
  }
  void TearDown() override {
    close(fds_[0]);
    // HangUp leaves -1 here, which keeps the write end from being closed twice.
    if (fds_[1] >= 0)
      close(fds_[1]);
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  void HangUp() {
    // With the only write end closed, the next read on the empty pipe returns 0, which Keyboard
    // takes as the end of input.
    close(fds_[1]);
    fds_[1] = -1;
  }

  int fds_[2] = {-1, -1};
  Keyboard keyboard_;
};

TEST(Keyboard, ReadKeyGivesZeroThenTheScanCode) {
  Keyboard keyboard;
  // Three keys come out as five bytes: 0 and 59 for F1, x alone, then 0 and 72 for the up arrow.
  keyboard.PushKeys(
      {FunctionKey(1, 0), CharKey('x'), EditingKeyPair(EditingKey::kUp, 0)});
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(keyboard.ReadKey(), 0);
  EXPECT_TRUE(keyboard.KeyPressed());  // the scan code is still waiting
  EXPECT_EQ(keyboard.ReadKey(), 59);
  EXPECT_EQ(keyboard.ReadKey(), 'x');
  EXPECT_EQ(keyboard.ReadKey(), 0);
  EXPECT_EQ(keyboard.ReadKey(), 72);
  EXPECT_FALSE(keyboard.KeyPressed());
}

TEST(Keyboard, WaitingWithoutAnyInputEndsWithAnError) {
  Keyboard keyboard;
  EXPECT_THROW(keyboard.ReadKey(), KeyInputEnded);
  try {
    // The end of input is lasting, so a second wait throws again. Catching the base class shows
    // that a general handler gets the code as well.
    keyboard.ReadKeyPair();
    ADD_FAILURE() << "a wait without input returned";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kDiskReadError);
  }
}

TEST(Keyboard, FedTerminalBytesAreDecoded) {
  Keyboard keyboard;
  // Ctrl-F1 as a sequence, ü as two UTF-8 bytes, and a bare ESC. The ü comes out as its single
  // CP437 byte 0x81.
  keyboard.FeedTerminalBytes("\x1b[1;5P\xC3\xBC\x1b");
  EXPECT_EQ(keyboard.ReadKeyPair(), (KeyPair{0, 94}));
  EXPECT_EQ(keyboard.ReadKeyPair(), (KeyPair{0x81, 0}));
  // The ESC is pending; with no input source nothing can follow it.
  EXPECT_EQ(keyboard.ReadKeyPair(), (KeyPair{27, 1}));
}

TEST_F(PipeKeyboard, ReadsSequencesFromTheDescriptor) {
  Type("\x1b[A");
  // The second x directly follows an ESC, which makes it Alt-X: character 0 with the scan code 45
  // of the plain x.
  Type("x\x1bx");
  EXPECT_EQ(keyboard_.ReadKeyPair(), (KeyPair{0, 72}));
  EXPECT_EQ(keyboard_.ReadKeyPair(), (KeyPair{'x', 45}));
  EXPECT_EQ(keyboard_.ReadKeyPair(), (KeyPair{0, 45}));  // Alt-X
}

TEST_F(PipeKeyboard, LoneEscapeComesThroughTheClockService) {
  VirtualClock clock(DateTime{2024, 5, 1, 12, 0, 0, 0, 3});
  ScopedClock scope(clock);
  Type("\x1b");
  EXPECT_FALSE(keyboard_.KeyPressed());  // it may still be a sequence
  // Advancing by exactly the wait is enough; the deadline itself already counts as expired.
  clock.Advance(std::chrono::microseconds(KeyDecoder::kEscapeWaitMicros));
  EXPECT_TRUE(keyboard_.KeyPressed());
  // The pair is {27, 1}, but ESC is not an extended key, so ReadKey drops the 1 and does not
  // return it next.
  EXPECT_EQ(keyboard_.ReadKey(), 27);

  // A blocking read decides the same way, moving the virtual clock on.
  Type("\x1b");
  const int64_t before = clock.MonotonicMicros();
  EXPECT_EQ(keyboard_.ReadKeyPair(), (KeyPair{27, 1}));
  // Polling the pipe does not move the virtual clock, so this growth comes from the SleepFor that
  // follows the poll.
  EXPECT_GE(clock.MonotonicMicros() - before, KeyDecoder::kEscapeWaitMicros);
}

TEST_F(PipeKeyboard, WaitForKeyTimesOutUntilAKeyIsTyped) {
  // The pipe is open but empty, so the wait returns false instead of throwing.
  EXPECT_FALSE(keyboard_.WaitForKey(std::chrono::milliseconds(1)));
  Type("a");
  EXPECT_TRUE(keyboard_.WaitForKey(std::chrono::seconds(5)));
  EXPECT_EQ(keyboard_.ReadKey(), 'a');
  HangUp();
  // The hang-up is noticed before any poll with a timeout, so this throws without using up the 5
  // seconds.
  EXPECT_THROW(keyboard_.WaitForKey(std::chrono::seconds(5)), KeyInputEnded);
}

TEST_F(PipeKeyboard, WaitForKeyDecidesALoneEscapeOnTheClockService) {
  VirtualClock clock(DateTime{2024, 5, 1, 12, 0, 0, 0, 3});
  ScopedClock scope(clock);
  Type("\x1b");
  // True only because the ESC wait fits into the 100 ms; WaitForKey then sleeps up to the deadline
  // and finds the key.
  EXPECT_TRUE(keyboard_.WaitForKey(std::chrono::milliseconds(100)));
  EXPECT_EQ(keyboard_.ReadKeyPair(), (KeyPair{27, 1}));
}

TEST(Keyboard, WaitForKeyWithoutInputSourceEndsWhenTheQueueIsEmpty) {
  Keyboard keyboard;
  keyboard.PushKey(CharKey('z'));
  // The queue is looked at before the input source, so a pushed key is found even without one.
  EXPECT_TRUE(keyboard.WaitForKey(std::chrono::milliseconds(50)));
  EXPECT_EQ(keyboard.ReadKey(), 'z');
  EXPECT_THROW(keyboard.WaitForKey(std::chrono::milliseconds(50)),
               KeyInputEnded);
}

TEST_F(PipeKeyboard, EndOfInputAfterTheLastKey) {
  Type("q");
  // Key and hang-up are both there before the first read, which must still deliver the q; only the
  // next one throws.
  HangUp();
  EXPECT_EQ(keyboard_.ReadKey(), 'q');
  EXPECT_THROW(keyboard_.ReadKey(), KeyInputEnded);
}

TEST_F(PipeKeyboard, FlushDropsQueuedAndTypedKeys) {
  keyboard_.PushKey(CharKey('a'));
  // The arrow sequence is complete, so no pending ESC is left to turn up after the flush.
  Type("bc\x1b[B");
  keyboard_.FlushKeys();
  EXPECT_FALSE(keyboard_.KeyPressed());
  Type("d");
  EXPECT_EQ(keyboard_.ReadKey(), 'd');
}

TEST_F(PipeKeyboard, FlushKeepsTheScanCodeOfAHalfReadKey) {
  // The scan code of a key already taken from the buffer is the reader's,
  // not the buffer's.
  keyboard_.PushKey(FunctionKey(2, 0));
  EXPECT_EQ(keyboard_.ReadKey(), 0);
  keyboard_.FlushKeys();
  EXPECT_EQ(keyboard_.ReadKey(), 60);
  EXPECT_FALSE(keyboard_.KeyPressed());
}

TEST(KeyScript, NamesBecomeKeys) {
  // The lower-case alt-x shows that case does not matter in names, and the quoted part holds a
  // blank and escaped quotes.
  auto keys = ParseKeyScript(
      "F1 alt-x CTRL-F6 SHIFT-F10 ALT-F1 SHIFT-TAB ENTER ESC \"Grüße "
      "\\\"A\\\"\" "
      "UP PGDN CTRL-LEFT CTRL-PRTSC CTRL-Y ALT-1 ALT-0 BS TAB SPACE F12");
  ASSERT_TRUE(keys.has_value());
  // In CP437 each character is one byte, so this text stands for nine keys.
  const std::string text = "Grüße \"A\""_cp;
  std::vector<KeyPair> expected = {{0, 59},  {0, 45}, {0, 99},  {0, 93},
                                   {0, 104}, {0, 15}, {13, 28}, {27, 1}};
  for (char c : text)
    expected.push_back(CharKey(static_cast<uint8_t>(c)));
  // CTRL-Y is {25, 21}: it has a character of its own, unlike CTRL-LEFT with its 0.
  for (KeyPair key : std::vector<KeyPair>{{0, 72},
                                          {0, 81},
                                          {0, 115},
                                          {0, 114},
                                          {25, 21},
                                          {0, 120},
                                          {0, 129},
                                          {8, 14},
                                          {9, 15},
                                          {' ', 57},
                                          {0, 134}})
    expected.push_back(key);
  // An assertion, because the loop below indexes both vectors by the expected size.
  ASSERT_EQ(keys->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ((*keys)[i], expected[i]) << "key " << i;
}

TEST(KeyScript, BadWordsAreReported) {
  // One script per kind of mistake, among them an unclosed quote, a bad word after a good one, and
  // a character that CP437 lacks.
  for (const char* script :
       {"F13", "ALT-", "CTRL-1", "HYPER-X", "\"offen", "F1 ALT-Ä", "\"€\""}) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(script, &error).has_value()) << script;
    EXPECT_FALSE(error.empty()) << script;
  }
  // Blanks alone make a valid script without keys, not an error.
  EXPECT_TRUE(ParseKeyScript("   ").value().empty());
}

TEST(Keyboard, ScopedKeyboardReplacesTheProcessKeyboard) {
  Keyboard mine;
  ScopedKeyboard scope(mine);
  // The push through GetKeyboard and the free ReadKey must both reach `mine`.
  GetKeyboard().PushKey(CharKey('z'));
  EXPECT_TRUE(mine.KeyPressed());
  EXPECT_EQ(ReadKey(), 'z');
}

}  // namespace
}  // namespace torvel
