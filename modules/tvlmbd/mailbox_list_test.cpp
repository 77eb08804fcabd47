/*
 * Checks the database functions against a real file in a temporary tree and the text functions on
 * records held in memory. The database tests write through the public functions and mostly read
 * the names back in file order, so a wrong sort place or a lost entry shows up as a different
 * list. The text tests address lines by index and thereby fix the layout.
 */
#include "modules/tvlmbd/mailbox_list.h"

#include <gtest/gtest.h>

#include "platform/text/cp_literal.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

// Only the name and the sysop are set; the other fields stay empty unless a test fills them.
TMailboxRecord Mailbox(std::string_view name, std::string_view sysop = "") {
  TMailboxRecord record = ZeroRecord<TMailboxRecord>();
  record.Name = name;
  record.SysopName = sysop;
  return record;
}

std::vector<std::string> StoredNames() {
  std::vector<std::string> names;
  for (const TMailboxRecord& record : ReadMailboxRecords())
    names.push_back(record.Name.Get());
  return names;
}

// Each test gets its own fixture object and so a new tree. The database is opened by its bare name
// and found below in C:\TORVEL\PROGRAMM, so the tree has to exist before the first database call.
class MailboxListTest : public ::testing::Test {
 protected:
  testing::TempTree tree_;
};

TEST_F(MailboxListTest, MissingDatabaseIsCreatedEmpty) {
  // Reading alone is enough to create the file; the size of zero checked below shows that it
  // carries no header.
  EXPECT_TRUE(ReadMailboxRecords().empty());
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL"));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL"), "");
}

TEST_F(MailboxListTest, InsertKeepsTheUpperCasedOrder) {
  struct Case {
    std::vector<std::string> Inserted;
    std::vector<std::string> Stored;
  } cases[] = {
      {{"BERT", "ANNA", "Anna"}, {"ANNA", "Anna", "BERT"}},
      {{"ANNA", "ZORRO"}, {"ANNA", "ZORRO"}},
      {{"MITTE", "ANFANG", "ZULETZT", "MITTEL"},
       {"ANFANG", "MITTE", "MITTEL", "ZULETZT"}},
  };
  for (const Case& c : cases) {
    // Empties the file between the cases, which share one tree.
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL", "");
    for (const std::string& name : c.Inserted)
      EXPECT_TRUE(InsertMailboxRecord(Mailbox(name), true)) << name;
    EXPECT_EQ(StoredNames(), c.Stored);
  }
  // Holds for the last case, whose four names leave four records and nothing else in the file.
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL").size(),
            4 * sizeof(TMailboxRecord));
}

TEST_F(MailboxListTest, FindComparesExactlyAndCaseCounts) {
  InsertMailboxRecord(Mailbox("Anna"), true);
  InsertMailboxRecord(Mailbox("BERT"), true);
  EXPECT_FALSE(FindMailboxRecord("ANNA").has_value());
  ASSERT_TRUE(FindMailboxRecord("BERT").has_value());
  // "Anna" sorts before "BERT", so the second record has the 0-based number 1.
  EXPECT_EQ(FindMailboxRecord("BERT")->Number, 1u);
  // A name differing only in case is no duplicate.
  EXPECT_TRUE(InsertMailboxRecord(Mailbox("ANNA"), true));
  EXPECT_FALSE(InsertMailboxRecord(Mailbox("ANNA"), true));
  // "Anna" was inserted first here and stays in front, the reverse of the order in the previous
  // test: equal keys keep the order of insertion.
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Anna", "ANNA", "BERT"}));
}

