// TVLMBD as the online mailbox starts it, driven by a caller on the line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "modules/module_process_fixture.h"
#include "modules/tvlmbd/mailbox_list.h"
#include "platform/text/cp_literal.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

// Each test starts the module as a process of its own and plays the caller: wait for a text, then
// answer it. Waiting first ties each answer to the prompt it is meant for.
class TvlmbdProcessTest : public testing::ModuleProcessTest {
 protected:
  // This value comes back in the MAILB.TXT notice that the first test compares.
  TvlmbdProcessTest() { caller_.NumberSource = "Zeitung"; }

  // Starts at the menu and stores one complete entry. A failed ASSERT leaves only this helper, not
  // the test that called it.
  void EnterSonnenbox() {
    ASSERT_TRUE(WaitFor("Datenbank beenden"));
    Pick(1);
    ASSERT_TRUE(WaitFor("Mailbox-Name"));
    Type("sonnenbox");
    // The pairs stand in the order of the module's prompts; a prompt out of order would be waited
    // for in vain.
    const std::pair<const char*, const char*> answers[] = {
        {"CO-SYSOP", "Bea Beta"},
        {"NETZ(e)", "FidoNet"},
        {"Mailbox-Nummer", "0123-4567"},
        {"PLZ + Ort", "12345 Ort"},
        {"Maximale Baudrate", "28800"},
        {"Onlinezeiten", "24h"},
        {"Soft. f", "PC"},
        {"Spezial-Gebiet", "Spiele"},
        {"Online seit", "1994"},
        {"BBS-Software", "TORVEL"},
    };
    for (const auto& [prompt, answer] : answers) {
      ASSERT_TRUE(WaitFor(prompt));
      Type(answer);
    }
    ASSERT_TRUE(WaitFor("OK !!"));
  }

  std::vector<TMailboxRecord> Stored() {
    const std::string bytes =
        tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL");
    std::vector<TMailboxRecord> records;
    // Whole records only: with two in the file, at is 0 and then one record size, and a shorter
    // rest at the end is ignored.
    for (std::size_t at = 0; at + sizeof(TMailboxRecord) <= bytes.size();
         at += sizeof(TMailboxRecord))
      records.push_back(RecordFromBytes<TMailboxRecord>(bytes.substr(at)));
    return records;
  }
};

TEST_F(TvlmbdProcessTest, AMailboxIsEnteredBrowsedAndListed) {
  Start("TVLMBD", {"001"});
  EnterSonnenbox();
  // The same name once more is refused.
  ASSERT_TRUE(WaitFor("Datenbank beenden"));
  Pick(1);
  ASSERT_TRUE(WaitFor("Mailbox-Name"));
  // Only the case differs from the name typed before, so this shows that the check for duplicates
  // ignores case.
  Type("SONNENBOX");
  ASSERT_TRUE(WaitFor("Mailbox-Name schon vorhanden !!"));
  // Page through: the entry first, the box's own behind it.
  ASSERT_TRUE(WaitFor("Datenbank beenden"));
  Pick(3);
  ASSERT_TRUE(WaitFor("SONNENBOX"));
  Send("V");
  ASSERT_TRUE(WaitFor("TVL-BOX"));
  Send("A");
  ASSERT_TRUE(WaitFor("Datenbank beenden"));
  Pick(4);
  ASSERT_TRUE(WaitFor("[RETURN] Weiter, [A] Abbrechen"));
  const std::string list = Received();
  EXPECT_NE(list.find("SONNENBOX"), std::string::npos);
  EXPECT_NE(list.find("0123-4567"), std::string::npos);
  Send("\r");
  ASSERT_TRUE(WaitFor("Datenbank beenden"));
  Pick(6);
  // The literal is split because a hex escape takes in every hex digit that follows, and the c
  // would become part of it.
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox..."));
  EXPECT_EQ(Finish(), 0);

  // Read after Finish, when the module has ended. One mailbox was typed, yet there are two
  // records: the second is the box's own.
  const std::vector<TMailboxRecord> records = Stored();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name.Get(), "SONNENBOX");
  EXPECT_EQ(records[0].SysopName.Get(), "Anna Apfel");
  EXPECT_EQ(records[0].CoSysop.Get(), "Bea Beta");
  EXPECT_EQ(records[0].Phone.Get(), "0123-4567");
  EXPECT_EQ(records[0].Software.Get(), "TORVEL");
  EXPECT_EQ(records[1].Name.Get(), "TVL-BOX");
  EXPECT_EQ(records[1].SysopName.Get(), "Sysop Sam");
  std::string notice;
  // The whole file must equal one notice, so the refused second entry must not have added another.
  for (const std::string& line : MailboxNotice(records[0], "Zeitung"))
    notice += line + "\r\n";
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\MAILB.TXT"), notice);
}

TEST_F(TvlmbdProcessTest, TheListIsDownloadedAndCounted) {
  InstallZmodemSender();
  // This text heads the built list; its 8 characters and the line end make the 10 bytes compared
  // below.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\WERBUNG.!!!", "Werbung!\r\n");
  Start("TVLMBD", {"001"});
  EnterSonnenbox();
  ASSERT_TRUE(WaitFor("Datenbank beenden"));
  Pick(5);
  // Two asterisks, the ZDLE byte and B00 open the ZMODEM header with which a sender asks for the
  // receiver. The split keeps the B out of the hex escape.
  ASSERT_TRUE(
      WaitFor("**\x18"
              "B00"));
  const testing::TempDirectory download;
  EXPECT_EQ(ReceiveByZmodem(download.Path()), 0);
  ASSERT_TRUE(WaitFor("Anzahl der Downloads.......: "));
  Pick(6);
  EXPECT_EQ(Finish(), 0);
  const std::string built = tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVL-MBL.TXT");
  std::ifstream in(download.Path() / "TVL-MBL.TXT", std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, built);
  EXPECT_EQ(built.substr(0, 10), "Werbung!\r\n");
  EXPECT_NE(built.find("SONNENBOX"), std::string::npos);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.DOW"), "1\r\n");
}

// No sender is installed here, so choice 5 ends in a message, the menu comes back and the count
// file holds 0.
TEST_F(TvlmbdProcessTest, WithoutTheSenderTheCallerIsTold) {
  Start("TVLMBD", {"001"});
  ASSERT_TRUE(WaitFor("Datenbank beenden"));
  Pick(5);
  ASSERT_TRUE(WaitFor("\\TORVEL\\PROTOS\\ZM.EXE nicht gefunden !!!"));
  ASSERT_TRUE(WaitFor("Datenbank beenden"));
  Pick(6);
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.DOW"), "0\r\n");
}

TEST_F(TvlmbdProcessTest, ModeAntragEntersTheMailboxAndEnds) {
  Start("TVLMBD", {"001", "ANTRAG"});
  ASSERT_TRUE(WaitFor("Mailbox-Name"));
  // An empty name gives up the entry, and in this mode the module then ends.
  Type("");
  ASSERT_TRUE(
      WaitFor("Zur\x81"
              "ck zur Mailbox..."));
  EXPECT_EQ(Finish(), 0);
}

}  // namespace
}  // namespace torvel
