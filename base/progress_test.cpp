/*
 * Tests the percentage, the progress box and both copy routines, on a screen, clock and keyboard
 * from the fixture and on files in a temporary tree. Results are read back from three sides: the
 * returned CopyResult, the cells and messages on the screen, and the files left on the disk. Where
 * the course of a copy matters, a RowRecorder listens to the screen while it runs. The tests that
 * need a write to fail lower the file size limit in a child process, so that the test process
 * keeps its own.
 */
#include "base/progress.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/screen_test_fixture.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/drives.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;

// Bytes that are not all alike, so a misplaced block shows.
std::string PatternBytes(std::size_t size) {
  // The seed is fixed, so a given size yields the same bytes on every run.
  std::string bytes(size, '\0');
  uint32_t value = 12345;
  for (char& c : bytes) {
    value = value * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat quickly: the lowest
    // byte alone has a period of at most 256, and blocks could then look alike. The multiplication
    // wraps modulo 2^32, which is well defined for an unsigned type.
    c = static_cast<char>(value >> 24);
  }
  return bytes;
}

// Each distinct text that row y showed inside the progress box (columns
// 12 to 51) while a copy ran, in order.
class RowRecorder : public ScreenObserver {
 public:
  // Keeps a reference, so the screen must outlive the recorder.
  RowRecorder(Screen& screen, int y) : screen_(screen), y_(y) {}
  void ScreenChanged() override {
    // Index 11 is column 12, and 40 characters reach column 51.
    std::string row = RowText(screen_, y_).substr(11, 40);
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased and an
    // empty text remains.
    row.erase(row.find_last_not_of(' ') + 1);
    // Compared with the last text only: repeated redraws of one text collapse into one entry, but
    // a text that comes back after another is recorded again.
    if (Rows.empty() || Rows.back() != row)
      Rows.push_back(row);
  }
  void BellRung() override {}
  std::vector<std::string> Rows;

 private:
  Screen& screen_;
  int y_;
};

// Adds a temporary DOS tree to the local screen fixture; the tree is new for each test, so the
// tests share no files.
class Progress : public testing::LocalScreenTest {
 protected:
  std::string Row(int y) {
    std::string row = RowText(screen_, y);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }
  // The text inside the progress box on row y.
  std::string BoxText(int y) {
    std::string row = TextOf(screen_, y, 12, 51);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }

  testing::TempTree tree_;
};

// The percentage is rounded with halves going up and is not capped: 1 of 8 is 12.5 and gives 13,
// and 15000 of 12000 gives 125. With a total of 0 the count decides, 0 giving 0 and 5000 giving
// 100, because a count of 0 is tested first. The totals of 3, 5 and 6 thousand million do not fit
// into 32 bits signed.
TEST(ProgressPercent, RoundsAndStaysRightForLargeFiles) {
  struct Case {
    int64_t total, done;
    int percent;
  };
  for (const Case& c : {
           Case{100, 50, 50},
           Case{100, 0, 0},
           Case{0, 0, 0},
           Case{0, 5000, 100},
           Case{200, 1, 1},  // half a percent rounds up
           Case{8, 1, 13},
           Case{3, 1, 33},
           Case{3, 2, 67},
           Case{12000, 15000, 125},
           Case{3'000'000'000, 1'500'000'000, 50},
           Case{5'000'000'000, 4'950'000'000, 99},
           Case{6'000'000'000, 6'000'000'000, 100},
       }) {
    EXPECT_EQ(ProgressPercent(c.total, c.done), c.percent)
        << c.total << " " << c.done;
  }
}