TEST_F(MailboxListTest, ReplaceMovesTheEntryInOneRewrite) {
  for (const char* name : {"ALPHA", "BETA", "GAMMA"})
    InsertMailboxRecord(Mailbox(name, "Old"), true);
  TMailboxRecord edited = Mailbox("BETA", "New");
  edited.Phone = "0123";
  EXPECT_TRUE(ReplaceMailboxRecord("BETA", edited));
  const std::vector<TMailboxRecord> records = ReadMailboxRecords();
  ASSERT_EQ(records.size(), 3u);
  // The name is unchanged, so the edited entry returns to index 1, between ALPHA and GAMMA.
  EXPECT_EQ(records[1].SysopName.Get(), "New");
  EXPECT_EQ(records[1].Phone.Get(), "0123");
  // An unknown name must not turn the replacement into an insertion; the count stays at three.
  EXPECT_FALSE(ReplaceMailboxRecord("DELTA", edited));
  EXPECT_EQ(ReadMailboxRecords().size(), 3u);
}

TEST_F(MailboxListTest, TheBoxOwnEntryStaysBesideItsEdit) {
  InsertMailboxRecord(Mailbox("TVL-BOX", "Sysop"), true);
  EXPECT_TRUE(ReplaceMailboxRecord("TVL-BOX", Mailbox("TVL-BOX", "Other")));
  // Both entries carry the same name, since the protected one is not erased and replacing does not
  // refuse duplicates.
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"TVL-BOX", "TVL-BOX"}));
}

TEST_F(MailboxListTest, SeedOnlyIntoAnEmptyDatabase) {
  SeedMailboxDatabase(Mailbox("TVL-BOX"));
  SeedMailboxDatabase(Mailbox("OTHER"));
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"TVL-BOX"}));
}

TEST(MailboxNotice, ThirteenLabelledLinesAndTheRule) {
  TMailboxRecord record = Mailbox("SONNENBOX", "Sam Sonne");
  record.Place = "12345 Ort";
  record.MaxBaud = "28800";
  record.Software = "TORVEL";
  const std::vector<std::string> notice = MailboxNotice(record, "Zeitung");
  ASSERT_EQ(notice.size(), 14u);
  EXPECT_EQ(notice[0], "Mailbox-Name··············: SONNENBOX"_cp);
  EXPECT_EQ(notice[1], "PLZ/Standort··············: 12345 Ort"_cp);
  EXPECT_EQ(notice[2], "Sysop·····················: Sam Sonne"_cp);
  EXPECT_EQ(notice[10], "BBS-Software··············: TORVEL"_cp);
  EXPECT_EQ(notice[11], "Modem·····················: 28800"_cp);
  EXPECT_EQ(notice[12], "Mailbox-Quelle············: Zeitung"_cp);
  EXPECT_EQ(notice[13], std::string(78, '\xC4'));
  // The name part of the label is 12 characters long, so index 12 is the first dot. It has to be a
  // single code page byte; in UTF-8 the byte here would be 0xC2. The cast is needed because char
  // may be signed.
  EXPECT_EQ(static_cast<uint8_t>(notice[0][12]), 0xFA);
}

TEST(MailboxListText, ShortListThenOneBoxPerMailbox) {
  TMailboxRecord a = Mailbox("A-BOX");
  a.Place = "Aachen";
  a.Phone = "0241";
  TMailboxRecord b = Mailbox("EINE SEHR LANGE MAILBOX-BEZEICHNUNG");
  const std::vector<std::string> text =
      MailboxListText({a, b}, "17.05.2024", "10:00:00");
  EXPECT_EQ(text[4], "Stand der Liste: 17.05.2024 / 10:00:00");
  EXPECT_EQ(text[11], "A-BOX" + std::string(20, ' ') + "Aachen" +
                          std::string(19, ' ') + "0241" + std::string(21, ' '));
  // 25 characters are left of the long name, so the place column still starts at position 25.
  EXPECT_EQ(text[12].substr(0, 25), "EINE SEHR LANGE MAILBOX-B");
  // Two boxes of 12 lines between their corners.
  EXPECT_EQ(text.size(), 17u + 2 * 14);
  EXPECT_EQ(text[17], "\xDA" + std::string(76, '\xC4') + "\xBF");
  // "A-BOX" and 39 blanks make up the 44 characters of the value column.
  EXPECT_EQ(text[18], "\xB3 " + "Mailbox-Name··············: "_cp + "A-BOX" +
                          std::string(39, ' ') + " \xB3");
}

}  // namespace
}  // namespace torvel
