#include "call/caller_input.h"

#include <gtest/gtest.h>

#include "base/config_file.h"
#include "base/protocols.h"
#include "call/call_state.h"
#include "call/caller_output.h"
#include "call/caller_test_bed.h"
#include "call/sysop_keys.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/random_source.h"
#include "platform/text/cp_literal.h"
#include "tests/support/probe_programs.h"

namespace torvel {
namespace {

using testing::CallerTest;

constexpr std::string_view kEsc = "\x1b";

std::string Seq(std::string_view body) {
  return std::string(kEsc) + "[" + std::string(body);
}

class CallerInputTest : public CallerTest {
 protected:
  std::string LineFor(std::string bytes, const LineInputOptions& options,
                      std::string_view prompt = "Eingabe: ") {
    CallerSends(std::move(bytes));
    std::string line = ReadCallerLine(prompt, options);
    EXPECT_TRUE(ScriptDone());
    return line;
  }
};

TEST_F(CallerInputTest, LineFromTheCaller) {
  struct Case {
    const char* What;
    std::string Bytes;
    LineInputOptions Options;
    std::string Prompt;
    std::string Line;
    std::string Echo;
  } cases[] = {
      {"plain", "hallo\r", {.MaxLength = 20}, "Eingabe: ", "hallo", "hallo"},
      {"password",
       "geheim\r",
       {.Password = true, .MaxLength = 20},
       "Eingabe: ",
       "geheim",
       "******"},
      {"umlauts to capitals",
       "m\x81ller \x84\x94\r",
       {.UpperCase = true, .MaxLength = 20},
       "Eingabe: ",
       "M\x9ALLER \x8E\x99",
       "M\x9ALLER \x8E\x99"},
      {"cut at the length",
       "abcdef\r",
       {.MaxLength = 3},
       "Eingabe: ",
       "abc",
       "abc"},
      {"length 0 keeps the default",
       "xy\r",
       {.MaxLength = 0, .Default = "VOR"},
       "Eingabe: ",
       "VOR",
       ""},
      {"backspace", "\bab\b\r", {.MaxLength = 9}, "Eingabe: ", "a", "ab\b \b"},
      {"DEL is printable",
       "a\x7f\r",
       {.MaxLength = 9},
       "Eingabe: ",
       "a\x7f",
       "a\x7f"},
      {"ESC ignored, the rest of a sequence kept",
       "\x1b[A\r",
       {.MaxLength = 9},
       "Eingabe: ",
       "[A",
       "[A"},
      {"'#' rubs out at the login",
       "ab#\r",
       {.MaxLength = 9},
       "Username: ",
       "a",
       "ab\b \b"},
      {"'#' typed elsewhere",
       "ab#\r",
       {.MaxLength = 9},
       "Eingabe: ",
       "ab#",
       "ab#"},
      {"markup bytes come back as typed",
       "~|\r",
       {.MaxLength = 9},
       "Eingabe: ",
       "~|",
       "~|"},
  };
  for (const Case& c : cases) {
    TakeSent();
    EXPECT_EQ(LineFor(c.Bytes, c.Options, c.Prompt), c.Line) << c.What;
    const std::string sent = TakeSent();
    ASSERT_NE(sent.find(c.Prompt), std::string::npos) << c.What;
    // Behind the prompt, its default and the cursor placed on the input:
    // grey, then the echo.
    const std::string echoStart = Seq("0m") + Seq("37m");
    std::size_t at = sent.rfind(echoStart);
    ASSERT_NE(at, std::string::npos) << c.What;
    EXPECT_EQ(sent.substr(at + echoStart.size()), c.Echo) << c.What;
    MoveCursor(1, 1);
    ClearToLineEnd();
  }
}

TEST_F(CallerInputTest, TypeAheadIsDroppedAtThePrompt) {
  DeliverToProgram("vorher");
  CallerSends("jetzt\r");
  EXPECT_EQ(ReadCallerLine("? ", {.MaxLength = 20}), "jetzt");
}

TEST_F(CallerInputTest, LocalCallReadsOnlyTheConsole) {
  MakeLocalCall();
  line_.Send("modem\r");
  keyboard_.PushKeys(*ParseKeyScript("\"lo~k|al\" ENTER"));
  EXPECT_EQ(ReadCallerLine("? ", {.MaxLength = 20}), "lo~k|al");
  // The sysop's markup bytes colour the echo instead of showing.
  EXPECT_EQ(Text(1, 1, 7), "? lokal");
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(CallerInputTest, FieldIsDrawnAndLeftInPlainGrey) {
  MoveCursor(1, 5);
  TakeSent();
  CallerSends("ab\r");
  EXPECT_EQ(ReadCallerLine("Name: ", {.MaxLength = 5, .FieldMode = true}),
            "ab");
  const std::string sent = TakeSent();
  const std::string field = "Name: " + Seq("44m") + "     " + Seq("0m") +
                            Seq("1m") + Seq("37m") + Seq("44m") + Seq("5;7H");
  EXPECT_EQ(sent.substr(0, field.size()), field);
  const std::string finished =
      Seq("0m") + Seq("37m") + Seq("5;1H") + "Name: ab" + "    ";
  EXPECT_EQ(sent.substr(sent.size() - finished.size()), finished);
  EXPECT_EQ(Text(5, 1, 12), "Name: ab    ");
  EXPECT_EQ(AttributeAt(8, 5), 0x07);
  // The password field shows stars when it is drawn again.
  CallerSends("xyz\r");
  EXPECT_EQ(ReadCallerLine(
                "Pw: ", {.Password = true, .MaxLength = 4, .FieldMode = true}),
            "xyz");
  EXPECT_EQ(Text(5, 1, 9), "Pw: ***  ");
}

TEST_F(CallerInputTest, NetMessageShownOnceWithTheBell) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLNET.001",
                  "Der Sysop kommt gleich\r\nzweite Zeile\r\n");
  CallerSends("x\r");
  const int64_t before = clock_.SleptMicros();
  EXPECT_EQ(ReadCallerLine("? ", {.MaxLength = 5}), "x");
  EXPECT_GE(clock_.SleptMicros() - before, 1000000);
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("Der Sysop kommt gleich\x07"), std::string::npos);
  EXPECT_EQ(sent.find("zweite"), std::string::npos);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\TVLNET.001"));
  CallerSends("y\r");
  EXPECT_EQ(ReadCallerLine("? ", {.MaxLength = 5}), "y");
  EXPECT_EQ(TakeSent().find("\x07"), std::string::npos);
}

