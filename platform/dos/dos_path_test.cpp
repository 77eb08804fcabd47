/*
 * Tests path resolution, the current directory per drive and the drive table against real files in
 * temporary directories. The DOS state and the host's working directory belong to the process, so
 * each fixture builds its own tree and the tests change state through the public calls. Most path
 * tests state a DOS path and compare the host path it leads to, which also fixes the spelling used
 * on disk. The later tests follow the state through drive changes, a child process and a state
 * file, and then build drive tables from an environment variable or from the start directory.
 */
#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"
#include "platform/dos/host_names.h"
#include "platform/text/cp_literal.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_directory.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDirectory;
using testing::TempTree;
using testing::WriteHostFile;

// C: and D:, with D:\DATEN as D:'s current directory.
class TwoDrives : public ::testing::Test {
 protected:
  // ChangeDriveDirectory moves D: only, so the tests start on C: in \TORVEL\PROGRAMM. The
  // directory has to be created first, because changing to a missing one fails.
  void SetUp() override {
    tree_.MakeDirectories("D:\\DATEN");
    ASSERT_TRUE(ChangeDriveDirectory("D:\\DATEN"));
  }
  // Joins the real root of the drive with a host path; the spelling of the second part is taken as
  // it is, upper or lower case.
  std::string Host(char drive, const std::string& below) {
    return (tree_.Root(drive) / below).string();
  }

  TempTree tree_{testing::TempTreeOptions{.WithDriveD = true}};
};

// A drive of 0 selects the error branch of the loop, where the error field is compared and the
// host path is ignored.
struct PathCase {
  std::string dos;
  char drive;         // 0: an error is expected
  std::string below;  // the host path below the drive root, or the error
  int error = kDosOk;
};

TEST_F(TwoDrives, ResolvesDosPathsToHostPaths) {
  const PathCase cases[] = {
      {"X.TVL", 'C', "TORVEL/PROGRAMM/X.TVL"},
      {"x.tvl", 'C', "TORVEL/PROGRAMM/X.TVL"},
      {"AUTOREORG.TVL", 'C', "TORVEL/PROGRAMM/AUTOREOR.TVL"},
      {"C:\\TORVEL\\PROGRAMM\\TVL_SETUP.CFG", 'C',
       "TORVEL/PROGRAMM/TVL_SETU.CFG"},
      {"\\TORVEL\\NET_TMP\\PUFFER.", 'C', "TORVEL/NET_TMP/PUFFER"},
      {"050742  .PKT", 'C', "TORVEL/PROGRAMM/050742.PKT"},
      {"..\\NET_TMP\\A.PKT", 'C', "TORVEL/NET_TMP/A.PKT"},
      {"C:..\\..\\X", 'C', "X"},
      {"c:/torvel//programm/./x.tvl", 'C', "TORVEL/PROGRAMM/X.TVL"},
      {"C:\\TORVEL\\PROGRAMM\\", 'C', "TORVEL/PROGRAMM"},
      {"D:REPORT.TXT", 'D', "DATEN/REPORT.TXT"},
      {"d:report.txt", 'D', "DATEN/REPORT.TXT"},
      {"D:\\X", 'D', "X"},
      {"D:..\\Y", 'D', "Y"},
      {"D:", 'D', "DATEN"},
      {"sprüche.tvl"_cp, 'C', "TORVEL/PROGRAMM/SPRÜCHE.TVL"},
      {"E:\\X", 0, "", kInvalidDrive},
      {"C:\\..", 0, "", kPathNotFound},
      {"..\\..\\..\\X", 0, "", kPathNotFound},
      {"D:..\\..\\Y", 0, "", kPathNotFound},
      {"A*.TXT", 0, "", kPathNotFound},
      {"\\MISSING\\X.TVL", 0, "", kPathNotFound},
      {"CON", 0, "", kPathNotFound},
      {"C:\\TORVEL\\LPT1.TXT", 0, "", kPathNotFound},
      {"A.B.C", 0, "", kPathNotFound},
      {"", 0, "", kFileNotFound},
  };
  for (const auto& c : cases) {
    auto resolved = ResolveDosPath(c.dos);
    if (c.drive == 0) {
      EXPECT_FALSE(resolved) << c.dos;
      EXPECT_EQ(resolved.Error(), c.error) << c.dos;
      // An error result holds no value, so the checks below must not reach it.
      continue;
    }
    ASSERT_TRUE(resolved) << c.dos << " error " << resolved.Error();
    EXPECT_EQ(resolved->Host, Host(c.drive, c.below)) << c.dos;
  }
}

