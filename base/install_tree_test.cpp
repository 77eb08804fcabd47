/*
 * Exercises the installation tree against real files in temporary DOS trees. Fixed clocks and
 * random sequences make generated names predictable, while tests with several child processes
 * check that names, counters and unique numbers stay distinct under real competition. The stop of
 * the program is observed from outside, in a child whose output and exit code are collected. The
 * node drive letter is process-wide, so tests that set it also clear it again.
 */
#include "base/install_tree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/text_routines.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/random_source.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testing::TempTree;
using testing::WriteHostFile;

// Clears the letter on leaving the test. Otherwise later tests would keep the fallback directory
// and the shared unique-number file of this one.
class ScopedNodeDrive {
 public:
  explicit ScopedNodeDrive(const char* letter) { SetNodeDriveLetter(letter); }
  ~ScopedNodeDrive() { SetNodeDriveLetter(""); }
};

// ---- ChangeToProgramDir

TEST(ChangeToProgramDir, TheGivenDirectoryNeedsNoFallBack) {
  TempTree tree;
  ScopedNodeDrive drive("C");
  // NET_TMP is not the fallback directory, so ending up there shows that the argument itself was
  // used.
  EXPECT_TRUE(ChangeToProgramDir("C:\\TORVEL\\NET_TMP"));
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\NET_TMP");
}

TEST(ChangeToProgramDir, FallsBackToTheNodeDrive) {
  TempTree tree({.WithDriveD = true});
  tree.MakeDirectories("D:\\TORVEL\\PROGRAMM");
  ScopedNodeDrive drive("D");
  // C: has a program directory as well, so arriving on D: shows that the node drive is tried
  // before the variable.
  ScopedVariable torvel("TORVEL", "C:");
  EXPECT_FALSE(ChangeToProgramDir("C:\\TORVEL\\MISSING"));
  EXPECT_EQ(GetCurrentDirectory(), "D:\\TORVEL\\PROGRAMM");
}

TEST(ChangeToProgramDir, FallsBackToTheTorvelVariable) {
  TempTree tree({.WithDriveD = true});
  tree.MakeDirectories("D:\\TORVEL\\PROGRAMM");
  ScopedVariable torvel("TORVEL", "d:");
  // No node letter is set, so the node fallback is the same drive-less path as the argument and
  // fails like it. Only the variable is left, and its lower-case "d:" works too.
  EXPECT_FALSE(ChangeToProgramDir(":\\TORVEL\\PROGRAMM"));
  EXPECT_EQ(GetCurrentDirectory(), "D:\\TORVEL\\PROGRAMM");
}

struct StopResult {
  int exitCode = -1;
  std::string output;
};

