#include "base/poll_settings.h"

#include <gtest/gtest.h>

#include "platform/dos/record_file.h"
#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

const char* const kPollFile = "C:\\TORVEL\\PROGRAMM\\POLL.TVL";

// POLL.TVL as the console's dialog leaves it, written from the offsets.
std::string PollFixture() {
  return testing::RecordFixture(171)
      .String(0, 8, "HAUPT")
      .String(9, 8, "SERVER")
      .String(18, 30, "0049301234567")
      .String(49, 10, "MEINBOX")
      .String(60, 1, "3")
      .String(62, 20, "geheim")
      .String(83, 10, "LOGIN")
      .String(94, 50, "AT&F&C1&D2")
      .String(145, 10, "ATDT")
      .String(156, 12, "38400")
      .Integer(169, 2, 0x0019)
      .Bytes();
}

TEST(PollSettings, FileRoundTripKeepsEveryByte) {
  testing::TempTree tree;
  tree.WriteFile(kPollFile, PollFixture());
  auto read = ReadAllRecords<TPollSettings>(kPollFile);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->Records.size(), 1u);
  const TPollSettings& poll = read->Records[0];
  EXPECT_EQ(poll.MainServer.Get(), "HAUPT");
  EXPECT_EQ(poll.PollServer.Get(), "SERVER");
  EXPECT_EQ(poll.PhoneNumber.Get(), "0049301234567");
  EXPECT_EQ(poll.OwnNode.Get(), "MEINBOX");
  EXPECT_EQ(poll.DialAttempts.Get(), "3");
  EXPECT_EQ(poll.Password.Get(), "geheim");
  EXPECT_EQ(poll.LoginName.Get(), "LOGIN");
  EXPECT_EQ(poll.InitString.Get(), "AT&F&C1&D2");
  EXPECT_EQ(poll.DialCommand.Get(), "ATDT");
  EXPECT_EQ(poll.BaudText.Get(), "38400");
  EXPECT_TRUE(PollSwitchSet(poll, kPollAcceptEveryBoard));
  EXPECT_FALSE(PollSwitchSet(poll, 1));
  EXPECT_TRUE(PollSwitchSet(poll, kPollParkInSpool));
  EXPECT_TRUE(PollSwitchSet(poll, kPollDuplicateCheckById));

  ASSERT_EQ(WriteAllRecordsAtomic(kPollFile, read->Records), kDosOk);
  EXPECT_EQ(tree.ReadFile(kPollFile), PollFixture());
}

TEST(PollSettings, AnEditChangesOnlyItsField) {
  auto poll = RecordFromBytes<TPollSettings>(PollFixture());
  poll.OwnNode = "NEU";
  std::string bytes = RecordToBytes(poll);
  std::string before = PollFixture();
  EXPECT_EQ(bytes.substr(0, 49), before.substr(0, 49));
  EXPECT_EQ(bytes.substr(49, 4), std::string("\x03NEU", 4));
  // The slack behind the new, shorter text keeps the old letters.
  EXPECT_EQ(bytes.substr(53), before.substr(53));
}

}  // namespace
}  // namespace torvel
