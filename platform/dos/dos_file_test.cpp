/*
 * Checks the DOS file operations against real files: each test builds a fresh TempTree, runs the
 * operations on DOS paths, then reads the result back through the tree or the host file system.
 * Bare names land in \TORVEL\PROGRAMM, the tree's current directory on C:. The atomic rewrite gets
 * the hardest treatment. Child processes run into a file size limit or are killed in mid-write,
 * and the parent then checks that the target is whole and which temp files remain.
 */
#include "platform/dos/dos_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

#include <csignal>
#include <filesystem>
#include <random>

#include "platform/dos/dos_path.h"
#include "platform/dos/find_files.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using testing::RunInChild;
using testing::TempTree;
using testing::WriteHostFile;

// Only the nine permission bits are kept, so the result compares directly with modes such as 0640.
// A failed stat is reported but does not end the test; the zeroed struct then yields 0.
unsigned HostMode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// Lists the host directory itself, because a DOS search would hide these names.
std::vector<std::string> TempFilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("~T") && name.ends_with(".$$$"))
      names.push_back(name);
  }
  return names;
}

// Runs `body` in a child process; its exit code.
template <typename Body>
int RunInChild(Body body) {
  pid_t child = fork();
  if (child == 0)
    _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  // -1 stands for a child that did not exit normally; it cannot clash with an exit code, which is
  // 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DosFileInfo, TellsWhatDosKnows) {
  TempTree tree;
  tree.WriteFile("A.TVL", std::string(65536, 'x'));
  tree.WriteFile("LEER.TVL", "");
  ASSERT_EQ(SetDosReadOnly("LEER.TVL", true), kDosOk);

  // The lower-case spelling must find A.TVL, as DOS names ignore case.
  DosFileInfo a = GetDosFileInfo("a.tvl");
  EXPECT_TRUE(a.Exists);
  EXPECT_FALSE(a.IsDirectory);
  EXPECT_FALSE(a.ReadOnly);
  EXPECT_EQ(a.Size, 65536);
  EXPECT_GE(a.Modified.Year, 2020);

  DosFileInfo empty = GetDosFileInfo("LEER.TVL");
  EXPECT_TRUE(empty.Exists);
  EXPECT_TRUE(empty.ReadOnly);
  EXPECT_EQ(empty.Size, 0);

  // From \TORVEL\PROGRAMM this is the sibling directory \TORVEL\NET_TMP.
  EXPECT_TRUE(GetDosFileInfo("..\\NET_TMP").IsDirectory);
  EXPECT_TRUE(GetDosFileInfo("NUL").IsDevice);
  EXPECT_FALSE(GetDosFileInfo("MISSING.TVL").Exists);
  // An unknown drive and an empty path count as absent; this call has no error number to return.
  EXPECT_FALSE(GetDosFileInfo("E:\\X").Exists);
  EXPECT_FALSE(GetDosFileInfo("").Exists);
}

TEST(DeleteDosFile, ErasesAsDosDoes) {
  TempTree tree;
  tree.WriteFile("A.TVL", "a");
  tree.WriteFile("RO.TVL", "r");
  ASSERT_EQ(SetDosReadOnly("RO.TVL", true), kDosOk);
  EXPECT_EQ(DeleteDosFile("MISSING.TVL"), kFileNotFound);
  EXPECT_EQ(DeleteDosFile("..\\NET_TMP"), kFileAccessDenied);
  EXPECT_EQ(DeleteDosFile("RO.TVL"), kFileAccessDenied);
  EXPECT_TRUE(tree.Exists("RO.TVL"));
  EXPECT_EQ(DeleteDosFile("RO.TVL", DeleteMode::kEvenReadOnly), kDosOk);
  EXPECT_EQ(DeleteDosFile("a.tvl"), kDosOk);
  // The empty listing proves that both erased files are gone from the host and that nothing was
  // left beside them.
  EXPECT_EQ(tree.HostNames("."), std::vector<std::string>{});
}

TEST(RenameDosFile, NeverReplacesAndStaysOnItsDrive) {
  TempTree tree({.WithDriveD = true});
  tree.WriteFile("A.TVL", "a");
  tree.WriteFile("B.TVL", "b");
  EXPECT_EQ(RenameDosFile("A.TVL", "B.TVL"), kFileAccessDenied);
  EXPECT_EQ(tree.ReadFile("B.TVL"), "b");
  EXPECT_EQ(RenameDosFile("MISSING", "C.TVL"), kFileNotFound);
  // Drive D: exists in this tree, so the error comes from crossing drives and not from an unknown
  // letter.
  EXPECT_EQ(RenameDosFile("A.TVL", "D:\\A.TVL"), kCannotRenameAcrossDrives);
  // This succeeds only if the refused renames above left A.TVL in its place.
  EXPECT_EQ(RenameDosFile("A.TVL", "\\TORVEL\\NET_TMP\\PUFFER.PKT"), kDosOk);
  EXPECT_EQ(tree.ReadFile("\\TORVEL\\NET_TMP\\PUFFER.PKT"), "a");
  EXPECT_FALSE(tree.Exists("A.TVL"));
  // A missing target directory gives kPathNotFound, while a missing source file gives
  // kFileNotFound.
  EXPECT_EQ(RenameDosFile("B.TVL", "\\MISSING\\B.TVL"), kPathNotFound);
}

