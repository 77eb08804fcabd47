/*
 * Runs searches over a scratch tree that mixes files written under DOS names with host entries
 * placed by hand, and compares the names, sizes, attributes and error codes that come back. The
 * fixture fills NET_TMP anew for each test, and Names reduces a search to its list of names.
 */
#include "platform/dos/find_files.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::TempTree;
using testing::WriteHostFile;

// A failed search is reported here, so a case that expects an empty list cannot pass because of an
// error.
std::vector<std::string> Names(std::string_view pattern,
                               unsigned attributes = 0) {
  auto found = FindFiles(pattern, attributes);
  EXPECT_TRUE(found) << pattern;
  std::vector<std::string> names;
  if (found)
    for (const FoundFile& file : *found)
      names.push_back(file.Name);
  return names;
}

using List = std::vector<std::string>;

class FindFilesInNetTmp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each file holds its own name as content, so its size is the length of the name.
    for (const char* name : {"PUFFER", "POLLDAT", "POLLDAT.001", "0507421.PKT",
                             "A.PKT", "TVLMAIL.TVL", "X.PK", "PAKET"})
      tree_.WriteFile(std::string("\\TORVEL\\NET_TMP\\") + name, name);
    auto dir = tree_.HostPath("\\TORVEL\\NET_TMP");
    WriteHostFile(dir / "b.pkt", "by hand");
    // Cut to eight and three characters and put in upper case, this is expected as "LONG NAM.PAC".
    WriteHostFile(dir / "Long Name.packet", "by hand");
    WriteHostFile(dir / ".hidden", "host only");
    // Shares its DOS name with the file A.PKT above, so the lists must show A.PKT once.
    WriteHostFile(dir / "a.pkt", "second spelling of A.PKT");
    WriteHostFile(dir / "~TABCDEF.$$$", "temp of a rewrite");
    tree_.MakeDirectories("\\TORVEL\\NET_TMP\\SUB.DIR");
  }
  TempTree tree_;
};

// The lists are in byte order, digits before letters. "*." finds only names without an extension,
// "POLLDAT.*" also finds the bare POLLDAT, and the last "?" in "?.PK?" may stand for nothing,
// which lets X.PK in.
TEST_F(FindFilesInNetTmp, MatchesPatternsAsDos) {
  const std::pair<std::string, List> cases[] = {
      {"\\TORVEL\\NET_TMP\\*.PKT", {"0507421.PKT", "A.PKT", "B.PKT"}},
      {"\\TORVEL\\NET_TMP\\*.pkt", {"0507421.PKT", "A.PKT", "B.PKT"}},
      {"\\TORVEL\\NET_TMP\\*.", {"PAKET", "POLLDAT", "PUFFER"}},
      {"\\TORVEL\\NET_TMP\\POLLDAT.*", {"POLLDAT", "POLLDAT.001"}},
      {"\\TORVEL\\NET_TMP\\P*.*",
       {"PAKET", "POLLDAT", "POLLDAT.001", "PUFFER"}},
      {"\\TORVEL\\NET_TMP\\?.PK?", {"A.PKT", "B.PKT", "X.PK"}},
      {"\\TORVEL\\NET_TMP\\LONG*.PAC", {"LONG NAM.PAC"}},
      {"\\TORVEL\\NET_TMP\\PUFFER.", {"PUFFER"}},
      {"\\TORVEL\\NET_TMP\\NONE.*", {}},
      {"C:\\TORVEL\\NET_TMP\\*.*",
       {"0507421.PKT", "A.PKT", "B.PKT", "LONG NAM.PAC", "PAKET", "POLLDAT",
        "POLLDAT.001", "PUFFER", "TVLMAIL.TVL", "X.PK"}},
  };
  for (const auto& [pattern, names] : cases)
    EXPECT_EQ(Names(pattern), names) << pattern;
}

// SUB.DIR is the only entry that begins with S, so the same pattern gives nothing without the
// attribute.
TEST_F(FindFilesInNetTmp, ListsDirectoriesOnlyWhenAsked) {
  EXPECT_EQ(Names("\\TORVEL\\NET_TMP\\S*.*"), List{});
  EXPECT_EQ(Names("\\TORVEL\\NET_TMP\\S*.*", kAttrDirectory), List{"SUB.DIR"});
  auto found = FindFiles("\\TORVEL\\*.*", kAttrDirectory);
  ASSERT_TRUE(found);
  ASSERT_FALSE(found->empty());
  EXPECT_TRUE((*found)[0].IsDirectory);
  EXPECT_EQ((*found)[0].Name, "BIN");
}

TEST_F(FindFilesInNetTmp, GivesSizeAttributesAndRelativePatterns) {
  ASSERT_TRUE(ChangeDirectory("\\TORVEL\\NET_TMP"));
  ASSERT_EQ(SetDosReadOnly("PUFFER", true), kDosOk);
  auto found = FindFiles("PUF*");
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ((*found)[0].Size, 6);
  EXPECT_TRUE((*found)[0].ReadOnly);
  EXPECT_FALSE((*found)[0].IsDirectory);
  EXPECT_EQ(Names("..\\NET_TMP\\A.*"), List{"A.PKT"});
  // No backslash follows the colon, so the pattern is relative to the current directory of C:,
  // which was set to NET_TMP above.
  EXPECT_EQ(Names("C:A.*"), List{"A.PKT"});
  EXPECT_TRUE(AnyFileMatches("*.PKT"));
  EXPECT_FALSE(AnyFileMatches("*.BST"));
}

// A missing directory and an unknown drive have different codes, while AnyFileMatches turns an
// error into false.
TEST(FindFiles, AMissingDirectoryIsPathNotFound) {
  TempTree tree;
  EXPECT_EQ(FindFiles("\\TORVEL\\NONE\\*.*").Error(), kPathNotFound);
  EXPECT_EQ(FindFiles("Q:\\*.*").Error(), kInvalidDrive);
  EXPECT_FALSE(AnyFileMatches("\\TORVEL\\NONE\\*.*"));
}

TEST(FindFiles, SeesUmlautNamesInCp437) {
  TempTree tree;
  tree.WriteFile("SPRÜCHE.TVL"_cp, "x");
  // The name must come back in CP437, where the umlaut is one byte, although the canonical host
  // spelling is UTF-8, where it takes two.
  EXPECT_EQ(Names("SPR*.TVL"), List{"SPRÜCHE.TVL"_cp});
}

}  // namespace
}  // namespace torvel
