// The full-screen editor with a caller on a real pseudo-terminal: keys as
// a terminal sends them, the text file checked after the end question.
#include "console/mailer/message_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/local_screen.h"
#include "base/text_routines.h"
#include "call/caller_test_bed.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

// Checks the full-screen editor from the caller's side: the tests queue the keys a terminal would
// send, run the editor, and compare the text file with what the keys should have made of it. Keys
// and screen checks are queued in the order they are to happen, before RunMessageEditor is called,
// because that call returns only when the text has been sent or dropped. Most keys go through the
// fixture's Edit and Stored; tests that look at the screen or answer further questions queue their
// own steps. Two parameterised suites cover cursor columns and changes to the text, one table row
// for each case.
constexpr std::string_view kBody = "C:\\TORVEL\\MAILS\\7.001";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kRight = "\x1b[C";
const std::string kLeft = "\x1b[D";
// Ends the typing and brings up the end question, so one more key has to follow it in the queue.
const std::string kCtrlX = "\x18";
// Home and End as a terminal program sends them: 00h and the scan code.
const std::string kHome = std::string(1, '\x00') + "G";
// Built from a counted character because a std::string made from a plain literal stops at the
// first zero byte and would lose the scan code too.
const std::string kEnd = std::string(1, '\x00') + "O";

// Splits at CR LF. A terminator at the end adds no empty line, but an empty line inside the text
// counts: "a\r\n\r\n" gives "a" and "", and "a\r\nb" gives "a" and "b".
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Loaded lines come back padded with blanks to 80 columns and typed ones need not, so text is
// compared without its trailing blanks. A test about the padding itself has to use LinesOf
// directly.
std::vector<std::string> Trimmed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    out.push_back(TrimRight(line));
  return out;
}

class MessageEditorTest : public testing::CallerTest {
 protected:
  void SetUp() override {
    CallerTest::SetUp();
    // Black and white: the colour question is left out.
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\CONFIG.TVL", "EDITOR = 1\r\n");
  }

  // Types `keys`, then ends with `choice` at the end question.
  bool Edit(const std::string& keys, char choice = 'A') {
    if (!keys.empty())
      CallerSends(keys + kCtrlX);
    else
      CallerSends(kCtrlX);
    // The answer to the end question: 'A' sends, 'V' drops. 'W' goes back to the text and would
    // need further keys, so it can't be used through this helper.
    CallerSends(std::string(1, choice));
    return RunMessageEditor(kBody);
  }
  std::vector<std::string> Stored() {
    return Trimmed(LinesOf(tree_.ReadFile(kBody)));
  }
};

TEST_F(MessageEditorTest, TypedLinesWithWrapAndCursorKeysAreWritten) {
  // 70 letters, a blank, and a word that reaches column 79: the word moves
  // to the next line and typing goes on behind it.
  std::string keys = std::string(70, 'a') + " langeswort" + "\r";
  keys += "zweite Zeile\r";
  // Home as a terminal program sends it (00h and the scan code), then an
  // empty line opened above "langeswort" and an X typed into it.
  keys += kUp + kUp + std::string(1, '\x00') + "G" + "\r" + kUp + "X";
  ASSERT_TRUE(Edit(keys));
  EXPECT_EQ(Stored(), (std::vector<std::string>{std::string(70, 'a'), "X",
                                                "langeswort", "zweite Zeile"}));
}

TEST_F(MessageEditorTest, LoadedLinesArePaddedAndTheOpenLineIsNotWritten) {
  tree_.WriteFile(kBody, "eins\r\nzwei\r\ndrei\r\nvier\r\nfuenf\r\n");
  CallerSends(kDown + kDown + kDown + kDown + kDown + "offen");
  Then([this] {
    EXPECT_EQ(Row(6).substr(0, 5), "fuenf");
    EXPECT_EQ(Row(7).substr(0, 5), "offen");
    EXPECT_EQ(Row(8).substr(0, 20), "^^Ende der Textdatei");
  });
  CallerSends(kCtrlX);
  CallerSends("A");
  ASSERT_TRUE(RunMessageEditor(kBody));
  const std::vector<std::string> lines = LinesOf(tree_.ReadFile(kBody));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], PadRight("eins", 80));
  EXPECT_EQ(lines[4], PadRight("fuenf", 80));
}

TEST_F(MessageEditorTest, DroppingLeavesTheFileAsItWas) {
  // Neither padded nor closed by CR LF, so that even writing back the unchanged lines would show
  // as a difference.
  const std::string before = "alt\r\ntext";
  tree_.WriteFile(kBody, before);
  EXPECT_FALSE(Edit("neu\r", 'V'));
  EXPECT_EQ(tree_.ReadFile(kBody), before);
}