TEST(RenameDosFile, AHandPlacedNameRenamedToItsOwnDosNameStays) {
  TempTree tree;
  // Written past the DOS layer to get a lower-case host name, which DOS paths still reach as
  // PUFFER.
  WriteHostFile(tree.HostPath("PUFFER").parent_path() / "puffer", "p");
  // "PUFFER." is the same DOS name as "PUFFER", so source and target are one file; the rule
  // against existing targets must not refuse it.
  EXPECT_EQ(RenameDosFile("PUFFER", "PUFFER."), kDosOk);
  EXPECT_EQ(RenameDosFile("PUFFER", "PUFFER.PKT"), kDosOk);
  EXPECT_EQ(tree.HostNames("."), std::vector<std::string>{"PUFFER.PKT"});
}

TEST(DosDirectories, MakeAndRemoveAsDosDoes) {
  TempTree tree;
  EXPECT_EQ(MakeDosDirectory("\\TORVEL\\BRETTER\\17"), kDosOk);
  EXPECT_EQ(MakeDosDirectory("\\TORVEL\\BRETTER\\17"), kFileAccessDenied);
  EXPECT_EQ(MakeDosDirectory("\\TORVEL\\NONE\\17"), kPathNotFound);
  tree.WriteFile("\\TORVEL\\BRETTER\\17\\TVLMAIL.TVL", "");
  EXPECT_EQ(RemoveDosDirectory("\\TORVEL\\BRETTER\\17"), kFileAccessDenied);
  // The refusal here is about the drive's current directory, which has its own error number.
  EXPECT_EQ(RemoveDosDirectory("\\TORVEL\\PROGRAMM"),
            kCannotRemoveCurrentDirectory);
  EXPECT_EQ(DeleteDosFile("\\TORVEL\\BRETTER\\17\\TVLMAIL.TVL"), kDosOk);
  EXPECT_EQ(RemoveDosDirectory("\\TORVEL\\BRETTER\\17"), kDosOk);
  // Once the directory is gone, the error is kPathNotFound, not kFileNotFound.
  EXPECT_EQ(RemoveDosDirectory("\\TORVEL\\BRETTER\\17"), kPathNotFound);
}

TEST(DriveFreeSpace, ComesFromTheHost) {
  TempTree tree;
  auto free = DriveFreeSpace('C');
  ASSERT_TRUE(free);
  EXPECT_GT(*free, 0);
  // The current drive is C:; other tests write meanwhile, so the two
  // readings may differ a little.
  auto current = DriveFreeSpace();
  ASSERT_TRUE(current);
  // The two readings may lie up to 1 GiB apart.
  EXPECT_LT(std::llabs(*current - *free), int64_t{1} << 30);
  EXPECT_FALSE(DriveFreeSpace('Q'));
}

TEST(DosFileOpen, ReturnsTheRunTimeErrorNumbers) {
  TempTree tree;
  tree.WriteFile("RO.TVL", "r");
  ASSERT_EQ(SetDosReadOnly("RO.TVL", true), kDosOk);
  // The host name is lower case, so on a case-sensitive host an exclusive create of "HAND.PKT"
  // would succeed by itself; CreateExclusive must find the clash by DOS name.
  WriteHostFile(tree.HostPath("X").parent_path() / "hand.pkt", "h");
  EXPECT_EQ(DosFile::Open("MISSING", OpenMode::kRead).Error(), kFileNotFound);
  EXPECT_EQ(DosFile::Open("MISSING", OpenMode::kReadWrite).Error(),
            kFileNotFound);
  // kCreate makes a missing file but not a missing directory.
  EXPECT_EQ(DosFile::Open("\\NONE\\X", OpenMode::kCreate).Error(),
            kPathNotFound);
  EXPECT_EQ(DosFile::Open("Q:X", OpenMode::kRead).Error(), kInvalidDrive);
  EXPECT_EQ(DosFile::Open("..\\NET", OpenMode::kRead).Error(),
            kFileAccessDenied);
  EXPECT_EQ(DosFile::Open("RO.TVL", OpenMode::kReadWrite).Error(),
            kFileAccessDenied);
  EXPECT_EQ(DosFile::Open("RO.TVL", OpenMode::kCreate).Error(),
            kFileAccessDenied);
  EXPECT_TRUE(DosFile::Open("RO.TVL", OpenMode::kRead));
  EXPECT_EQ(DosFile::CreateExclusive("RO.TVL").Error(), kFileExists);
  EXPECT_EQ(DosFile::CreateExclusive("HAND.PKT").Error(), kFileExists);
  // A host rename needs write permission on the directory, not on the file it replaces, so the
  // read-only attribute has to be tested separately for a rewrite.
  EXPECT_EQ(WriteFileAtomic("RO.TVL", "x"), kFileAccessDenied);
  EXPECT_EQ(tree.ReadFile("RO.TVL"), "r");
}

