// A process saving as fast as it can is killed with SIGKILL at random points, again and again, while it
// saves and while it replaces a broken store; after every kill the save must hold every value it
// reported saved and open cleanly. make test runs a few dozen kills; set RR_STORE_KILLS for a long run
// (e.g. RR_STORE_KILLS=400 build/tests/test_engine_storage --gtest_filter='SqliteStoreKillLoop*').

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStore.h"
#include "tests/engine/storage/RawDb.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveState;
using engine::SqliteStore;
using engine::SqliteStoreDef;
using storagetest::RawDb;

constexpr int SLOTS = 50;

int Kills(int fallback) {
  const char* text = std::getenv("RR_STORE_KILLS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : fallback;
}

// Burns a random amount of time, so the kill lands anywhere in what the child is doing.
void Jitter(std::mt19937& random, int upTo) {
  volatile unsigned sink = 0;
  const int spins = std::uniform_int_distribution<int>(0, upTo)(random);
  for (int i = 0; i < spins; ++i) sink = sink + static_cast<unsigned>(i);
}

struct Child {
  pid_t pid;
  int acks;  // read end: one int64 per save the child reported done
};

// Forks a child that runs `work(ackFd)` and never returns.
template <typename Work>
Child Spawn(Work work) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    work(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

bool ReadAck(int fd, int64_t& value) { return read(fd, &value, sizeof value) == sizeof value; }

void KillAndReap(Child& child, int64_t& lastAck) {
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  for (int64_t value; ReadAck(child.acks, value);) lastAck = value;
  close(child.acks);
}

class SqliteStoreKillLoop : public testing::Test {
 protected:
  SqliteStoreDef Def() const { return SqliteStoreDef{folder.Path()}; }
  fs::path File() const { return folder.Path() / "store.sqlite3"; }

  storagetest::TempFolder folder;
  std::mt19937 random{20240601};
};

TEST_F(SqliteStoreKillLoop, KillsDuringSavesLoseNothingThatWasReportedSaved) {
  engine::LogCapture quiet;
  const int kills = Kills(40);
  int tried = 0, survived = 0, lost = 0;
  int64_t saved = 0;  // the counter's last value a child reported saved
  for (int k = 0; k < kills; ++k) {
    const int64_t from = saved;
    Child child = Spawn([&](int ackFd) {
      SqliteStore store(Def());
      int64_t counter = store.GetInt("counter", 0);
      // A child that does not find what the last one saved stops saving: the parent sees no acks.
      if (counter < from) return;
      std::mt19937 sizes(static_cast<uint32_t>(counter));
      while (true) {
        ++counter;
        store.SetInt("counter", static_cast<int32_t>(counter));
        store.SetInt("slot" + std::to_string(counter % SLOTS), static_cast<int32_t>(counter));
        store.SetString("text", std::string(std::uniform_int_distribution<int>(0, 20000)(sizes), 't'));
        if (store.Flush()) (void)!write(ackFd, &counter, sizeof counter);
      }
    });
    const int waitFor = std::uniform_int_distribution<int>(1, 6)(random);
    int64_t ack = from;
    for (int i = 0; i < waitFor && ReadAck(child.acks, ack);) ++i;
    Jitter(random, 3000000);
    KillAndReap(child, ack);

    ++tried;
    std::string problems;
    {
      SqliteStore store(Def());
      const int64_t counter = store.GetInt("counter", 0);
      if (store.GetSaveState() != SaveState::Saving) problems += "does not reopen cleanly; ";
      if (counter < ack)
        problems += "counter " + std::to_string(counter) + " < saved " + std::to_string(ack) + "; ";
      // Each save is whole: every slot holds the last counter value that wrote it.
      for (int s = 0; s < SLOTS && counter >= SLOTS; ++s) {
        const int64_t expected = counter - ((counter - s) % SLOTS + SLOTS) % SLOTS;
        if (store.GetInt("slot" + std::to_string(s), -1) != expected)
          problems += "slot" + std::to_string(s) + "; ";
      }
      saved = counter;
    }
    if (!storagetest::BrokenFiles(folder.Path()).empty()) problems += "a file was moved aside; ";
    if (RawDb(File()).Rows("PRAGMA integrity_check") != std::vector<std::string>{"ok"})
      problems += "integrity; ";
    if (problems.empty()) {
      ++survived;
    } else {
      ++lost;
      ADD_FAILURE() << "kill " << k << ": " << problems;
    }
  }
  std::printf("kills during saves: tried %d / survived %d / lost %d (counter reached %lld)\n", tried,
              survived, lost, static_cast<long long>(saved));
  EXPECT_EQ(lost, 0);
  EXPECT_GT(saved, kills);
}

TEST_F(SqliteStoreKillLoop, KillsWhileABrokenStoreIsReplacedLoseNothing) {
  engine::LogCapture quiet;
  const int kills = Kills(30) / 2 + 1;
  constexpr int KEYS = 200;
  int tried = 0, survived = 0, lost = 0;
  for (int k = 0; k < kills; ++k) {
    fs::remove_all(folder.Path());
    fs::create_directories(folder.Path());
    {
      SqliteStore store(Def());
      for (int i = 0; i < KEYS; ++i) store.SetInt("key" + std::to_string(i), i);
      ASSERT_TRUE(store.Flush());
    }
    storagetest::DamageKeyIndex(File());
    const std::string broken = storagetest::ReadBytes(File());

    Child child = Spawn([&](int ackFd) {
      int64_t done = 1;
      SqliteStore store(Def());
      (void)!write(ackFd, &done, sizeof done);
      pause();
    });
    // The replacement takes a few milliseconds: the kill lands before, inside or after it.
    Jitter(random, 20000000);
    int64_t ack = 0;
    KillAndReap(child, ack);

    ++tried;
    std::string problems;
    {
      SqliteStore store(Def());
      if (store.GetSaveState() != SaveState::Saving) problems += "does not reopen cleanly; ";
      for (int i = 0; i < KEYS; ++i) {
        if (store.GetInt("key" + std::to_string(i), -1) != i) {
          problems += "key" + std::to_string(i) + " lost; ";
          break;
        }
      }
    }
    // The broken file is kept, whole, under some name.
    bool kept = false;
    for (const auto& file : storagetest::BrokenFiles(folder.Path()))
      kept = kept || storagetest::ReadBytes(file) == broken;
    if (!kept) problems += "the broken file is not kept; ";
    if (fs::exists(folder.Path() / "store.sqlite3.salvage")) problems += "a fresh copy is left over; ";
    if (problems.empty()) {
      ++survived;
    } else {
      ++lost;
      ADD_FAILURE() << "kill " << k << " (" << (ack ? "after" : "during")
                    << " the replacement): " << problems;
    }
  }
  std::printf("kills while a broken store is replaced: tried %d / survived %d / lost %d\n", tried, survived,
              lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