TEST_F(MessageEditorTest, GoingOnWritingKeepsTheText) {
  CallerSends("eins" + kCtrlX);
  CallerSends("W");
  // Enter closes "eins"; left open, the line would not be written. It also proves that the cursor
  // still stands behind the word, since Enter at column 1 would open an empty line above instead.
  CallerSends("\r" + kCtrlX);
  CallerSends("A");
  ASSERT_TRUE(RunMessageEditor(kBody));
  EXPECT_EQ(Stored(), std::vector<std::string>{"eins"});
}

struct ColumnCase {
  const char* Name;
  std::string Keys;    // typed, then 'x'
  std::size_t Column;  // where the 'x' landed (1-based)
};

class EditorColumnTest : public MessageEditorTest,
                         public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(EditorColumnTest, CharacterLandsInItsColumn) {
  ASSERT_TRUE(Edit(GetParam().Keys + "x\r"));
  const std::vector<std::string> lines = Stored();
  ASSERT_EQ(lines.size(), 1u);
  // find counts from 0, the table from 1. The first 'x' is taken, so the keys of a case must not
  // contain one.
  EXPECT_EQ(lines[0].find('x'), GetParam().Column - 1) << lines[0];
}

const std::string kTab = "\t";
// The ESC matters: 0Fh alone opens the help page, as HelpLeavesTextAndCursor shows.
const std::string kShiftTab = std::string("\x1b") + "\x0f";  // ESC + 0Fh
// Tab stops lie at 8 and 16. Shift-Tab agrees with going back eight columns rather than to the
// stop before: 16 gives 8, but 9 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorColumnTest,
    ::testing::Values(
        ColumnCase{"TabFromOne", kTab, 8},
        ColumnCase{"TabFromEight", kTab + kTab, 16},
        ColumnCase{"TabNotFromSeventyOne", std::string(70, '-') + kTab, 71},
        ColumnCase{"ShiftTabFromSixteen", kTab + kTab + kShiftTab, 8},
        ColumnCase{"ShiftTabFromNine", kTab + "-" + kShiftTab, 1},
        ColumnCase{"RightAndLeft", kRight + kRight + kRight + kLeft, 3},
        ColumnCase{"LeftStopsAtOne", kLeft + kLeft, 1}),
    [](const auto& param) { return std::string(param.param.Name); });

// Lines is the whole file expected afterwards. Keys has to close the last line with Enter if that
// line is to appear there.
struct EditCase {
  const char* Name;
  std::string Keys;
  std::vector<std::string> Lines;
};

class EditorChangeTest : public MessageEditorTest,
                         public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorChangeTest, TextAfterTheKeys) {
  ASSERT_TRUE(Edit(GetParam().Keys));
  EXPECT_EQ(Stored(), GetParam().Lines);
}