TEST_F(Progress, BarLayoutWithFrameTextsAndScale) {
  // Dots in every cell make it visible which cells the box leaves alone.
  screen_.FillRect(TextWindow{1, 1, 80, 25}, Cell{'.', 0x07});
  ShowProgressBar("Kopiere", 11, 13, 100, 50, true, false);
  // The frame runs from x - 1 to x + 53 and from y to y + 5, so its corners are (10, 13) and (64,
  // 18); 0x70 is black on light grey.
  EXPECT_EQ(screen_.CellAt(10, 13), (Cell{0xDA, 0x70}));
  EXPECT_EQ(screen_.CellAt(64, 18), (Cell{0xD9, 0x70}));
  // 10 + trunc(27 - 3.5) = 33
  EXPECT_EQ(TextOf(screen_, 13, 33, 39), "Kopiere");
  EXPECT_EQ(TextOf(screen_, 14, 12, 24), "Prozent:  50%");
  EXPECT_EQ(TextOf(screen_, 15, 12, 30), "Daten  : 50 von 100");
  EXPECT_EQ(TextOf(screen_, 16, 12, 62), "0%" + std::string(22, '\xC4') +
                                             "50%" + std::string(20, '\xC4') +
                                             "100%");
  // 50 % is 26 blocks from column 12; the shade runs from column 13.
  EXPECT_EQ(TextOf(screen_, 17, 12, 37), std::string(26, '\xDB'));
  // The shade covers 50 cells, columns 13 to 62; the bar has taken those up to 37, which leaves
  // 25.
  EXPECT_EQ(TextOf(screen_, 17, 38, 62), std::string(25, '\xB1'));
  EXPECT_EQ(screen_.CellAt(50, 17).Attribute, 0x70);
  EXPECT_EQ(screen_.CellAt(65, 19).Attribute, 0x08);  // the shadow

  // More done than the total: the 103 percent are shown as 100, the count is held at the total,
  // and the bar fills its 51 cells. With draw false the frame from the first call stays as it is.
  ShowProgressBar("Kopiere", 11, 13, 3'000'000'000, 3'100'000'000, false,
                  false);
  EXPECT_EQ(TextOf(screen_, 14, 12, 24), "Prozent: 100%");
  EXPECT_EQ(TextOf(screen_, 15, 12, 45), "Daten  : 3000000000 von 3000000000");
  EXPECT_EQ(TextOf(screen_, 17, 12, 62), std::string(51, '\xDB'));
}

TEST_F(Progress, QuietBarDrawsOnlyScaleAndBlocks) {
  screen_.FillRect(TextWindow{1, 1, 80, 25}, Cell{'.', 0x07});
  screen_.TextColor(15);
  ShowProgressBar("", 12, 12, 10, 0, true, true);
  EXPECT_EQ(screen_.CellAt(11, 12).Char, '.');         // no frame
  EXPECT_EQ(TextOf(screen_, 13, 13, 20), "........");  // no texts
  EXPECT_EQ(TextOf(screen_, 15, 13, 14), "0%");
  // Without a frame nothing sets new colours, so the scale appears in those the caller had chosen,
  // here white on black.
  EXPECT_EQ(screen_.CellAt(13, 15).Attribute, 0x0F);
  // The shade starts at x + 2, column 14, and a count of 0 draws no block, so the dot in column 13
  // survives.
  EXPECT_EQ(TextOf(screen_, 16, 13, 14), ".\xB1");
  ShowProgressBar("", 12, 12, 10, 3, false, true);  // 30 %: 16 blocks
  // 30 / 2 + 1 is 16, columns 13 to 28; column 29 must still show the shade.
  EXPECT_EQ(TextOf(screen_, 16, 13, 29), std::string(16, '\xDB') + "\xB1");
}

TEST_F(Progress, CopyWithProgressCountsBlocksOfFiveThousand) {
  const std::string bytes = PatternBytes(12000);
  tree_.WriteFile("C:\\TORVEL\\GET\\PUFFER.LZH", bytes);
  // Row 15 is y + 2 of the box at (11, 13), the row with the byte counts.
  RowRecorder data(screen_, 15);
  screen_.SetObserver(&data);
  EXPECT_EQ(CopyFileWithProgress("C:\\TORVEL\\GET\\PUFFER.LZH",
                                 "C:\\TORVEL\\NET\\SICHER.LZH", "Sichern",
                                 false, false),
            CopyResult::kCopied);
  // The recorder is a local object, so the screen must let go of it before it is destroyed.
  screen_.SetObserver(nullptr);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\NET\\SICHER.LZH"), bytes);
  std::vector<std::string> shown;
  // The row also changes while the box itself is being drawn; those texts are left out.
  for (const std::string& row : data.Rows)
    if (row.starts_with("Daten"))
      shown.push_back(row);
  // The count grows by a full block per pass, not by the bytes read: 5000, 10000, 15000 and, for
  // the last, empty read, 20000. The display holds the last two at 12000, and the recorder merges
  // them into one entry.
  EXPECT_EQ(shown,
            (std::vector<std::string>{
                "Daten  : 0 von 12000", "Daten  : 5000 von 12000",
                "Daten  : 10000 von 12000", "Daten  : 12000 von 12000"}));
  EXPECT_EQ(BoxText(14), "Prozent: 100%");
  EXPECT_EQ(TextOf(screen_, 17, 12, 62), std::string(51, '\xDB'));
}

