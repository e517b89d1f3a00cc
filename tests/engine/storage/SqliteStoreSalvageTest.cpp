// A broken store: only a file that SQLite calls corrupt or not a database, or whose table is not the
// store's, is replaced, and every row that can still be read goes into the fresh one first; the broken
// file is kept beside it. A start killed halfway through is finished by the next one.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <regex>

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
using storagetest::ReadBytes;

constexpr int KEYS = 300;

std::string KeyName(int i) { return "key" + std::to_string(i); }
std::string ValueOf(int i) { return std::to_string(i) + std::string(200, 'v'); }

struct BrokenCase {
  const char* name;
  // Spoils the folder's store file, which holds a valid store of KEYS keys when this runs.
  std::function<void(const fs::path& file)> spoil;
  // How many of the values must come back (the range covers what a page-level loss can take).
  int leastKept;
  int mostKept;
};

// Failure messages name the case, not its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class SqliteStoreSalvageTest : public testing::TestWithParam<BrokenCase> {
 protected:
  SqliteStoreDef Def() const { return SqliteStoreDef{folder.Path()}; }
  fs::path File() const { return folder.Path() / "store.sqlite3"; }
  void Fill() {
    SqliteStore store(Def());
    for (int i = 0; i < KEYS; ++i) store.SetString(KeyName(i), ValueOf(i));
    ASSERT_TRUE(store.Flush());
  }

  storagetest::TempFolder folder;
};

