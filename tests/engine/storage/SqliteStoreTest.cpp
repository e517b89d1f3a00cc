// The SQLite store: what reaches the file, durability across a killed process, two instances on one
// folder, and saving that fails and comes back.

#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/fmt/fmt.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStore.h"
#include "tests/engine/storage/RawDb.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveState;
using engine::SqliteStore;
using engine::SqliteStoreDef;
using storagetest::BrokenFiles;
using storagetest::RawDb;

class SqliteStoreTest : public testing::Test {
 protected:
  SqliteStoreDef Def() const { return SqliteStoreDef{folder.Path()}; }
  // A store that retries at every flush, so a test needs no clock.
  SqliteStoreDef Eager() const {
    // With an interval of 0 a failed save is tried again at the next Flush or Update. The 20 ms
    // timeout keeps tests that hold a lock on purpose from waiting long.
    SqliteStoreDef def = Def();
    def.retryIntervalMs = 0;
    def.patientBusyTimeoutMs = 20;
    return def;
  }
  fs::path File() const { return folder.Path() / "store.sqlite3"; }

  storagetest::TempFolder folder;
};

// The store is closed before the file is opened with plain SQL, so the checks see what was really
// saved and not the store's memory.
TEST_F(SqliteStoreTest, FileHoldsOneStrictTableWithIntegersAndTextsInWalMode) {
  {
    SqliteStore store(Def());
    EXPECT_EQ(store.GetSaveState(), SaveState::Saving);
    // The same digits are saved once as a number and once as a text. An ANY column in a STRICT
    // table converts neither, so typeof tells them apart below.
    store.SetInt("Coins", 250);
    store.SetString("Name", "250");
    ASSERT_TRUE(store.Flush());
  }
  RawDb raw(File());
  // The table's SQL is compared word for word, so even a change of spacing in the CREATE statement
  // fails here.
  EXPECT_EQ(raw.Rows("SELECT name, sql FROM sqlite_schema WHERE type = 'table'"),
            std::vector<std::string>{
                "kv|CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT"});
  EXPECT_EQ(raw.Rows("SELECT key, typeof(value), value FROM kv ORDER BY key"),
            (std::vector<std::string>{"Coins|integer|250", "Name|text|250"}));
  // WAL mode is recorded in the database file, so a fresh connection reports it too.
  EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqliteStoreTest, ValuesSurviveReopeningVerbatim) {
  // The texts cover quoting, SQL inside both key and value, multi-byte characters, an empty value
  // and a large one. The "nul" text needs its explicit length of 3, or it would end at the zero
  // byte.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"quote", "it's \"fine\""},      {"'; DROP TABLE kv; --", "x'); DELETE FROM kv; --"},
      {"unicode", "Ünïcødé ✓ 🏀"},      {"empty", ""},
      {"nul", std::string("a\0b", 3)}, {"long", std::string(100000, 'z')},
  };
  {
    SqliteStore store(Def());
    for (const auto& [key, value] : texts) store.SetString(key, value);
    store.SetInt("Gone", 1);
    store.SetInt("Level", 9);
    store.DeleteKey("Gone");
    store.SetInt("Unflushed", 4);  // the destructor's flush saves it
    ASSERT_TRUE(store.Flush());
    // 4 is already flushed when 5 is set, so reading 5 after reopening proves that the destructor
    // saved the later change.
    store.SetInt("Unflushed", 5);
  }
  SqliteStore store(Def());
  for (const auto& [key, value] : texts) EXPECT_EQ(store.GetString(key), value) << key;
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetInt("Level"), 9);
  EXPECT_EQ(store.GetInt("Unflushed"), 5);
  // The two extra entries are "Level" and "Unflushed"; "Gone" was set and deleted before the flush
  // and must leave no row.
  EXPECT_EQ(store.AllEntries().size(), texts.size() + 2);
}