TEST_F(CallerInputTest, CallerKeysAndConsoleKeys) {
  // Up from the console comes back as its scan code with the sysop keys,
  // and as 0 and then the scan code without them.
  SysopPresses("UP");
  EXPECT_EQ(ReadCallerKey(true, false), 'H');
  SysopPresses("DOWN");
  EXPECT_EQ(ReadCallerKey(false, false), 0);
  EXPECT_EQ(ReadCallerKey(false, false), 'P');
  // 01h is no key from either side.
  CallerSends("\x01");
  CallerSends("k");
  EXPECT_EQ(ReadCallerKey(true, false), 'k');
  SysopTypesBytes("\x01");
  SysopTypesBytes("s");
  EXPECT_EQ(ReadCallerKey(true, false), 's');
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(CallerInputTest, KeyFromBothSidesAtOnceLosesNeither) {
  Then([this] {
    DeliverToProgram("m");
    keyboard_.PushKey(CharKey('k'));
  });
  EXPECT_EQ(ReadCallerKey(true, false), 'k');
  EXPECT_EQ(ReadCallerKey(true, true), 'm');
}

TEST_F(CallerInputTest, SysopKeysChangeTheCallersRecord) {
  struct Case {
    const char* Key;
    bool LineInput;
    int Level, RemainingTime, Ratio;
    int ExpectedLevel, ExpectedTime, ExpectedRatio;
  } cases[] = {
      {"F2", true, 9, 500, 0, 9, 500, 0},
      {"F2", false, 4, 500, 0, 5, 500, 0},
      {"F3", true, 0, 500, 0, 0, 500, 0},
      {"F3", false, 4, 500, 0, 3, 500, 0},
      {"F4", true, 5, 500, 0, 5, 600, 0},
      {"F4", false, 5, 500, 0, 5, 800, 0},
      {"F5", true, 5, 100, 0, 5, 100, 0},
      {"F5", true, 5, 150, 0, 5, 50, 0},
      {"F5", false, 5, 300, 0, 5, 300, 0},
      {"F5", false, 5, 350, 0, 5, 50, 0},
      {"F6", true, 5, 500, 7, 5, 500, 100007},
      {"F7", false, 5, 500, 100000, 5, 500, 100000},
      {"F7", true, 5, 500, 250000, 5, 500, 150000},
  };
  for (const Case& c : cases) {
    TUserRecord& user = CallState().User;
    user.Level = static_cast<uint8_t>(c.Level);
    user.RemainingTime = c.RemainingTime;
    user.Ratio = c.Ratio;
    SysopPresses(c.Key);
    CallerSends(c.LineInput ? "\r" : "x");
    if (c.LineInput)
      ReadCallerLine("? ", {.MaxLength = 5, .SysopKeys = true});
    else
      EXPECT_EQ(ReadCallerKey(true, false), 'x');
    EXPECT_EQ(user.Level, c.ExpectedLevel) << c.Key << c.LineInput;
    EXPECT_EQ(user.RemainingTime.Get(), c.ExpectedTime) << c.Key << c.LineInput;
    EXPECT_EQ(user.Ratio.Get(), c.ExpectedRatio) << c.Key << c.LineInput;
  }
}

TEST_F(CallerInputTest, SysopKeysAreNeverReadFromTheCaller) {
  // The bytes of a function key's terminal sequence from the caller are
  // only text.
  CallState().User.Level = 4;
  CallerSends("\x1bOQ\r");
  EXPECT_EQ(ReadCallerLine("? ", {.MaxLength = 9, .SysopKeys = true}), "OQ");
  EXPECT_EQ(CallState().User.Level, 4);
}

TEST_F(CallerInputTest, AltPEmptiesThePasswordInLineInputOnly) {
  SysopPresses("ALT-P");
  CallerSends("q");
  EXPECT_EQ(ReadCallerKey(true, false), 25);
  EXPECT_EQ(CallState().User.Password.Get(), "GEHEIM");
  SysopPresses("ALT-P");
  CallerSends("\r");
  ReadCallerLine("? ", {.MaxLength = 5, .SysopKeys = true});
  EXPECT_EQ(CallState().User.Password.Get(), "");
  TUserRecord expected = caller_;
  expected.Password = "";
  EXPECT_EQ(StoredCallerBytes(), RecordToBytes(expected));
}

TEST_F(CallerInputTest, WithoutSysopKeysFunctionKeysDoNothing) {
  CallState().User.Level = 4;
  SysopPresses("F2 F8");
  CallerSends("\r");
  ReadCallerLine("? ", {.MaxLength = 5});
  EXPECT_EQ(CallState().User.Level, 4);
}

TEST_F(CallerInputTest, StatusHelpAndLargeScreenKeys) {
  SysopPresses("F10");
  CallerSends("a");
  ReadCallerKey(true, false);
  EXPECT_TRUE(CallState().StatusHelpPage);
  SysopPresses("CTRL-F10");
  CallerSends("\r");
  ReadCallerLine("? ", {.MaxLength = 5, .SysopKeys = true});
  EXPECT_TRUE(CallState().LargeScreen);
  EXPECT_EQ(screen_.Rows(), 50);
  EXPECT_TRUE(CallState().StatusHelpPage);
  EXPECT_EQ(Text(27, 1, 15), "Username.....: ");
  SysopPresses("CTRL-F10");
  CallerSends("a");
  ReadCallerKey(true, false);
  EXPECT_FALSE(CallState().LargeScreen);
  EXPECT_EQ(screen_.Rows(), 25);
  EXPECT_FALSE(CallState().StatusHelpPage);
}

TEST_F(CallerInputTest, LineNoiseGoesThroughTheMarkup) {
  SequenceRandom random({3, 'a', '~', 'b'});
  ScopedRandom useRandom(random);
  SysopPresses("ALT-G");
  CallerSends("\r");
  TakeSent();
  ReadCallerLine(std::string(kNoPrompt), {.MaxLength = 5, .SysopKeys = true});
  const std::string sent = TakeSent();
  EXPECT_NE(sent.find("a" + Seq("0m") + Seq("36m") + "b"), std::string::npos);
}

TEST_F(CallerInputTest, LostCarrierInLineInputHangsUpWithoutSaving) {
  const std::string before = StoredCallerBytes();
  CallState().User.Level = 9;
  CallerSends("ab");
  CarrierDrops();
  EXPECT_EQ(ExitCode([] {
              ReadCallerLine("? ", {.MaxLength = 9, .SysopKeys = true});
            }),
            0);
  EXPECT_EQ(StoredCallerBytes(), before);
  EXPECT_EQ(TrimRight(Row(1)), "* * Verbindung verloren (EINGABE) * *");
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 1);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
}

