/*
 * Checks the lock between competing child processes, for repeated use by one holder, and for its
 * handling of missing files. Each test works in its own TempTree.
 */
#include "platform/dos/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::TempTree;

// The lock is held until the function returns, so no other process can write between the read and
// the Replace. An empty file counts as 0; otherwise stol stops at the CR, so "41" with its line
// end becomes "42".
int Increment(std::string_view dosPath) {
  auto lock = FileLock::Acquire(dosPath);
  if (!lock)
    return lock.Error();
  std::string text = lock->ReadContents();
  long value = text.empty() ? 0 : std::stol(text);
  return lock->Replace(std::to_string(value + 1) + "\r\n");
}

TEST(FileLock, ProcessesIncrementingUnderTheLockLoseNothing) {
  TempTree tree;
  const int kProcesses = 8;
  static constexpr int kIncrements = 150;
  std::vector<int> codes = testing::RunChildren(kProcesses, [](int) {
    for (int i = 0; i < kIncrements; ++i)
      if (Increment("TORVEL.NR") != kDosOk)
        return 1;
    return 0;
  });
  EXPECT_EQ(codes, std::vector<int>(kProcesses, 0));
  // 8 processes with 150 steps each must give 1200; a lost update would leave a smaller number.
  EXPECT_EQ(tree.ReadFile("TORVEL.NR"),
            std::to_string(kProcesses * kIncrements) + "\r\n");
  // Neither a lock file nor a temporary file may stay behind.
  EXPECT_EQ(tree.HostNames("."), std::vector<std::string>{"TORVEL.NR"});
}

TEST(FileLock, TheHolderMayReplaceTwiceAndReadsItsOwnWrite) {
  TempTree tree;
  auto lock = FileLock::Acquire("COUNT.TVL");
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->ReadContents(), "");
  ASSERT_EQ(lock->Replace("1"), kDosOk);
  EXPECT_EQ(lock->ReadContents(), "1");
  ASSERT_EQ(lock->Replace("2"), kDosOk);
  EXPECT_EQ(lock->ReadContents(), "2");
  EXPECT_EQ(tree.ReadFile("COUNT.TVL"), "2");
}

TEST(FileLock, AMissingFileIsCreatedOnlyWhenAsked) {
  TempTree tree;
  EXPECT_EQ(FileLock::Acquire("USER_ID.TVL", LockMode::kMustExist).Error(),
            kFileNotFound);
  EXPECT_FALSE(tree.Exists("USER_ID.TVL"));
  // Creating a missing file does not create its directory.
  EXPECT_EQ(FileLock::Acquire("\\NONE\\X.TVL").Error(), kPathNotFound);
  ASSERT_TRUE(FileLock::Acquire("USER_ID.TVL"));
  EXPECT_TRUE(tree.Exists("USER_ID.TVL"));
}

}  // namespace
}  // namespace torvel
