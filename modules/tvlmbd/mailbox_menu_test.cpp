/*
 * Drives the caller's mailbox screens in process: a test queues any keys the caller will press,
 * runs one screen function, then checks what was sent, what stands on the screen and what the
 * database file holds. Keys must be queued before the call, as the screens read them while they
 * run. TakeSent hands over the output so far, so it also separates one step's output from the
 * next.
 */
#include "modules/tvlmbd/mailbox_menu.h"

#include <gtest/gtest.h>

#include "call/call_state.h"
#include "call/caller_test_bed.h"
#include "modules/tvlmbd/mailbox_list.h"

namespace torvel {
namespace {

TMailboxRecord Mailbox(std::string_view name, std::string_view sysop) {
  TMailboxRecord record = ZeroRecord<TMailboxRecord>();
  record.Name = name;
  record.SysopName = sysop;
  record.Phone = "0123";
  return record;
}

class MailboxMenuTest : public testing::CallerTest {
 protected:
  std::size_t Count(std::string_view text) {
    const std::string sent = TakeSent();
    std::size_t n = 0;
    for (std::size_t at = sent.find(text); at != std::string::npos;
         at = sent.find(text, at + 1))
      ++n;
    return n;
  }
};

TEST_F(MailboxMenuTest, OnlyTheSysopOfAMailboxMayEditIt) {
  InsertMailboxRecord(Mailbox("SONNE", "Bea Beta"), true);
  CallState().User.RealName = "Anna Apfel";
  CallState().MailboxName = "SONNE";
  EditOwnMailbox();
  EXPECT_NE(TakeSent().find("Ihre Mailbox wurde nicht gefunden"),
            std::string::npos);
  EXPECT_EQ(ReadMailboxRecords()[0].SysopName.Get(), "Bea Beta");

  // The owner is matched without regard to case or a trailing blank, so this name counts as Bea
  // Beta's.
  CallState().User.RealName = "bea beta ";
  // Every field keeps its value but the phone.
  for (int i = 0; i < 11; ++i)
    CallerSends(i == 3 ? std::string(4, '\b') + "0999\r" : "\r");
  // The fourth answer erases the four characters of 0123 with four backspaces before 0999 is
  // typed.
  EditOwnMailbox();
  const std::vector<TMailboxRecord> records = ReadMailboxRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].SysopName.Get(), "Bea Beta");
  EXPECT_EQ(records[0].Phone.Get(), "0999");
}

TEST_F(MailboxMenuTest, WithoutAKnownMailboxTheEditSaysSo) {
  EditOwnMailbox();
  EXPECT_NE(TakeSent().find("*** Ihre Mailbox wurde nicht gefunden ***"),
            std::string::npos);
}

TEST_F(MailboxMenuTest, TheListPausesAtTheFootOfEveryPage) {
  struct Case {
    int Records;
    // The last page ends in a pause too: 3 records give one, 25 give two.
    std::size_t Pauses;
  } cases[] = {{3, 1}, {20, 1}, {25, 2}};
  for (const Case& c : cases) {
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL", "");
    for (int i = 0; i < c.Records; ++i)
      InsertMailboxRecord(Mailbox("BOX" + std::to_string(100 + i), "S"), true);
    for (std::size_t i = 0; i < c.Pauses; ++i)
      CallerSends("\r");
    TakeSent();
    ListMailboxesByName();
    EXPECT_EQ(Count("[RETURN] Weiter, [A] Abbrechen"), c.Pauses) << c.Records;
    EXPECT_TRUE(ScriptDone()) << c.Records;
  }
}

TEST_F(MailboxMenuTest, BrowsingStopsAtBothEnds) {
  InsertMailboxRecord(Mailbox("ALPHA", "S"), true);
  InsertMailboxRecord(Mailbox("BETA", "S"), true);
  // Z at the first entry and the second V at the last one change nothing; only the first V moves,
  // from ALPHA to BETA.
  for (const char* key : {"Z", "V", "V", "A"})
    CallerSends(key);
  BrowseMailboxes();
  // The blank after BETA shows that the fifth letter of ALPHA was overwritten.
  EXPECT_EQ(Text(4, 29, 33), "BETA ");
  // An empty database shows the frame and takes only A.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL", "");
  CallerSends("V");
  CallerSends("A");
  BrowseMailboxes();
  EXPECT_TRUE(ScriptDone());
}

}  // namespace
}  // namespace torvel