TEST_F(CallerInputTest, LostCarrierInKeyInputLogsOffAndSaves) {
  CallState().TimeCheckOn = true;
  CallState().User.RemainingTime = 100;
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLNET.001", "Hallo\r\n");
  CarrierDrops();
  EXPECT_EQ(ExitCode([] { ReadCallerKey(true, false); }), 0);
  const TUserRecord stored = StoredCaller();
  EXPECT_EQ(stored.RemainingTime.Get(), 120);
  // The goodbye has no line to go to, and the logoff does its steps all
  // the same: the message for the caller is not left for the next one.
  EXPECT_EQ(Sent().find("legt nun auf"), std::string::npos);
  EXPECT_EQ(Text(1, 1, 40), "(TORVEL) READKEY: Verbindung verloren !!");
  EXPECT_NE(Row(2).find("TORVEL-Mailbox-System legt nun auf."),
            std::string::npos);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\TVLNET.001"));
}

TEST_F(CallerInputTest, LostCarrierInKeyInputNeverSavesAnApplicant) {
  const std::string before = StoredCallerBytes();
  CallState().User.Level = 0;
  CallState().User.RemainingTime = 50;
  CarrierDrops();
  EXPECT_EQ(ExitCode([] { ReadCallerKey(false, false); }), 0);
  EXPECT_EQ(StoredCallerBytes(), before);
}

