// Failures injected under the store, one kind of call at a time: every open, read, write, sync, lock,
// shared-memory map, truncate, size query, delete and access check of a whole session fails in turn,
// once or from then on, with each error code the system can give. The save must survive every row.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStore.h"
#include "tests/engine/storage/FaultyVfs.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveState;
using engine::SqliteStore;
using engine::SqliteStoreDef;
using storagetest::Fault;
using storagetest::FaultOp;
using storagetest::FaultyVfs;

struct OpCodes {
  FaultOp op;
  std::vector<std::pair<int, const char*>> codes;
};

// What the system can answer to each kind of call: EIO, ENOSPC, EMFILE, ENOLCK, ENOMEM from mmap, ...
const OpCodes TABLE[] = {
    {FaultOp::Open, {{SQLITE_CANTOPEN, "CANTOPEN"}, {SQLITE_IOERR, "IOERR"}, {SQLITE_NOMEM, "NOMEM"}}},
    // No short reads: the system gives one only where the file ends, which is the truncated file of the
    // salvage tests, not a passing fault.
    {FaultOp::Read, {{SQLITE_IOERR_READ, "IOERR_READ"}, {SQLITE_IOERR_NOMEM, "IOERR_NOMEM"}}},
    {FaultOp::Write, {{SQLITE_IOERR_WRITE, "IOERR_WRITE"}, {SQLITE_FULL, "FULL"}}},
    {FaultOp::Sync, {{SQLITE_IOERR_FSYNC, "IOERR_FSYNC"}}},
    {FaultOp::Lock, {{SQLITE_BUSY, "BUSY"}, {SQLITE_IOERR_LOCK, "IOERR_LOCK"}}},
    {FaultOp::ShmMap,
     {{SQLITE_IOERR_SHMSIZE, "IOERR_SHMSIZE"},
      {SQLITE_IOERR_SHMMAP, "IOERR_SHMMAP"},
      {SQLITE_IOERR_NOMEM, "IOERR_NOMEM"}}},
    {FaultOp::Truncate, {{SQLITE_IOERR_TRUNCATE, "IOERR_TRUNCATE"}, {SQLITE_FULL, "FULL"}}},
    {FaultOp::FileSize, {{SQLITE_IOERR_FSTAT, "IOERR_FSTAT"}}},
    {FaultOp::Delete, {{SQLITE_IOERR_DELETE, "IOERR_DELETE"}}},
    {FaultOp::Access, {{SQLITE_IOERR_ACCESS, "IOERR_ACCESS"}}},
};

using Entries = std::map<std::string, std::string>;

Entries Seed() {
  Entries seed;
  for (int i = 0; i < 40; ++i) seed["key" + std::to_string(i)] = "value " + std::to_string(i);
  seed["coins"] = "100";
  seed["long"] = std::string(6000, 'L');
  seed["logged"] = "last change";
  return seed;
}

// How the previous run left the folder.
enum class StartState { ClosedCleanly, KilledAfterSaving };

Entries AsMap(const std::vector<std::pair<std::string, std::string>>& entries) {
  return Entries(entries.begin(), entries.end());
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One session as the game plays it: open, read, three changes each flushed, a retry, close.
struct Session {
  SaveState stateAtOpen = SaveState::Saving;
  Entries loaded;
  bool lastFlushSaved = false;
  size_t unsavedAtClose = 0;
};

Session Play(const SqliteStoreDef& def) {
  Session s;
  SqliteStore store(def);
  s.stateAtOpen = store.GetSaveState();
  s.loaded = AsMap(store.AllEntries());
  for (int step = 1; step <= 3; ++step) {
    store.SetInt("coins", 100 + step);
    store.SetString("key7", "changed " + std::to_string(step));
    s.lastFlushSaved = store.Flush();
  }
  store.Update();
  s.unsavedAtClose = store.Close();
  return s;
}

class SqliteStoreFaultTest : public testing::Test {
 protected:
  SqliteStoreDef Def(const char* vfs) const {
    SqliteStoreDef def{folder.Path()};
    def.vfs = vfs;
    def.retryIntervalMs = 0;  // every flush retries at once, so a passing fault is ridden out in the session
    def.patientBusyTimeoutMs = 20;  // a lock that never goes away need not be waited for long
    return def;
  }
  fs::path File() const { return folder.Path() / SqliteStore::FILE_NAME; }

  // Makes the folder a previous run would leave; each state is made once and copied afterwards.
  void Reseed(StartState start) {
    const fs::path made =
        folder.Path().string() + (start == StartState::ClosedCleanly ? "-closed" : "-killed");
    if (!fs::exists(made)) MakeStart(start, made);
    fs::remove_all(folder.Path());
    fs::copy(made, folder.Path());
  }

  void MakeStart(StartState start, const fs::path& dir) {
    SqliteStoreDef def{dir};
    {
      SqliteStore store(def);
      for (const auto& [key, value] : Seed()) {
        if (key == "coins") {
          store.SetInt(key, 100);
        } else if (key != "logged" || start == StartState::ClosedCleanly) {
          store.SetString(key, value);
        }
      }
      ASSERT_TRUE(store.Flush());
    }
    if (start == StartState::ClosedCleanly) return;
    // The last change lives only in the write-ahead log of a run that was killed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto* store = new SqliteStore(def);
      store->SetString("logged", Seed()["logged"]);
      store->Flush();
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GT(fs::file_size(dir / "store.sqlite3-wal"), 0u);
  }

  void TearDown() override {
    for (const char* suffix : {"-closed", "-killed"}) fs::remove_all(folder.Path().string() + suffix);
  }

  // Empty when the save survived; otherwise what was lost or spoiled.
  std::string Judge(const Session& s, const std::string& fileBefore) const {
    std::ostringstream problems;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".broken-") != std::string::npos || name.find(".salvage") != std::string::npos)
        problems << "left " << name << "; ";
    }
    // The session either ran on the real save or on nothing; never on a mixture.
    if (s.stateAtOpen != SaveState::MemoryOnly && s.loaded != Seed()) problems << "loaded other values; ";
    if (s.stateAtOpen == SaveState::MemoryOnly && Bytes(File()) != fileBefore) problems << "file changed; ";

    engine::LogCapture quiet;
    SqliteStore after(Def(nullptr));
    if (after.GetSaveState() != SaveState::Saving)
      problems << "reopened as " << int(after.GetSaveState()) << "; ";
    Entries found = AsMap(after.AllEntries());
    Entries expected = Seed();
    for (const auto& [key, value] : expected) {
      const auto it = found.find(key);
      if (it == found.end()) {
        problems << key << " is gone; ";
      } else if (key == "coins") {
        if (it->second < "100" || it->second > "103") problems << "coins = " << it->second << "; ";
        if (s.unsavedAtClose == 0 && it->second != "103") problems << "saved coins missing; ";
      } else if (key == "key7") {
        if (it->second != value && !it->second.starts_with("changed "))
          problems << "key7 = " << it->second << "; ";
      } else if (it->second != value) {
        problems << key << " changed; ";
      }
    }
    if (found.size() != expected.size()) problems << found.size() << " keys; ";
    return problems.str();
  }

  storagetest::TempFolder folder{storagetest::TempFolder::MemoryBacked()};
  FaultyVfs vfs;
};

