// Reading a saved store for a look (--print-store): whatever state the folder is in, nothing on disk
// changes, and the answer says what is there.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStore.h"
#include "tests/engine/storage/RawDb.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::SqliteStoreDef;
using Result = engine::SqliteStore::ReadResult;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Every file below the folder with its bytes; a missing folder is an empty map.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // Keys are paths relative to the folder, and a subfolder is stored as "<dir>", so a created or
  // removed empty folder shows up as a difference just as a changed file does.
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    files[fs::relative(entry.path(), dir).string()] =
        entry.is_regular_file() ? storagetest::ReadBytes(entry.path()) : "<dir>";
  }
  return files;
}

// The store is destroyed on return, so the folder is closed before a test reads it. A failed
// ASSERT here leaves only this helper; the calling test goes on.
void Save(const fs::path& dir, const Entries& entries) {
  SqliteStore store(SqliteStoreDef{dir});
  for (const auto& [key, value] : entries) store.SetString(key, value);
  ASSERT_TRUE(store.Flush());
}

struct FolderCase {
  const char* name;
  // Puts the data folder `dir` into the state to read.
  std::function<void(const fs::path& dir)> make;
  Result result;
  // Expected in key order, whatever order the values were saved in.
  Entries entries;
};

// Failure messages name the case, not its bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class SqliteStoreReadSavedTest : public testing::TestWithParam<FolderCase> {
 protected:
  storagetest::TempFolder folder;
};

TEST_P(SqliteStoreReadSavedTest, ReadsWithoutChangingAnythingOnDisk) {
  // The fixture makes only the parent folder, so a case can leave the data folder missing.
  const fs::path dir = folder.Path() / "data";
  GetParam().make(dir);
  const auto before = Snapshot(dir);
  // Snapshot gives the same empty map for a missing and an empty folder, so existence is compared
  // on its own.
  const bool existed = fs::exists(dir);

  Entries entries;
  std::string why;
  engine::LogCapture log;
  const Result result = SqliteStore::ReadSaved(dir, false, entries, why);
  EXPECT_EQ(result, GetParam().result) << why;
  EXPECT_EQ(entries, GetParam().entries);
  // Broken and Failed must come with a reason; Missing and Read are not held to that.
  if (result == Result::Broken || result == Result::Failed) {
    EXPECT_FALSE(why.empty());
  }
  EXPECT_EQ(fs::exists(dir), existed);
  // Comparing inside EXPECT_TRUE keeps whole file contents out of a failure message.
  EXPECT_TRUE(Snapshot(dir) == before) << "files changed";
}

// The folder of a run killed after saving: its newest values sit in the write-ahead log.
void KilledAfterSaving(const fs::path& dir) {
  // This store is closed before the fork, so no open SQLite connection is carried into the child,
  // which SQLite does not allow.
  Save(dir, {{"a", "1"}});
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* store = new SqliteStore(SqliteStoreDef{dir});
    store->SetString("b", "2");
    store->Flush();
    // SIGKILL runs no destructors, so the connection is never closed and "b" is not moved from the
    // log into the main file. It also keeps the child from running on into the rest of the test.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Proves the setup worked: with an empty log this case would test no more than ClosedStore does.
  ASSERT_GT(fs::file_size(dir / "store.sqlite3-wal"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SqliteStoreReadSavedTest,
    testing::Values(
        FolderCase{"NoFolder", [](const fs::path&) {}, Result::Missing, {}},
        FolderCase{
            "EmptyFolder", [](const fs::path& dir) { fs::create_directories(dir); }, Result::Missing, {}},
        FolderCase{"ClosedStore",
                   [](const fs::path& dir) {
                     // Saved as b, a but expected as a, b, which shows that the entries come back
                     // sorted.
                     Save(dir, {{"b", "2"}, {"a", "1"}});
                   },
                   Result::Read,
                   {{"a", "1"}, {"b", "2"}}},
        FolderCase{"KilledAfterSaving", KilledAfterSaving, Result::Read, {{"a", "1"}, {"b", "2"}}},
        FolderCase{"EmptyFile",
                   [](const fs::path& dir) {
                     fs::create_directories(dir);
                     // The temporary stream creates a file of zero bytes. SQLite takes such a file
                     // for an empty database, so the result is Read with no entries, not Broken.
                     std::ofstream(dir / "store.sqlite3");
                   },
                   Result::Read,
                   {}},
        FolderCase{"NotADatabase",
                   [](const fs::path& dir) {
                     fs::create_directories(dir);
                     // A full page of text without the SQLite header, unlike the empty file above.
                     std::ofstream(dir / "store.sqlite3") << std::string(4096, 'x');
                   },
                   Result::Broken,
                   {}},
        FolderCase{"KeyIndexDamaged",
                   [](const fs::path& dir) {
                     Save(dir, {{"a", "1"}});
                     // The row was saved properly, yet no entries are expected: a Broken result
                     // hands out no partial values.
                     storagetest::DamageKeyIndex(dir / "store.sqlite3");
                   },
                   Result::Broken,
                   {}},
        FolderCase{
            "TableOfAnotherShape",
            [](const fs::path& dir) {
              fs::create_directories(dir);
              // A sound database whose kv table lacks the store's columns also counts as Broken.
              storagetest::RawDb(dir / "store.sqlite3").Exec("CREATE TABLE kv (name TEXT, score INTEGER)");
            },
            Result::Broken,
            {}},
        FolderCase{"StoreIsAFolder",
                   [](const fs::path& dir) { fs::create_directories(dir / "store.sqlite3"); },
                   Result::Failed,
                   {}}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

// The writer stays open during the read. In WAL mode its flushed value may still be only in the
// log, so the reader has to take the log into account.
TEST(SqliteStoreReadSaved, StoreOfARunningGameIsReadBesideIt) {
  storagetest::TempFolder folder;
  SqliteStore running(SqliteStoreDef{folder.Path()});
  running.SetString("a", "1");
  ASSERT_TRUE(running.Flush());
  const auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.Path())) found.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted to make the two lists
    // comparable.
    std::sort(found.begin(), found.end());
    return found;
  };
  const auto before = names();
  // Bytes are compared for the main file only, because even a reader may touch SQLite's
  // shared-memory index; for the other files the names must stay the same.
  const std::string file = storagetest::ReadBytes(folder.Path() / "store.sqlite3");
  Entries entries;
  std::string why;
  EXPECT_EQ(SqliteStore::ReadSaved(folder.Path(), true, entries, why), Result::Read) << why;
  EXPECT_EQ(entries, (Entries{{"a", "1"}}));
  EXPECT_EQ(names(), before);
  EXPECT_TRUE(storagetest::ReadBytes(folder.Path() / "store.sqlite3") == file) << "the store changed";
}

}  // namespace
