/*
 * Runs the index and body functions on a temporary tree addressed by DOS paths. Two helpers build
 * records and reduce them to their ids, so that a whole index can be compared in one line. Most
 * tests work in a single process; the one on concurrent nodes starts child processes that append
 * and delete on the same index.
 */
#include "mail/mail_index.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::RunChildren;
using testing::TempTree;

TMailIndexRecord Record(const std::string& id, const std::string& body,
                        const std::string& subject = "Betreff") {
  auto record = ZeroRecord<TMailIndexRecord>();
  record.MessageId = id;
  record.FileName = body;
  record.Subject = subject;
  record.Sender = "HANS@ALPHA";
  return record;
}

// The same path PrivateMailIndexPath('C') builds, so DeletePrivateMail('C', ...) works on the file
// written here.
const char* const kIndex = "C:\\TORVEL\\PROGRAMM\\Tvlmail.TVL";

std::vector<std::string> Ids(const std::vector<TMailIndexRecord>& records) {
  std::vector<std::string> ids;
  for (const auto& r : records)
    ids.push_back(r.MessageId.Get());
  return ids;
}

TEST(MailIndex, SubjectLosesTheReceiptMarkAndOneLeadingBlank) {
  // Of the two blanks in "##  Wort" one must survive, and a single "#" or a mark further inside is
  // no receipt mark.
  const std::pair<const char*, const char*> cases[] = {
      {"##Wort", "Wort"},        {"## Wort", "Wort"}, {"##  Wort", " Wort"},
      {" Wort", "Wort"},         {"#Wort", "#Wort"},  {"##", ""},
      {"Wort ## x", "Wort ## x"}};
  for (const auto& [given, stored] : cases)
    EXPECT_EQ(CleanStoredSubject(given), stored) << given;
}

TEST(MailIndex, AppendWritesWholeRecordsInArrivalOrder) {
  TempTree tree;
  // The index has to exist beforehand, even if empty, because appending does not create it.
  tree.WriteFile(kIndex, "");
  ASSERT_EQ(AppendMailIndexRecord(kIndex, Record("1@a", "1", "## Quittung")),
            kDosOk);
  ASSERT_EQ(AppendMailIndexRecord(kIndex, Record("2@a", "2")), kDosOk);
  std::string bytes = tree.ReadFile(kIndex);
  ASSERT_EQ(bytes.size(), 2u * 620u);
  auto records = ReadMailIndex(kIndex);
  EXPECT_EQ(Ids(records), (std::vector<std::string>{"1@a", "2@a"}));
  EXPECT_EQ(records[0].Subject.Get(), "Quittung");
  // The subject field sits at byte 176 of the first record.
  EXPECT_EQ(bytes[176], 8);
  EXPECT_EQ(bytes.substr(177, 8), "Quittung");
}

TEST(MailIndex, AppendToAMissingIndexIsAnError) {
  TempTree tree;
  EXPECT_EQ(AppendMailIndexRecord(kIndex, Record("1@a", "1")), kFileNotFound);
  // The failed append must not leave a new index behind either.
  EXPECT_FALSE(tree.Exists(kIndex));
}

