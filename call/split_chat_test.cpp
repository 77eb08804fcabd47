/*
 * Plays whole chats from a queue of caller bytes, sysop keys and checks, then looks at the screen,
 * the bytes sent and the state left behind. SplitChat returns only when one side ends the chat, so
 * a script has to finish with an ending key unless the caller declines or the carrier drops. The
 * greeting set in the fixture fills row 3, which is why the sysop's own typing is expected from
 * row 4 on. Checks of the rows run inside Then, because SplitChat clears the screen before it
 * returns.
 */
#include "call/split_chat.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "base/switches.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/caller_test_bed.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::CallerTest;

// The text of line bytes without their escape sequences.
std::string Visible(std::string_view bytes) {
  // Needed because cursor moves can stand between two letters of a word when the sides write in
  // turn. For ESC [ 4 ; 1 H the inner loop stops on the H and the outer one steps over it. A
  // sequence cut off at the end is dropped.
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text.push_back(bytes[i]);
      continue;
    }
    ++i;
    while (i < bytes.size() &&
           !std::isalpha(static_cast<unsigned char>(bytes[i])))
      ++i;
  }
  return text;
}

// Gives each test a caller online and a CONFIG.TVL with a greeting, one real macro and one set to
// "0". The other macro keys are missing on purpose.
class SplitChatTest : public CallerTest {
 protected:
  void SetUp() override {
    CallerTest::SetUp();
    CallState().Node.Setup.SysopName = "Hans Birne";
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\CONFIG.TVL",
                    "; Chat\r\nCHAT_GRUSS = Hallo vom Sysop!\r\n"
                    "CHAT3 = Moment bitte\r\nCHAT4 = 0\r\n");
  }
  void AskFirst(bool on) {
    CallState().Switches.Set(SwitchName::AskUserBeforeChat, on);
  }
  std::string Trimmed(int y) const { return TrimRight(Row(y)); }
};

TEST_F(SplitChatTest, ScreenOfTheChat) {
  // The request file of the node; the chat has to delete it.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\CHAT.001", "");
  CallState().ChatRequested = true;
  Then([this] {
    EXPECT_EQ(Trimmed(1), " SPLIT-CHAT V1.0");
    // White on cyan, checked in the first and the last column to show that the bar fills the whole
    // row. In row 2 the label is grey on red (47h) and the name white on red (4Fh).
    EXPECT_EQ(AttributeAt(1, 1), 0x3F);
    EXPECT_EQ(AttributeAt(80, 1), 0x3F);
    EXPECT_EQ(Trimmed(2), " SYSOP: Hans Birne");
    EXPECT_EQ(AttributeAt(2, 2), 0x47);
    EXPECT_EQ(AttributeAt(9, 2), 0x4F);
    EXPECT_EQ(Trimmed(3), "Hallo vom Sysop!");
    EXPECT_EQ(Trimmed(13), " USER: ANNA APFEL");
    EXPECT_EQ(Trimmed(24),
              " <CTRL-X> Chat beenden · <CTRL-Y> Bereich löschen · "
              "<CTRL-F1> SYSOP-NAME"_cp);
  });
  CallerSends("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\CHAT.001"));
  EXPECT_FALSE(CallState().ChatRequested);
  const std::string sent = Sent();
  EXPECT_NE(sent.find("<CTRL-Y> Bereich löschen"_cp), std::string::npos);
  // The sysop's own key help stays on the console.
  EXPECT_EQ(sent.find("SYSOP-NAME"), std::string::npos);
  EXPECT_NE(
      sent.find(
          "Bitte drücken Sie <RETURN> um zur Mailbox zurückzukehren...."_cp),
      std::string::npos);
}

