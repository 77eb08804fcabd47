/*
 * Checks ListLzhEntries against archives that MakeArchive really builds, once per header option,
 * and against input that is cut short, foreign or empty. Names, order and the directory flag must
 * agree for each option.
 */
#include "net/poll/lzh_listing.h"

#include <gtest/gtest.h>

#include "net/poll/poll_test_support.h"

namespace torvel {
namespace {

using testing::PollLibraryTest;

class LzhListing : public PollLibraryTest {
 protected:
  // Reuses one path for each call; the test relies on the new archive replacing the old, as it
  // expects three entries every time.
  std::string Archive(const std::string& options) {
    MakeArchive("C:\\TORVEL\\GET\\T.LZH",
                {{"A.PKT", "eins\r\n"},
                 {"sub/EVIL.PKT", "zwei\r\n"},
                 {"long name.text", "drei\r\n"}},
                options);
    return net_.Tree().ReadFile("C:\\TORVEL\\GET\\T.LZH");
  }
};

// Every header level the archiver writes names the same entries.
TEST_F(LzhListing, NamesEveryEntryWithItsDirectory) {
  for (const char* options : {"a0", "a1", "a2", "a"}) {
    auto entries = ListLzhEntries(Archive(options));
    ASSERT_TRUE(entries) << options;
    ASSERT_EQ(entries->size(), 3u) << options;
    EXPECT_EQ((*entries)[0].Name, "A.PKT") << options;
    EXPECT_FALSE((*entries)[0].HasPath) << options;
    EXPECT_EQ((*entries)[1].Name, "sub/EVIL.PKT") << options;
    EXPECT_TRUE((*entries)[1].HasPath) << options;
    EXPECT_EQ((*entries)[2].Name, "long name.text") << options;
    EXPECT_FALSE((*entries)[2].HasPath) << options;
  }
}

TEST_F(LzhListing, DamagedArchiveIsNoListing) {
  std::string bytes = Archive("a");
  EXPECT_FALSE(ListLzhEntries(bytes.substr(0, bytes.size() / 2)));
  EXPECT_FALSE(ListLzhEntries(bytes.substr(0, 10)));
  // Long enough for the 22-byte check, so it is refused because no '-' stands where the method
  // name begins.
  EXPECT_FALSE(ListLzhEntries("Kein Archiv, nur Text\r\n"));
  // No bytes is a valid archive without entries, not a damaged one.
  auto empty = ListLzhEntries("");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace torvel
