// The SQLite store: what reaches the file, durability across a killed process, recovery from broken
// files, two instances on one folder, and failing writes.

#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/fmt/fmt.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::SqliteStoreDef;

// A plain client connection, as any SQLite tool would open the save.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
  }
  ~RawDb() { sqlite3_close(db); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  // Every row of a query, columns joined by '|'.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        row += (i ? "|" : "") + std::string(text ? text : "NULL");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* db = nullptr;
};

std::vector<fs::path> BrokenFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("store.sqlite3.broken-")) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class SqliteStoreTest : public testing::Test {
 protected:
  SqliteStoreDef Def() const { return SqliteStoreDef{folder.Path()}; }
  fs::path File() const { return folder.Path() / "store.sqlite3"; }

  storagetest::TempFolder folder;
};

TEST_F(SqliteStoreTest, FileHoldsOneStrictTableWithIntegersAndTextsInWalMode) {
  {
    SqliteStore store(Def());
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("Coins", 250);
    store.SetString("Name", "250");
    ASSERT_TRUE(store.Flush());
  }
  RawDb raw(File());
  EXPECT_EQ(raw.Rows("SELECT name, sql FROM sqlite_schema WHERE type = 'table'"),
            std::vector<std::string>{
                "kv|CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT"});
  EXPECT_EQ(raw.Rows("SELECT key, typeof(value), value FROM kv ORDER BY key"),
            (std::vector<std::string>{"Coins|integer|250", "Name|text|250"}));
  EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqliteStoreTest, ValuesSurviveReopeningVerbatim) {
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
    store.SetInt("Unflushed", 5);
  }
  SqliteStore store(Def());
  for (const auto& [key, value] : texts) EXPECT_EQ(store.GetString(key), value) << key;
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetInt("Level"), 9);
  EXPECT_EQ(store.GetInt("Unflushed"), 5);
  EXPECT_EQ(store.AllEntries().size(), texts.size() + 2);
}

TEST_F(SqliteStoreTest, ReadsValuesWrittenByAnotherClient) {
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
  SqliteStore store(Def());
  EXPECT_EQ(store.GetInt("Int"), 42);
  EXPECT_EQ(store.GetString("Text"), "hello");
  EXPECT_EQ(store.GetInt("Big"), std::nullopt);
  EXPECT_TRUE(log.Contains("\"Big\" holds 9000000000, outside the 32-bit range"));
  EXPECT_EQ(store.GetInt("Real"), std::nullopt);
  EXPECT_EQ(store.GetString("Blob"), std::nullopt);
  EXPECT_EQ(log.Count("holds a value of another type"), 2);
  using Entries = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(
      store.AllEntries(),
      (Entries{
          {"Big", "9000000000"}, {"Blob", "X'00FF'"}, {"Int", "42"}, {"Real", "1.5"}, {"Text", "hello"}}));
}

TEST_F(SqliteStoreTest, CreatesAMissingDataFolder) {
  SqliteStoreDef def{folder.Path() / "deep" / "er"};
  {
    SqliteStore store(def);
    store.SetInt("A", 1);
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_EQ(SqliteStore(def).GetInt("A"), 1);
}

TEST_F(SqliteStoreTest, UnusableFolderKeepsValuesInMemoryAndFlushReportsFailure) {
  std::ofstream(folder.Path() / "file") << "not a folder";
  engine::LogCapture log;
  SqliteStore store(SqliteStoreDef{folder.Path() / "file" / "data"});
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log.Contains("values are kept in memory only"));
  store.SetInt("A", 3);
  EXPECT_EQ(store.GetInt("A"), 3);
  EXPECT_FALSE(store.Flush());
}

struct KillCase {
  const char* name;
  bool flush;
};

class SqliteStoreKillTest : public SqliteStoreTest, public testing::WithParamInterface<KillCase> {};