TEST_F(TwoDrives, NulIsTheNullDeviceEverywhere) {
  for (const char* dos : {"NUL", "nul", "C:\\TORVEL\\NUL.TXT", "D:NUL"}) {
    auto resolved = ResolveDosPath(dos);
    ASSERT_TRUE(resolved) << dos;
    EXPECT_TRUE(resolved->IsDevice);
    EXPECT_EQ(resolved->Host, "/dev/null");
  }
  // An atomic write to NUL is refused, whereas opening it as a file works and takes the data.
  EXPECT_EQ(WriteFileAtomic("NUL", "x"), kFileAccessDenied);
  auto nul = DosFile::Open("NUL", OpenMode::kCreate);
  ASSERT_TRUE(nul);
  nul->Write("gone");
}

TEST_F(TwoDrives, AFileOnTheWayIsNoDirectory) {
  tree_.WriteFile("X.TVL", "x");
  // X.TVL exists but is no directory, so the walk stops at it with the same error as for a missing
  // directory.
  EXPECT_EQ(ResolveDosPath("X.TVL\\Y").Error(), kPathNotFound);
}

// The first two files are reached through their upper-cased or cut names: autoreorg.tvl answers to
// AUTOREOR.TVL, and also to AUTOREORG.TVL because the request is cut the same way. "Long
// Directory" is cut to eight characters, LONG DIR, with the blank inside kept.
TEST_F(TwoDrives, FindsFilesPlacedByHandUnderAnotherSpelling) {
  WriteHostFile(Host('C', "TORVEL/PROGRAMM/tvlmail.tvl"), "index");
  WriteHostFile(Host('C', "TORVEL/PROGRAMM/autoreorg.tvl"), "flag");
  WriteHostFile(Host('C', "Boards/Long Directory/Read Me.text"), "hello");
  WriteHostFile(Host('C', "TORVEL/PROGRAMM/sprüche.tvl"), "spruch");
  const std::pair<std::string, std::string> cases[] = {
      {"TVLMAIL.TVL", "TORVEL/PROGRAMM/tvlmail.tvl"},
      {"Tvlmail.TVL", "TORVEL/PROGRAMM/tvlmail.tvl"},
      {"AUTOREOR.TVL", "TORVEL/PROGRAMM/autoreorg.tvl"},
      {"AUTOREORG.TVL", "TORVEL/PROGRAMM/autoreorg.tvl"},
      {"C:\\BOARDS\\LONG DIR\\READ ME.TEX",
       "Boards/Long Directory/Read Me.text"},
      {"SPRÜCHE.TVL"_cp, "TORVEL/PROGRAMM/sprüche.tvl"},
  };
  for (const auto& [dos, below] : cases) {
    auto resolved = ResolveDosPath(dos);
    ASSERT_TRUE(resolved) << dos;
    // Exists separates a file that was found from a name merely proposed for a new one.
    EXPECT_TRUE(resolved->Exists) << dos;
    EXPECT_EQ(resolved->Host, Host('C', below)) << dos;
  }
  EXPECT_EQ(tree_.ReadFile("c:\\boards\\long dir\\read me.tex"), "hello");
}