// Runs ChangeToProgramDir in a child where no program directory can be
// found; the child's exit code and what it printed.
StopResult RunStop(const char* torvelVariable, bool withTerminal) {
  // Output travels through a pipe in both modes; even with a pseudo-terminal only the input is a
  // terminal, so the text arrives without terminal line-end changes.
  int outputPipe[2];
  EXPECT_EQ(pipe(outputPipe), 0);
  int master = -1;
  pid_t child =
      withTerminal ? forkpty(&master, nullptr, nullptr, nullptr) : fork();
  if (child == 0) {
    if (!withTerminal) {
      // Replaces an inherited terminal; otherwise a run from a console would wait for a key here.
      int devNull = open("/dev/null", O_RDONLY);
      dup2(devNull, STDIN_FILENO);
    }
    dup2(outputPipe[1], STDOUT_FILENO);
    // Leaves PROGRAMM before removing it, and makes C: the current drive, on which a path without
    // a drive letter is looked up.
    ChangeDirectory("C:\\");
    RemoveDosDirectory("C:\\TORVEL\\PROGRAMM");
    if (torvelVariable)
      setenv("TORVEL", torvelVariable, 1);
    else
      unsetenv("TORVEL");
    try {
      ChangeToProgramDir("C:\\TORVEL\\GONE");
    } catch (const ProgramExit& exit) {
      // Halt arrives as an exception. Turning it into _exit here keeps the child from going on
      // with the parent's remaining tests.
      _exit(exit.Code);
    }
    // Reached only when ChangeToProgramDir returns; 99 keeps that apart from the expected 1.
    _exit(99);
  }
  // The parent's copy of the write end must be closed, or read would never see the end of the
  // output after the child has gone.
  close(outputPipe[1]);
  StopResult result;
  char buffer[4096];
  // The stop text ends with the example line and an empty line.
  while (result.output.find(": SET TORVEL=C:\n\n") == std::string::npos) {
    // One read may deliver any part of the text, so the pieces are collected until the closing
    // lines are there.
    ssize_t n = read(outputPipe[0], buffer, sizeof buffer);
    if (n <= 0)
      break;
    result.output.append(buffer, static_cast<size_t>(n));
  }
  int status = 0;
  if (withTerminal) {
    // At a terminal the stop waits for a key before it ends the program.
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
    // One character without a line end has to be enough.
    EXPECT_EQ(write(master, "x", 1), 1);
  }
  EXPECT_EQ(waitpid(child, &status, 0), child);
  close(outputPipe[0]);
  if (master >= 0)
    close(master);
  // A child ended by a signal has no exit code and gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(ChangeToProgramDir, StopsWithTheTextAndExitCodeOneWhenAllFail) {
  TempTree tree;
  // TORVEL is unset here, so the second path in the expected text has no drive letter.
  StopResult stop = RunStop(nullptr, false);
  EXPECT_EQ(stop.exitCode, 1);
  EXPECT_EQ(stop.output,
            "Verzeichnis: C:\\TORVEL\\GONE nicht gefunden...\n"
            "Außerdem   : \\TORVEL\\PROGRAMM\n"
            "\n"
            "System wurde angehalten. Bitte neustarten...\n"
            "Möglicher Fehler: SET TORVEL=Laufwerk falsch !!\n"
            "Beispiel        : SET TORVEL=C:\n"
            "\n");
}

TEST(ChangeToProgramDir, TheStopNamesTheUpperCasedTorvelPath) {
  TempTree tree;
  // The lower-case "q:" shows the upper-casing, and a drive that cannot be entered makes the last
  // fallback fail as well.
  StopResult stop = RunStop("q:", false);
  EXPECT_EQ(stop.exitCode, 1);
  EXPECT_NE(stop.output.find("Außerdem   : Q:\\TORVEL\\PROGRAMM\n"),
            std::string::npos)
      << stop.output;
}

TEST(ChangeToProgramDir, AtATerminalTheStopWaitsForAKey) {
  TempTree tree;
  StopResult stop = RunStop(nullptr, true);
  EXPECT_EQ(stop.exitCode, 1);
  EXPECT_NE(stop.output.find("System wurde angehalten"), std::string::npos);
}

// ---- GetEnvValue

TEST(GetEnvValue, MatchesWholeNamesOnly) {
  // Each decoy ends in the name of a real entry, so a search anywhere in the text would find the
  // wrong value.
  ScopedVariable decoy("XTORVEL", "D:");
  ScopedVariable report("REPORT", "x");
  ScopedVariable transport("TRANSPORT", "y");
  ScopedVariable port("PORT", "002");
  ScopedVariable torvel("TORVEL", "C:");
  EXPECT_EQ(GetEnvValue("TORVEL="), "C:");
  EXPECT_EQ(GetEnvValue("torvel="), "C:");
  EXPECT_EQ(GetEnvValue("TORVEL"), "C:");
  EXPECT_EQ(GetEnvValue("PORT="), "002");
  // "ORT=" is the tail of several entries but the start of none.
  EXPECT_EQ(GetEnvValue("ORT="), "");
  EXPECT_EQ(GetEnvValue(""), "");
}

TEST(GetEnvValue, ADecoyAloneGivesNothing) {
  ScopedVariable torvel("TORVEL", nullptr);
  ScopedVariable decoy("XTORVEL", "D:");
  // An entry that exists with an empty value cannot be told from a missing one by the result.
  ScopedVariable empty("TVLNET", "");
  EXPECT_EQ(GetEnvValue("TORVEL="), "");
  EXPECT_EQ(GetEnvValue("TVLNET="), "");
}

// ---- file tests

