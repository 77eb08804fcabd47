/*
 * Checks KOLBURT by writing record files into a temporary program directory, running the whole
 * program with a command line and reading back the lists and markers it leaves. The Kolburt
 * fixture supplies the port record and helpers for user files; KolburtFiles adds boards with their
 * contents files. Expected texts are CP437 bytes, so frame characters and colour marks appear as
 * hex escapes, and exact columns are checked where a width matters.
 */
#include "tools/kolburt/top_lists.h"

#include <gtest/gtest.h>

#include "base/board_file.h"
#include "base/screen_test_fixture.h"
#include "base/user_file.h"
#include "mail/board_contents.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"
#include "tests/support/exit_code.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

constexpr const char* kProgram = "C:\\TORVEL\\PROGRAMM\\";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The names in the rows of a list, in order: what follows "~" up to the
// padding.
std::vector<std::string> ListedNames(const std::string& text) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(text)) {
    std::size_t at = line.find("\xB3 ~");  // "│ ~" in CP437
    if (at == std::string::npos || line.find("Username") != std::string::npos ||
        line.find("Name:") != std::string::npos)
      continue;
    // The three bytes skipped are the bar, the blank and the tilde. The name ends at the first
    // blank, so compared names must be single words.
    std::string rest = line.substr(at + 3);
    names.push_back(rest.substr(0, rest.find(' ')));
  }
  return names;
}

class Kolburt : public testing::LocalScreenTest {
 protected:
  Kolburt() {
    // RunKolburt looks up the port before anything else it does in the program directory; without
    // this record file a run ends with 1.
    auto port = ZeroRecord<TPortRecord>();
    port.Port = "001";
    port.Drive = "C";
    Write("TVLPORTS.TVL", RecordToBytes(port));
    ChangeDirectory("C:\\TORVEL\\PROGRAMM");
  }

  void Write(const std::string& name, std::string_view bytes) {
    tree_.WriteFile(kProgram + name, bytes);
  }
  std::string Read(const std::string& name) const {
    return tree_.ReadFile(kProgram + name);
  }
  bool Has(const std::string& name) const {
    return tree_.Exists(kProgram + name);
  }
  void WriteUsers(const std::vector<std::pair<std::string, std::string>>& users,
                  bool downloads = false) {
    std::string bytes;
    for (const auto& [name, count] : users) {
      auto user = ZeroRecord<TUserRecord>();
      user.UserName = name;
      (downloads ? user.DownloadedBytes : user.UploadedBytes) = count;
      bytes += RecordToBytes(user);
    }
    Write("TVLUser.TVL", bytes);
  }
  int Run(const std::vector<std::string>& words) {
    int code = -1;
    int halted = testing::ExitCodeOf([&] { code = RunKolburt(words); });
    // A run may return normally or be ended by Halt. A halted run never assigns `code`, so the
    // exit code caught by ExitCodeOf goes first and the return value serves only when there was
    // none.
    return halted >= 0 ? halted : code;
  }

  testing::TempTree tree_;
};

TEST_F(Kolburt, UploadMarkerIsSetAndCleared) {
  EXPECT_EQ(Run({"OK", "002"}), 0);
  EXPECT_EQ(Read("CHECK.002"), "XXXXX\r\n");
  Write("CHECK.OK", "");
  EXPECT_EQ(Run({"FALSE", "002"}), 0);
  EXPECT_FALSE(Has("CHECK.002"));
  EXPECT_FALSE(Has("CHECK.OK"));
  // A TOP word clears the marker of port 001 as well.
  Write("CHECK.001", "XXXXX\r\n");
  Write("CHECK.OK", "");
  // An empty user file is enough for a list without rows. If it were missing, the builder would
  // raise a run-time error before the markers are cleared.
  WriteUsers({});
  EXPECT_EQ(Run({"TOP_UPLOADER"}), 0);
  EXPECT_FALSE(Has("CHECK.001"));
  EXPECT_FALSE(Has("CHECK.OK"));
}

TEST_F(Kolburt, WithoutThePortFileNothingIsTouched) {
  Write("CHECK.001", "XXXXX\r\n");
  DeleteDosFile("C:\\TORVEL\\PROGRAMM\\TVLPORTS.TVL");
  // The run ends in the port lookup, which comes before the marker is deleted.
  EXPECT_EQ(Run({"FALSE", "001"}), 1);
  EXPECT_TRUE(Has("CHECK.001"));
}