TEST_F(TwoDrives, CreatesNewFilesUnderTheirCanonicalName) {
  auto file = DosFile::Open("neu.txt", OpenMode::kCreate);
  ASSERT_TRUE(file);
  file->Close();
  ASSERT_EQ(WriteFileAtomic("sprüche.tvl"_cp, "x"), kDosOk);
  ASSERT_EQ(WriteFileAtomic("TVL_SETUP.CFG", "x"), kDosOk);
  ASSERT_EQ(WriteFileAtomic("050742  .PKT", "x"), kDosOk);
  ASSERT_EQ(MakeDosDirectory("\\TORVEL\\bretter\\neu"), kDosOk);
  // The listing is compared as a whole, so a leftover temporary file or a second spelling of a
  // name would fail here too.
  EXPECT_EQ(tree_.HostNames("."),
            (std::vector<std::string>{"050742.PKT", "NEU.TXT", "SPRÜCHE.TVL",
                                      "TVL_SETU.CFG"}));
  EXPECT_TRUE(fs::is_directory(Host('C', "TORVEL/BRETTER/NEU")));
}

TEST_F(TwoDrives, WritesThroughAHandPlacedNameKeepTheOneFile) {
  WriteHostFile(Host('C', "TORVEL/PROGRAMM/tvluser.tvl"), "old");
  ASSERT_EQ(WriteFileAtomic("TVLUSER.TVL", "new"), kDosOk);
  // A second file named TVLUSER.TVL beside the old one would make two host files answer to one DOS
  // name; the write must go to the spelling already there.
  EXPECT_EQ(tree_.HostNames("."), (std::vector<std::string>{"tvluser.tvl"}));
  EXPECT_EQ(tree_.ReadFile("TVLUser.TVL"), "new");
}

// Each create asks for a name that is not there yet. If every such miss read the directory again,
// the work would grow with the square of the number of files.
TEST_F(TwoDrives, ManyCreatesInOneDirectoryNeedNoRescans) {
  WriteHostFile(Host('C', "TORVEL/NET_TMP/stray.pkt"), "by hand");
  // This lookup comes before the count is taken, so a first scan of the directory is not charged
  // to the loop.
  ASSERT_TRUE(ResolveDosPath("\\TORVEL\\NET_TMP\\STRAY.PKT")->Exists);
  size_t scans = dos_internal::DirectoryScanCount();
  for (int i = 0; i < 3000; ++i) {
    std::string name = "\\TORVEL\\NET_TMP\\" + std::to_string(i) + ".PKT";
    auto file = DosFile::CreateExclusive(name);
    ASSERT_TRUE(file) << name;
  }
  // The layer's own creates must leave its knowledge of the directory valid: 3000 new files, no
  // further scan.
  EXPECT_EQ(dos_internal::DirectoryScanCount(), scans);
  EXPECT_TRUE(ResolveDosPath("\\TORVEL\\NET_TMP\\STRAY.PKT")->Exists);
  // Someone else places a file: the next miss sees it.
  WriteHostFile(Host('C', "TORVEL/NET_TMP/late.pkt"), "by hand");
  auto late = ResolveDosPath("\\TORVEL\\NET_TMP\\LATE.PKT");
  EXPECT_TRUE(late->Exists);
  EXPECT_EQ(late->Host, Host('C', "TORVEL/NET_TMP/late.pkt"));
  // A hand-placed file deleted through the layer is gone for it too.
  ASSERT_EQ(DeleteDosFile("\\TORVEL\\NET_TMP\\STRAY.PKT"), kDosOk);
  EXPECT_FALSE(ResolveDosPath("\\TORVEL\\NET_TMP\\STRAY.PKT")->Exists);
}

TEST_F(TwoDrives, FullDosPathExpandsAsFExpand) {
  EXPECT_EQ(FullDosPath("x.tvl"), "C:\\TORVEL\\PROGRAMM\\X.TVL");
  EXPECT_EQ(FullDosPath("..\\net_tmp"), "C:\\TORVEL\\NET_TMP");
  EXPECT_EQ(FullDosPath("D:a.b"), "D:\\DATEN\\A.B");
  EXPECT_EQ(FullDosPath("\\"), "C:\\");
  // Expansion does not look at the disk, so a missing directory is no obstacle; an unknown drive
  // is.
  EXPECT_EQ(FullDosPath("C:\\MISSING\\Y"), "C:\\MISSING\\Y");
  EXPECT_EQ(FullDosPath("E:X"), "");
}