TEST(MailIndex, DeletionRemovesEveryRecordWithTheIdAndItsBodies) {
  TempTree tree;
  tree.WriteFile(kIndex, "");
  // The three "X" records stand at positions 2, 4 and 5, so the deletion has to close gaps both
  // between kept records and in a row.
  for (auto [id, body] : {std::pair{"A", "1"},
                          {"X", "2"},
                          {"B", "3"},
                          {"X", "4"},
                          {"X", "5"},
                          {"C", "6"}}) {
    ASSERT_EQ(AppendMailIndexRecord(kIndex, Record(id, body)), kDosOk);
    if (std::string(body) != "5")  // one body is already gone
      tree.WriteFile(std::string("C:\\TORVEL\\MAILS\\") + body, "text");
  }
  // Records are counted, not files: the result is 3 although only bodies 2 and 4 were there to
  // delete.
  EXPECT_EQ(DeletePrivateMail('C', "X"), 3);
  auto records = ReadMailIndex(kIndex);
  EXPECT_EQ(Ids(records), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(tree.HostNames("C:\\TORVEL\\MAILS"),
            (std::vector<std::string>{"1", "3", "6"}));
  // The later messages moved up: "C" is now message 3.
  EXPECT_EQ(records[2].FileName.Get(), "6");
}

TEST(MailIndex, DeletionOfAnUnknownIdLeavesTheIndexAlone) {
  TempTree tree;
  tree.WriteFile(kIndex, "");
  AppendMailIndexRecord(kIndex, Record("A", "1"));
  AppendMailIndexRecord(kIndex, Record("B", "2"));
  std::string before = tree.ReadFile(kIndex);
  EXPECT_EQ(DeletePrivateMail('C', "a"), 0);  // ids compare case-sensitive
  EXPECT_EQ(tree.ReadFile(kIndex), before);
  EXPECT_EQ(DeletePrivateMail('D', "A"), 0);  // no such drive: nothing
}

TEST(MailIndex, BoardDeletionWorksInTheCurrentDirectory) {
  TempTree tree;
  tree.WriteFile("C:\\TORVEL\\BRETTER\\7\\Tvlmail.TVL", "");
  tree.WriteFile("C:\\TORVEL\\BRETTER\\7\\12", "body");
  // Both the bare index name and the body directory "." depend on this change of directory.
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\BRETTER\\7"));
  ASSERT_EQ(AppendMailIndexRecord("Tvlmail.TVL", Record("I", "12")), kDosOk);
  EXPECT_EQ(DeleteBoardMessages("I"), 1);
  EXPECT_FALSE(tree.Exists("C:\\TORVEL\\BRETTER\\7\\12"));
  // Deleting the last record leaves an index of no bytes.
  EXPECT_EQ(tree.ReadFile("C:\\TORVEL\\BRETTER\\7\\Tvlmail.TVL"), "");
}

TEST(MailIndex, AppendsOfSeveralNodesDuringDeletionsAreNeverLost) {
  TempTree tree;
  tree.WriteFile(kIndex, "");
  constexpr int kWriters = 4;
  constexpr int kEach = 50;
  // Every child reports a failed append through its return code, which the parent compares with 0.
  auto codes = RunChildren(kWriters, [&](int w) {
    int rc = 0;
    for (int i = 0; i < kEach; ++i) {
      // Writer and counter make each id unique, such as "2-17", so that a lost record shows in the
      // final count.
      std::string id = std::to_string(w) + "-" + std::to_string(i);
      if (AppendMailIndexRecord(kIndex, Record(id, id)) != kDosOk)
        rc = 1;
      // Every writer also deletes a message nobody else keeps.
      if (AppendMailIndexRecord(kIndex, Record("gone", "x")) != kDosOk)
        rc = 1;
      // The result is not checked, since another writer's deletion may already have taken this
      // record or left several to remove.
      DeletePrivateMail('C', "gone");
    }
    return rc;
  });
  EXPECT_EQ(codes, std::vector<int>(kWriters, 0));
  // Removes any leftover "gone" record, so that exactly 4 * 50 = 200 records must remain.
  DeletePrivateMail('C', "gone");
  auto records = ReadMailIndex(kIndex);
  EXPECT_EQ(records.size(), static_cast<size_t>(kWriters * kEach));
}

TEST(MailIndex, BodiesNeverReuseATakenName) {
  TempTree tree;
  tree.WriteFile("C:\\TORVEL\\MAILS\\5", "old");
  tree.WriteFile("C:\\TORVEL\\MAILS\\6", "old");
  // Starts on a taken name to force the search: 5 and 6 are refused, 7 is free.
  int32_t number = 5;
  auto name = StoreMessageBody("C:\\TORVEL\\MAILS", number, "", "new");
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "7");
  EXPECT_EQ(number, 7);
  EXPECT_EQ(tree.ReadFile("C:\\TORVEL\\MAILS\\5"), "old");
  number = 7;
  // "7" is taken by now but "7.001" is another name, so the number stays at 7. The explicit length
  // 2 keeps the NUL byte in the body, which a plain C string would end at.
  auto withPort = StoreMessageBody("C:\\TORVEL\\MAILS", number, "001",
                                   std::string("\x1A\0", 2));
  ASSERT_TRUE(withPort);
  EXPECT_EQ(*withPort, "7.001");
  EXPECT_EQ(tree.ReadFile("C:\\TORVEL\\MAILS\\7.001"),
            std::string("\x1A\0", 2));
}

}  // namespace
}  // namespace torvel