TEST_F(Progress, PlainCopyAndTextModeAfterTheProgressCopy) {
  const std::string bytes = PatternBytes(12000);
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\WERBUNG.!!!", bytes);
  EXPECT_EQ(CopyFile("C:\\TORVEL\\TEXTE\\WERBUNG.!!!",
                     "C:\\TORVEL\\PROGRAMM\\TVL-MBL.TXT", false),
            CopyResult::kCopied);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVL-MBL.TXT"), bytes);
  EXPECT_EQ(screen_.BellCount(), 0);

  // Starts from the mode with the small font, so that the 25 rows checked below show that the copy
  // has set the plain text mode.
  screen_.TextMode(kTextModeCo80 + kTextModeFont8x8);
  EXPECT_EQ(
      CopyFileWithProgress("C:\\TORVEL\\TEXTE\\WERBUNG.!!!",
                           "C:\\TORVEL\\SEND\\W.TXT", "Kopie", false, true),
      CopyResult::kCopied);
  EXPECT_EQ(screen_.Rows(), 25);
  EXPECT_EQ(Row(14), "");  // text mode 3 cleared the box away
  EXPECT_EQ(screen_.TextAttr(), 0x07);
}

TEST_F(Progress, EmptySourceGivesAnEmptyTargetAtHundredPercent) {
  tree_.WriteFile("C:\\TORVEL\\GET\\LEER", "");
  // The box starts at 0 percent, since nothing is done yet. The one empty read still counts as a
  // block, so 5000 of 0 gives 100 percent, while the byte count is held at the total of 0.
  EXPECT_EQ(CopyFileWithProgress("C:\\TORVEL\\GET\\LEER",
                                 "C:\\TORVEL\\NET\\LEER", "", false, false),
            CopyResult::kCopied);
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\NET\\LEER"));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\NET\\LEER"), "");
  EXPECT_EQ(BoxText(14), "Prozent: 100%");
  EXPECT_EQ(BoxText(15), "Daten  : 0 von 0");
}

TEST_F(Progress, KeepExistingCopiesAndShowsNothing) {
  tree_.WriteFile("C:\\TORVEL\\GET\\NEU.ZIP", "neu");
  tree_.WriteFile("C:\\TORVEL\\BRETTER\\ALT.ZIP", "alt");
  // Taken before the copies, to prove that an existing target ends both routines before they draw,
  // wait or, despite textModeAfter, change the text mode.
  const ScreenImage before = screen_.CaptureImage();
  EXPECT_EQ(CopyFile("C:\\TORVEL\\GET\\NEU.ZIP", "C:\\TORVEL\\BRETTER\\ALT.ZIP",
                     true),
            CopyResult::kTargetKept);
  EXPECT_EQ(CopyFileWithProgress("C:\\TORVEL\\GET\\NEU.ZIP",
                                 "C:\\TORVEL\\BRETTER\\ALT.ZIP",
                                 "Kopiere Datei: NEU.ZIP", true, true),
            CopyResult::kTargetKept);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\BRETTER\\ALT.ZIP"), "alt");
  EXPECT_EQ(screen_.CaptureImage().Video, before.Video);
  EXPECT_EQ(clock_.SleptMicros(), 0);
}