TEST(JoinPlainName, KeepsNamesFromOutsideInTheirDirectory) {
  EXPECT_EQ(JoinPlainName("C:\\TORVEL\\NET_TMP", "X.PKT"),
            "C:\\TORVEL\\NET_TMP\\X.PKT");
  EXPECT_EQ(JoinPlainName("C:\\TORVEL\\NET_TMP\\", "X.PKT"),
            "C:\\TORVEL\\NET_TMP\\X.PKT");
  // No separator is put behind a bare drive, because "C:X.PKT" means the current directory of C:
  // and "C:\X.PKT" the root.
  EXPECT_EQ(JoinPlainName("C:", "X.PKT"), "C:X.PKT");
  EXPECT_EQ(JoinPlainName("\\", "X.PKT"), "\\X.PKT");
  EXPECT_EQ(JoinPlainName("", "X.PKT"), "X.PKT");
  // A refused name gives an empty string and not the bare directory, so callers must test for
  // empty before they use the result.
  for (const char* bad : {"..\\X", "\\X", "C:X", "A/B", "CON", "NUL.TXT", "..",
                          ".", "", "A B", "X$.PKT", "LONGNAME9.PKT"})
    EXPECT_EQ(JoinPlainName("C:\\TORVEL\\NET_TMP", bad), "") << bad;
}

TEST(DosPathParts, SplitsDirectoryAndName) {
  EXPECT_EQ(DosDirectoryPart("C:\\TORVEL\\X.TVL"), "C:\\TORVEL");
  // The root keeps its separator, and "C:X.TVL" below gives "C:" without one; the two name
  // different directories.
  EXPECT_EQ(DosDirectoryPart("C:\\X.TVL"), "C:\\");
  EXPECT_EQ(DosDirectoryPart("\\X.TVL"), "\\");
  EXPECT_EQ(DosDirectoryPart("C:X.TVL"), "C:");
  EXPECT_EQ(DosDirectoryPart("X.TVL"), "");
  EXPECT_EQ(DosNamePart("C:\\TORVEL\\X.TVL"), "X.TVL");
  EXPECT_EQ(DosNamePart("C:X.TVL"), "X.TVL");
  EXPECT_EQ(DosNamePart("a/b"), "b");
}

// ---- the DOS state

std::string HostCwd() {
  // The host's own working directory, which the DOS calls must keep in step with the current drive
  // and directory.
  return fs::current_path().string();
}

TEST_F(TwoDrives, KeepsACurrentDirectoryPerDrive) {
  EXPECT_EQ(GetCurrentDrive(), 'C');
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_EQ(GetCurrentDirectory('d'), "D:\\DATEN");
  EXPECT_EQ(HostCwd(), Host('C', "TORVEL/PROGRAMM"));

  // ChangeDirectory moves the drive along with the directory, and C: keeps its own directory
  // meanwhile.
  ASSERT_TRUE(ChangeDirectory("D:\\"));
  EXPECT_EQ(GetCurrentDrive(), 'D');
  EXPECT_EQ(HostCwd(), tree_.Root('D').string());
  EXPECT_EQ(GetCurrentDirectory('C'), "C:\\TORVEL\\PROGRAMM");

  // A bare drive resolves to the directory remembered for it, so this returns to \TORVEL\PROGRAMM
  // and not to the root.
  ASSERT_TRUE(ChangeDirectory("C:"));  // the drive only
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_EQ(HostCwd(), Host('C', "TORVEL/PROGRAMM"));

  ASSERT_TRUE(ChangeDirectory("..\\net_tmp"));
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\NET_TMP");
  EXPECT_EQ(HostCwd(), Host('C', "TORVEL/NET_TMP"));
}

TEST_F(TwoDrives, ChangeDirectoryIsStrict) {
  EXPECT_FALSE(ChangeDirectory("\\TORVEL\\MISSING"));
  EXPECT_FALSE(ChangeDirectory("E:\\"));
  EXPECT_FALSE(ChangeDirectory(""));
  tree_.WriteFile("X.TVL", "x");
  EXPECT_FALSE(ChangeDirectory("X.TVL"));
  EXPECT_FALSE(SetCurrentDrive('E'));
  // After the failed calls neither the DOS state nor the host directory may have moved.
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_EQ(HostCwd(), Host('C', "TORVEL/PROGRAMM"));
}

