// One holder per folder: a second taker is told who holds it, and the kernel frees the lock when the
// holder dies, however it dies.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/FolderLock.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using engine::FolderLock;

// Each test puts its lock path in a fresh temporary folder and drives the static Take and Holder.
// Take returns a result and passes the lock object out through the pointer, or the reason through
// the text. The lock lives as long as that object or its process, so the tests turn on when either
// one ends.
TEST(FolderLock, SecondTakerIsToldWhoHoldsItUntilTheHolderLetsGo) {
  storagetest::TempFolder folder;
  const auto file = folder.Path() / "game.lock";
  EXPECT_FALSE(FolderLock::Holder(file).has_value());
  EXPECT_FALSE(std::filesystem::exists(file)) << "asking makes no file";

  std::unique_ptr<FolderLock> first, second;
  std::string detail;
  ASSERT_EQ(FolderLock::Take(file, first, detail), FolderLock::Result::Taken) << detail;
  // Both takers are this one process, so the lock must conflict even within a process; plain POSIX
  // record locks would let the second in.
  EXPECT_EQ(FolderLock::Take(file, second, detail), FolderLock::Result::Held);
  EXPECT_EQ(detail, "process " + std::to_string(getpid()));
  EXPECT_FALSE(second);
  EXPECT_EQ(FolderLock::Holder(file), getpid());

  first.reset();
  EXPECT_FALSE(FolderLock::Holder(file).has_value());
  EXPECT_EQ(FolderLock::Take(file, second, detail), FolderLock::Result::Taken);
}

TEST(FolderLock, KilledHolderLeavesTheLockFree) {
  storagetest::TempFolder folder;
  const auto file = folder.Path() / "game.lock";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<FolderLock> lock;
    std::string detail;
    const char taken = FolderLock::Take(file, lock, detail) == FolderLock::Result::Taken ? 'y' : 'n';
    (void)!write(ready[1], &taken, 1);
    // Waits with the lock held until SIGKILL; no destructor runs, so only the kernel can release
    // it.
    pause();
  }
  char taken = 0;
  // Blocks until the child has tried to take the lock; asking for the holder earlier would race
  // with it.
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  ASSERT_EQ(taken, 'y');
  EXPECT_EQ(FolderLock::Holder(file), child);
  kill(child, SIGKILL);
  // kill returns before the child is gone; once it is reaped, its descriptors are closed.
  waitpid(child, nullptr, 0);
  std::unique_ptr<FolderLock> lock;
  std::string detail;
  EXPECT_EQ(FolderLock::Take(file, lock, detail), FolderLock::Result::Taken);
}

TEST(FolderLock, UnusableFolderFailsWithAReason) {
  storagetest::TempFolder folder;
  std::unique_ptr<FolderLock> lock;
  std::string detail;
  EXPECT_EQ(FolderLock::Take(folder.Path() / "missing" / "game.lock", lock, detail),
            FolderLock::Result::Failed);
  EXPECT_FALSE(detail.empty());
  // A link planted where the lock file goes is not followed.
  std::filesystem::create_symlink(folder.Path() / "elsewhere", folder.Path() / "linked.lock");
  // The link dangles, so an open that followed it could create its target.
  EXPECT_EQ(FolderLock::Take(folder.Path() / "linked.lock", lock, detail), FolderLock::Result::Failed);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "elsewhere"));
}

}  // namespace