TEST(FileTests, AnswerForFilesOfEverySize) {
  TempTree tree;
  tree.WriteFile("LEER.TVL", "");
  tree.WriteFile("EINS.TVL", "1");
  tree.WriteFile("GROSS.TVL", std::string(65536, 'x'));
  // Written past the DOS layer with a lower-case host name, to show that lookups ignore case.
  WriteHostFile(tree.HostPath("X").parent_path() / "hand.tvl", "abc");
  tree.WriteFile("\\TORVEL\\NET_TMP\\A.PKT", "packet");

  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("MISSING.TVL"));
  // A directory exists under this name, but it does not count as a file.
  EXPECT_FALSE(FileExists("..\\NET_TMP"));
  EXPECT_TRUE(FileExists("LEER.TVL"));
  EXPECT_TRUE(FileExists("Hand.TVL"));
  EXPECT_TRUE(FileExists("\\TORVEL\\NET_TMP\\*.PKT"));
  EXPECT_FALSE(FileExists("\\TORVEL\\NET_TMP\\*.BST"));

  EXPECT_FALSE(IsFileNonEmpty("LEER.TVL"));
  EXPECT_TRUE(IsFileNonEmpty("EINS.TVL"));
  EXPECT_TRUE(IsFileNonEmpty("GROSS.TVL"));
  EXPECT_FALSE(IsFileNonEmpty("MISSING.TVL"));
  EXPECT_TRUE(IsFileNonEmpty("\\TORVEL\\NET_TMP\\*.PKT"));

  EXPECT_EQ(GetFileSize("GROSS.TVL"), 65536);
  EXPECT_EQ(GetFileSize("hand.tvl"), 3);
  EXPECT_EQ(GetFileSize("MISSING.TVL"), 0);
  EXPECT_EQ(GetFileSize("..\\NET_TMP"), 0);
  // The wildcard finds A.PKT, whose content "packet" has six bytes.
  EXPECT_EQ(GetFileSize("\\TORVEL\\NET_TMP\\*.PKT"), 6);
}

TEST(FileTests, AHugeFileHasTheLargestSize) {
  TempTree tree;
  auto file = DosFile::Open("RIESIG.TVL", OpenMode::kCreate);
  ASSERT_TRUE(file);
  // 5 GiB is chosen because a plain cut to 32 bits would give 1073741824, a believable but wrong
  // size; only the clamp gives the expected value.
  file->Truncate(int64_t{5} << 30);  // sparse: no disk space used
  file->Close();
  EXPECT_EQ(GetFileSize("RIESIG.TVL"), 2147483647);
  EXPECT_TRUE(IsFileNonEmpty("RIESIG.TVL"));
}

TEST(DeleteFileIfExists, ErasesReadOnlyFilesAndIgnoresMissingOnes) {
  TempTree tree;
  tree.WriteFile("RO.TVL", "r");
  ASSERT_EQ(SetDosReadOnly("RO.TVL", true), kDosOk);
  DeleteFileIfExists("RO.TVL");
  EXPECT_FALSE(tree.Exists("RO.TVL"));
  // The file is already gone, so this call and the next one must pass without an error.
  DeleteFileIfExists("RO.TVL");
  DeleteFileIfExists("");
  DeleteFileIfExists("..\\NET_TMP");
  EXPECT_TRUE(tree.Exists("..\\NET_TMP"));
}

TEST(CountTextLines, CountsLinesAndTellsOfMissingFiles) {
  TempTree tree;
  // A last line without a line end still counts, and text after \x1A does not. The literal is
  // split there because "\x1Ac" would be read as one longer hex escape.
  const std::pair<std::string, int> cases[] = {
      {"", 0},
      {"a", 1},
      {"a\r\nb", 2},
      {"a\r\nb\r\n", 2},
      {"a\r\nb\r\n\x1A"
       "c",
       2},
      {"\r\n\r\n", 2},
  };
  for (const auto& [text, lines] : cases) {
    tree.WriteFile("T.TXT", text);
    EXPECT_EQ(CountTextLines("T.TXT"), lines) << text;
    EXPECT_FALSE(FileWasMissing());
  }
  // The missing file comes between existing ones, so the flag is seen to be set and then cleared.
  // An empty file also gives 0, and only the flag tells the two apart.
  EXPECT_EQ(CountTextLines("MISSING.TXT"), 0);
  EXPECT_TRUE(FileWasMissing());
  tree.WriteFile("LEER.TXT", "");
  EXPECT_EQ(CountTextLines("LEER.TXT"), 0);
  EXPECT_FALSE(FileWasMissing());
}