TEST_F(CallerInputTest, YesNoQuestion) {
  struct Case {
    std::string Key;
    bool DefaultYes;
    bool Answer;
  } cases[] = {
      {"\r", true, true}, {"\r", false, false}, {"j", false, true},
      {"J", false, true}, {"n", true, false},   {"N", true, false},
  };
  for (const Case& c : cases) {
    MoveCursor(1, 3);
    ClearToLineEnd();
    CallerSends("x");
    CallerSends(c.Key);
    EXPECT_EQ(AskYesNo("Weiter ", c.DefaultYes), c.Answer) << c.Key;
    EXPECT_EQ(TrimRight(Row(3)),
              std::string("Weiter (Ja/Nein) ? ") + (c.Answer ? "Ja" : "Nein"));
  }
  EXPECT_NE(Sent().find("(" + Seq("0m") + Seq("1m") + Seq("36m") + "J"),
            std::string::npos);
}

TEST_F(CallerInputTest, ContinuePrompt) {
  struct Case {
    bool WithAbort;
    std::string Key;
    bool Result;
  } cases[] = {
      {false, "a", true}, {false, "\r", true}, {true, "a", false},
      {true, "A", false}, {true, "\r", true},
  };
  for (const Case& c : cases) {
    MoveCursor(1, 10);
    CallerSends("x");
    CallerSends(c.Key);
    EXPECT_EQ(AskContinue(c.WithAbort), c.Result) << c.Key;
    EXPECT_EQ(screen_.CursorY(), 11);
    EXPECT_EQ(TrimRight(Row(11)), "");
  }
  // Low on the screen the prompt goes to row 24.
  MoveCursor(1, 21);
  Then([this] {
    EXPECT_EQ(TrimRight(Row(24)), "[\x11\xD9] Weiter, [A]bbrechen");
  });
  CallerSends("\r");
  EXPECT_TRUE(AskContinue(true));
  EXPECT_EQ(screen_.CursorY(), 24);
}