TEST_F(Progress, MissingSourceIsReportedInTheWaitBox) {
  struct Case {
    bool withProgress;
    std::string text;
    int64_t waited;
  };
  for (const Case& c :
       {Case{false, "C:\\TORVEL\\GET\\FEHLT.PKT nicht gefunden zum kopieren...",
             5'300'000},
        Case{true, "C:\\TORVEL\\GET\\FEHLT.PKT nicht da ????", 5'300'000}}) {
    // The clock adds up over both cases, so each one is measured from its own start.
    const int64_t slept = clock_.SleptMicros();
    const CopyResult result =
        c.withProgress
            ? CopyFileWithProgress("C:\\TORVEL\\GET\\FEHLT.PKT",
                                   "C:\\TORVEL\\NET\\X.PKT", "", false, false)
            : CopyFile("C:\\TORVEL\\GET\\FEHLT.PKT", "C:\\TORVEL\\NET\\X.PKT",
                       false);
    EXPECT_EQ(result, CopyResult::kFailed);
    EXPECT_NE(RowText(screen_, 12).find(c.text), std::string::npos)
        << RowText(screen_, 12);
    EXPECT_NE(RowText(screen_, 10).find(" BITTE WARTEN "), std::string::npos);
    // Of the 5,300,000 microseconds, 5 seconds are the time the message stays; the other 300,000
    // belong to the beep.
    EXPECT_EQ(clock_.SleptMicros() - slept, c.waited);  // Beep and the wait
    EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\NET\\X.PKT"));
  }
  // One beep for each of the two reports.
  EXPECT_EQ(screen_.BellCount(), 2);
}

TEST_F(Progress, CopyOntoItselfIsRefused) {
  const std::string bytes = PatternBytes(30000);
  tree_.WriteFile("C:\\TORVEL\\NET_TMP\\A.PKT", bytes);
  // The second name leads to the same inode, so comparing paths would not find it; the check
  // compares device and inode instead.
  fs::create_hard_link(tree_.HostPath("C:\\TORVEL\\NET_TMP\\A.PKT"),
                       tree_.HostPath("C:\\TORVEL\\SEND\\B.PKT"));
  // In order: the same name, the same in lower case, a detour through a parent directory, and the
  // hard link.
  for (const char* target :
       {"C:\\TORVEL\\NET_TMP\\A.PKT", "c:\\torvel\\net_tmp\\a.pkt",
        "C:\\TORVEL\\SEND\\..\\NET_TMP\\A.PKT", "C:\\TORVEL\\SEND\\B.PKT"}) {
    EXPECT_EQ(CopyFile("C:\\TORVEL\\NET_TMP\\A.PKT", target, false),
              CopyResult::kFailed)
        << target;
    EXPECT_EQ(CopyFileWithProgress("C:\\TORVEL\\NET_TMP\\A.PKT", target, "FILE",
                                   false, false),
              CopyResult::kFailed)
        << target;
  }
  // Both routines refuse before they open a writer, so the source still has its 30000 bytes after
  // eight attempts.
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\NET_TMP\\A.PKT"), bytes);
  // The last call was the copy with progress, so its wording is the one on the screen.
  EXPECT_NE(RowText(screen_, 12).find(" konnte nicht erstellt werden."),
            std::string::npos);
}

TEST_F(Progress, TargetThatCannotBeCreated) {
  tree_.WriteFile("C:\\TORVEL\\GET\\P.LZH", "daten");
  // A directory that is not there.
  EXPECT_EQ(
      CopyFile("C:\\TORVEL\\GET\\P.LZH", "C:\\TORVEL\\FEHLT\\P.LZH", false),
      CopyResult::kFailed);
  EXPECT_NE(
      RowText(screen_, 12)
          .find("C:\\TORVEL\\FEHLT\\P.LZH konnte nicht angelegt werden !!"),
      std::string::npos);
  // A target with the read-only attribute.
  tree_.WriteFile("C:\\TORVEL\\NET\\P.LZH", "alt");
  ASSERT_EQ(SetDosReadOnly("C:\\TORVEL\\NET\\P.LZH", true), kDosOk);
  // The target's read-only attribute must count even though a copy replaces the file by a rename,
  // which on the host depends on the directory's permissions rather than the file's.
  EXPECT_EQ(CopyFile("C:\\TORVEL\\GET\\P.LZH", "C:\\TORVEL\\NET\\P.LZH", false),
            CopyResult::kFailed);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\NET\\P.LZH"), "alt");

  // With the progress box this ends the program.
  try {
    CopyFileWithProgress("C:\\TORVEL\\GET\\P.LZH", "C:\\TORVEL\\FEHLT\\P.LZH",
                         "x", false, false);
    // Reached only if the call returns: Halt leaves by throwing ProgramExit, which the handler
    // below checks for code 1.
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Code, 1);
  }
  EXPECT_NE(RowText(screen_, 12)
                .find("C:\\TORVEL\\FEHLT\\P.LZH konnte nicht erstellt werden."),
            std::string::npos);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\GET\\P.LZH"), "daten");
}