TEST_P(SqliteStoreKillTest, FlushedValueSurvivesSigkillRightAfterFlush) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteStore* store = new SqliteStore(Def());  // never destroyed: the kill skips every destructor
    store->SetInt("Score", 77);
    store->SetString("Hoop", "Street");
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
    EXPECT_FALSE(store.HasKey("Score"));
  }
  EXPECT_TRUE(BrokenFiles(folder.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Kill, SqliteStoreKillTest,
                         testing::Values(KillCase{"Flushed", true}, KillCase{"NotFlushed", false}),
                         [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

struct BrokenCase {
  const char* name;
  // Spoils the folder's store file, which holds a valid store with 300 keys when this runs.
  std::function<void(const fs::path& file)> spoil;
};

class SqliteStoreBrokenTest : public SqliteStoreTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(SqliteStoreBrokenTest, BrokenFileIsMovedAsideAndAFreshStoreWorks) {
  {
    SqliteStore store(Def());
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    ASSERT_TRUE(store.Flush());
  }
  GetParam().spoil(File());
  auto spoiledSize = fs::file_size(File());

  engine::LogCapture log;
  {
    SqliteStore store(Def());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("is unusable"));
    EXPECT_TRUE(log.Contains("moved the unusable store aside to"));
    EXPECT_TRUE(store.AllEntries().empty());
    store.SetInt("Fresh", 1);
    EXPECT_TRUE(store.Flush());
  }
  auto broken = BrokenFiles(folder.Path());
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_TRUE(
      std::regex_match(broken[0].filename().string(), std::regex(R"(store\.sqlite3\.broken-\d{8}-\d{6})")))
      << broken[0];
  EXPECT_EQ(fs::file_size(broken[0]), spoiledSize);

  log.Clear();
  SqliteStore reopened(Def());
  EXPECT_EQ(reopened.GetInt("Fresh"), 1);
  EXPECT_FALSE(log.Contains("unusable"));
}

void Overwrite(const fs::path& file, std::streamoff offset, const std::string& bytes) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekp(offset);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Broken, SqliteStoreBrokenTest,
                         testing::Values(BrokenCase{"RandomBytes",
                                                    [](const fs::path& file) {
                                                      std::mt19937 random(12345);
                                                      std::string bytes(8192, '\0');
                                                      for (char& c : bytes) c = static_cast<char>(random());
                                                      std::ofstream(file, std::ios::binary | std::ios::trunc)
                                                          << bytes;
                                                    }},
                                         BrokenCase{"Truncated",
                                                    [](const fs::path& file) {
                                                      fs::resize_file(file, fs::file_size(file) / 3);
                                                    }},
                                         BrokenCase{"ForeignTable",
                                                    [](const fs::path& file) {
                                                      fs::remove(file);
                                                      RawDb raw(file);
                                                      raw.Exec("CREATE TABLE kv (name TEXT, score INTEGER)");
                                                    }},
                                         BrokenCase{"ScribbledPages",
                                                    [](const fs::path& file) {
                                                      // Keeps the header, wrecks the b-tree pages behind it.
                                                      Overwrite(file, 4096, std::string(40000, '\xA5'));
                                                    }}),
                         [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(SqliteStoreTest, WalAndShmSiblingsOfABrokenFileMoveAsideWithIt) {
  std::ofstream(File(), std::ios::binary) << std::string(4096, 'x');
  std::ofstream(folder.Path() / "store.sqlite3-wal", std::ios::binary) << std::string(100, 'w');
  std::ofstream(folder.Path() / "store.sqlite3-shm", std::ios::binary) << std::string(100, 's');
  {
    SqliteStore store(Def());
    store.SetInt("A", 1);
    EXPECT_TRUE(store.Flush());
  }
  auto broken = BrokenFiles(folder.Path());
  ASSERT_EQ(broken.size(), 3u);
  EXPECT_EQ(broken[1].string(), broken[0].string() + "-shm");
  EXPECT_EQ(broken[2].string(), broken[0].string() + "-wal");
  EXPECT_EQ(SqliteStore(Def()).GetInt("A"), 1);
}

TEST_F(SqliteStoreTest, TwoInstancesInterleavingKeepBothWritersValues) {
  SqliteStore first(Def());
  SqliteStore second(Def());
  for (int i = 0; i < 50; ++i) {
    first.SetInt("first." + std::to_string(i), i);
    second.SetString("second." + std::to_string(i), std::to_string(i));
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
  EXPECT_TRUE(first.Flush());
  EXPECT_TRUE(second.Flush());

  RawDb raw(File());
  EXPECT_EQ(raw.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(raw.Rows("SELECT count(*) FROM kv"), std::vector<std::string>{"101"});
  EXPECT_EQ(raw.Rows("SELECT value FROM kv WHERE key = 'shared'"), std::vector<std::string>{"2"});
}

TEST_F(SqliteStoreTest, TwoProcessesFlushingAtOnceBothSucceed) {
  { SqliteStore store(Def()); }
  constexpr int WRITES = 150;
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      {
        SqliteStore store(Def());
        for (int i = 0; i < WRITES; ++i) {
          store.SetInt(fmt::format("w{}.{}", writer, i), i);
          if (!store.Flush()) ++failures;
        }
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  SqliteStore store(Def());
  EXPECT_EQ(store.AllEntries().size(), 2u * WRITES);
  EXPECT_EQ(store.GetInt("w0.149"), 149);
  EXPECT_EQ(store.GetInt("w1.0"), 0);
  EXPECT_TRUE(BrokenFiles(folder.Path()).empty());
}

TEST_F(SqliteStoreTest, FlushWaitsForAnotherInstancesBriefLock) {
  SqliteStore store(Def());
  RawDb other(File());
  other.Exec("BEGIN IMMEDIATE");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.Exec("COMMIT");
  });
  store.SetInt("A", 1);
  EXPECT_TRUE(store.Flush());
  release.join();
}

TEST_F(SqliteStoreTest, FailedFlushIsLoggedOnceKeepsValuesAndRetries) {
  SqliteStoreDef def = Def();
  def.busyTimeoutMs = 10;
  SqliteStore store(def);
  RawDb other(File());
  other.Exec("BEGIN IMMEDIATE");  // holds the write lock past the store's patience

  engine::LogCapture log;
  store.SetInt("A", 1);
  store.SetString("B", "b");
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("could not save 2 change(s)"), 1);
  EXPECT_EQ(store.GetInt("A"), 1);
  EXPECT_EQ(store.GetString("B"), "b");

  other.Exec("COMMIT");
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(log.Contains("works again"));
  EXPECT_EQ(other.Rows("SELECT key, value FROM kv ORDER BY key"), (std::vector<std::string>{"A|1", "B|b"}));
}

}  // namespace
