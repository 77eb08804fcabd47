// The node administration: TVLPORTS.TVL, ADR&IRQ.TVL, the port usage, the
// system events, the call log's deletion, DORINFO.DEF and dows.txt, each
// driven by keys on a temp installation; files checked byte by byte.
#include "console/systems/port_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system_events.h"
#include "console/systems/systems_test_fixture.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"
#include "ui/application_palette.h"

namespace torvel::testing {
namespace {

constexpr const char* kPorts = "C:\\TORVEL\\PROGRAMM\\TVLPORTS.TVL";
constexpr const char* kAddresses = "C:\\TORVEL\\PROGRAMM\\ADR&IRQ.TVL";
constexpr const char* kEvents = "C:\\TORVEL\\PROGRAMM\\EVENTS.TVL";
constexpr const char* kLog = "C:\\TORVEL\\PROGRAMM\\TVLLOG.TVL";
constexpr const char* kDorinfo = "C:\\TORVEL\\PROGRAMM\\DORINFO.DEF";

// Builds one 79-byte port record. Each text takes a length byte plus its capacity: port at 0, name
// at 4, drive at 25, then 26 drive-map strings of two bytes each from 27 to the end. `mapOfC`
// changes the third map entry, at 31, so that a record can differ from the plain A to Z map.
std::string PortImage(std::string_view port, std::string_view name,
                      std::string_view drive, char mapOfC = 'C') {
  RecordFixture r(79);
  r.String(0, 3, port).String(4, 20, name).String(25, 1, drive);
  for (int i = 0; i < 26; ++i)
    r.String(27 + static_cast<std::size_t>(i) * 2, 1,
             std::string(1, i == 2 ? mapOfC : static_cast<char>('A' + i)));
  return r.Bytes();
}

// The port text, name and drive of stored record `n`.
struct PortFields {
  std::string Port, Name, Drive, MapOfC;
  bool operator==(const PortFields&) const = default;
};
// Cuts out record `n` by its offset, so record 2 starts at byte 158. Callers assert the file size
// first, since substr throws when the start lies beyond the end and a short record would be
// indexed out of range.
PortFields FieldsAt(const std::string& bytes, std::size_t n) {
  const std::string r = bytes.substr(n * 79, 79);
  // The length byte goes through unsigned char, otherwise a value above 127 could become a huge
  // count when widened.
  auto text = [&](std::size_t at) {
    return r.substr(at + 1, static_cast<unsigned char>(r[at]));
  };
  return {text(0), text(4), text(25), text(27 + 2 * 2)};
}

std::string AddressImage(const std::vector<std::pair<int, int>>& uarts) {
  std::string bytes;
  for (auto [base, irq] : uarts) {
    RecordFixture r(3);
    r.Integer(0, 2, static_cast<uint64_t>(base))
        .Byte(2, static_cast<uint8_t>(irq));
    bytes += r.Bytes();
  }
  return bytes;
}

// The position is the COM number less one: entry 1 is COM2 with base 2F8h and IRQ 3.
const std::vector<std::pair<int, int>> kEightUarts = {
    {0x3F8, 4}, {0x2F8, 3}, {0x3E8, 4}, {0x2E8, 3},
    {0x100, 5}, {0x108, 5}, {0x110, 7}, {0x118, 7}};

// Both indexes count from zero in the order of the modem dialog's radio buttons: comIndex 1 is
// COM2, baudIndex 6 is 38400 and 9 is "ohne Modem". The three strings take 21 bytes each from 76
// on, which puts the last two-byte field at 139.
std::string ModemImage(int comIndex, int baudIndex) {
  RecordFixture r(141);
  r.Integer(0, 2, static_cast<uint64_t>(comIndex))
      .Integer(2, 2, static_cast<uint64_t>(baudIndex));
  r.String(76, 20, "ATZ").String(97, 20, "ATH").String(118, 20, "ATH1");
  r.Integer(139, 2, 0);
  return r.Bytes();
}

std::string EventImage(std::string_view label, std::string_view start,
                       std::string_view name, int switches) {
  RecordFixture r(77);
  r.String(0, 24, label).String(25, 8, start).String(34, 40, name);
  r.Integer(75, 2, static_cast<uint64_t>(switches));
  return r.Bytes();
}

using PortDialogs = SystemsTest;

// --- TVLPORTS.TVL ---------------------------------------------------------

TEST_F(PortDialogs, NewPortTakesTheNextFreeNumberAndKeepsTheOthers) {
  // The second record maps C to D, so a save that rebuilt the old records with a default map would
  // fail the byte comparison below.
  const std::string before =
      PortImage("001", "Testbox", "C") + PortImage("002", "Zweiter", "D", 'D');
  tree_.WriteFile(kPorts, before);
  // Two TABs lead from the list to the insert button, which SPACE presses. The first TAB in the
  // dialog leaves the suggested number alone; CTRL-Y empties the drive line before "e" is typed,
  // which is stored as "E". The last ESC leaves the list.
  Keys("TAB TAB SPACE TAB \"Dritter\" TAB CTRL-Y \"e\" ENTER ESC");
  EditNetworkPorts(node_);
  const std::string after = tree_.ReadFile(kPorts);
  ASSERT_EQ(after.size(), 3u * 79);
  EXPECT_EQ(after.substr(0, 158), before);
  EXPECT_EQ(FieldsAt(after, 2), (PortFields{"003", "Dritter", "E", "C"}));
}

TEST_F(PortDialogs, PortNumberIsKeptThreeDigitsAndOnlyOnce) {
  tree_.WriteFile(kPorts, PortImage("001", "Testbox", "C") +
                              PortImage("002", "Zweiter", "D"));
  // Node 002 renamed to port "1": refused as a second 001; then "7".
  Keys(
      "DOWN TAB SPACE CTRL-Y \"1\" ENTER CTRL-PRTSC ENTER CTRL-Y \"7\" "
      "ENTER ESC");
  EditNetworkPorts(node_);
  // The typed "1" is widened to 001 before the comparison, so it collides with the first record.
  // CTRL-PRTSC stores the screen that SnapshotShows searches; it is pressed while the message
  // stands, and the ENTER after it closes the message so that the dialog goes on.
  EXPECT_TRUE(SnapshotShows("Port 001 ist schon eingetragen."));
  const std::string after = tree_.ReadFile(kPorts);
  ASSERT_EQ(after.size(), 2u * 79);
  EXPECT_EQ(FieldsAt(after, 1), (PortFields{"007", "Zweiter", "D", "C"}));
}

TEST_F(PortDialogs, BadPortEntriesAreRefused) {
  struct Case {
    const char* Keys;
    const char* Message;
  } const cases[] = {
      {"CTRL-Y \"x1\"", "Die Port-Nummer besteht aus Ziffern (001 bis 999)."},
      {"CTRL-Y \"000\"", "Die Port-Nummer besteht aus Ziffern (001 bis 999)."},
      {"ALT-L CTRL-Y \"1\"", "Das Laufwerk ist ein Buchstabe von A bis Z."},
  };
  for (const Case& c : cases) {
    const std::string before = PortImage("001", "Testbox", "C");
    tree_.WriteFile(kPorts, before);
    // Two cases expect the same message, so a snapshot left from the first would let the second
    // pass without showing one.
    app_->Snapshots.clear();
    Keys(std::string("TAB SPACE ") + c.Keys +
         " ENTER CTRL-PRTSC ENTER ESC ESC");
    EditNetworkPorts(node_);
    EXPECT_TRUE(SnapshotShows(c.Message)) << c.Keys;
    EXPECT_EQ(tree_.ReadFile(kPorts), before) << c.Keys;
  }
}

TEST_F(PortDialogs, DamagedPortFileIsShownAndLeftOnEsc) {
  // One whole record and three stray bytes, 82 in all. The literal is split after \x03 because a
  // hex escape runs on through the hex digits that follow and would swallow the two zeros.
  const std::string before = PortImage("001", "Testbox", "C") + std::string(
                                                                    "\x03"
                                                                    "00",
                                                                    3);
  tree_.WriteFile(kPorts, before);
  Keys("CTRL-PRTSC TAB SPACE CTRL-Y \"9\" ESC ESC");
  EditNetworkPorts(node_);
  EXPECT_TRUE(SnapshotShows("Testbox"));
  EXPECT_EQ(tree_.ReadFile(kPorts), before);
}

TEST_F(PortDialogs, DeletedPortGoesAfterTheQuestion) {
  tree_.WriteFile(kPorts, PortImage("001", "Testbox", "C") +
                              PortImage("002", "Zweiter", "D"));
  Keys("DOWN TAB TAB TAB SPACE CTRL-PRTSC ENTER ESC");
  EditNetworkPorts(node_);
  EXPECT_TRUE(SnapshotShows("Port 002 wirklich löschen ?"));
  EXPECT_EQ(tree_.ReadFile(kPorts), PortImage("001", "Testbox", "C"));
}

// --- ADR&IRQ.TVL ----------------------------------------------------------

TEST_F(PortDialogs, UartTableChangesOnlyWhatWasTyped) {
  // Focus starts on COM1's base and each TAB moves one field on, base then IRQ. Three TABs
  // therefore reach COM2's IRQ, and the next one COM3's base.
  tree_.WriteFile(kAddresses, AddressImage(kEightUarts));
  // COM2's IRQ 3 -> 5, COM3's base 3E8 -> 2e0.
  Keys("TAB TAB TAB CTRL-Y \"5\" TAB CTRL-Y \"2e0\" ENTER");
  node_.ComNumber = 2;
  EXPECT_TRUE(EditPortAddresses(node_));
  auto expected = kEightUarts;
  expected[1].second = 5;
  expected[2].first = 0x2E0;
  EXPECT_EQ(tree_.ReadFile(kAddresses), AddressImage(expected));
  EXPECT_EQ(node_.PortTable[1].Irq, 5);
  EXPECT_EQ(node_.PortTable[2].Base.Get(), 0x2E0);
}

TEST_F(PortDialogs, UartTableRefusesBadValuesAndNamesThePort) {
  struct Case {
    const char* Keys;
    const char* Message;
  } const cases[] = {
      {"TAB CTRL-Y \"8\"", "Der IRQ von COM1 liegt zwischen 0 und 7."},
      {"TAB TAB CTRL-Y \"3G8\"",
       "Die Basis-Adresse von COM2 ist keine Hex-Zahl."},
  };
  for (const Case& c : cases) {
    tree_.WriteFile(kAddresses, AddressImage(kEightUarts));
    app_->Snapshots.clear();
    // The first snapshot catches the title before anything is typed, the second the message. ESC
    // then leaves the dialog, which the call reports as false.
    Keys(std::string("CTRL-PRTSC ") + c.Keys + " ENTER CTRL-PRTSC ENTER ESC");
    EXPECT_FALSE(EditPortAddresses(node_)) << c.Keys;
    EXPECT_TRUE(SnapshotShows("Basis-Adressen (Port 001: COM3)"));
    EXPECT_TRUE(SnapshotShows(c.Message)) << c.Keys;
    EXPECT_EQ(tree_.ReadFile(kAddresses), AddressImage(kEightUarts));
  }
}

TEST_F(PortDialogs, ShortUartTableIsLeftOnEscAndFilledOnSave) {
  const std::string shortTable =
      AddressImage({{0x3F8, 4}, {0x2F8, 3}}) + std::string("\x01", 1);
  tree_.WriteFile(kAddresses, shortTable);
  Keys("ESC");
  EXPECT_FALSE(EditPortAddresses(node_));
  EXPECT_EQ(tree_.ReadFile(kAddresses), shortTable);
  // ENTER alone saves, though nothing was typed. The result has 24 bytes: the two stored entries
  // stay, COM3 and COM4 get 3E8/4 and 2E8/3, COM5 to COM8 repeat the first four entries, and the
  // stray byte is gone.
  Keys("ENTER");
  EXPECT_TRUE(EditPortAddresses(node_));
  EXPECT_EQ(tree_.ReadFile(kAddresses), AddressImage({{0x3F8, 4},
                                                      {0x2F8, 3},
                                                      {0x3E8, 4},
                                                      {0x2E8, 3},
                                                      {0x3F8, 4},
                                                      {0x2F8, 3},
                                                      {0x3E8, 4},
                                                      {0x2E8, 3}}));
}

// --- Port usage -----------------------------------------------------------

TEST_F(PortDialogs, PortUsageShowsEachNodesLineAndMarksShared) {
  tree_.WriteFile(kPorts, PortImage("001", "Testbox", "C") +
                              PortImage("002", "Zweiter", "C") +
                              PortImage("003", "Lokal", "C") +
                              PortImage("004", "Neu", "D"));
  // COM index 1 is COM2, so the UART table's second entry supplies 2F8h and IRQ 3 for nodes 001 to
  // 003. Port 004 gets no modem file.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.001", ModemImage(1, 6));
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.002", ModemImage(1, 4));
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMODEM.003", ModemImage(1, 9));
  tree_.WriteFile(kAddresses, AddressImage(kEightUarts));
  Keys("CTRL-PRTSC ESC");
  ShowPortUsage(node_);
  ASSERT_EQ(app_->Snapshots.size(), 1u);
  EXPECT_TRUE(SnapshotShows(
      "001  Testbox              C:  COM2  38400       2F8h   3   doppelt!"));
  EXPECT_TRUE(SnapshotShows(
      "002  Zweiter              C:  COM2  9600        2F8h   3   doppelt!"));
  EXPECT_TRUE(SnapshotShows(
      "003  Lokal                C:  COM2  ohne Modem  2F8h   3"));
  // The search above matches part of a line and would still pass with the mark behind it, so the
  // mark's absence is checked on its own.
  EXPECT_FALSE(SnapshotShows("ohne Modem  2F8h   3   doppelt"));
  EXPECT_TRUE(
      SnapshotShows("004  Neu                  D:  nicht eingerichtet"));
}

// --- EVENTS.TVL -----------------------------------------------------------

TEST_F(PortDialogs, NewEventIsStoredWithItsStartInFullForm) {
  // A start "25:00" is refused first.
  Keys(
      "TAB TAB SPACE \"Nachts\" TAB CTRL-Y \"25:00\" TAB \"Reorganisation\" "
      "ENTER CTRL-PRTSC ENTER ALT-S CTRL-Y \"3:30\" ALT-O DOWN SPACE ENTER "
      "CTRL-PRTSC ESC");
  // The script fills in a new event, has its start refused, closes the message, returns to the
  // start line with ALT-S and changes the second option with DOWN and SPACE. The last snapshot
  // shows the list after the save.
  EditSystemEvents(node_);
  EXPECT_TRUE(SnapshotShows("Die Startzeit lautet HH:MM oder HH:MM:SS."));
  EXPECT_TRUE(SnapshotShows("03:30:00  Nachts"));
  const auto events = ReadSystemEvents(kEvents);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(tree_.ReadFile(kEvents).size(), 77u);
  EXPECT_EQ(events[0].EventLabel.Get(), "Nachts");
  EXPECT_EQ(events[0].EventStart.Get(), "03:30:00");
  EXPECT_EQ(events[0].EventName.Get(), "Reorganisation");
  // SPACE is pressed once among the options, yet both bits are stored, so a new event starts with
  // one of them set.
  EXPECT_EQ(events[0].EventSwitches.Get(), kEventActiveBit | kEventLockTimeBit);
}

TEST_F(PortDialogs, EventsAreLeftOnEscAndDeletedAfterTheQuestion) {
  const std::string first = EventImage("Nachts", "03:30:00", "Reorg", 1);
  const std::string second = EventImage("Mittags", "12:00:00", "Poll", 3);
  // The two bytes at the end are not a whole record: they must outlive a cancelled edit and vanish
  // with the first rewrite.
  tree_.WriteFile(kEvents, first + second + "xy");
  Keys("TAB SPACE CTRL-Y \"Anders\" ESC ESC");
  EditSystemEvents(node_);
  EXPECT_EQ(tree_.ReadFile(kEvents), first + second + "xy");
  Keys("TAB TAB TAB SPACE CTRL-PRTSC ENTER ESC");
  EditSystemEvents(node_);
  EXPECT_TRUE(SnapshotShows("Event Nachts wirklich löschen ?"));
  EXPECT_EQ(tree_.ReadFile(kEvents), second);
}

// --- FARBEN.TVL -----------------------------------------------------------

class ColourSetting : public SystemsTest {
 protected:
  // The palette is shared by the whole program, so it is set back to colour here; otherwise a
  // later test would start with the one chosen last.
  void TearDown() override {
    SetApplicationPalette(apColor);
    SystemsTest::TearDown();
  }
  static constexpr const char* kColours = "C:\\TORVEL\\PROGRAMM\\FARBEN.TVL";
};

TEST_F(ColourSetting, MonochromeIsStoredAndShownAtOnce) {
  // Two DOWNs go from colour to the third choice, stored as 2. ENTER closes the dialog, and the
  // CTRL-PRTSC behind it stays queued until RunUntilKeysEnd.
  Keys("DOWN DOWN ENTER CTRL-PRTSC");
  EXPECT_TRUE(EditColourSetting(node_));
  EXPECT_EQ(tree_.ReadFile(kColours), std::string("\x02\x00", 2));
  EXPECT_EQ(GetApplicationPalette(), apMonochrome);
  // The desktop drawn again: no colour is left on the screen.
  RunUntilKeysEnd();
  ASSERT_EQ(app_->Attributes.size(), 1u);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) {
      // Masking with 7Fh drops the top bit, so 87h counts as 07h; what is left must be one of six
      // combinations without a hue.
      const uint8_t a = ShotCell(0, x, y).Attribute & 0x7F;
      EXPECT_TRUE(a == 0x07 || a == 0x0F || a == 0x70 || a == 0x7F ||
                  a == 0x00 || a == 0x08)
          << x << "," << y << ": " << int{a};
    }
}

TEST_F(ColourSetting, EscKeepsTheFileAndTheColours) {
  tree_.WriteFile(kColours, std::string("\x01\x00", 2));
  LoadColourSetting(node_);
  EXPECT_EQ(GetApplicationPalette(), apBlackWhite);
  Keys("UP ESC");
  EXPECT_FALSE(EditColourSetting(node_));
  EXPECT_EQ(tree_.ReadFile(kColours), std::string("\x01\x00", 2));
  EXPECT_EQ(GetApplicationPalette(), apBlackWhite);
}

TEST_F(ColourSetting, DamagedFileGivesColour) {
  for (const std::string& bytes :
       {std::string("\x07\x00", 2), std::string("\x01", 1)}) {
    // Monochrome is set first so that colour can only result from the load.
    SetApplicationPalette(apMonochrome);
    tree_.WriteFile(kColours, bytes);
    LoadColourSetting(node_);
    EXPECT_EQ(GetApplicationPalette(), apColor);
    EXPECT_EQ(tree_.ReadFile(kColours), bytes);
  }
}

// --- TVLLOG.TVL -----------------------------------------------------------

TEST_F(PortDialogs, CallLogIsEmptiedOnlyAfterYes) {
  RecordFixture call(96);
  call.String(0, 20, "LOKAL").String(21, 30, "001: SYSOP");
  const std::string log = call.Bytes() + call.Bytes();
  tree_.WriteFile(kLog, log);
  // Three answers follow in turn: ESC, the second button by TAB, and the default button. The first
  // two must return false and leave the log's bytes alone.
  Keys("CTRL-PRTSC ESC");
  EXPECT_FALSE(DeleteCallLog(node_));
  EXPECT_TRUE(SnapshotShows("Anrufer-Protokoll mit 2 Anrufen wirklich"));
  EXPECT_EQ(tree_.ReadFile(kLog), log);
  Keys("TAB ENTER");
  EXPECT_FALSE(DeleteCallLog(node_));
  EXPECT_EQ(tree_.ReadFile(kLog), log);
  Keys("ENTER");
  EXPECT_TRUE(DeleteCallLog(node_));
  // The log is cut to zero bytes and not removed.
  EXPECT_TRUE(tree_.Exists(kLog));
  EXPECT_EQ(tree_.ReadFile(kLog), "");
}

TEST_F(PortDialogs, MissingCallLogIsNotCreated) {
  Keys("CTRL-PRTSC ENTER");
  EXPECT_FALSE(DeleteCallLog(node_));
  EXPECT_TRUE(SnapshotShows("Das Anrufer-Protokoll ist leer."));
  EXPECT_FALSE(tree_.Exists(kLog));
}

// --- DORINFO.DEF ----------------------------------------------------------

class DorinfoDefaults : public SystemsTest {
 protected:
  void SetUp() override {
    SystemsTest::SetUp();
    // These values can be traced into the expected text: the sysop name is split at the blank into
    // two lines, ComNumber 2 becomes COM2 and the rate becomes "19200 BAUD,N,8,1".
    node_.Setup.BoxName = "Testbox";
    node_.Setup.SysopName = "Sam Sysop";
    node_.ComNumber = 2;
    node_.BaudRate = 19200;
  }
};

TEST_F(DorinfoDefaults, NewFileTakesTheBoxAndNodeValues) {
  Keys("ENTER");
  EXPECT_TRUE(EditDorinfoDefaults(node_));
  EXPECT_EQ(tree_.ReadFile(kDorinfo),
            "Testbox\r\nSam\r\nSysop\r\nCOM2\r\n19200 BAUD,N,8,1\r\n0\r\n"
            "\r\n\r\n\r\n1\r\n10\r\n60\r\n0\r\n");
}

TEST_F(DorinfoDefaults, ShortFileKeepsItsLinesAndIsLeftOnEsc) {
  const std::string before = "Meine Box\r\nOtto\r\nNormal\r\n";
  tree_.WriteFile(kDorinfo, before);
  Keys("ALT-L CTRL-Y \"20\" ESC");
  EXPECT_FALSE(EditDorinfoDefaults(node_));
  EXPECT_EQ(tree_.ReadFile(kDorinfo), before);
  // The same keys with ENTER: the three lines present stay, the other ten are filled in as for a
  // new file, except that line eleven holds 20 instead of 10.
  Keys("ALT-L CTRL-Y \"20\" ENTER");
  EXPECT_TRUE(EditDorinfoDefaults(node_));
  EXPECT_EQ(tree_.ReadFile(kDorinfo),
            "Meine Box\r\nOtto\r\nNormal\r\nCOM2\r\n19200 BAUD,N,8,1\r\n0\r\n"
            "\r\n\r\n\r\n1\r\n20\r\n60\r\n0\r\n");
}

// --- dows.txt -------------------------------------------------------------

std::string BoardImage(uint8_t kind, std::string_view name,
                       std::string_view directory) {
  RecordFixture r(479);
  r.Byte(0, kind).String(1, 6, "").String(8, 60, name).String(69, 8, directory);
  r.String(78, 20, "SYSOP").Byte(99, 1).Byte(100, 1).Byte(101, 0);
  r.String(102, 50, "").String(181, 3, "0").String(208, 78, "");
  r.String(291, 10, "").String(302, 8, "").String(311, 1, "C");
  r.String(315, 80, "").String(396, 80, "").String(477, 1, "");
  return r.Bytes();
}

std::string EntryImage(std::string_view name, std::string_view downloads) {
  RecordFixture r(735);
  r.String(0, 12, name).String(13, 30, "Uploader").String(44, 6, downloads);
  return r.Bytes();
}

TEST_F(PortDialogs, DownloadCountsListTheFileBoardsMostDownloadedFirst) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\bretter.TVL",
                  BoardImage(1, "/DATEIEN", "12") +
                      BoardImage(0, "/TEXTE", "13") +
                      BoardImage(3, "/NETZ/BIN", "14"));
  tree_.MakeDirectories("C:\\TORVEL\\BRETTER\\12");
  // This directory gets no TORVEL.TVL, so its board is listed without entries and with a sum of 0.
  tree_.MakeDirectories("C:\\TORVEL\\BRETTER\\14");
  // Stored as 5, 1234, 0 and expected as 1234, 5, 0: the counts are compared as numbers, for as
  // text "5" would rank above "1234".
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\12\\TORVEL.TVL",
                  EntryImage("A.ZIP", "5") + EntryImage("B.ZIP", "1234") +
                      EntryImage("C.ZIP", "0"));
  WriteDownloadCounts(node_);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\dows.txt"),
            "Downloads der Datei-Bretter\r\n\r\n"
            "/DATEIEN\r\n"
            "  B.ZIP              1.234\r\n"
            "  A.ZIP                  5\r\n"
            "  C.ZIP                  0\r\n"
            "  Summe:             1.239\r\n\r\n"
            "/NETZ/BIN\r\n"
            "  Summe:                 0\r\n\r\n"
            "Downloads gesamt: 1.239\r\n");
}

}  // namespace
}  // namespace torvel::testing
