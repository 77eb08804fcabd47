/*
 * Shows files of each kind and checks the bytes sent to the caller as well as the rows of the
 * local screen. A test first writes its file into the tree and queues the keys that will be
 * needed, since the call that shows a text also waits for its keys. Checks handed to Then stand in
 * the same queue as the keys, so they see the screen as it is between two inputs, and ScriptDone
 * confirms that the queue was used up. TakeSent empties the record of sent bytes, which keeps one
 * step from finding the output of an earlier one.
 */
#include "call/file_display.h"

#include <gtest/gtest.h>

#include "base/switches.h"
#include "call/call_state.h"
#include "call/caller_output.h"
#include "call/caller_test_bed.h"
#include "platform/runtime/random_source.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::CallerTest;

// Puts the escape introducer before the body: Seq("2J") is the four bytes ESC [ 2 J.
std::string Seq(std::string_view body) {
  return "\x1b[" + std::string(body);
}

// Both ends are included, and numbers below 10 get a leading zero, so "Zeile 01" to "Zeile 30" all
// have the same length and no line's text is the start of another's.
std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i)
    text +=
        "Zeile " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  return text;
}

class FileDisplayTest : public CallerTest {
 protected:
  static constexpr const char* kPicture = "C:\\TORVEL\\TEXTE\\BILD.ANS";

  // The bytes a picture sends between the clearing of the screen and the
  // line end behind it.
  std::string PictureBytes(std::string_view content) {
    // The picture is written anew for each call, and whatever was sent before is dropped so that
    // the search finds this picture's bytes alone.
    tree_.WriteFile(kPicture, content);
    TakeSent();
    EXPECT_TRUE(ShowFile(kPicture));
    const std::string sent = TakeSent();
    // The last "1B" is searched for, because the content may hold cursor sequences of its own. The
    // 4 below is the length of the clear sequence.
    const std::size_t start = sent.find(Seq("2J"));
    const std::size_t end = sent.rfind(Seq("1B"));
    // A text that no expected value equals is returned, so the failure message shows what was sent
    // instead.
    if (start == std::string::npos || end == std::string::npos || end < start)
      return "<no picture in: " + sent + ">";
    return sent.substr(start + 4, end - start - 4);
  }
};

TEST_F(FileDisplayTest, WhatIsShownAndWhatShowFileReports) {
  EXPECT_FALSE(ShowFile("C:\\TORVEL\\TEXTE\\FEHLT.ANS"));
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\LEER.ANS", "");
  EXPECT_FALSE(ShowFile("C:\\TORVEL\\TEXTE\\LEER.ANS"));
  EXPECT_EQ(TakeSent(), "");
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\INFO.TXT", "kurz\r\n");
  // A text ends with a prompt, so the Enter has to be waiting before ShowFile is called. The
  // result is false although the text was shown, and the lower-case path still finds the file.
  CallerSends("\r");
  EXPECT_FALSE(ShowFile("c:\\torvel\\texte\\info.txt"));
  EXPECT_NE(TakeSent().find("kurz"), std::string::npos);
  tree_.WriteFile(kPicture, "Bild");
  EXPECT_TRUE(ShowFile(kPicture));
  EXPECT_NE(TakeSent().find("Bild"), std::string::npos);
}