TEST_F(SqliteStoreTest, ReadsValuesWrittenByAnotherClientAndWritesThemBackUnchanged) {
  {
    SqliteStore store(Def());  // creates the table
  }
  {
    RawDb raw(File());
    raw.Exec(
        "INSERT INTO kv VALUES ('Int', 42), ('Text', 'hello'), ('Big', 9000000000), ('Real', 1.5), "
        "('Blob', x'00ff')");
  }
  engine::LogCapture log;
  {
    SqliteStore store(Def());
    EXPECT_EQ(store.GetInt("Int"), 42);
    EXPECT_EQ(store.GetString("Text"), "hello");
    // 9000000000 is above the 32-bit maximum of 2147483647, so the answer is no value and not a
    // cut-off number.
    EXPECT_EQ(store.GetInt("Big"), std::nullopt);
    EXPECT_TRUE(log.Contains("\"Big\" holds 9000000000, outside the 32-bit range"));
    EXPECT_EQ(store.GetInt("Real"), std::nullopt);
    EXPECT_EQ(store.GetString("Blob"), std::nullopt);
    // One line comes from reading the real as an integer and one from reading the blob as a text.
    // "Big" is an integer and gets the range message instead.
    EXPECT_EQ(log.Count("holds a value of another type"), 2);
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // AllEntries turns every type into text, a blob as a hex literal, so values the typed getters
    // refuse can still be seen.
    EXPECT_EQ(
        store.AllEntries(),
        (Entries{
            {"Big", "9000000000"}, {"Blob", "X'00FF'"}, {"Int", "42"}, {"Real", "1.5"}, {"Text", "hello"}}));
  }
  RawDb raw(File());
  // Loading, reading and closing must not rewrite rows as another type, such as the blob as its
  // hex text.
  EXPECT_EQ(raw.Rows("SELECT key, typeof(value) FROM kv ORDER BY key"),
            (std::vector<std::string>{"Big|integer", "Blob|blob", "Int|integer", "Real|real", "Text|text"}));
}