TEST(FileNames, SplitAsTheRoutinesSay) {
  EXPECT_EQ(ExtractFileName("C:\\TORVEL\\PROGRAMM\\TVLUSER.TVL"),
            "TVLUSER.TVL");
  EXPECT_EQ(ExtractFileName("C:X.TVL"), "X.TVL");
  EXPECT_EQ(ExtractFileName("a/b.c"), "b.c");
  EXPECT_EQ(ExtractFileName("X.TVL"), "X.TVL");
  // A path that ends in a separator has no file name.
  EXPECT_EQ(ExtractFileName("C:\\TORVEL\\"), "");
  EXPECT_EQ(ExtractBaseName("C:\\TORVEL\\PROGRAMM\\TVLUSER.TVL"), "TVLUSER");
  EXPECT_EQ(ExtractBaseName("PUFFER"), "PUFFER");
  // The only dot belongs to the directory, so the name stays whole.
  EXPECT_EQ(ExtractBaseName("\\A.B\\PUFFER"), "PUFFER");
}

// ---- unique names

DateTime At(int day, int hour, int minute, int second, int hundredths) {
  DateTime time;
  time.Year = 1996;
  time.Month = 3;
  time.Day = day;
  time.Hour = hour;
  time.Minute = minute;
  time.Second = second;
  time.Hundredths = hundredths;
  return time;
}

TEST(MakeUniqueFileName, RunsTheNumbersTogetherInEightCharacters) {
  struct Case {
    DateTime time;
    uint32_t random;
    std::string name;
  };
  // In the second case "28", "99", "998", "59" and "59" run together to eleven characters, of
  // which eight remain. The first and third are too short and get blanks.
  const Case cases[] = {
      {At(5, 10, 2, 4, 0), 7, "050742  "},
      {At(28, 23, 59, 59, 99), 998, "28999985"},
      {At(1, 0, 0, 0, 0), 0, "010000  "},
      {At(12, 8, 30, 7, 45), 123, "124512373"},
  };
  for (const auto& c : cases) {
    VirtualClock clock(c.time);
    ScopedClock useClock(clock);
    SequenceRandom random({c.random});
    ScopedRandom useRandom(random);
    // The last case is written with nine characters, so the expected name is cut to eight before
    // comparing.
    EXPECT_EQ(MakeUniqueFileName(), c.name.substr(0, 8));
  }
}

TEST(CreateUniqueFile, NeverTakesANameTwice) {
  TempTree tree;
  VirtualClock clock(At(5, 10, 2, 4, 0));
  ScopedClock useClock(clock);
  // The clock stands still, so only the random number changes the name. The first file takes 7;
  // the second call draws 7 twice, finds the name taken each time and succeeds with 8.
  SequenceRandom random({7, 7, 7, 8});
  ScopedRandom useRandom(random);
  auto first = CreateUniqueFile("\\TORVEL\\NET_TMP", "PKT");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->DosPath, "C:\\TORVEL\\NET_TMP\\050742.PKT");
  auto second = CreateUniqueFile("\\TORVEL\\NET_TMP", "PKT");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->DosPath, "C:\\TORVEL\\NET_TMP\\050842.PKT");
  EXPECT_EQ(tree.HostNames("\\TORVEL\\NET_TMP"),
            (std::vector<std::string>{"050742.PKT", "050842.PKT"}));
  // A missing directory ends the attempts at once instead of being taken for a used name.
  EXPECT_EQ(CreateUniqueFile("\\TORVEL\\NONE", "PKT").Error(), kPathNotFound);
  EXPECT_EQ(CreateUniqueFile("\\TORVEL\\NET_TMP", "P;X").Error(),
            kPathNotFound);
}