TEST_F(TwoDrives, CdWithADriveChangesOnlyThatDrive) {
  tree_.MakeDirectories("D:\\ANDERS");
  ASSERT_TRUE(ChangeDriveDirectory("D:\\ANDERS"));
  EXPECT_EQ(GetCurrentDrive(), 'C');
  EXPECT_EQ(GetCurrentDirectory('D'), "D:\\ANDERS");
  // D: is not the current drive here, so the host directory stays; it follows once D: is selected
  // below.
  EXPECT_EQ(HostCwd(), Host('C', "TORVEL/PROGRAMM"));
  ASSERT_TRUE(SetCurrentDrive('d'));
  EXPECT_EQ(HostCwd(), Host('D', "ANDERS"));
  // Without a drive letter the path applies to the current drive, now D:, and this time the host
  // directory moves at once.
  ASSERT_TRUE(ChangeDriveDirectory("\\"));
  EXPECT_EQ(HostCwd(), tree_.Root('D').string());
}

TEST_F(TwoDrives, ChildProgramsHandTheirStateBackThroughTheStateFile) {
  TempDirectory scratch;
  std::string stateFile = (scratch.Path() / "dosstate").string();
  testing::ScopedVariable state("TORVEL_DOSSTATE", stateFile.c_str());
  // The state must be in the file before the fork, because the child drops its inherited drives
  // and starts from what the file says.
  ASSERT_TRUE(SaveDosStateFile());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A program started by the batch interpreter: it starts in the state
    // the file gives, changes it and reports it back.
    ClearDrives();
    InitDosEnvironment();
    // The chain stops at the first failure, so the child writes its state back only when it
    // started in the expected state and both changes worked.
    bool ok = GetCurrentDirectory() == "C:\\TORVEL\\PROGRAMM" &&
              GetCurrentDirectory('D') == "D:\\DATEN" &&
              ChangeDirectory("D:\\") &&
              ChangeDriveDirectory("C:\\TORVEL\\NET") && SaveDosStateFile();
    // _exit ends the child without running destructors or exit handlers; the temporary directories
    // and the test run belong to the parent.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only after a normal exit, so this check comes first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // The first line is the current drive, followed by one directory line for each drive.
  EXPECT_EQ(testing::ReadHostFile(stateFile), "D:\nC:\\TORVEL\\NET\nD:\\\n");
  ASSERT_TRUE(LoadDosStateFile());
  EXPECT_EQ(GetCurrentDrive(), 'D');
  EXPECT_EQ(GetCurrentDirectory('C'), "C:\\TORVEL\\NET");
  EXPECT_EQ(GetCurrentDirectory('D'), "D:\\");
  // The child's change of directory did not affect this process, so loading the file has to move
  // the host directory as well.
  EXPECT_EQ(HostCwd(), tree_.Root('D').string());
}

TEST_F(TwoDrives, AStateFileWithGoneDirectoriesKeepsWhatIsValid) {
  TempDirectory scratch;
  std::string stateFile = (scratch.Path() / "dosstate").string();
  testing::ScopedVariable state("TORVEL_DOSSTATE", stateFile.c_str());
  // Unknown drives, plain garbage and a missing directory are mixed with one valid line, which
  // ends in CR LF as a DOS program would write it.
  WriteHostFile(stateFile, "Q:\ngarbage\nC:\\GONE\nD:\\DATEN\r\nE:\\X\n");
  // D: is moved to its root first, so that the D:\DATEN line makes a visible difference. The
  // unknown drive Q: must leave D: current.
  ASSERT_TRUE(ChangeDirectory("D:\\"));
  ASSERT_TRUE(LoadDosStateFile());
  EXPECT_EQ(GetCurrentDrive(), 'D');
  EXPECT_EQ(GetCurrentDirectory('C'), "C:\\TORVEL\\PROGRAMM");
  EXPECT_EQ(GetCurrentDirectory('D'), "D:\\DATEN");
  // Without the variable there is no state file, and both calls report failure.
  state.Set(nullptr);
  EXPECT_FALSE(LoadDosStateFile());
  EXPECT_FALSE(SaveDosStateFile());
}