TEST_F(SqliteStoreFaultTest, SaveSurvivesEveryInjectedFailure) {
  engine::LogCapture quiet;
  int tried = 0, survived = 0, lost = 0, fired = 0;
  for (const StartState start : {StartState::ClosedCleanly, StartState::KilledAfterSaving}) {
    Reseed(start);
    vfs.Disarm();
    Play(Def(FaultyVfs::NAME));
    std::array<int, static_cast<size_t>(FaultOp::Count)> calls{};
    for (const auto& row : TABLE) calls[size_t(row.op)] = vfs.Calls(row.op);

    for (const auto& row : TABLE) {
      for (const auto& [code, codeName] : row.codes) {
        for (const bool persistent : {false, true}) {
          for (int nth = 1; nth <= calls[size_t(row.op)]; ++nth) {
            Reseed(start);
            const std::string fileBefore = Bytes(File());
            vfs.Arm(Fault{row.op, nth, code, persistent});
            const Session s = Play(Def(FaultyVfs::NAME));
            if (vfs.Failures() > 0) ++fired;
            vfs.Disarm();
            const std::string problems = Judge(s, fileBefore);
            ++tried;
            if (problems.empty()) {
              ++survived;
            } else {
              ++lost;
              ADD_FAILURE() << (start == StartState::ClosedCleanly ? "closed store, "
                                                                   : "killed run's store, ")
                            << FaultOpName(row.op) << " #" << nth << " " << codeName
                            << (persistent ? " from then on" : " once") << ": " << problems;
            }
          }
        }
      }
    }
  }
  std::printf("injected failures: tried %d / survived %d / lost %d (%d fired)\n", tried, survived, lost,
              fired);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(tried, 100);
}

}  // namespace

// A full disk, made with RLIMIT_FSIZE in a child: writes past the limit fail as on a full disk (the
// game ignores SIGXFSZ, as the child does). Limits from below the size of the save up to where it fits.
TEST_F(SqliteStoreFaultTest, SaveSurvivesAFullDiskAtEveryLimit) {
  engine::LogCapture quiet;
  int tried = 0, survived = 0, lost = 0;
  for (const bool seeded : {true, false}) {
    for (const rlim_t kib : {1, 4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 256}) {
      Reseed(StartState::ClosedCleanly);
      if (!seeded) fs::remove(File());
      const std::string fileBefore = seeded ? Bytes(File()) : "";
      int pipeFds[2];
      ASSERT_EQ(pipe(pipeFds), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(pipeFds[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kib * 1024, kib * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const Session s = Play(Def(nullptr));
        const char report[3] = {char('0' + int(s.stateAtOpen)), s.loaded == Seed() ? 'y' : 'n',
                                s.unsavedAtClose == 0 ? 'y' : 'n'};
        (void)!write(pipeFds[1], report, sizeof report);
        _exit(0);
      }
      close(pipeFds[1]);
      char report[3] = {};
      const bool reported = read(pipeFds[0], report, sizeof report) == 3;
      close(pipeFds[0]);
      int status = 0;
      waitpid(child, &status, 0);

      std::string problems;
      if (!reported || !WIFEXITED(status)) problems = "the session died; ";
      Session s;
      s.stateAtOpen = SaveState(report[0] - '0');
      s.unsavedAtClose = report[2] == 'y' ? 0 : 1;
      if (seeded) {
        // Judge compares the loaded values itself; pass them through as the report says.
        s.loaded = report[1] == 'y' ? Seed() : Entries{};
        problems += Judge(s, fileBefore);
      } else if (fs::exists(File())) {
        SqliteStore after(Def(nullptr));
        if (after.GetSaveState() != SaveState::Saving) problems += "a new store does not open; ";
      }
      ++tried;
      if (problems.empty()) {
        ++survived;
      } else {
        ++lost;
        ADD_FAILURE() << (seeded ? "saved store, " : "no store yet, ") << kib << " KiB: " << problems;
      }
    }
  }
  std::printf("full disk: tried %d / survived %d / lost %d\n", tried, survived, lost);
  EXPECT_EQ(lost, 0);
}
