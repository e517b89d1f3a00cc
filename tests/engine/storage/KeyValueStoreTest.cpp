// The rules every store keeps, run against the memory store and the SQLite store alike, so scene tests
// on the memory store see what the game sees on disk.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using engine::KeyValueStore;

// Each test body runs once per store kind: the factory listed at the bottom builds the store, and
// the fixture holds it behind the common interface. The tests therefore use only what both stores
// offer, and a difference between the two shows up as a failure under one kind's name.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path&)> make;
};

class KeyValueStoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  storagetest::TempFolder folder;
  // Declared after the folder, so the path exists when the factory runs and the store is destroyed
  // before the folder.
  std::unique_ptr<KeyValueStore> store = GetParam().make(folder.Path());
};

TEST_P(KeyValueStoreTest, SetValuesReadBackAndReplaceEachOtherAcrossTypes) {
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Coins"), std::nullopt);
  EXPECT_EQ(store->GetInt("Coins", 7), 7);
  EXPECT_EQ(store->GetString("Name", "none"), "none");

  // The smallest 32-bit integer, written as a difference because 2147483648 does not fit an int
  // before the minus applies.
  store->SetInt("Coins", -2147483647 - 1);
  // An empty text is a stored value, unlike a missing key: HasKey is true and the read gives "",
  // not nullopt.
  store->SetString("Name", "");
  EXPECT_TRUE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Coins"), -2147483647 - 1);
  EXPECT_TRUE(store->HasKey("Name"));
  EXPECT_EQ(store->GetString("Name"), "");

  // A key has one value of one type, so setting the other type replaces the old value instead of
  // standing beside it.
  store->SetString("Coins", "many");
  store->SetInt("Name", 2147483647);
  EXPECT_EQ(store->GetString("Coins"), "many");
  EXPECT_EQ(store->GetInt("Name"), 2147483647);

  store->DeleteKey("Coins");
  // Deleting a key that was never set is allowed and does nothing.
  store->DeleteKey("Missing");
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetString("Coins"), std::nullopt);
}

TEST_P(KeyValueStoreTest, WrongTypeReadsAbsentWithALogLine) {
  engine::LogCapture log;
  store->SetString("Level", "12");
  store->SetInt("Title", 3);

  EXPECT_TRUE(store->HasKey("Level"));
  EXPECT_EQ(store->GetInt("Level"), std::nullopt);
  // The text "12" is not parsed into 12; the mismatch counts as absent, so the fallback 5 comes
  // back.
  EXPECT_EQ(store->GetInt("Level", 5), 5);
  EXPECT_TRUE(log.Contains("\"Level\" holds a text, not an integer"));

  EXPECT_EQ(store->GetString("Title"), std::nullopt);
  EXPECT_TRUE(log.Contains("\"Title\" holds an integer, not a text"));
}

TEST_P(KeyValueStoreTest, AllEntriesListsEveryKeySortedWithTextValues) {
  store->SetInt("b", 2);
  store->SetString("a", "x");
  store->SetInt("B", -5);
  store->SetString("c", "y");
  store->DeleteKey("c");
  using Entries = std::vector<std::pair<std::string, std::string>>;
  // Order is by byte value, so "B" (66) comes before "a" (97); integers appear as decimal text,
  // and the deleted "c" is left out.
  EXPECT_EQ(store->AllEntries(), (Entries{{"B", "-5"}, {"a", "x"}, {"b", "2"}}));
  EXPECT_TRUE(store->Flush());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    testing::Values(StoreKind{"Memory",
                              [](const std::filesystem::path&) -> std::unique_ptr<KeyValueStore> {
                                return std::make_unique<engine::MemoryStore>();
                              }},
                    StoreKind{"Sqlite",
                              [](const std::filesystem::path& dir) -> std::unique_ptr<KeyValueStore> {
                                return std::make_unique<engine::SqliteStore>(engine::SqliteStoreDef{dir});
                              }}),
    [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

}  // namespace