TEST_F(Kolburt, UploadersAreListedWithTheirBytes) {
  WriteUsers({{"ANNA", "1234567"},
              {"BERND", "0"},
              {"CARLA", "99"},
              {"DIETER", "5000"}});
  EXPECT_EQ(Run({"TOP_UPLOADER"}), 0);
  std::string list = Read("UPPER.ASC");
  EXPECT_EQ(ListedNames(list),
            (std::vector<std::string>{"ANNA", "DIETER", "CARLA"}));
  std::vector<std::string> lines = Lines(list);
  // The head has six lines, so the first row is lines[6]. BERND has 0 bytes and gets no row.
  ASSERT_EQ(lines.size(), 10u);  // head, three rows, foot
  EXPECT_NE(lines[0].find("- Die 100 Besten TOP-Uploader -"),
            std::string::npos);
  // The value column is 17 wide: the nine characters of 1.234.567 are preceded by eight blanks,
  // and one more blank separates the column from its bar.
  EXPECT_NE(lines[6].find(" " + std::string(8, ' ') + "1.234.567\xFD  \xB3"),
            std::string::npos)
      << lines[6];
  EXPECT_EQ(lines[6].substr(0, 13), std::string(9, ' ') + "\xFD\xB3\xE6" + " ");
}

TEST_F(Kolburt, DownloadersComeFromTheDownloadedBytes) {
  WriteUsers({{"ANNA", "10"}, {"BERND", "20"}}, true);
  EXPECT_EQ(Run({"TOP_DOWNLOADER"}), 0);
  EXPECT_EQ(ListedNames(Read("DOWER.ASC")),
            (std::vector<std::string>{"BERND", "ANNA"}));
}

// Equal counts end as the exchange procedure leaves them.
TEST_F(Kolburt, TiesFollowTheExchangeProcedure) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> Users;
    std::vector<std::string> Listed;
  };
  // Each new record sorts the table again and can turn equal entries round. With A, B in place, C
  // goes into the last slot; the sort moves A behind B and then C into the first empty slot,
  // giving B, A, C. The fourth user, D, is not listed with its 0, but its sort pass still turns
  // the three into A, C, B.
  const Case kCases[] = {
      {{{"A", "5"}, {"B", "5"}}, {"A", "B"}},
      {{{"A", "5"}, {"B", "5"}, {"C", "5"}}, {"B", "A", "C"}},
      {{{"A", "5"}, {"B", "5"}, {"C", "5"}, {"D", "0"}}, {"A", "C", "B"}},
  };
  for (const Case& c : kCases) {
    WriteUsers(c.Users);
    EXPECT_EQ(Run({"TOP_UPLOADER"}), 0);
    EXPECT_EQ(ListedNames(Read("UPPER.ASC")), c.Listed);
  }
}

TEST_F(Kolburt, LongNamesKeepTheColumn) {
  WriteUsers({{"MAXIMILIAN-FRIEDRICH VON LANGENAME", "7"}});
  EXPECT_EQ(Run({"TOP_UPLOADER"}), 0);
  std::vector<std::string> lines = Lines(Read("UPPER.ASC"));
  ASSERT_EQ(lines.size(), 8u);
  // 9 blanks, FDh, the bar, E6h, then the 31 columns of rank and name.
  EXPECT_EQ(lines[6].substr(12 + 31, 3), " \xFD\xB3");
}

class KolburtFiles : public Kolburt {
 protected:
  void AddBoard(const std::string& name, int directory, uint16_t switches,
                uint8_t level, const std::vector<TFileEntry>& entries) {
    auto board = ZeroRecord<TBoardRecord>();
    board.Kind = kBoardFiles;
    board.Name = name;
    board.Directory = std::to_string(directory);
    board.Drive = "C";
    board.Switches = switches;
    board.ContentLevel = level;
    // Board records pile up in boards_ and the whole board file is written anew on each call, so a
    // test can add several boards and they keep the order of the calls.
    boards_ += RecordToBytes(board);
    Write(kBoardFileName, boards_);
    std::string bytes;
    for (const TFileEntry& entry : entries)
      bytes += RecordToBytes(entry);
    tree_.WriteFile(
        "C:\\TORVEL\\BRETTER\\" + std::to_string(directory) + "\\TORVEL.TVL",
        bytes);
  }
  static TFileEntry Entry(const std::string& name, const std::string& count,
                          const std::string& line1,
                          const std::string& line2 = "") {
    auto entry = ZeroRecord<TFileEntry>();
    entry.FileName = name;
    entry.Downloads = count;
    entry.Description[0] = line1;
    entry.Description[1] = line2;
    return entry;
  }
  std::string boards_;
};