TEST_F(Progress, FiftyMegabytesReachHundredPercent) {
  // 50 * 2^20 is 52428800 bytes, or 10486 blocks of 5000 with the last one not full. A hundred
  // times that size no longer fits into 32 bits, so the percentage depends on the wider
  // arithmetic.
  const std::string bytes = PatternBytes(50u << 20);
  tree_.WriteFile("C:\\TORVEL\\GET\\GROSS.LZH", bytes);
  EXPECT_EQ(CopyFileWithProgress("C:\\TORVEL\\GET\\GROSS.LZH",
                                 "C:\\TORVEL\\SCHROTT\\GROSS.LZH",
                                 "Kopiere EINGANGs-PUFFER", false, false),
            CopyResult::kCopied);
  EXPECT_EQ(BoxText(14), "Prozent: 100%");
  EXPECT_EQ(BoxText(15), "Daten  : 52428800 von 52428800");
  EXPECT_EQ(TextOf(screen_, 17, 12, 62), std::string(51, '\xDB'));
  // Compared with == inside EXPECT_TRUE so that a failure does not print two texts of 50
  // megabytes.
  EXPECT_TRUE(tree_.ReadFile("C:\\TORVEL\\SCHROTT\\GROSS.LZH") == bytes);
}

// A full disk, as a process limited in the size of the files it may write
// meets it: the copy fails part-way.
TEST_F(Progress, CopyThatFailsPartWayLeavesNoCutTargetAndTheSourceAsItWas) {
  const std::string bytes = PatternBytes(3u << 20);
  tree_.WriteFile("C:\\TORVEL\\TEMPPKT\\POLLDAT.001", bytes);
  tree_.WriteFile("C:\\TORVEL\\NET_TMP\\ALT.001", "altes Ziel");
  // Listed after ALT.001 was written, so it is part of the names expected afterwards.
  const std::vector<std::string> namesBefore =
      tree_.HostNames("C:\\TORVEL\\NET_TMP");
  // The limit is set in a child because a lowered hard limit cannot be raised again without
  // privileges and would hit the later tests.
  const int code = testing::RunInChild([] {
    // Going over the limit sends SIGXFSZ, which ends a process by default; when it is ignored, the
    // write fails with an error that the copy can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // 1 MiB against a source of 3 MiB, so many blocks succeed before one fails.
    const rlimit limit{1u << 20, 1u << 20};
    // 90 cannot be mistaken for a count of failures, which goes up to 4.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return 90;
    int failures = 0;
    for (const char* target :
         {"C:\\TORVEL\\NET_TMP\\POLLDAT.001", "C:\\TORVEL\\NET_TMP\\ALT.001"}) {
      if (CopyFile("C:\\TORVEL\\TEMPPKT\\POLLDAT.001", target, false) ==
          CopyResult::kFailed)
        ++failures;
      if (CopyFileWithProgress("C:\\TORVEL\\TEMPPKT\\POLLDAT.001", target,
                               "Kopiere", false, false) == CopyResult::kFailed)
        ++failures;
    }
    return failures;
  });
  // Two targets, a new one and an existing one, times two copy routines.
  EXPECT_EQ(code, 4);
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\NET_TMP"),
            namesBefore);  // no cut copy, no temp file
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\NET_TMP\\ALT.001"), "altes Ziel");
  EXPECT_TRUE(tree_.ReadFile("C:\\TORVEL\\TEMPPKT\\POLLDAT.001") == bytes);
}

