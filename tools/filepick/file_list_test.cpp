/*
 * Checks the list functions against complete expected strings, so that a shift by one column or a
 * changed order fails. The formatting tests pass literal entries and touch no disk. The others
 * create files under DOS paths in a TempTree, call the function under test and compare the
 * returned lines, the names left over or the bytes written.
 */
#include "tools/filepick/file_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/dos/drives.h"
#include "tests/support/temp_directory.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::TempTree;

// The expected lines are written out in full instead of being built with the padding helpers, so a
// mistake in those cannot hide. "PROGRAMS.OLD" fills all twelve name columns, which leaves just
// the fixed blank before the kind.
TEST(FilePickList, LinesAreTwentyThreeCharactersAndEndInTheirKind) {
  struct Case {
    TListEntry Entry;
    std::string Line;
  } cases[] = {
      {{ListKind::kDrive, "C:", 0, false}, "  C:           LAUFWERK"},
      {{ListKind::kDirectory, "PROGRAMS.OLD", 0, false},
       "  PROGRAMS.OLD    <DIR>"},
      {{ListKind::kDirectory, "..", 0, false}, "  ..              <DIR>"},
      {{ListKind::kFile, "PROG.ZIP", 1234, true}, "\x10 PROG.ZIP        1.234"},
      {{ListKind::kFile, "A.TXT", 0, false}, "  A.TXT               0"},
      {{ListKind::kFile, "A.TXT", 99999999, false}, "  A.TXT        99999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListLine(c.Entry), c.Line);
    EXPECT_EQ(ListLine(c.Entry).size(), kListLineLength);
  }
}

TEST(FilePickList, BigSizesLoseNoDigit) {
  // The dots no longer fit from a million bytes on: the digits stay whole.
  EXPECT_EQ(SizeColumn(999999), " 999.999");
  // With dots this would be "1.234.567", nine characters, so the plain digits are used and padded
  // to eight.
  EXPECT_EQ(SizeColumn(1234567), " 1234567");
  EXPECT_EQ(SizeColumn(12345678), "12345678");
  // 5 << 30 bytes are 5120 MB, still within the limit of 9999 for a unit.
  EXPECT_EQ(SizeColumn(int64_t{5} << 30), "5.120 MB");
  // 12288 MB exceed that limit, so the next unit is taken.
  EXPECT_EQ(SizeColumn(int64_t{12} << 30), "   12 GB");
  // 3145728 MB are too many, 3072 GB fit; the line after this has 12288 GB and moves on to
  // terabytes.
  EXPECT_EQ(SizeColumn(int64_t{3} << 40), "3.072 GB");
  EXPECT_EQ(SizeColumn(int64_t{12} << 40), "   12 TB");
  // These come out as "1.024 GB" and "  118 MB", both filling the column exactly.
  for (int64_t size : {int64_t{1} << 40, int64_t{123456789}}) {
    const std::string text = SizeColumn(size);
    EXPECT_EQ(text.size(), 8u) << size;
    EXPECT_NE(text.back(), 'K');
    EXPECT_NE(text.back(), '>');
  }
}

TEST(FilePickList, OnlyFileLinesArePickable) {
  EXPECT_TRUE(IsPickableFile({ListKind::kFile, "A.ZIP", 1, false}));
  EXPECT_FALSE(IsPickableFile({ListKind::kDirectory, "SUB", 0, false}));
  EXPECT_FALSE(IsPickableFile({ListKind::kDirectory, "..", 0, false}));
  EXPECT_FALSE(IsPickableFile({ListKind::kDrive, "C:", 0, false}));
  // The entry is marked, yet the mark is not part of the result: eight characters of name and five
  // blanks.
  EXPECT_EQ(NameColumns({ListKind::kFile, "PROG.ZIP", 1, true}),
            "PROG.ZIP     ");
}

TEST(FilePickList, DrivesComeFirstThenTheEntriesWithoutSideDescriptions) {
  TempTree tree(testing::TempTreeOptions{true});
  testing::TempDirectory driveA;
  SetDriveRoot('A', driveA.Path().string());
  // A drive whose directory is gone (a CD-ROM taken out) is no drive line.
  SetDriveRoot('F', (driveA.Path() / "gone").string());
  tree.WriteFile("D:\\UP\\PROG.ZIP", "zip");
  tree.WriteFile("D:\\UP\\PROG.TVL", "side");
  // ".TVL" counts anywhere in the name, not just as the whole extension, so this file must be
  // missing from the list as well.
  tree.WriteFile("D:\\UP\\X.TVLZ", "x");
  tree.WriteFile("D:\\UP\\SUB\\A", "");
  tree.WriteFile("D:\\UP\\READ.ME", "12345");
  tree.MakeDirectories("D:\\UP\\FEST");
  const auto fest = tree.HostPath("D:\\UP\\FEST");
  chmod(fest.c_str(), 0555);  // a read-only directory is still one
  // A named pipe is neither a file nor a directory and must not get a line.
  mkfifo(tree.HostPath("D:\\UP\\PIPE").c_str(), 0600);
  // A host name that does not fit DOS is expected in capitals and cut to eight characters, "A LONG
  // N".
  std::filesystem::create_directory(tree.HostPath("D:\\UP") / "a long name");

  std::vector<std::string> lines;
  for (const TListEntry& entry : ListDirectory("D:\\UP"))
    lines.push_back(ListLine(entry));
  // Files and directories stand mixed in name order after the drives and dots; FEST comes before
  // PROG.ZIP and SUB after READ.ME.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "  A:           LAUFWERK", "  C:           LAUFWERK",
                       "  D:           LAUFWERK", "  .               <DIR>",
                       "  ..              <DIR>", "  A LONG N        <DIR>",
                       "  FEST            <DIR>", "  PROG.ZIP            3",
                       "  READ.ME             5", "  SUB             <DIR>"}));
  // A root has no "." and "..".
  const auto root = ListDirectory("D:\\");
  // Three drive lines and UP. The assertion stops the test before root[3] could be read past the
  // end.
  ASSERT_EQ(root.size(), 4u);
  EXPECT_EQ(root[3].Name, "UP");
  chmod(fest.c_str(), 0755);
}