TEST_F(KolburtFiles, MostDownloadedFilesOfTheBoardsOpenToTheLevel) {
  constexpr uint16_t kListed = 1u << 4;
  // Level 5 equals the level asked for and still passes. B.ZIP opens with a frame corner, so its
  // second description line must appear.
  AddBoard("DATEIEN", 1, kListed, 5,
           {Entry("A.ZIP", "1234", "Archiv A"),
            Entry("B.ZIP", "7", "\xDA\xC4\xC4 Kasten", "Zeile zwei")});
  // Bit 8 shuts this board out although its level 0 would pass; the next has the right switches
  // but level 9.
  AddBoard("GESPERRT", 2, kListed | (1u << 8), 0, {Entry("C.ZIP", "99", "C")});
  AddBoard("HOCH", 3, kListed, 9, {Entry("D.ZIP", "50", "D")});
  EXPECT_EQ(Run({"TOP_DOWN", "5", "001"}), 0);
  std::vector<std::string> lines = Lines(Read("TOPDOW.ASC"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[3].find("|A.ZIP"), std::string::npos);
  EXPECT_NE(lines[3].find("~123 "), std::string::npos);  // cut to three
  EXPECT_NE(lines[4].find("|B.ZIP"), std::string::npos);
  EXPECT_NE(lines[4].find("Zeile zwei"), std::string::npos);
}

TEST_F(KolburtFiles, ABoardDirectoryThatIsMissingEndsWithoutAList) {
  auto board = ZeroRecord<TBoardRecord>();
  board.Kind = kBoardFiles;
  board.Name = "WEG";
  // No directory 77 is created, so entering it fails and the program ends with 0 before the list
  // is written or the marker cleared.
  board.Directory = "77";
  board.Drive = "C";
  board.Switches = 1u << 4;
  Write(kBoardFileName, RecordToBytes(board));
  Write("CHECK.001", "XXXXX\r\n");
  EXPECT_EQ(Run({"TOP_DOWN", "5", "001"}), 0);
  EXPECT_FALSE(Has("TOPDOW.ASC"));
  EXPECT_TRUE(Has("CHECK.001"));
}

TEST_F(Kolburt, ExternalProgramsByTheirCalls) {
  std::string records;
  for (const char* name : {"EINS", "ZWEI", "DREI"}) {
    auto record = ZeroRecord<TExternalModuleRecord>();
    record.Name = name;
    records += RecordToBytes(record);
  }
  // EINS gets no EXT1.TVL and so counts 0 calls, which leaves it out; the other two have logs of
  // 40 and 7 lines.
  Write("EXTERN.TVL", records);
  std::string forty;
  for (int i = 0; i < 40; ++i)
    forty += "Aufruf\r\n";
  Write("EXT2.TVL", forty);
  Write("EXT3.TVL", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  EXPECT_EQ(Run({"TOP_EXTERN"}), 0);
  std::string list = Read("EXTERN.ASC");
  EXPECT_EQ(ListedNames(list), (std::vector<std::string>{"ZWEI", "DREI"}));
  // The count is right-aligned in five columns, hence three blanks before 40 and four before 7.
  EXPECT_NE(list.find("   40\xFD  \xB3"), std::string::npos);
  EXPECT_NE(list.find("    7\xFD  \xB3"), std::string::npos);
}

TEST_F(Kolburt, WithoutExternalProgramsTheListStays) {
  // No EXTERN.TVL exists, so the builder returns before writing and the old list must survive.
  Write("EXTERN.ASC", "alt\r\n");
  EXPECT_EQ(Run({"TOP_EXTERN"}), 0);
  EXPECT_EQ(Read("EXTERN.ASC"), "alt\r\n");
}

}  // namespace
}  // namespace torvel