TEST_F(SplitChatTest, ExchangeInBothHalves) {
  CallerSends("Hallo Sysop\r");
  SysopTypesBytes("Hallo Anna\r");
  // A pasted line arrives whole.
  CallerSends("abcdefghijklmnopqrstuvwxyz0123456789\r");
  SysopPresses("F3");
  // CHAT4 is "0", so this key must leave no trace: row 5 holds the text of F3 alone.
  SysopPresses("F4");
  Then([this] {
    EXPECT_EQ(Trimmed(3), "Hallo vom Sysop!");
    EXPECT_EQ(Trimmed(4), "Hallo Anna");
    EXPECT_EQ(Trimmed(5), "Moment bitte");
    EXPECT_EQ(Trimmed(14), "Hallo Sysop");
    EXPECT_EQ(Trimmed(15), "abcdefghijklmnopqrstuvwxyz0123456789");
  });
  SysopTypesBytes("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
  const std::string sent = Visible(Sent());
  EXPECT_NE(sent.find("Hallo Anna"), std::string::npos);
  // The blank at the end is the one TypeMacro adds; the setting has none.
  EXPECT_NE(sent.find("Moment bitte "), std::string::npos);
  EXPECT_NE(sent.find("z0123456789"), std::string::npos);
}

TEST_F(SplitChatTest, CallerDeclinesBeforeTheScreenChanges) {
  AskFirst(true);
  // The cursor in row 10 makes the question clear rows 8 to 10, so it replaces this word. The x
  // that follows is no answer, and the question goes on waiting for the n.
  MoveCursor(1, 10);
  WriteText("Menue");
  CallerSends("x");
  CallerSends("n");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(Trimmed(10),
            "Der Sysop würde gerne mit Dir chatten. Hast Du Lust (Ja/Nein) ? "
            "Nein"_cp);
  EXPECT_EQ(Sent().find("SPLIT-CHAT"), std::string::npos);
}

TEST_F(SplitChatTest, ChatFromTheSysopKeys) {
  AskFirst(true);
  // F1 asks the caller, who agrees; the line input then gives nothing.
  SysopPresses("F1");
  CallerSends("J");
  CallerSends("\x18");
  EXPECT_EQ(ReadCallerLine("? ", {.MaxLength = 9, .SysopKeys = true}), "");
  EXPECT_NE(Sent().find("Hast Du Lust (Ja/Nein) ? Ja"), std::string::npos);
  // Ctrl-F2 does not ask.
  TakeSent();
  // The switch for asking is still on, so a missing question shows that this key overrides it. The
  // flag behind that must be off again after the chat.
  SysopPresses("CTRL-F2");
  CallerSends("\x18");
  EXPECT_EQ(ReadCallerKey(true, false), 1);
  const std::string sent = TakeSent();
  EXPECT_EQ(sent.find("Hast Du Lust"), std::string::npos);
  EXPECT_NE(sent.find("SPLIT-CHAT"), std::string::npos);
  EXPECT_FALSE(CallState().ChatWithoutAsking);
}

TEST_F(SplitChatTest, NoChatInsideTheChatQuestion) {
  AskFirst(true);
  SysopPresses("F1");
  // The second key falls into the question of the first. If it started a chat, the title would be
  // among the bytes sent.
  SysopPresses("CTRL-F2");  // while the caller is asked
  CallerSends("n");
  EXPECT_EQ(ReadCallerLine("? ", {.MaxLength = 9, .SysopKeys = true}), "");
  EXPECT_EQ(Sent().find("SPLIT-CHAT"), std::string::npos);
  EXPECT_FALSE(CallState().InChat);
}

TEST_F(SplitChatTest, EndedBySysopKeys) {
  for (const char* keys : {"ALT-O", "CTRL-X"}) {
    // Each pass runs a complete chat, so the second also shows that nothing of the first keeps the
    // loop from running.
    SysopPresses(keys);
    SplitChat();
    EXPECT_TRUE(ScriptDone()) << keys;
  }
}

TEST_F(SplitChatTest, ClearOnlyTheOwnHalf) {
  CallerSends("oben? nein, unten\r");
  CallerSends("\x19");
  Then([this] {
    // The caller's Ctrl-Y clears rows 14 to 23 and leaves the greeting in the other half.
    EXPECT_EQ(Trimmed(3), "Hallo vom Sysop!");
    for (int y = 14; y <= 23; ++y)
      EXPECT_EQ(Trimmed(y), "") << y;
  });
  CallerSends("neu");
  // Typing goes on in the top row and not where the cleared text had ended.
  Then([this] { EXPECT_EQ(Trimmed(14), "neu"); });
  SysopTypesBytes("\x19");
  Then([this] {
    // The sysop's Ctrl-Y takes the greeting away as well, but not what the caller has typed since.
    for (int y = 3; y <= 12; ++y)
      EXPECT_EQ(Trimmed(y), "") << y;
    EXPECT_EQ(Trimmed(14), "neu");
  });
  CallerSends("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
}

TEST_F(SplitChatTest, WordPastTheLineMovesWhole) {
  // The a's and the blank fill 73 columns. "Wortend" then reaches column 80 and moves to row 15,
  // where the last e and " ok" follow it.
  const std::string first(72, 'a');
  CallerSends(first + " Wortende ok");
  Then([this, first] {
    EXPECT_EQ(Trimmed(14), first);
    EXPECT_EQ(Trimmed(15), "Wortende ok");
  });
  // The blank is in column 76 and "Syso" in 77 to 80, so these four letters move and the p is
  // typed behind them in row 5.
  SysopTypesBytes(std::string(75, 'b') + " Sysop");
  Then([this] {
    EXPECT_EQ(Trimmed(4), std::string(75, 'b'));
    EXPECT_EQ(Trimmed(5), "Sysop");
  });
  CallerSends("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
}

TEST_F(SplitChatTest, LongMacroWrapsInTheSysopHalf) {
  // With the blank the next column is 72: "Moment" ends in 77, and "bi" fills 79 and 80. These two
  // letters move to row 5 and "tte" follows there.
  SysopTypesBytes(std::string(70, 'c') + " ");
  SysopPresses("F3");  // "Moment bitte " from column 72 on
  Then([this] {
    EXPECT_EQ(Trimmed(4), std::string(70, 'c') + " Moment");
    EXPECT_EQ(Trimmed(5), "bitte");
    EXPECT_EQ(Trimmed(13), " USER: ANNA APFEL");
  });
  SysopTypesBytes("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
}

TEST_F(SplitChatTest, HalfStartsAgainAtItsTop) {
  for (int i = 1; i <= 11; ++i)
    CallerSends("Zeile " + std::to_string(i) + "\r");
  Then([this] {
    EXPECT_EQ(Trimmed(14), "Zeile 11");
    EXPECT_EQ(Trimmed(15), "");
    EXPECT_EQ(Trimmed(16), "");
    EXPECT_EQ(Trimmed(17), "Zeile 4");
    EXPECT_EQ(Trimmed(23), "Zeile 10");
    EXPECT_EQ(Trimmed(13), " USER: ANNA APFEL");
  });
  CallerSends("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
}

TEST_F(SplitChatTest, SysopNameShownNotStored) {
  SysopPresses("CTRL-F1");
  // Typed in small letters and expected in capitals, bright green on red (4Ah).
  SysopPresses("\"fritz\" ENTER");
  Then([this] {
    EXPECT_EQ(Trimmed(2), " SYSOP: FRITZ");
    EXPECT_EQ(AttributeAt(9, 2), 0x4A);
  });
  SysopTypesBytes("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
  // The new name lives in the bar alone; the setup keeps the old one.
  EXPECT_EQ(CallState().Node.Setup.SysopName.Get(), "Hans Birne");
  const std::string sent = Sent();
  // Neither the key help nor the prompt of the entry may go out to the caller, while the name
  // itself must.
  EXPECT_EQ(sent.find("SYSOP-NAME"), std::string::npos);
  EXPECT_NE(sent.find("FRITZ"), std::string::npos);
}

TEST_F(SplitChatTest, LocalChatNeverReadsTheLine) {
  MakeLocalCall();
  CallState().TimeCheckOn = true;
  // No time is left and the check is on, yet a local chat has to go on, since the loop checks the
  // time for remote callers only.
  CallState().User.RemainingTime = 0;
  // Waits on the line from the start. If it were read, the chat would end before the sysop's line
  // appears.
  line_.Send("\x18");
  SysopTypesBytes("lokal\r");
  Then([this] { EXPECT_EQ(Trimmed(4), "lokal"); });
  SysopTypesBytes("\x18");
  // The chat returns in the normal way, which gives -1 here instead of the 0 of a log-off.
  EXPECT_EQ(ExitCode([] { SplitChat(); }), -1);
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(SplitChatTest, LostCarrierLogsOff) {
  // A value changed in memory only; finding it in the stored record shows that the log-off saved
  // the caller.
  CallState().User.Calls = 12;
  CallerSends("tschau");
  CarrierDrops();
  EXPECT_EQ(ExitCode([] { SplitChat(); }), 0);
  EXPECT_EQ(StoredCaller().Calls.Get(), 12);
}

TEST_F(SplitChatTest, MacrosTheSettingsLack) {
  // A key CONFIG.TVL does not set reads "0": nothing is written.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\CONFIG.TVL", "CHAT1 = Hallo\r\n");
  SysopPresses("F2");
  SysopTypesBytes("x");
  // The greeting is missing too and reads "0", so not even an empty line is written and the x
  // lands in row 3.
  Then([this] { EXPECT_EQ(Trimmed(3), "x"); });
  SysopTypesBytes("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
  // Without CONFIG.TVL every value is empty: the greeting an empty line,
  // a macro a single blank.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\CONFIG.TVL", "");
  ASSERT_EQ(
      std::remove(tree_.HostPath("C:\\TORVEL\\PROGRAMM\\CONFIG.TVL").c_str()),
      0);
  SysopPresses("F2");
  SysopTypesBytes("x");
  Then([this] {
    EXPECT_EQ(Trimmed(3), "");
    // An empty value is not "0", so the macro still types its blank and the x comes second.
    EXPECT_EQ(Trimmed(4), " x");
  });
  SysopTypesBytes("\x18");
  SplitChat();
  EXPECT_TRUE(ScriptDone());
}

}  // namespace
}  // namespace torvel