TEST(FilePickList, ClearWorkFilesTakesOnlyTheDescriptionFiles) {
  TempTree tree;
  const std::string dir = "C:\\TORVEL\\PROGRAMM";
  // The near misses matter here: "A1.REQ" has the right extension but a letter in its name, and
  // "1.TXT" has a digit name but an extension that neither pattern finds.
  for (const char* name : {"1", "12", "3.REQ", "TEMP.TVL", "RCALL", "NETMAILS",
                           "SERVER", "GATE", "README", "A1.REQ", "1.TXT"})
    tree.WriteFile(dir + "\\" + name, "x");
  ClearWorkFiles(dir);
  EXPECT_EQ(tree.HostNames(dir),
            (std::vector<std::string>{"1.TXT", "A1.REQ", "GATE", "NETMAILS",
                                      "RCALL", "README", "SERVER"}));
}

TEST(FilePickList, TheListFileMirrorsTheLines) {
  TempTree tree;
  const std::string dir = "C:\\TORVEL\\PROGRAMM";
  ASSERT_EQ(WriteListFile(dir, "002",
                          {{ListKind::kDrive, "C:", 0, false},
                           {ListKind::kFile, "A.ZIP", 7, true}}),
            0);
  // Each line takes 25 bytes, 23 characters and CR LF, and the last one is ended as well.
  EXPECT_EQ(tree.ReadFile(dir + "\\LISTE.002"),
            "  C:           LAUFWERK\r\n\x10 A.ZIP               7\r\n");
}

}  // namespace
}  // namespace torvel