TEST_F(SqliteStoreTest, CreatesAMissingDataFolder) {
  // Two levels are missing, so making just the last folder would not be enough.
  SqliteStoreDef def{folder.Path() / "deep" / "er"};
  {
    SqliteStore store(def);
    store.SetInt("A", 1);
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_EQ(SqliteStore(def).GetInt("A"), 1);
}

TEST_F(SqliteStoreTest, FolderThatCannotBeMadeYetIsRetriedAndGetsEveryValue) {
  // A plain file stands where a parent folder is needed. Unlike missing permissions, this stops
  // folder creation for root as well.
  std::ofstream(folder.Path() / "file") << "in the way";
  SqliteStoreDef def = Eager();
  def.dataDir = folder.Path() / "file" / "data";
  engine::LogCapture log;
  SqliteStore store(def);
  EXPECT_EQ(store.GetSaveState(), SaveState::Retrying);
  EXPECT_TRUE(log.Contains("progress is kept in memory and saving is retried"));
  store.SetInt("A", 3);
  store.SetString("B", "b");
  // The failed flush must keep both changes pending, since the flush after the obstacle is gone
  // has to write them.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.GetInt("A"), 3);

  fs::remove(folder.Path() / "file");
  // Eager's interval of 0 makes the retry due at once; the same store object creates the folder
  // and the file now.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.GetSaveState(), SaveState::Saving);
  RawDb raw(def.dataDir / "store.sqlite3");
  EXPECT_EQ(raw.Rows("SELECT key, value FROM kv ORDER BY key"), (std::vector<std::string>{"A|3", "B|b"}));
}

TEST_F(SqliteStoreTest, StoreThatAppearsWithValuesMeanwhileIsNotWrittenOver) {
  std::ofstream(folder.Path() / "file") << "in the way";
  SqliteStoreDef def = Eager();
  def.dataDir = folder.Path() / "file" / "data";
  SqliteStore store(def);
  // This 0 belongs to a session that never saw a saved store. Writing it later would wipe out the
  // 900 that another instance saves below.
  store.SetInt("Coins", 0);
  EXPECT_FALSE(store.Flush());

  fs::remove(folder.Path() / "file");
  {
    SqliteStore other(SqliteStoreDef{def.dataDir});
    other.SetInt("Coins", 900);
    ASSERT_TRUE(other.Flush());
  }
  engine::LogCapture log;
  EXPECT_FALSE(store.Flush());
  // The store gives up on saving here and does not stay in Retrying, because another try would
  // meet the same foreign values.
  EXPECT_EQ(store.GetSaveState(), SaveState::MemoryOnly);
  EXPECT_TRUE(log.Contains("appeared with values of its own"));
  EXPECT_EQ(SqliteStore(SqliteStoreDef{def.dataDir}).GetInt("Coins"), 900);
}

TEST_F(SqliteStoreTest, WithoutAFolderValuesLiveInMemoryAndNothingIsWritten) {
  engine::LogCapture log;
  SqliteStore store(SqliteStoreDef{});
  EXPECT_EQ(store.GetSaveState(), SaveState::MemoryOnly);
  EXPECT_TRUE(log.Contains("there is no data folder"));
  store.SetInt("A", 1);
  EXPECT_EQ(store.GetInt("A"), 1);
  EXPECT_FALSE(store.Flush());
  // Close returns the number of changes that were not saved, here the single SetInt.
  EXPECT_EQ(store.Close(), 1u);
}

struct KillCase {
  const char* name;
  // Whether the child flushes before it is killed; this decides if the values must be there
  // afterwards.
  bool flush;
};

// Failure messages name the case, not its bytes.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class SqliteStoreKillTest : public SqliteStoreTest, public testing::WithParamInterface<KillCase> {};

TEST_P(SqliteStoreKillTest, FlushedValueSurvivesSigkillRightAfterFlush) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteStore* store = new SqliteStore(Def());  // never destroyed: the kill skips every destructor
    store->SetInt("Score", 77);
    store->SetString("Hoop", "Street");
    // A failed flush exits with 3, and surviving the kill exits with 4. The parent accepts only
    // death by SIGKILL and prints the status otherwise. Using _exit keeps the child out of the
    // test runner's own shutdown.
    if (GetParam().flush && !store->Flush()) _exit(3);
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  SqliteStore store(Def());
  if (GetParam().flush) {
    EXPECT_EQ(store.GetInt("Score"), 77);
    EXPECT_EQ(store.GetString("Hoop"), "Street");
  } else {
    // Without a flush nothing may have reached the file, which shows that setting a value does not
    // save it by itself.
    EXPECT_FALSE(store.HasKey("Score"));
  }
  EXPECT_TRUE(BrokenFiles(folder.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Kill, SqliteStoreKillTest,
                         testing::Values(KillCase{"Flushed", true}, KillCase{"NotFlushed", false}),
                         [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

TEST_F(SqliteStoreTest, TwoInstancesInterleavingKeepBothWritersValues) {
  SqliteStore first(Def());
  SqliteStore second(Def());
  for (int i = 0; i < 50; ++i) {
    first.SetInt("first." + std::to_string(i), i);
    second.SetString("second." + std::to_string(i), std::to_string(i));
    // The first store flushes at 0, 3, 6 and so on, the second at 0, 4, 8, so their writes overlap
    // in changing patterns and each often holds unsaved changes while the other writes.
    if (i % 3 == 0) {
      EXPECT_TRUE(first.Flush());
    }
    if (i % 4 == 0) {
      EXPECT_TRUE(second.Flush());
    }
  }
  first.SetInt("shared", 1);
  EXPECT_TRUE(first.Flush());
  second.SetInt("shared", 2);
  EXPECT_TRUE(second.Flush());
  // The first store still remembers "shared" as 1, but that change is already saved. A flush
  // writes pending changes only, so this one must not put 1 back over the 2.
  EXPECT_TRUE(first.Flush());
  EXPECT_TRUE(second.Flush());

  RawDb raw(File());
  EXPECT_EQ(raw.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  // 50 keys from each store plus "shared" make 101.
  EXPECT_EQ(raw.Rows("SELECT count(*) FROM kv"), std::vector<std::string>{"101"});
  EXPECT_EQ(raw.Rows("SELECT value FROM kv WHERE key = 'shared'"), std::vector<std::string>{"2"});
}

TEST_F(SqliteStoreTest, TwoProcessesFlushingAtOnceSaveEverythingByTheirClose) {
  { SqliteStore store(Def()); }
  constexpr int WRITES = 150;
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    // The parent has closed its store by now, so each child opens its own connection and inherits
    // none.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A flush that meets the other's lock fails at once; the close waits for it.
      SqliteStoreDef def = Def();
      def.retryIntervalMs = 0;
      SqliteStore store(def);
      for (int i = 0; i < WRITES; ++i) {
        store.SetInt(fmt::format("w{}.{}", writer, i), i);
        store.Flush();
      }
      // The exit code carries the result to the parent: 0 only if Close left nothing unsaved.
      _exit(store.Close() == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  SqliteStore store(Def());
  // Two writers with 150 keys each give 300 entries, so no change was dropped when a flush met a
  // lock.
  EXPECT_EQ(store.AllEntries().size(), 2u * WRITES);
  EXPECT_EQ(store.GetInt("w0.149"), 149);
  EXPECT_EQ(store.GetInt("w1.0"), 0);
  EXPECT_TRUE(BrokenFiles(folder.Path()).empty());
}

TEST_F(SqliteStoreTest, FlushUnderAnotherProcesssLockFailsOnceLoggedKeepsValuesAndRetries) {
  // The store comes first because it creates the database and table that the second connection
  // then locks.
  SqliteStore store(Eager());
  RawDb other(File());
  other.Exec("BEGIN IMMEDIATE");  // holds the write lock past the store's patience

  engine::LogCapture log;
  store.SetInt("A", 1);
  store.SetString("B", "b");
  EXPECT_FALSE(store.Flush());
  // The second failure repeats the first on purpose: the log count below must still be 1.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.GetSaveState(), SaveState::Retrying);
  // Failed flushes neither drop the two pending changes nor count them twice.
  EXPECT_EQ(store.GetUnsavedCount(), 2u);
  EXPECT_NE(store.GetProblem().find("locked"), std::string::npos) << store.GetProblem();
  EXPECT_EQ(log.Count("could not save 2 change(s)"), 1);
  EXPECT_EQ(store.GetInt("A"), 1);
  EXPECT_EQ(store.GetString("B"), "b");

  other.Exec("COMMIT");
  // Update retries without a Flush call, as the interval is 0 and the lock is gone.
  store.Update();
  EXPECT_EQ(store.GetSaveState(), SaveState::Saving);
  EXPECT_EQ(store.GetUnsavedCount(), 0u);
  EXPECT_TRUE(log.Contains("works again"));
  EXPECT_EQ(other.Rows("SELECT key, value FROM kv ORDER BY key"), (std::vector<std::string>{"A|1", "B|b"}));
}

TEST_F(SqliteStoreTest, AfterAFailureFlushesLeaveTheDiskAloneUntilTheRetryIsDue) {
  SqliteStoreDef def = Def();
  // One hour in milliseconds, far longer than the test runs, so no retry falls due by chance.
  def.retryIntervalMs = 3600 * 1000;
  SqliteStore store(def);
  RawDb other(File());
  other.Exec("BEGIN IMMEDIATE");
  store.SetInt("A", 1);
  // This failure starts the waiting time that the next Flush and Update have to respect.
  EXPECT_FALSE(store.Flush());
  other.Exec("COMMIT");
  // The lock is gone, but the next try is an hour away: nothing is written meanwhile.
  EXPECT_FALSE(store.Flush());
  store.Update();
  EXPECT_EQ(other.Rows("SELECT count(*) FROM kv"), std::vector<std::string>{"0"});
  // Closing does not wait for the interval.
  EXPECT_EQ(store.Close(), 0u);
  EXPECT_EQ(other.Rows("SELECT key, value FROM kv"), std::vector<std::string>{"A|1"});
}

TEST_F(SqliteStoreTest, CloseReportsChangesThatCouldNotBeSaved) {
  SqliteStore store(Eager());
  RawDb other(File());
  other.Exec("BEGIN IMMEDIATE");
  store.SetInt("A", 1);
  store.SetInt("B", 2);
  // "C" was never stored, yet its deletion counts as a change, which makes 3 with the two values
  // set.
  store.DeleteKey("C");
  engine::LogCapture log;
  EXPECT_EQ(store.Close(), 3u);
  EXPECT_TRUE(log.Contains("3 change(s) of this session are not saved"));
  // The lock is released only after Close has returned, so it covers the whole closing attempt.
  other.Exec("COMMIT");
}

}  // namespace