// The two Del keys differ at column 1: 7Fh does nothing there, while 00h with 'S' removes the
// character under the cursor. The Ctrl-L case splits its literal because "\x0cab" would be read as
// a single hex escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorChangeTest,
    ::testing::Values(
        EditCase{
            "BackspaceRemovesLeftOfCursor", "abc" + kLeft + "\bX\r", {"aXc"}},
        EditCase{"BackspaceAtColumnOneDoesNothing", "\bab\r", {"ab"}},
        EditCase{"TerminalDelRemovesUnderCursor",
                 "abc" + kLeft + kLeft + "\x7f\r",
                 {"ac"}},
        EditCase{"TerminalDelAtColumnOneDoesNothing",
                 "abc" + kHome + "\x7f" + kEnd + "\r",
                 {"abc"}},
        EditCase{"ExtendedDelAtColumnOneDeletes",
                 "abc" + kHome + std::string(1, '\x00') + "S" + kEnd + "\r",
                 {"bc"}},
        EditCase{"EndGoesBehindTheText",
                 "ab   " + std::string(1, '\x00') + "G" +
                     std::string(1, '\x00') + "OZ\r",
                 {"abZ"}},
        EditCase{"CtrlYRemovesTheCurrentLine",
                 "eins\rzwei\rdrei\r" + kUp + kUp + "\x19",
                 {"eins", "drei"}},
        EditCase{"CtrlYOnTheOpenLineDoesNothing", "eins\r\x19", {"eins"}},
        EditCase{"EnterAtColumnOneOpensALineAbove",
                 "eins\rzwei\r" + kUp + "\r",
                 {"eins", "", "zwei"}},
        EditCase{"CtrlLBelowLevelNineLoadsNothing",
                 "\x0c"
                 "ab\r",
                 {"ab"}}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(MessageEditorTest, LongFileIsCutTo138Lines) {
  std::string text;
  for (int i = 1; i <= 200; ++i)
    text += "Zeile " + std::to_string(i) + "\r\n";
  tree_.WriteFile(kBody, text);
  ASSERT_TRUE(Edit(""));
  const std::vector<std::string> lines = Stored();
  ASSERT_EQ(lines.size(), 138u);
  EXPECT_EQ(lines.back(), "Zeile 138");
}

TEST_F(MessageEditorTest, NoLineBeyond139) {
  std::string text;
  for (int i = 1; i <= 138; ++i)
    text += "z\r\n";
  tree_.WriteFile(kBody, text);
  // The open line 139 takes text; Enter there adds nothing.
  std::string keys;
  for (int i = 0; i < 140; ++i)
    keys += kDown;
  ASSERT_TRUE(Edit(keys + "letzte\r\r\r"));
  EXPECT_EQ(Stored().size(), 138u);
}

TEST_F(MessageEditorTest, WrapWithoutRoomKeepsTheWord) {
  std::string text;
  for (int i = 1; i <= 138; ++i)
    text += "\r\n";
  tree_.WriteFile(kBody, text);
  std::string keys;
  for (int i = 0; i < 137; ++i)
    keys += kDown;
  // On line 138 with 139 lines in use a wrap has no line to go to.
  ASSERT_TRUE(Edit(keys + std::string(70, 'a') + " wortende"));
  const std::vector<std::string> lines = Stored();
  ASSERT_EQ(lines.size(), 138u);
  // 70 letters, a blank and 8 letters make 79 columns. The search leaves out the final 'e', so the
  // test doesn't settle whether the last column is kept.
  EXPECT_NE(lines[137].find("wortend"), std::string::npos) << lines[137];
}

TEST_F(MessageEditorTest, MarkupCharactersShowAsTyped) {
  CallerSends("a|b~c");
  Then([this] { EXPECT_EQ(Row(2).substr(0, 5), "a|b~c"); });
  CallerSends(kCtrlX);
  CallerSends("V");
  EXPECT_FALSE(RunMessageEditor(kBody));
}

TEST_F(MessageEditorTest, HelpLeavesTextAndCursor) {
  CallerSends("abc\x0f");
  Then([this] {
    EXPECT_NE(Row(8).find("Editor beenden"), std::string::npos) << Row(8);
  });
  // Closes the help page and must not be typed: the stored line is "abcd", without a blank.
  CallerSends(" ");
  Then([this] {
    EXPECT_EQ(Row(2).substr(0, 3), "abc");
    EXPECT_EQ(Row(8).find("Editor beenden"), std::string::npos);
  });
  CallerSends("d\r" + kCtrlX);
  CallerSends("A");
  ASSERT_TRUE(RunMessageEditor(kBody));
  EXPECT_EQ(Stored(), std::vector<std::string>{"abcd"});
}

TEST_F(MessageEditorTest, ColourQuestionWithoutTheSetting) {
  // Without blanks around '=' the line does not count as the setting, so the colour question comes
  // first and takes the first Enter.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\CONFIG.TVL", "EDITOR=1\r\n");
  CallerSends("\r");  // "farbiger Editor"
  CallerSends("HM> zitiert\r" + kCtrlX);
  // Lower case is accepted at the end question as well.
  CallerSends("a");
  ASSERT_TRUE(RunMessageEditor(kBody));
  EXPECT_EQ(Stored(), std::vector<std::string>{"HM> zitiert"});
  EXPECT_NE(Sent().find("farbiger Editor"), std::string::npos);
}

TEST_F(MessageEditorTest, SysopLoadsAText) {
  // Needed for Ctrl-L to ask for a file; below level 9 the key loads nothing, as the table above
  // checks.
  CallState().User.Level = 9;
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\VORLAGE.TXT", "Vorlage\r\n");
  CallerSends("\x0c");
  CallerSends("C:\\TORVEL\\TEXTE\\VORLAGE.TXT\r");
  CallerSends(kDown + "dazu\r" + kCtrlX);
  CallerSends("A");
  ASSERT_TRUE(RunMessageEditor(kBody));
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Vorlage", "dazu"}));
}

TEST_F(MessageEditorTest, ConsoleWindowEditsOnTheSavedScreen) {
  MakeLocalCall();
  GetScreen().ClrScr();
  WriteAt(1, 1, "Konsole");
  SaveScreen();
  GetScreen().ClrScr();
  WriteAt(1, 1, "Dialog");
  std::string seen;
  const MailEditStep step = WindowEditStep([&](const std::string& path) {
    seen = Row(1).substr(0, 7);
    WriteAt(1, 1, "Fenster");
    // The result depends on the path, so the check on step covers both that the path is passed on
    // and that the answer comes back.
    return path == "C:\\TORVEL\\MAILS\\1.001";
  });
  EXPECT_TRUE(step("C:\\TORVEL\\MAILS\\1.001"));
  EXPECT_EQ(seen, "Konsole");
  // Cleared first, so that "Fenster" can only come from the screen saved again after the window
  // closed.
  GetScreen().ClrScr();
  RestoreScreen();
  EXPECT_EQ(Row(1).substr(0, 7), "Fenster");
}

}  // namespace
}  // namespace torvel
