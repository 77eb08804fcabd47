/*
 * Runs the whole check on user and mailbox files written into the fixture's directory tree, then
 * reads the user file back. Comparing raw bytes as well as fields shows that the rest of a record
 * survives the rewrite.
 */
#include "console/reorg/mailbox_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/mailbox_database.h"
#include "console/reorg/reorg_test_fixture.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel {
namespace {

using testing::BytesOfAll;
using testing::RecordFixture;
using testing::RecordsOfAll;
using testing::ReorgTest;

// The name lies at offset 0, the real name at 83 and the mailbox number at 269. The number starts
// as "alt", so a test can tell an untouched user from a linked one.
TUserRecord MakeUser(std::string_view name, std::string_view realName) {
  // Every byte a pattern, so a record written back shows what it kept.
  RecordFixture image(1330);
  image.String(0, 30, name).String(83, 30, realName).String(269, 20, "alt");
  return RecordFromBytes<TUserRecord>(image.Bytes());
}

// Starts from a zeroed record, so the three fields given here are the only ones with content.
TMailboxRecord MakeMailbox(std::string_view name, std::string_view sysop,
                           std::string_view phone) {
  TMailboxRecord box = ZeroRecord<TMailboxRecord>();
  box.Name = name;
  box.SysopName = sysop;
  box.Phone = phone;
  return box;
}

class MailboxCheck : public ReorgTest {
 protected:
  void WriteUsers(const std::vector<TUserRecord>& users) const {
    tree_.WriteFile(Program("TVLUser.TVL"), BytesOfAll(users));
  }
  std::vector<TUserRecord> Users() const {
    return RecordsOfAll<TUserRecord>(tree_.ReadFile(Program("TVLUser.TVL")));
  }
  void WriteMailboxes(const std::vector<TMailboxRecord>& boxes) const {
    tree_.WriteFile(Program("TVLMBD.TVL"), BytesOfAll(boxes));
  }
};

TEST_F(MailboxCheck, UsersGetTheNumberOfTheMailboxTheyRun) {
  // One user for each outcome: Hans matches by real name, Eva by user name because her real name
  // is empty, Otto matches nothing, and Karl matches two mailboxes.
  const std::vector<TUserRecord> users = {
      MakeUser("HANS", "Hans Meier"), MakeUser("EVA", ""),
      MakeUser("OTTO", "Otto Normal"), MakeUser("KARL", "Karl Doppelt")};
  WriteUsers(users);
  WriteMailboxes(
      {MakeMailbox("Alpha", "HANS MEIER  ", "0421 111"),
       MakeMailbox("Beta", "eva", "0421 222"),
       MakeMailbox("Gamma", "KARL DOPPELT", "0123456789012345678999"),
       MakeMailbox("Delta", "Karl Doppelt", "0421 444")});
  CheckMailboxDatabase(node_);
  std::vector<TUserRecord> stored = Users();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].MailboxNumber.Get(), "0421 111");
  // A user without full name is compared by his user name and gets it as
  // full name.
  EXPECT_EQ(stored[1].MailboxNumber.Get(), "0421 222");
  EXPECT_EQ(stored[1].RealName.Get(), "EVA");
  // No mailbox: the record is as it was, byte for byte.
  EXPECT_EQ(RecordToBytes(stored[2]), RecordToBytes(users[2]));
  // The first mailbox in file order wins; its number is cut to 20.
  EXPECT_EQ(stored[3].MailboxNumber.Get(), "01234567890123456789");
  // Only the two fields change.
  TUserRecord expected = users[0];
  // The expected record is the one written at the start with just the number replaced; Hans had a
  // real name already, so that field must come back as it was.
  expected.MailboxNumber = "0421 111";
  EXPECT_EQ(RecordToBytes(stored[0]), RecordToBytes(expected));
  EXPECT_TRUE(Saw("Prüfe Mailbox: Alpha (HANS)"_cp));
}

TEST_F(MailboxCheck, EscEndsTheCheckAfterTheUserInWork) {
  WriteUsers({MakeUser("HANS", "Hans Meier"), MakeUser("EVA", "Eva")});
  WriteMailboxes({MakeMailbox("Alpha", "Hans Meier", "1"),
                  MakeMailbox("Beta", "Eva", "2")});
  // The key waits before the check begins. It is taken while Hans is in work, so he still gets
  // "1", while Eva is not reached and keeps "alt".
  PushKeys("ESC");
  CheckMailboxDatabase(node_);
  std::vector<TUserRecord> stored = Users();
  EXPECT_EQ(stored[0].MailboxNumber.Get(), "1");
  EXPECT_EQ(stored[1].MailboxNumber.Get(), "alt");
}

// No mailbox file is written here, so the check has to create it. It must stay empty, and the user
// file must come back byte for byte.
TEST_F(MailboxCheck, AnEmptyOrMissingDatabaseLinksNobody) {
  WriteUsers({MakeUser("HANS", "Hans Meier")});
  const std::string before = tree_.ReadFile(Program("TVLUser.TVL"));
  CheckMailboxDatabase(node_);
  EXPECT_TRUE(tree_.Exists(Program("TVLMBD.TVL")));
  EXPECT_EQ(tree_.ReadFile(Program("TVLMBD.TVL")), "");
  EXPECT_EQ(tree_.ReadFile(Program("TVLUser.TVL")), before);
  EXPECT_TRUE(Saw("Prüfe Mailbox-Datenbank"_cp));
}

TEST_F(MailboxCheck, AMissingUserFileIsARunTimeError) {
  try {
    CheckMailboxDatabase(node_);
    // Reached only when the call returns normally; without it a check that raised nothing would
    // pass the test.
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kFileNotFound);
  }
}

}  // namespace
}  // namespace torvel