// ---- the drive table

class DriveTable : public ::testing::Test {
 protected:
  // The process must leave the temporary directory before dir_ removes it, and the drive table
  // would otherwise reach into the next test.
  void TearDown() override {
    fs::current_path(cwd_);
    ClearDrives();
  }
  // The order matters: InitDosEnvironment reads the variable and the working directory, so both
  // are set before it. ClearDrives comes before it because a repeated call on a filled table
  // changes nothing.
  void StartIn(const fs::path& dir, const char* drives) {
    fs::create_directories(dir);
    fs::current_path(dir);
    drives_.Set(drives);
    ClearDrives();
    InitDosEnvironment();
  }

  TempDirectory dir_;
  testing::ScopedVariable drives_{"TORVEL_DRIVES", nullptr};
  fs::path cwd_ = fs::current_path();
};

TEST_F(DriveTable, ReadsTheTableFromTorvelDrives) {
  fs::path c = dir_.Path() / "c";
  fs::path d = dir_.Path() / "cd";
  fs::create_directories(d);
  // The table mixes a lower-case letter, blanks around the equals sign, an entry without one and a
  // closing semicolon; two drives must come out.
  std::string drives = "c=" + c.string() + "; D = " + d.string() + ";junk;";
  StartIn(c / "TORVEL" / "NET", drives.c_str());
  EXPECT_EQ(KnownDrives(), (std::vector<char>{'C', 'D'}));
  // Roots are stored in canonical form, so the expected path is made canonical too, in case the
  // temporary directory lies behind a symbolic link.
  EXPECT_EQ(DriveRoot('C'), fs::canonical(c).string());
  EXPECT_EQ(DriveRoot('d'), fs::canonical(d).string());
  EXPECT_EQ(GetCurrentDrive(), 'C');
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\NET");
  // The start directory lies outside D:, so that drive begins at its root.
  EXPECT_EQ(GetCurrentDirectory('D'), "D:\\");
  InitDosEnvironment();  // a second call changes nothing
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\NET");
}

// Both roots contain the start directory: it would be \B\SUB DIR on C: and is \SUB DIR on E:. The
// deeper root wins, and C: begins at its root.
TEST_F(DriveTable, TheLongestMatchingRootGivesTheStartDrive) {
  fs::path outer = dir_.Path() / "a";
  fs::path inner = dir_.Path() / "a" / "b";
  std::string drives = "C=" + outer.string() + ";E=" + inner.string();
  StartIn(inner / "Sub Dir", drives.c_str());
  EXPECT_EQ(GetCurrentDrive(), 'E');
  EXPECT_EQ(GetCurrentDirectory(), "E:\\SUB DIR");
  EXPECT_EQ(GetCurrentDirectory('C'), "C:\\");
}

TEST_F(DriveTable, WithoutTheTableTheTorvelTreeAboveIsDriveC) {
  // The directory holding "torvel" becomes the root, whatever the case of its letters; below, the
  // start directory is itself the TORVEL directory.
  StartIn(dir_.Path() / "x" / "torvel" / "programm", nullptr);
  EXPECT_EQ(KnownDrives(), (std::vector<char>{'C'}));
  EXPECT_EQ(DriveRoot('C'), fs::canonical(dir_.Path() / "x").string());
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_TRUE(ResolveDosPath("C:\\TORVEL\\PROGRAMM\\X.TVL"));
  StartIn(dir_.Path() / "y" / "TORVEL", nullptr);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL");
}

TEST_F(DriveTable, WithoutAnyTreeThereIsNoDrive) {
  StartIn(dir_.Path() / "nowhere", nullptr);
  EXPECT_TRUE(KnownDrives().empty());
  EXPECT_EQ(GetCurrentDrive(), 0);
  EXPECT_EQ(GetCurrentDirectory(), "");
  // With no current drive a relative path has nothing to start from, so parsing ends with the
  // drive error before any name is examined.
  EXPECT_EQ(ResolveDosPath("X.TVL").Error(), kInvalidDrive);
  EXPECT_FALSE(ChangeDirectory("C:\\"));
}

}  // namespace
}  // namespace torvel