TEST_F(FileDisplayTest, PlaceholdersFilledFromTheCall) {
  TCallState& state = CallState();
  // The trailing blanks must be gone in the $REALNAME case, where the full stop follows the name
  // directly.
  state.User.RealName = "Anna Apfel   ";
  state.User.CompanyName = "Obst & Co";
  // $ANRUF counts the current call too: 41 stored calls show as 42.
  state.User.Calls = 41;
  state.User.Ratio = 250000;
  state.User.MailboxNumber = "0201-123";
  state.ConnectText = "CONNECT 14400";
  state.PromptText = "TORVEL>";
  // Shown in whole minutes: 1830 / 60 is 30.5, and $RESTZEIT gives 30.
  state.RemainingSeconds = 1830;
  state.OnlineMinutes = 12;
  state.Node.Setup.BoxName = "Apfelbox";
  state.Node.Setup.SysopName = "Hans Birne";
  state.Switches.Set(SwitchName::SysopAtConsole, true);
  struct Case {
    std::string Picture;
    // The field is as wide as the name with its fill bytes, without the '$'. USERNAME and three
    // fill bytes make 11 columns, so the ten characters of the name get one blank before the
    // picture's own " x". LEVEL and five make 10: "5" and nine blanks. A '$' that ends a name is
    // written and opens no new placeholder, hence "1$ZEIT". An unknown name vanishes, but its
    // terminator stays.
    std::string Bytes;
  } cases[] = {
      {"$USERNAME\xFA\xFA\xFA x", "ANNA APFEL  x"},
      {"$USERNAME\xFA\xFA.", "ANNA APFEL."},
      // Only the terminators end a name: here the colon belongs to it.
      {"$USERNAME\xFA\xFA:", "ANNA APFEL "},
      {"[$LEVEL\xFA\xFA\xFA\xFA\xFA,]", "[5         ,]"},
      {"$PORT$ZEIT", "1$ZEIT"},
      {"$ x", " x"},
      {"$username.", "ANNA APFEL."},
      {"$Level,", "5,"},
      {"$NIX, da", ", da"},
      {"ab$USERN", "ab"},
      {"$K_USER $REALNAME.|", "ANNA_APFEL Anna Apfel.|"},
      {"$FIRMA $ANRUF $RATIO", "Obst & Co 42 250000"},
      {"$MAILBOX_NR $CONNECT $PROMPT", "0201-123 CONNECT 14400 TORVEL>"},
      {"$DATUM $ZEIT $SYSOP_DA", "17.05.2024 10:00 Ja"},
      {"$NODENAME $SYSOP $RESTZEIT $ONLINE", "Apfelbox Hans Birne 30 12"},
      // A name ends at a line break, which is written behind its value.
      {"$USERNAME\r\nZeile", "ANNA APFEL\r\nZeile"},
      // The picture's own bytes are shown as they stand; a '$' never.
      {"~|\x82 $$ |Y", "~|\x82 $ |Y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureBytes(c.Picture), c.Bytes) << c.Picture;
  // The flag replaces the number in the same placeholder.
  state.FreeDownload = true;
  EXPECT_EQ(PictureBytes("$RATIO"), "FREE DOWNLOAD");
  // Markup inside a value acts.
  state.User.CompanyName = "~Rot";
  // The same '~' that stayed plain text in the picture above switches the colour when it comes
  // from a value.
  EXPECT_EQ(PictureBytes("$FIRMA"), Seq("0m") + Seq("36m") + "Rot");
}

TEST_F(FileDisplayTest, QuestionMarkPutsTheCursorOnTheCrosses) {
  // "Name: " fills columns 10 to 15, so the crosses begin in column 16. The lines behind the
  // placeholder are still drawn, and the cursor has to come back from them.
  tree_.WriteFile(kPicture, "\x1b[5;10HName: $ABFRAGE\r\n\r\nEnde");
  EXPECT_TRUE(ShowFile(kPicture));
  EXPECT_EQ(Text(5, 10, 22), "Name: XXXXXXX");
  EXPECT_EQ(screen_.CursorX(), 16);
  EXPECT_EQ(screen_.CursorY(), 5);
}

TEST_F(FileDisplayTest, SayingsPickedAtRandom) {
  EXPECT_EQ(PickSaying(),
            "Es wurden noch keine Sprüche eingeben. (SPRÜCHE.TVL)"_cp);
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\SPRÜCHE.TVL"_cp,
                  "Erster\r\n   \r\nDritter\r\nLetzter\r\n");
  // With four lines, draw 0 gives the last line and draws 1 to 3 the line of that number. Draw 2
  // hits the blank line, which counts as a line but yields the substitute text.
  SequenceRandom random({0, 1, 2, 3});
  ScopedRandom useRandom(random);
  EXPECT_EQ(PickSaying(), "Letzter");
  EXPECT_EQ(PickSaying(), "Erster");
  EXPECT_EQ(PickSaying(), ">>Kein Spruch gefunden <<");
  EXPECT_EQ(PickSaying(), "Dritter");
  // An empty file gives another text than a missing one.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\SPRÜCHE.TVL"_cp, "");
  EXPECT_EQ(PickSaying(), ">>Kein Spruch gefunden <<");
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\SPRÜCHE.TVL"_cp, "Nur einer\r\n");
  EXPECT_EQ(PictureBytes("$SPRUCH."), "Nur einer.");
}

TEST_F(FileDisplayTest, TextShownPageByPage) {
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\LANG.ASC", Lines(1, 30));
  Then([this] {
    // A page holds 20 lines, in rows 2 to 21, and the prompt stands two rows below the last line.
    // The second page has ten lines, so its prompt moves up to row 13.
    EXPECT_EQ(TrimRight(Row(2)), "Zeile 01");
    EXPECT_EQ(TrimRight(Row(21)), "Zeile 20");
    EXPECT_EQ(TrimRight(Row(23)), "[\x11\xD9] Weiter, [A]bbrechen");
  });
  CallerSends("\r");
  Then([this] {
    EXPECT_EQ(TrimRight(Row(2)), "Zeile 21");
    EXPECT_EQ(TrimRight(Row(11)), "Zeile 30");
    EXPECT_EQ(TrimRight(Row(13)), "[\x11\xD9] Weiter, [A]bbrechen");
  });
  CallerSends("\r");
  EXPECT_FALSE(ShowFile("C:\\TORVEL\\TEXTE\\LANG.ASC"));
  EXPECT_TRUE(ScriptDone());
  // The answered prompt is wiped from the screen.
  EXPECT_EQ(TrimRight(Row(13)), "");
  // 'A' stops at the first page.
  TakeSent();
  CallerSends("a");
  ShowTextFilePaged("C:\\TORVEL\\TEXTE\\LANG.ASC");
  EXPECT_EQ(TakeSent().find("Zeile 21"), std::string::npos);
}

TEST_F(FileDisplayTest, CallStatisticsTextKeepsTheScreen) {
  // The one-line list does not reach row 5, so the text there survives only if the screen is not
  // cleared first.
  MoveCursor(1, 5);
  WriteText("Rahmen");
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\ST_CALL.ANS", "Liste\r\n");
  CallerSends("\r");
  ShowTextFilePaged("C:\\TORVEL\\TEXTE\\ST_CALL.ANS");
  EXPECT_EQ(Text(5, 1, 6), "Rahmen");
}

TEST_F(FileDisplayTest, PipePictureColoursAndStops) {
  // Only "|R" is a colour code here; "|x" and '~' have to appear as they stand.
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\MENU.NSI", "|Rrot|x~\r\n" + Lines(1, 30));
  Then([this] {
    EXPECT_EQ(Text(2, 1, 6), "rot|x~");
    EXPECT_EQ(AttributeAt(1, 2), 0x0C);
  });
  CallerSends("a");
  EXPECT_FALSE(ShowFile("C:\\TORVEL\\TEXTE\\MENU.NSI"));
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(TakeSent().find("Zeile 30"), std::string::npos);
  // Read to its end, it waits for Enter.
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\KURZ.NSI", "kurz");
  // The x must not end the wait, or the Enter behind it would be left in the queue.
  CallerSends("x");
  CallerSends("\r");
  EXPECT_FALSE(ShowFile("C:\\TORVEL\\TEXTE\\KURZ.NSI"));
  EXPECT_TRUE(ScriptDone());
}

TEST_F(FileDisplayTest, CarrierGoneBeforeAPictureHangsUp) {
  // With the carrier gone before the picture starts, the program ends with code 0 and the stored
  // caller record stays byte for byte the same.
  const std::string before = StoredCallerBytes();
  tree_.WriteFile(kPicture, "Bild");
  line_.SetCarrier(false);
  EXPECT_EQ(ExitCode([&] { ShowFile(kPicture); }), 0);
  EXPECT_EQ(StoredCallerBytes(), before);
  EXPECT_EQ(TrimRight(Row(1)), "*** NO CARRIER beim ANSI-Bildaufbau ***");
}

// Drops the carrier when the picture asks for its saying.
class CarrierDropOnDraw : public RandomSource {
 public:
  explicit CarrierDropOnDraw(SimulatedLine& line) : line_(line) {}
  // The draw happens while $SPRUCH is being filled, so the carrier is still there when the picture
  // begins. 0 is a valid draw for any list that is not empty.
  uint32_t Below(uint32_t) override {
    line_.SetCarrier(false);
    return 0;
  }

 private:
  SimulatedLine& line_;
};

TEST_F(FileDisplayTest, CarrierLostWhileAPlaceholderIsFilledLogsOffAndSaves) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\SPRÜCHE.TVL"_cp, "Spruch\r\n");
  tree_.WriteFile(kPicture, "Vorher $SPRUCH nachher");
  CarrierDropOnDraw drop(line_);
  ScopedRandom useRandom(drop);
  // A changed value in memory that must turn up in the stored record, which shows that this
  // log-off saves, unlike the one before a picture.
  CallState().User.Calls = 77;
  EXPECT_EQ(ExitCode([&] { ShowFile(kPicture); }), 0);
  EXPECT_EQ(StoredCaller().Calls.Get(), 77);
  EXPECT_EQ(TakeSent().find("Spruch"), std::string::npos);
}

}  // namespace
}  // namespace torvel