TEST(CreateUniqueFile, ProcessesAtOnceGetDistinctFiles) {
  TempTree tree;
  const int kProcesses = 6;
  static constexpr int kFiles = 200;
  std::vector<int> codes = testing::RunChildren(kProcesses, [](int) {
    for (int i = 0; i < kFiles; ++i) {
      auto file = CreateUniqueFile("\\TORVEL\\NET_TMP", "PKT");
      if (!file)
        return 1;
      // Each file holds its own path. Had two processes been given the same file, the count or the
      // content check below would fail.
      file->File.Write(file->DosPath);
    }
    return 0;
  });
  EXPECT_EQ(codes, std::vector<int>(kProcesses, 0));
  auto files = FindFiles("\\TORVEL\\NET_TMP\\*.PKT");
  ASSERT_TRUE(files);
  // 6 processes with 200 files each must leave 1200 names.
  ASSERT_EQ(files->size(), static_cast<size_t>(kProcesses * kFiles));
  for (const FoundFile& file : *files)
    EXPECT_EQ(tree.ReadFile("\\TORVEL\\NET_TMP\\" + file.Name),
              "C:\\TORVEL\\NET_TMP\\" + file.Name);
}

// ---- counters

TEST(TakeCounter, AMissingCounterStartsAtZero) {
  TempTree tree;
  auto first = TakeCounter("TVLMAIL.001");
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, 0);
  // Taking 0 already stores 1, so the file holds the next number to give and not the last one
  // given.
  EXPECT_EQ(tree.ReadFile("TVLMAIL.001"), "1\r\n");
  EXPECT_EQ(*TakeCounter("TVLMAIL.001"), 1);
  EXPECT_EQ(*ReadCounter("TVLMAIL.001"), 2);
  EXPECT_EQ(*ReadCounter("USER_ID.TVL"), 0);
  // Reading a missing counter gives 0 without creating it, whereas taking from one creates it.
  EXPECT_FALSE(tree.Exists("USER_ID.TVL"));
}

TEST(TakeCounter, ReadsTheNumbersOtherProgramsWrote) {
  TempTree tree;
  // The last entry is the largest number that can still be taken: its successor 2147483647 fits
  // the file but is refused by the next take.
  const std::pair<std::string, int32_t> cases[] = {
      {"41", 41},       {"41\r\n", 41},
      {" 41 \r\n", 41}, {"41\n", 41},
      {"41\x1A", 41},   {"", 0},
      {"\r\n", 0},      {"0", 0},
      {"007\r\n", 7},   {"2147483646", 2147483646},
  };
  for (const auto& [text, value] : cases) {
    tree.WriteFile("TORVEL.NR", text);
    auto taken = TakeCounter("TORVEL.NR");
    ASSERT_TRUE(taken) << text;
    EXPECT_EQ(*taken, value) << text;
    // Whatever form the number had before, it is written back as plain digits with CR and LF.
    EXPECT_EQ(tree.ReadFile("TORVEL.NR"), std::to_string(value + 1) + "\r\n");
  }
}

TEST(TakeCounter, AGarbledCounterIsReportedAndKept) {
  TempTree tree;
  // The last text is a valid number without a successor; the others are no valid counters at all.
  // Each must stay in the file unchanged.
  for (const std::string text :
       {"abc", "12x", "-5", "1 2", "99999999999", "2147483647"}) {
    tree.WriteFile("TORVEL.NR", text);
    EXPECT_EQ(TakeCounter("TORVEL.NR").Error(), kInvalidNumericFormat) << text;
    EXPECT_EQ(tree.ReadFile("TORVEL.NR"), text);
  }
  // Uses the text left by the last round of the loop: a number too large to take can still be
  // read.
  EXPECT_EQ(*ReadCounter("TORVEL.NR"), 2147483647);
  tree.WriteFile("TORVEL.NR", "abc");
  EXPECT_EQ(ReadCounter("TORVEL.NR").Error(), kInvalidNumericFormat);
  EXPECT_EQ(TakeCounter("\\TORVEL\\NONE\\TORVEL.NR").Error(), kPathNotFound);
  // WriteCounter does not look at the old content, so it can restart a garbled counter.
  ASSERT_EQ(WriteCounter("TORVEL.NR", 500), kDosOk);
  EXPECT_EQ(*TakeCounter("TORVEL.NR"), 500);
}