TEST_F(CallerInputTest, PickFromTheListWithCursorKeys) {
  const std::vector<std::string> items = {"Eins", "Zwei", "Drei"};
  CallerSends("\x1b[B");
  CallerSends("\x1b[B");
  CallerSends("\x1b[B");  // at the last item: no wrap
  Then([this] {
    EXPECT_EQ(Text(14, 11, 20), "  Drei    ");
    // White on background 3 and black on background 7: blue and cyan in
    // the caller palette.
    EXPECT_EQ(AttributeAt(11, 14), 0x1F);
    EXPECT_EQ(AttributeAt(11, 12), 0x30);
  });
  CallerSends("\x1b[A");
  CallerSends("\r");
  EXPECT_EQ(PickFromList(10, 11, items, 6), 2);
  EXPECT_EQ(Text(11, 10, 21),
            "\xDB\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDB");
  EXPECT_EQ(Text(12, 13, 16), "Eins");
  // The console's cursor keys, and no wrap above the first item.
  SysopPresses("UP");
  SysopPresses("DOWN");
  SysopPresses("DOWN");
  SysopPresses("ENTER");
  EXPECT_EQ(PickFromList(10, 11, items, 6), 3);
}

TEST_F(CallerInputTest, CommandLevelCheck) {
  CallState().User.Level = 5;
  EXPECT_TRUE(CheckCommandLevel(5, true));
  EXPECT_EQ(TakeSent(), "");
  EXPECT_FALSE(CheckCommandLevel(6, false));
  EXPECT_EQ(TakeSent(), "");
  CallerSends("\r");
  EXPECT_FALSE(CheckCommandLevel(6, true));
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(TrimRight(Row(3)),
            "Ihr Userlevel reicht für diesen Befehl nicht aus !!"_cp);
  // A GEONET caller's terminal gets no continue prompt.
  CallState().User.Interface = "GEONET";
  EXPECT_FALSE(CheckCommandLevel(6, true));
  EXPECT_EQ(Sent().find("Weiter", Sent().size() - 40), std::string::npos);
}

TEST_F(CallerInputTest, F8ShowsTheLogoffTextAndLogsOff) {
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\BYE.ANS", "Auf Wiedersehen, $USERNAME.");
  CallState().Node.Setup.LogoffFile = "C:\\TORVEL\\TEXTE\\BYE.ANS";
  CallState().User.Calls = 31;
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\TEXTE"));
  SysopPresses("F8");
  EXPECT_EQ(ExitCode([] { ReadCallerKey(true, false); }), 0);
  const std::string sent = Sent();
  const std::size_t bye = sent.find("Auf Wiedersehen, ANNA APFEL.");
  ASSERT_NE(bye, std::string::npos);
  EXPECT_GT(sent.find("TORVEL-Mailbox-System legt nun auf."), bye);
  EXPECT_EQ(StoredCaller().Calls.Get(), 31);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
}

TEST_F(CallerInputTest, ConsoleSessionIgnoresTheCallKeys) {
  MakeLocalCall();
  CallState().ConsoleSession = true;
  SysopPresses("F8");
  SysopPresses("F1");
  SysopPresses("CTRL-F2");
  SysopPresses("F2");
  SysopPresses("ENTER");
  CallState().User.Level = 3;
  EXPECT_EQ(ExitCode([] {
              ReadCallerLine("? ", {.MaxLength = 5, .SysopKeys = true});
            }),
            -1);
  EXPECT_EQ(CallState().User.Level, 4);
}