TEST_P(SqliteStoreSalvageTest, ReadableRowsMoveIntoAFreshStoreAndTheBrokenFileIsKept) {
  Fill();
  GetParam().spoil(File());
  const std::string spoiled = ReadBytes(File());

  engine::LogCapture log;
  int kept = 0;
  {
    SqliteStore store(Def());
    EXPECT_EQ(store.GetSaveState(), SaveState::Saving);
    EXPECT_TRUE(log.Contains("is broken"));
    EXPECT_TRUE(log.Contains("moved the broken store aside to"));
    for (const auto& [key, value] : store.AllEntries()) {
      // Nothing is invented: every value read back is the one that was stored.
      ASSERT_TRUE(key.starts_with("key")) << key;
      EXPECT_EQ(value, ValueOf(std::stoi(key.substr(3)))) << key;
      ++kept;
    }
    EXPECT_TRUE(log.Contains(fmt::format("{} value(s) read from it are kept in a fresh store", kept)));
    store.SetInt("Fresh", 1);
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_GE(kept, GetParam().leastKept);
  EXPECT_LE(kept, GetParam().mostKept);

  auto broken = BrokenFiles(folder.Path());
  ASSERT_GE(broken.size(), 1u);
  EXPECT_TRUE(
      std::regex_match(broken[0].filename().string(), std::regex(R"(store\.sqlite3\.broken-\d{8}-\d{6})")))
      << broken[0];
  EXPECT_TRUE(ReadBytes(broken[0]) == spoiled) << "the broken file changed";
  EXPECT_FALSE(fs::exists(folder.Path() / "store.sqlite3.salvage"));

  log.Clear();
  SqliteStore reopened(Def());
  EXPECT_EQ(reopened.GetInt("Fresh"), 1);
  EXPECT_EQ(reopened.AllEntries().size(), size_t(kept) + 1);
  EXPECT_FALSE(log.Contains("broken"));
}

void RandomBytes(const fs::path& file) {
  std::mt19937 random(12345);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Wrecks one table leaf page (page type 0x0D) half way through the file.
void DamageMiddleTableLeaf(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  const size_t pages = bytes.size() / 4096;
  for (size_t page = pages / 2; page < pages; ++page) {
    if (bytes[page * 4096] == '\x0D') {
      storagetest::Overwrite(file, static_cast<std::streamoff>(page * 4096), std::string(4096, '\xA5'));
      return;
    }
  }
  FAIL() << "no table leaf page in the second half of the file";
}

// Another program's kv table without a primary key: every value is there, a key may appear twice
// (the later row is the newer value).
void NoPrimaryKey(const fs::path& file) {
  fs::remove(file);
  RawDb raw(file);
  raw.Exec("CREATE TABLE kv (key TEXT, value)");
  raw.Exec("INSERT INTO kv VALUES ('key0', 'stale')");
  for (int i = 0; i < KEYS; ++i)
    raw.Exec(fmt::format("INSERT INTO kv VALUES ('{}', '{}')", KeyName(i), ValueOf(i)));
  raw.Exec("INSERT INTO kv VALUES (NULL, 'no key'), ('no value', NULL)");
}

INSTANTIATE_TEST_SUITE_P(
    Broken, SqliteStoreSalvageTest,
    testing::Values(
        BrokenCase{"KeyIndexDamaged", storagetest::DamageKeyIndex, KEYS, KEYS},
        BrokenCase{"NoPrimaryKey", NoPrimaryKey, KEYS, KEYS},
        // Cut at a page boundary, as a lost write leaves it.
        BrokenCase{"Truncated",
                   [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 3 / 4096 * 4096); },
                   1, KEYS - 1},
        // Cut inside a page: the torn page's rows are not read back with zeros in them.
        BrokenCase{"TruncatedMidPage",
                   [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 3); }, 1, KEYS - 1},
        // One page of rows in the middle of the table is lost; the rows on both sides are read.
        BrokenCase{"TableLeafPageDamaged", DamageMiddleTableLeaf, KEYS - 25, KEYS - 1},
        // The table's root is gone with its neighbours: nothing leads to the rows any more.
        BrokenCase{
            "ScribbledRootPages",
            [](const fs::path& file) { storagetest::Overwrite(file, 4096, std::string(40000, '\xA5')); }, 0,
            0},
        BrokenCase{"RandomBytes", RandomBytes, 0, 0},
        BrokenCase{"TableOfAnotherShape",
                   [](const fs::path& file) {
                     fs::remove(file);
                     RawDb raw(file);
                     raw.Exec("CREATE TABLE kv (name TEXT, score INTEGER)");
                   },
                   0, 0}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

class SqliteStoreMoveAsideTest : public testing::Test {
 protected:
  SqliteStoreDef Def() const { return SqliteStoreDef{folder.Path()}; }
  fs::path File() const { return folder.Path() / "store.sqlite3"; }
  fs::path Salvage() const { return folder.Path() / "store.sqlite3.salvage"; }

  storagetest::TempFolder folder;
};

TEST_F(SqliteStoreMoveAsideTest, LogAndIndexOfABrokenFileMoveAsideWithIt) {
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
  EXPECT_TRUE(ReadBytes(broken[2]) == std::string(100, 'w'));
  EXPECT_EQ(SqliteStore(Def()).GetInt("A"), 1);
}

TEST_F(SqliteStoreMoveAsideTest, StartKilledAfterKeepingTheBrokenFileFinishesTheMove) {
  // The state a start leaves when killed between keeping the broken file and putting the fresh one
  // in place: a complete fresh store, and the broken file under both names with its log.
  {
    SqliteStore fresh(SqliteStoreDef{folder.Path() / "made"});
    fresh.SetInt("Kept", 7);
    ASSERT_TRUE(fresh.Flush());
  }
  fs::rename(folder.Path() / "made" / "store.sqlite3", Salvage());
  std::ofstream(File(), std::ios::binary) << std::string(4096, 'x');
  std::ofstream(folder.Path() / "store.sqlite3-wal", std::ios::binary) << std::string(100, 'w');
  const fs::path aside = folder.Path() / "store.sqlite3.broken-20240101-000000";
  fs::create_hard_link(File(), aside);

  engine::LogCapture log;
  SqliteStore store(Def());
  EXPECT_TRUE(log.Contains("finished moving the broken store aside"));
  EXPECT_EQ(store.GetInt("Kept"), 7);
  EXPECT_EQ(store.GetSaveState(), SaveState::Saving);
  EXPECT_EQ(BrokenFiles(folder.Path()), (std::vector<fs::path>{aside, aside.string() + "-wal"}));
  EXPECT_FALSE(fs::exists(Salvage()));
}

TEST_F(SqliteStoreMoveAsideTest, StartKilledWhileWritingTheFreshCopyMakesItAgain) {
  {
    SqliteStore store(Def());
    for (int i = 0; i < 20; ++i) store.SetInt(KeyName(i), i);
    ASSERT_TRUE(store.Flush());
  }
  storagetest::DamageKeyIndex(File());
  std::ofstream(Salvage(), std::ios::binary) << "half a file";

  engine::LogCapture log;
  SqliteStore store(Def());
  EXPECT_TRUE(log.Contains("removed an unfinished fresh store"));
  EXPECT_EQ(store.AllEntries().size(), 20u);
  EXPECT_EQ(store.GetInt(KeyName(19)), 19);
  EXPECT_EQ(BrokenFiles(folder.Path()).size(), 1u);
}

TEST_F(SqliteStoreMoveAsideTest, BrokenFileThatCannotBeReplacedIsLeftAndItsValuesAreStillPlayed) {
  {
    SqliteStore store(Def());
    store.SetInt("Coins", 40);
    ASSERT_TRUE(store.Flush());
  }
  storagetest::DamageKeyIndex(File());
  const std::string spoiled = ReadBytes(File());
  // A folder where the fresh copy cannot be made: its name is taken by a folder.
  fs::create_directories(Salvage() / "in-the-way");

  engine::LogCapture log;
  {
    SqliteStore store(Def());
    EXPECT_EQ(store.GetSaveState(), SaveState::MemoryOnly);
    EXPECT_EQ(store.GetInt("Coins"), 40);
    EXPECT_TRUE(log.Contains("cannot replace the broken"));
  }
  EXPECT_TRUE(ReadBytes(File()) == spoiled) << "the broken file changed";
  EXPECT_TRUE(BrokenFiles(folder.Path()).empty());
}

}  // namespace