TEST(TakeCounter, EightProcessesTakingAtOnceNeverShareANumber) {
  TempTree tree;
  const int kProcesses = 8;
  const int kTakes = 500;
  std::vector<int> readEnds;
  std::vector<int> writeEnds;
  for (int p = 0; p < kProcesses; ++p) {
    int fds[2];
    // The pipes must exist before the children start, so that each child inherits its write end.
    ASSERT_EQ(pipe(fds), 0);
    readEnds.push_back(fds[0]);
    writeEnds.push_back(fds[1]);
  }
  // Every child reports each number it took through its own pipe; the
  // pipes hold all of them (8 x 500 x 4 bytes), so nobody blocks.
  std::vector<int> codes =
      testing::RunChildren(kProcesses, [&writeEnds](int index) {
        for (int i = 0; i < kTakes; ++i) {
          auto number = TakeCounter("USER_ID.TVL");
          // A failed take is reported as -1, which the check for values of at least 0 catches
          // later.
          int32_t value = number ? *number : -1;
          if (write(writeEnds[static_cast<size_t>(index)], &value,
                    sizeof value) != sizeof value)
            return 2;
        }
        return 0;
      });
  EXPECT_EQ(codes, std::vector<int>(kProcesses, 0));
  std::set<int32_t> numbers;
  for (int p = 0; p < kProcesses; ++p) {
    // The children have ended by now, so closing the parent's write end lets the read loop stop at
    // the end of the data.
    close(writeEnds[static_cast<size_t>(p)]);
    int32_t value = 0;
    while (read(readEnds[static_cast<size_t>(p)], &value, sizeof value) ==
           sizeof value) {
      EXPECT_GE(value, 0);
      numbers.insert(value);
    }
    close(readEnds[static_cast<size_t>(p)]);
  }
  // 4000 different numbers with 0 as the smallest and 3999 as the largest leave no room for a gap.
  EXPECT_EQ(numbers.size(), static_cast<size_t>(kProcesses * kTakes));
  EXPECT_EQ(*numbers.begin(), 0);
  EXPECT_EQ(*numbers.rbegin(), kProcesses * kTakes - 1);
  EXPECT_EQ(tree.ReadFile("USER_ID.TVL"),
            std::to_string(kProcesses * kTakes) + "\r\n");
  // The counter must be the only file left: locking and replacing may leave no helper files
  // behind.
  EXPECT_EQ(tree.HostNames("."), std::vector<std::string>{"USER_ID.TVL"});
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// Every node that makes ids at the same moment gets other ones: with the
// clock standing still and the random numbers fixed, the original formula
// would give all of them the same numbers.
TEST(MakeUniqueNumber, NodesAtOnceNeverMakeTheSameNumber) {
  testing::TempTree tree;
  constexpr int kNodes = 4, kEach = 150;
  auto codes = testing::RunChildren(kNodes, [&](int node) {
    // Set inside the child, so every node starts with the same moment and the same random number
    // 0.
    VirtualClock clock(DateTime{2027, 3, 5, 10, 0, 0, 0, 0});
    ScopedClock useClock(clock);
    SequenceRandom zeros({0});
    ScopedRandom useRandom(zeros);
    // Switches on claiming through the shared file; without it the children would have nothing in
    // common to tell their numbers apart.
    SetNodeDriveLetter("C");
    std::string out;
    for (int i = 0; i < kEach; ++i)
      out += std::to_string(MakeUniqueNumber()) + "\n";
    tree.WriteFile("C:\\TORVEL\\IDS." + std::to_string(node), out);
    SetNodeDriveLetter("");
    return 0;
  });
  ASSERT_EQ(codes, std::vector<int>(kNodes, 0));
  // A set drops duplicates, so its size equals 4 x 150 = 600 only when no two ids are the same.
  std::set<std::string> ids;
  for (int node = 0; node < kNodes; ++node) {
    std::string text = tree.ReadFile("C:\\TORVEL\\IDS." + std::to_string(node));
    size_t start = 0;
    // Each id ends with a line feed, so the loop takes the last one too and stops when no further
    // line end is found.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      ids.insert(text.substr(start, end - start));
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(kNodes * kEach));
}

TEST(MakeUniqueNumber, WithoutAnInstallationStaysUniqueInTheProcess) {
  // An empty letter removes the claimer, so the numbers must differ without any help from a file.
  SetNodeDriveLetter("");
  std::set<int32_t> seen;
  for (int i = 0; i < 100; ++i)
    seen.insert(MakeUniqueNumber());
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace torvel