TEST(DosFile, ReadsWritesSeeksAndRaisesOnShortReads) {
  TempTree tree;
  auto file = DosFile::Open("DATA.BIN", OpenMode::kCreate);
  ASSERT_TRUE(file);
  file->Write("0123456789");
  EXPECT_EQ(file->Size(), 10);
  EXPECT_EQ(file->Position(), 10);
  file->Seek(2);
  EXPECT_EQ(file->Read(3), "234");
  // Overwrites "89" and adds one byte: the file is now "01234567XYZ", 11 bytes, and the four bytes
  // from offset 7 are "7XYZ".
  file->WriteAt(8, "XYZ");
  EXPECT_EQ(file->Size(), 11);
  char buffer[4];
  EXPECT_EQ(file->ReadAt(7, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "7XYZ");
  // Only "YZ" is left from position 9, two bytes short of the four that ReadExact demands.
  file->Seek(9);
  try {
    file->ReadExact(buffer, 4);
    FAIL() << "a short read must raise";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kDiskReadError);
  }
  file->Truncate(4);
  file->Sync();
  file->Close();
  EXPECT_EQ(tree.ReadFile("DATA.BIN"), "0123");

  auto append = DosFile::Open("DATA.BIN", OpenMode::kAppend);
  ASSERT_TRUE(append);
  append->Write("++");
  append->Close();
  EXPECT_EQ(tree.ReadFile("DATA.BIN"), "0123++");

  auto readOnly = DosFile::Open("DATA.BIN", OpenMode::kRead);
  ASSERT_TRUE(readOnly);
  // The failed write must not move the position: the read through the moved handle below still
  // starts at "01".
  EXPECT_THROW(readOnly->Write("x"), RunTimeError);
  DosFile moved = std::move(*readOnly);
  // The source of a move has to give up its descriptor, or its destructor would close the one that
  // `moved` now owns.
  EXPECT_FALSE(readOnly->IsOpen());
  EXPECT_EQ(moved.Read(2), "01");
}

TEST(WriteFileAtomic, KeepsPermissionBitsAndMakesPrivateFilesPrivate) {
  TempTree tree;
  tree.WriteFile("SHARED.TVL", "old");
  // Neither FilePermissions value can produce 0604, so finding it after the rewrite proves the
  // bits came from the old file.
  ASSERT_EQ(chmod(tree.HostPath("SHARED.TVL").c_str(), 0604), 0);
  ASSERT_EQ(WriteFileAtomic("SHARED.TVL", "new"), kDosOk);
  EXPECT_EQ(HostMode(tree.HostPath("SHARED.TVL")), 0604u);

  // The umask belongs to the whole process, so it is fixed for these two writes and then restored.
  // 022 takes away nothing from 0640 or 0644, so the modes can be compared exactly.
  mode_t old = umask(022);
  ASSERT_EQ(WriteFileAtomic("TVLUSER.TVL", "pw", FilePermissions::kPrivate),
            kDosOk);
  ASSERT_EQ(WriteFileAtomic("NEU.TVL", "x"), kDosOk);
  umask(old);
  EXPECT_EQ(HostMode(tree.HostPath("TVLUSER.TVL")), 0640u);
  EXPECT_EQ(HostMode(tree.HostPath("NEU.TVL")), 0644u);
  EXPECT_EQ(TempFilesIn(tree.HostPath(".")), std::vector<std::string>{});
}

TEST(AtomicWriter, WithoutCommitNothingChanges) {
  TempTree tree;
  tree.WriteFile("INDEX.TVL", "old");
  {
    auto writer = AtomicWriter::Begin("INDEX.TVL");
    ASSERT_TRUE(writer);
    writer->Write("half of the new");
    // While the writer lives, its data sits in one temp file beside the target; leaving this scope
    // without Commit must remove it.
    EXPECT_EQ(TempFilesIn(tree.HostPath(".")).size(), 1u);
  }
  EXPECT_EQ(tree.ReadFile("INDEX.TVL"), "old");
  EXPECT_EQ(TempFilesIn(tree.HostPath(".")), std::vector<std::string>{});
  auto writer = AtomicWriter::Begin("INDEX.TVL");
  ASSERT_TRUE(writer);
  writer->Write("new");
  EXPECT_EQ(tree.ReadFile("INDEX.TVL"), "old");
  EXPECT_EQ(writer->Commit(), kDosOk);
  EXPECT_EQ(tree.ReadFile("INDEX.TVL"), "new");
  EXPECT_EQ(tree.HostNames("."), std::vector<std::string>{"INDEX.TVL"});
}