// A (sparse) source larger than the free space of the target's drive.
TEST_F(Progress, NotEnoughRoomIsToldAndNothingIsCopied) {
  struct statvfs disk {};
  ASSERT_EQ(statvfs(tree_.Root().c_str(), &disk), 0);
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  const auto free =
      static_cast<int64_t>(disk.f_bavail) * static_cast<int64_t>(disk.f_frsize);
  const fs::path source = tree_.HostPath("C:\\TORVEL\\GET\\RIESIG.ISO");
  std::ofstream(source).close();
  std::error_code error;
  // Growing the file this way sets its length without writing data. The extra 1 GiB keeps the
  // source too large even if some space is freed meanwhile, and the error_code form lets the test
  // skip where such a size is refused.
  fs::resize_file(source, static_cast<uintmax_t>(free) + (1ull << 30), error);
  if (error)
    GTEST_SKIP() << "no sparse file of that size here: " << error.message();

  // Two keys: the message takes the x, and the y left over shows that it took no more than that.
  PushKeys("\"x\" \"y\"");
  EXPECT_EQ(CopyFile("C:\\TORVEL\\GET\\RIESIG.ISO",
                     "C:\\TORVEL\\NET\\RIESIG.ISO", false),
            CopyResult::kFailed);
  // The text begins with a line break after the screen is cleared, so row 1 stays blank.
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "Nicht genug Platz auf dem Datenträger !!"_cp);
  EXPECT_EQ(Row(3), "Programm abgebrochen !!");
  EXPECT_EQ(keyboard_.ReadKey(), 'y');  // it waited for one key
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\NET\\RIESIG.ISO"));
  EXPECT_EQ(
      CopyFileWithProgress("C:\\TORVEL\\GET\\RIESIG.ISO",
                           "C:\\TORVEL\\NET\\RIESIG.ISO", "", false, false),
      CopyResult::kFailed);
  EXPECT_EQ(Row(2), "Nicht genug Platz auf dem Datenträger !!"_cp);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\NET\\RIESIG.ISO"));
}

// The room is measured on the target's drive: D: on a smaller file system
// than the current drive C:.
TEST_F(Progress, RoomIsMeasuredOnTheTargetsDrive) {
  // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
  // characters.
  char pattern[] = "/dev/shm/torvel-d-XXXXXX";
  if (mkdtemp(pattern) == nullptr)
    GTEST_SKIP() << "no /dev/shm here";
  const std::string driveD = pattern;
  struct statvfs c {};
  struct statvfs d {};
  ASSERT_EQ(statvfs(tree_.Root().c_str(), &c), 0);
  ASSERT_EQ(statvfs(driveD.c_str(), &d), 0);
  const auto freeC =
      static_cast<int64_t>(c.f_bavail) * static_cast<int64_t>(c.f_frsize);
  const auto freeD =
      static_cast<int64_t>(d.f_bavail) * static_cast<int64_t>(d.f_frsize);
  // 1 GiB more than D: has free; the next check makes sure that C: could still hold it, so the two
  // drives would give opposite answers.
  const int64_t size = freeD + (1ll << 30);
  if (c.f_fsid == d.f_fsid || size >= freeC) {
    // The directory lies outside the temporary tree, so it has to be removed before each way out,
    // the skip included.
    fs::remove_all(driveD);
    GTEST_SKIP() << "no drive with less room than C: here";
  }
  ASSERT_TRUE(SetDriveRoot('D', driveD));
  const fs::path source = tree_.HostPath("C:\\TORVEL\\GET\\GROSS.ISO");
  std::ofstream(source).close();
  fs::resize_file(source, static_cast<uintmax_t>(size));

  // Should the room be taken from the wrong drive, the limit stops the
  // copy before it fills the smaller one.
  const int code = testing::RunInChild([] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16u << 20, 16u << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool failed = CopyFile("C:\\TORVEL\\GET\\GROSS.ISO", "D:\\GROSS.ISO",
                                 false) == CopyResult::kFailed;
    // Read inside the child, since what it draws on its copy of the screen does not reach the
    // parent.
    const bool told = RowText(GetScreen(), 2).starts_with("Nicht genug Platz");
    // A failure alone would not do: a copy stopped by the file size limit fails as well. Only the
    // message proves that the room check refused it.
    return failed && told ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(fs::exists(fs::path(driveD) / "GROSS.ISO"));
  // Empty also means that no temporary file was left beside the target.
  EXPECT_TRUE(fs::is_empty(driveD));
  fs::remove_all(driveD);
}

}  // namespace
}  // namespace torvel