class SysopShellTest : public CallerInputTest {
 protected:
  SysopShellTest() : probes_(tree_, TORVEL_BIN_DIR) {}
  testing::ProbePrograms probes_;
};

TEST_F(SysopShellTest, ShellRunsInTheProgramDirectoryAndComesBack) {
  probes_.Install("C:\\TORVEL\\BIN\\SHELL.EXE");
  auto externals = ZeroRecord<TExternalsRecord>();
  externals.SysopShellProgram = "C:\\TORVEL\\BIN\\SHELL.EXE";
  externals.Free6 = "SHELL /E:1024 /P";
  ASSERT_EQ(WriteExternalsRecord("C:\\TORVEL\\TEXTE\\EXT.TVL", externals),
            kDosOk);
  // Without EXT.TVL in the current directory F9 does nothing.
  SysopPresses("F9");
  CallerSends("x");
  EXPECT_EQ(ReadCallerKey(true, false), 'x');
  EXPECT_TRUE(probes_.Runs().empty());
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\TEXTE"));
  MoveCursor(5, 7);
  WriteText("Menue");
  SysopPresses("F9");
  CallerSends("y");
  EXPECT_EQ(ReadCallerKey(true, false), 'y');
  const std::vector<std::string> runs = probes_.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], "SHELL " +
                         tree_.HostPath("C:\\TORVEL\\PROGRAMM").string() +
                         " /E:1024|/P");
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\TEXTE");
  EXPECT_NE(Sent().find(" >>> SYSOP ist ins DOS gegangen. Bitte warten <<< "),
            std::string::npos);
  // The sysop's screen is as it was.
  EXPECT_EQ(Text(7, 5, 9), "Menue");
}

TEST_F(SysopShellTest, FileSentToTheCallerWithItsProtocol) {
  probes_.Install("C:\\TORVEL\\PROTOS\\ZM.EXE");
  auto protocol = ZeroRecord<TProtocolRecord>();
  protocol.ProtocolName = "ZMODEM";
  protocol.SendCommand = "ZM.EXE -c$port sz $dateiname";
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLPROT.TVL", RecordToBytes(protocol));
  tree_.WriteFile("C:\\TORVEL\\SEND\\NEU.ZIP", "PK");
  CallState().Node.ComNumber = 2;
  // A name that does not exist sends nothing.
  SysopPresses("CTRL-F1");
  SysopPresses(R"("c:\\torvel\\send\\fehlt.zip" ENTER)");
  CallerSends("x");
  TakeSent();
  EXPECT_EQ(ReadCallerKey(true, false), 'x');
  EXPECT_TRUE(probes_.Runs().empty());
  std::string sent = TakeSent();
  EXPECT_EQ(sent.find("Dateiname"), std::string::npos);
  EXPECT_EQ(sent.find("FEHLT"), std::string::npos);
  SysopPresses("CTRL-F1");
  SysopPresses(R"("c:\\torvel\\send\\neu.zip" ENTER)");
  CallerSends("\r");
  ReadCallerLine("? ", {.MaxLength = 5, .SysopKeys = true});
  const std::vector<std::string> runs = probes_.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find("-c2|sz|C:\\TORVEL\\SEND\\NEU.ZIP"), std::string::npos)
      << runs[0];
  sent = TakeSent();
  EXPECT_NE(
      sent.find("Bitte warten. Der SysOp will Dir eine Datei schicken..."),
      std::string::npos);
  EXPECT_NE(sent.find("Sende eine Datei..."), std::string::npos);
  EXPECT_NE(sent.find("**\x18"), std::string::npos);
  // The sysop's question stays on the console, its colours included.
  EXPECT_EQ(sent.find("Dateiname"), std::string::npos);
  EXPECT_EQ(sent.find("NEU.ZIP"), std::string::npos);
  EXPECT_EQ(
      sent.find(Seq("0m") + Seq("30m") + Seq("0m") + Seq("1m") + Seq("37m")),
      std::string::npos);
}

}  // namespace
}  // namespace torvel