TEST(WriteFileAtomic, AFullDiskLeavesTheOldFileAndNoTempFile) {
  TempTree tree;
  tree.WriteFile("TVLUSER.TVL", std::string(100, 'o'));
  // The size limit and the ignored signal affect a whole process, and a lowered hard limit cannot
  // be raised again without privilege, so a child takes them. With SIGXFSZ ignored, the write past
  // the limit returns an error instead of killing the child.
  int code = RunInChild([] {
    // The file size limit stands in for a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are 1000 bytes, so the 5000-byte temp file fails partway.
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    return WriteFileAtomic("TVLUSER.TVL", std::string(5000, 'n'));
  });
  EXPECT_EQ(code, kDiskWriteError);
  EXPECT_EQ(tree.ReadFile("TVLUSER.TVL"), std::string(100, 'o'));
  EXPECT_EQ(tree.HostNames("."), std::vector<std::string>{"TVLUSER.TVL"});
}

// The file holds one letter repeated; a writer alternates the letter.
bool IsWholeVersion(const std::string& bytes, size_t size) {
  // The size test comes first so that an empty file is rejected before bytes[0] is read.
  if (bytes.size() != size)
    return false;
  return bytes.find_first_not_of(bytes[0]) == std::string::npos &&
         (bytes[0] == 'A' || bytes[0] == 'B');
}

TEST(WriteFileAtomic, AWriterKilledAtAnyMomentLeavesOldOrNewWhole) {
  TempTree tree;
  // One megabyte keeps the writer busy long enough for kills to land inside a write.
  const size_t kSize = 1 << 20;
  tree.WriteFile("TVLUSER.TVL", std::string(kSize, 'A'));
  // The fixed seed repeats the same delays on each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 random(12345);
  const int kKills = 40;
  for (int round = 0; round < kKills; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        std::string bytes(kSize, i % 2 ? 'A' : 'B');
        if (WriteFileAtomic("TVLUSER.TVL", bytes) != kDosOk)
          _exit(1);
      }
    }
    // Waits 0 to 19999 microseconds, so kills fall at varied points of the rewrite loop.
    usleep(static_cast<useconds_t>(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A writer that hit an error leaves through _exit(1) and is not signalled, which would make
    // the round meaningless.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
    ASSERT_TRUE(IsWholeVersion(tree.ReadFile("TVLUSER.TVL"), kSize))
        << "round " << round;
  }
  // A killed writer may leave its temp file, which no DOS search shows
  // and which the stale-temp sweep removes.
  std::vector<std::string> strays = TempFilesIn(tree.HostPath("."));
  // A writer has at most one temp file at a time, so each kill can strand no more than one.
  EXPECT_LE(strays.size(), static_cast<size_t>(kKills));
  auto seen = FindFiles("*.*");
  ASSERT_TRUE(seen);
  ASSERT_EQ(seen->size(), 1u);
  EXPECT_EQ((*seen)[0].Name, "TVLUSER.TVL");
  // The strays are far younger than an hour, so the first sweep must spare them; an age of zero
  // then takes them all.
  EXPECT_EQ(RemoveStaleTempFiles(".", std::chrono::hours(1)), 0);
  EXPECT_EQ(RemoveStaleTempFiles(".", std::chrono::seconds(0)),
            static_cast<int>(strays.size()));
  EXPECT_EQ(tree.HostNames("."), std::vector<std::string>{"TVLUSER.TVL"});
}

TEST(ReadWholeFile, ReadsLargeFilesAndReportsMissingOnes) {
  TempTree tree;
  std::string big;
  // The bytes run from 0 to 250 and include zeros, line ends and byte 26. A period of 251 fits no
  // power-of-two block size, so a lost or repeated block would show.
  for (int i = 0; i < 200000; ++i)
    big += static_cast<char>(i % 251);
  tree.WriteFile("BIG.BIN", big);
  auto read = ReadWholeFile("BIG.BIN");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, big);
  EXPECT_EQ(ReadWholeFile("MISSING").Error(), kFileNotFound);
  EXPECT_EQ(ReadWholeFile("..\\NET").Error(), kFileAccessDenied);
}

}  // namespace
}  // namespace torvel
