// Origin, database areas and the about box.
#include <gtest/gtest.h>

#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel::testing {
namespace {

using OriginDialogs = DialogTest;

// The dialog starts from the file and not from the record passed in. With no file, the old text in
// Lines[0] is gone afterwards, and a zeroed record of 6 x 71 = 426 bytes is on disk although the
// typed X was cancelled.
TEST_F(OriginDialogs, MissingOriginFileExistsAfterCancel) {
  TOriginRecord origin = ZeroRecord<TOriginRecord>();
  origin.Lines[0] = "alt im Speicher";
  Keys("\"X\" ESC");
  EditOrigin(origin);
  EXPECT_EQ(Program("ORIGIN.TVL"), std::string(426, '\0'));
  EXPECT_TRUE(origin.Lines[0].Empty());
}

// The caller's record is empty, so "Zeile 1" and "Zeile 6" can only have come from the file. TAB
// moves to the second line before typing, and after the save the file and the record must agree
// byte for byte.
TEST_F(OriginDialogs, SaveChangesFileAndMemory) {
  TOriginRecord stored = ZeroRecord<TOriginRecord>();
  stored.Lines[0] = "Zeile 1";
  stored.Lines[5] = "Zeile 6";
  WriteProgram("ORIGIN.TVL", RecordToBytes(stored));
  TOriginRecord origin = ZeroRecord<TOriginRecord>();
  Keys("TAB \"Neu\" ALT-S");
  EditOrigin(origin);
  EXPECT_EQ(origin.Lines[0].Get(), "Zeile 1");
  EXPECT_EQ(origin.Lines[1].Get(), "Neu");
  EXPECT_EQ(origin.Lines[5].Get(), "Zeile 6");
  EXPECT_EQ(Program("ORIGIN.TVL"), RecordToBytes(origin));
}

// Cancel drops the typed X but still leaves the stored lines in the caller's record, which was
// empty before the call.
TEST_F(OriginDialogs, CancelKeepsTheStoredLines) {
  TOriginRecord stored = ZeroRecord<TOriginRecord>();
  stored.Lines[2] = "drei";
  WriteProgram("ORIGIN.TVL", RecordToBytes(stored));
  TOriginRecord origin = ZeroRecord<TOriginRecord>();
  Keys("\"X\" ALT-A");
  EditOrigin(origin);
  EXPECT_EQ(origin.Lines[2].Get(), "drei");
  EXPECT_EQ(Program("ORIGIN.TVL"), RecordToBytes(stored));
}

TEST_F(OriginDialogs, ShortOriginFileReadsAsFarAsItGoes) {
  // The literal is split because a hex escape takes every hex digit that follows, and a, b and c
  // are such digits. The four bytes are a length of 3 and its text.
  WriteProgram("ORIGIN.TVL", std::string("\x03"
                                         "abc",
                                         4));
  TOriginRecord origin = ZeroRecord<TOriginRecord>();
  Keys("ESC");
  EditOrigin(origin);
  EXPECT_EQ(origin.Lines[0].Get(), "abc");
  // Even after ESC the short file has been brought to the full record size.
  EXPECT_EQ(Program("ORIGIN.TVL").size(), 426u);
}

TEST_F(OriginDialogs, DatabaseAreasKeep24LinesOf36) {
  std::string text;
  for (int i = 1; i <= 30; ++i)
    text += "Bereich " + std::to_string(i) +
            (i == 2 ? std::string(40, 'x') : "") + "\r\n";
  WriteProgram("TVLDB.MEN", text);
  Keys("CTRL-PRTSC ESC");
  EditDatabaseAreas();
  const std::string saved = Program("TVLDB.MEN");
  std::vector<std::string> lines = TextLinesOf(saved);
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "Bereich 1");
  // The cut keeps "Bereich 2" and the first 27 of the 40 x characters.
  EXPECT_EQ(lines[1], ("Bereich 2" + std::string(40, 'x')).substr(0, 36));
  EXPECT_EQ(lines[23], "Bereich 24");
  EXPECT_TRUE(Shot(0, "Datenbank-Bereiche"));
}

TEST_F(OriginDialogs, DatabaseAreasEscSavesWhatWasTyped) {
  Keys("\"Spiele\" TAB \"Wetter\" ESC");
  EditDatabaseAreas();
  std::vector<std::string> lines = TextLinesOf(Program("TVLDB.MEN"));
  // All 24 lines are written even when only two were filled, so the untouched ones come back as
  // empty strings.
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "Spiele");
  EXPECT_EQ(lines[1], "Wetter");
  EXPECT_EQ(lines[2], "");
}

TEST_F(OriginDialogs, DatabaseMenuWithoutFileShowsTheNoticeFor2Seconds) {
  const DateTime before = clock_.Now();
  ShowDatabaseMenu();
  const DateTime after = clock_.Now();
  // Both times are turned into seconds of the day, so the difference also holds when the two
  // seconds cross a minute or an hour.
  EXPECT_EQ((after.Hour * 3600 + after.Minute * 60 + after.Second) -
                (before.Hour * 3600 + before.Minute * 60 + before.Second),
            2);
  EXPECT_FALSE(ProgramExists("TVLDB.MEN"));
}

TEST_F(OriginDialogs, DatabaseMenuListsAndEditsAnEntry) {
  WriteProgram("TVLDB.MEN", "Spiele\r\nWetter\r\n");
  // DOWN picks the second entry, and CTRL-Y clears its old text so that "Sport" replaces "Wetter"
  // instead of being added to it.
  Keys("CTRL-PRTSC DOWN TAB ENTER CTRL-Y \"Sport\" ENTER ESC");
  ShowDatabaseMenu();
  EXPECT_TRUE(Shot(0, "  1. Spiele"));
  EXPECT_TRUE(Shot(0, "  2. Wetter"));
  EXPECT_TRUE(Shot(0, "Abbbrechen"));
  // The menu writes back just the two lines it read; it does not fill the file up to 24 lines as
  // the area editor does.
  EXPECT_EQ(Program("TVLDB.MEN"), "Spiele\r\nSport\r\n");
}

TEST_F(OriginDialogs, AboutBoxShowsThePort) {
  Keys("CTRL-PRTSC ENTER");
  // The port is passed as text, so its leading zeros must show up unchanged in the box.
  ShowAboutBox("002", "C:\\TORVEL\\PROGRAMM\\TORVEL");
  EXPECT_TRUE(Shot(0, "TORVEL V1.00"));
  EXPECT_TRUE(Shot(0, "Aktueller Port: 002"));
}

}  // namespace
}  // namespace torvel::testing
