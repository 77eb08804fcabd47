/*
 * Checks which entry a download is counted for, how its text grows, and that the file survives
 * misses and simultaneous downloads. Entries are stored as raw record bytes and read back through
 * ReadContentEntries.
 */
#include "mail/content_downloads.h"

#include <gtest/gtest.h>

#include <string>

#include "mail/board_contents.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

constexpr const char* kContents = "C:\\TORVEL\\BRETTER\\2\\TORVEL.TVL";

TFileEntry Entry(const std::string& name, const std::string& downloads) {
  auto entry = ZeroRecord<TFileEntry>();
  entry.FileName = name;
  entry.Downloads = downloads;
  entry.Description[0] = "Beschreibung von " + name;
  return entry;
}

using Counts = std::vector<std::string>;

class ContentDownloadsTest : public ::testing::Test {
 protected:
  void Store(const std::vector<TFileEntry>& entries) {
    std::string bytes;
    for (const TFileEntry& entry : entries)
      bytes += RecordToBytes(entry);
    tree_.WriteFile(kContents, bytes);
  }
  // Gives each entry as name=count in file order, so that one comparison shows both the changed
  // count and the untouched neighbours.
  std::vector<std::string> Stored() {
    std::vector<std::string> counts;
    for (const TFileEntry& entry : ReadContentEntries(kContents))
      counts.push_back(entry.FileName.Get() + "=" + entry.Downloads.Get());
    return counts;
  }
  testing::TempTree tree_;
};

TEST_F(ContentDownloadsTest, FirstEntryOfExactlyThatNameCounts) {
  // Two entries are named B.ZIP and one differs from them in case alone; just the first B.ZIP may
  // grow, from 41 to 42.
  Store({Entry("A.ZIP", "0"), Entry("B.ZIP", "41"), Entry("B.ZIP", "7"),
         Entry("b.zip", "3")});
  EXPECT_TRUE(CountEntryDownload(kContents, "B.ZIP"));
  EXPECT_EQ(Stored(), (Counts{"A.ZIP=0", "B.ZIP=42", "B.ZIP=7", "b.zip=3"}));
  EXPECT_EQ(ReadContentEntries(kContents)[1].Description[0].Get(),
            "Beschreibung von B.ZIP");
}

TEST_F(ContentDownloadsTest, CountTable) {
  struct Case {
    const char* Stored;
    // Empty text and text that is no number count as 0, so the first download makes them "1". At
    // 999999 the call still returns true although the number stays.
    const char* Counted;
  } cases[] = {{"0", "1"},
               {"", "1"},
               {"abc", "1"},
               {"999998", "999999"},
               {"999999", "999999"}};
  for (const Case& c : cases) {
    Store({Entry("A.ZIP", c.Stored)});
    EXPECT_TRUE(CountEntryDownload(kContents, "A.ZIP"));
    EXPECT_EQ(Stored(), (Counts{std::string("A.ZIP=") + c.Counted}))
        << c.Stored;
  }
}

TEST_F(ContentDownloadsTest, NoSuchEntryLeavesTheFileAsItIs) {
  Store({Entry("A.ZIP", "5")});
  // The three stray bytes would be lost in a rewrite from whole records, so finding them again
  // shows that the file was not written at all.
  const std::string before = tree_.ReadFile(kContents) + "xyz";
  tree_.WriteFile(kContents, before);
  // The start of an existing name is not a match.
  EXPECT_FALSE(CountEntryDownload(kContents, "A.ZI"));
  EXPECT_EQ(tree_.ReadFile(kContents), before);
}

TEST_F(ContentDownloadsTest, MissingContentsFileIsARunTimeError) {
  EXPECT_THROW(CountEntryDownload(kContents, "A.ZIP"), RunTimeError);
  EXPECT_FALSE(tree_.Exists(kContents));
}

TEST_F(ContentDownloadsTest, DownloadsOnSeveralNodesAtOnceAreAllCounted) {
  Store({Entry("A.ZIP", "0")});
  // Five children count four downloads each. The final 20 is reached only if no child overwrites a
  // count that another has just stored.
  const std::vector<int> codes = testing::RunChildren(5, [](int) {
    for (int i = 0; i < 4; ++i)
      if (!CountEntryDownload(kContents, "A.ZIP"))
        return 1;
    return 0;
  });
  for (int code : codes)
    EXPECT_EQ(code, 0);
  EXPECT_EQ(Stored(), (Counts{"A.ZIP=20"}));
}

}  // namespace
}  // namespace torvel
